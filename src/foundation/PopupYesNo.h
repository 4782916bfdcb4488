/*
 * Declares a popup that asks for one of two answers, each with its own optional action. Callers
 * use the static Create and DestroyPopup, which work on the one shared instance, while the public
 * labels are filled by SetInfo.
 */
#pragma once
// The question popup: a title, a typed-out message and two buttons ("GUI/Popup/PopupYesNo").
#include <functional>
#include <string>

#include "engine/Object.h"
#include "foundation/PopupBase.h"
#include "ui/UILabel.h"

namespace game {

class PopupYesNo : public PopupBase {
public:
    engine::Ref<ui::UILabel> yesLabel, noLabel, messageLabel, titleLabel;
    std::function<void()> yesAction, noAction;

    static engine::Ref<PopupYesNo>& instance();
    static PopupYesNo* Create(const std::string& titleMess, const std::string& message, const std::string& yesTxt,
                              const std::string& noTxt, std::function<void()> yesAction = nullptr,
                              std::function<void()> noAction = nullptr);
    static void DestroyPopup();

    void SetInfo(const std::string& titleMess, const std::string& message, const std::string& yesTxt,
                 const std::string& noTxt, std::function<void()> yesAction = nullptr,
                 std::function<void()> noAction = nullptr);
    void OnYesClick();
    void OnNoClick();
    // Going back counts as answering no: noAction runs before the popup closes, so callers need no
    // separate handling for it.
    void OnBackBtnClick() override { OnNoClick(); }
};

}  // namespace game
