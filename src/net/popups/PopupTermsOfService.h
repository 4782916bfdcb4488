#pragma once
// The terms-of-service popup ("GUI/Popup/PopupTermsOfService"). The first-launch form asks for the
// acceptance box before its confirm button works and stores "FIRST_TIME_LOGIN" = 1 on confirm;
// the form opened from the settings has no box, a button that always works and stores nothing.
#include "engine/Object.h"
#include "foundation/PopupBase.h"
#include "ui/UILabel.h"
#include "ui/UISprite.h"
#include "ui/UIToggle.h"

namespace game {

class PopupTermsOfService : public PopupBase {
public:
    static constexpr const char* kFirstTimeLoginKey = "FIRST_TIME_LOGIN";

    engine::Ref<ui::UILabel> titleLabel, messageLabel, acceptLabel, yesLabel;
    engine::Ref<ui::UIToggle> checkbox;  // the acceptance box
    engine::Ref<ui::UISprite> okBtnSpr;  // enabled exactly while the confirm button can be used
    // True: the first-launch form (the box is required); false: the read-only form.
    bool firstTimeInit = true;

    static engine::Ref<PopupTermsOfService>& instance();
    // Closes an open one, opens the template and fills it; null when the template is missing.
    static PopupTermsOfService* Create(bool firstTime);
    static void DestroyPopup();

    void SetInfo(bool firstTime);
    // Whether the confirm button can be used now.
    bool CanConfirm() const;
    void OnYesClick();
    // Closes without storing anything.
    void OnBackBtnClick() override;

    void Update() override;
};

}  // namespace game
