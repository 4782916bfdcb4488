#pragma once
// The confirmation of a reset of all skill trees ("GUI/Popup/PopupResetSkill"), with the gem price
// of a reset; Yes runs the caller's action, No, Cancel and the back key its other one (when given).
#include <functional>

#include "engine/Object.h"
#include "foundation/PopupBase.h"

namespace ui {
class UILabel;
}

namespace game {

class PopupResetSkill : public PopupBase {
public:
    engine::Ref<ui::UILabel> lb_title, lb_message, lb_requite, lb_btn_yes, lb_btn_no;
    std::function<void()> yesAction, noAction;

    static engine::Ref<PopupResetSkill>& instance();
    static PopupResetSkill* Create(std::function<void()> yesAction, std::function<void()> noAction);
    static void DestroyPopup();
    void SetInfo(std::function<void()> yes, std::function<void()> no);
    void OnClickBtnYes();
    void OnClickBtnNo();
    void OnClickBtnCacel() { OnClickBtnNo(); }
    void OnBackBtnClick() override { OnClickBtnNo(); }

private:
    // Runs an action, then closes this popup (not one the action may have opened).
    void RunAndClose(const std::function<void()>& action);
};

}  // namespace game
