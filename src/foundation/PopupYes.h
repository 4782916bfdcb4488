#pragma once
// The message popup: a title, a message and one button ("GUI/Popup/PopupYes").
#include <functional>
#include <optional>
#include <string>

#include "engine/Object.h"
#include "foundation/PopupBase.h"
#include "ui/UILabel.h"

namespace game {

class PopupYes : public PopupBase {
public:
    engine::Ref<ui::UILabel> yesLabel, titleLabel, messageLabel;
    std::function<void()> yesAction;

    static engine::Ref<PopupYes>& instance();
    // A missing or blank button text shows the localized "yesBtn".
    static PopupYes* Create(const std::string& title, std::optional<std::string> yesTxt = std::nullopt,
                            std::function<void()> yesAction = nullptr,
                            std::optional<std::string> mess = std::nullopt);
    static void DestroyPopup();

    void SetInfo(const std::string& title, const std::string& yesTxt, std::function<void()> yesAction,
                 std::optional<std::string> mess = std::nullopt);
    void OnYesClick();
    void OnBackBtnClick() override;
};

}  // namespace game
