/*
 * Opens the one-button message popup, fills its labels and runs the caller's action on a click.
 * Create settles the button text and hands everything to SetInfo, which keeps the action for
 * OnYesClick. A click runs the action and then closes the popup, while the back key closes it
 * without running the action.
 */
#include "foundation/PopupYes.h"

#include <algorithm>
#include <cctype>

#include "engine/Serialize.h"
#include "engine/Transform.h"
#include "foundation/AutoType.h"
#include "ui/Localization.h"

using namespace engine;

namespace game {

namespace {
bool Blank(const std::optional<std::string>& s) {
    // An empty string is blank too, since all_of is true for an empty range. The unsigned char
    // parameter is needed because isspace is undefined for negative char values.
    return !s || std::all_of(s->begin(), s->end(), [](unsigned char c) { return std::isspace(c) != 0; });
}
}  // namespace

Ref<PopupYes>& PopupYes::instance() { return World::Current().Singleton<PopupYes>(); }

PopupYes* PopupYes::Create(const std::string& title, std::optional<std::string> yesTxt,
                           std::function<void()> yesAction, std::optional<std::string> mess) {
    // From here on yesTxt holds a value, which the dereference in the callback relies on.
    if (Blank(yesTxt)) yesTxt = ui::Localization::Get("yesBtn");
    return OpenInstance<PopupYes>(instance(), "PopupYes", [&](PopupYes& p) {
        p.SetInfo(title, *yesTxt, std::move(yesAction), std::move(mess));
    });
}

void PopupYes::SetInfo(const std::string& title, const std::string& yesTxt, std::function<void()> action,
                       std::optional<std::string> mess) {
    yesAction = std::move(action);
    if (yesLabel) yesLabel->SetText(yesTxt);
    if (titleLabel) titleLabel->SetText(title);
    if (!messageLabel) return;
    // With an AutoType on the label, the message goes through that component instead of straight
    // to the label.
    if (AutoType* typer = messageLabel->gameObject()->GetComponent<AutoType>())
        typer->SetText(mess.value_or(""), true);
    else
        messageLabel->SetText(mess.value_or(""));
}

void PopupYes::OnYesClick() {
    if (yesAction) {
        auto action = yesAction;  // the callback may replace this popup
        action();
    }
    DestroyPopup();
}

void PopupYes::OnBackBtnClick() { DestroyPopup(); }

void PopupYes::DestroyPopup() { CloseInstance(instance(), true); }

}  // namespace game

using game::PopupYes;
using game::PopupBase;
TAVIK_REGISTER(PopupYes, PopupBase) {
    c.Field("yesLabel", &PopupYes::yesLabel);
    c.Field("titleLabel", &PopupYes::titleLabel);
    c.Field("messageLabel", &PopupYes::messageLabel);
    c.Method("OnYesClick", &PopupYes::OnYesClick);
    c.Method("OnBackBtnClick", &PopupYes::OnBackBtnClick);
}
