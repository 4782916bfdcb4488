/*
 * Opens the two-button question popup, fills it and runs the action that belongs to the chosen
 * button. Create passes its arguments to SetInfo, which stores both actions for the click
 * handlers. Each handler runs its action, if there is one, and then closes the shared instance.
 */
#include "foundation/PopupYesNo.h"

#include "engine/Serialize.h"
#include "engine/Transform.h"
#include "foundation/AutoType.h"

using namespace engine;

namespace game {

Ref<PopupYesNo>& PopupYesNo::instance() { return World::Current().Singleton<PopupYesNo>(); }

PopupYesNo* PopupYesNo::Create(const std::string& titleMess, const std::string& message, const std::string& yesTxt,
                               const std::string& noTxt, std::function<void()> yesAction,
                               std::function<void()> noAction) {
    return OpenInstance<PopupYesNo>(instance(), "PopupYesNo", [&](PopupYesNo& p) {
        p.SetInfo(titleMess, message, yesTxt, noTxt, std::move(yesAction), std::move(noAction));
    });
}

void PopupYesNo::SetInfo(const std::string& titleMess, const std::string& message, const std::string& yesTxt,
                         const std::string& noTxt, std::function<void()> yes, std::function<void()> no) {
    // Both actions are replaced even when empty, so an answer cannot run an action left from an
    // earlier SetInfo.
    yesAction = std::move(yes);
    noAction = std::move(no);
    if (yesLabel) yesLabel->SetText(yesTxt);
    if (noLabel) noLabel->SetText(noTxt);
    if (titleLabel) titleLabel->SetText(titleMess);
    if (!messageLabel) return;
    // The label gets the whole message first, so it is filled even without an AutoType; if there
    // is one, it is then given the same text.
    messageLabel->SetText(message);
    if (AutoType* typer = messageLabel->gameObject()->GetComponent<AutoType>()) typer->SetText(message, false);
}

void PopupYesNo::OnYesClick() {
    if (yesAction) {
        // The copy keeps the callable alive while it runs, because the action may call SetInfo and
        // so overwrite yesAction.
        auto action = yesAction;
        action();
    }
    DestroyPopup();
}

void PopupYesNo::OnNoClick() {
    if (noAction) {
        auto action = noAction;
        action();
    }
    DestroyPopup();
}

void PopupYesNo::DestroyPopup() { CloseInstance(instance(), true); }

}  // namespace game

using game::PopupYesNo;
using game::PopupBase;
TAVIK_REGISTER(PopupYesNo, PopupBase) {
    c.Field("yesLabel", &PopupYesNo::yesLabel);
    c.Field("noLabel", &PopupYesNo::noLabel);
    c.Field("messageLabel", &PopupYesNo::messageLabel);
    c.Field("titleLabel", &PopupYesNo::titleLabel);
    c.Method("OnYesClick", &PopupYesNo::OnYesClick);
    c.Method("OnNoClick", &PopupYesNo::OnNoClick);
    c.Method("OnBackBtnClick", &PopupYesNo::OnBackBtnClick);
}
