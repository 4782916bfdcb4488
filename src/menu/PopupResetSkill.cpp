/*
 * Fills one confirmation popup per World and hands its answer back through two stored callbacks.
 * Create goes through OpenInstance to SetInfo, which takes over the callbacks and writes the
 * texts; each button handler then ends in RunAndClose. The instance slot is what tells RunAndClose
 * whether the popup it belongs to is still the current one.
 */
#include "menu/PopupResetSkill.h"

#include "engine/Serialize.h"
#include "foundation/AutoType.h"
#include "menu/MenuHelpers.h"
#include "ui/Localization.h"
#include "ui/UILabel.h"

namespace game {

using namespace engine;

Ref<PopupResetSkill>& PopupResetSkill::instance() {
    return World::Current().Singleton<PopupResetSkill>();
}

PopupResetSkill* PopupResetSkill::Create(std::function<void()> yes, std::function<void()> no) {
    return OpenInstance<PopupResetSkill>(
        instance(), "PopupResetSkill", [&](PopupResetSkill& p) { p.SetInfo(std::move(yes), std::move(no)); });
}

void PopupResetSkill::DestroyPopup() {
    CloseInstance(instance(), true);
}

void PopupResetSkill::SetInfo(std::function<void()> yes, std::function<void()> no) {
    yesAction = std::move(yes);
    noAction = std::move(no);
    menu::SetText(lb_btn_yes, menu::Text("yesBtn"));
    menu::SetText(lb_btn_no, menu::Text("noBtn"));
    menu::SetText(lb_title, menu::Text("ResetTitle"));
    const std::string message = menu::Text("ResetSkillMess");
    menu::SetText(lb_message, message);
    if (lb_message)
        if (auto* typer = lb_message->gameObject()->GetComponent<AutoType>()) typer->SetText(message, false);
    const OtherConfig* other = menu::Other();
    // The price shows as 0 when the configuration is not available.
    menu::SetText(lb_requite,
                  ui::Localization::Format("ResetSkillRequite", other ? other->ResetAllUnlockTreeGem : 0));
}

void PopupResetSkill::RunAndClose(const std::function<void()>& action) {
    Ref<PopupResetSkill> self(this);
    if (action) {
        // The parameter refers to yesAction or noAction of this popup, so the copy keeps the
        // callable alive if the call makes SetInfo assign over that member.
        auto copy = action;  // the action may replace this popup
        copy();
    }
    // If the slot still holds this popup, it closes through the slot. Otherwise only this popup
    // and its object go, and a newer one in the slot stays open.
    if (self && instance() == self)
        DestroyPopup();
    else if (PopupResetSkill* p = self.get()) {
        PopupBase::DestroyPopup(p);
        Destroy(p->gameObject());
    }
}

void PopupResetSkill::OnClickBtnYes() {
    RunAndClose(yesAction);
}

void PopupResetSkill::OnClickBtnNo() {
    RunAndClose(noAction);
}

}  // namespace game

using game::PopupBase;
using game::PopupResetSkill;
TAVIK_REGISTER(PopupResetSkill, PopupBase) {
    c.Field("lb_title", &PopupResetSkill::lb_title);
    c.Field("lb_message", &PopupResetSkill::lb_message);
    c.Field("lb_requite", &PopupResetSkill::lb_requite);
    c.Field("lb_btn_yes", &PopupResetSkill::lb_btn_yes);
    c.Field("lb_btn_no", &PopupResetSkill::lb_btn_no);
    c.Method("OnClickBtnYes", &PopupResetSkill::OnClickBtnYes);
    c.Method("OnClickBtnNo", &PopupResetSkill::OnClickBtnNo);
    c.Method("OnClickBtnCacel", &PopupResetSkill::OnClickBtnCacel);
    c.Method("OnBackBtnClick", &PopupResetSkill::OnBackBtnClick);
}
