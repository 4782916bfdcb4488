/*
 * Turns presses and releases of a touch area into a virtual button and two callback lists. Every
 * route ends in SetDownState or SetUpState, and the flag they share drops repeats, so each release
 * answers one press.
 */
#include "player/TavikButtonHandler.h"

#include "engine/Input.h"
#include "engine/Serialize.h"

namespace game {

using namespace engine;

TAVIK_REGISTER(TavikButtonHandler, Behaviour) {
    using T = TavikButtonHandler;
    c.Field("Name", &T::Name);
    c.Field("onDown", &T::onDown);
    c.Field("onUp", &T::onUp);
    c.Method("OnPress", &T::OnPress);
    c.Method("SetDownState", &T::SetDownState);
    c.Method("SetUpState", &T::SetUpState);
}

void TavikButtonHandler::Start() {
    if (!Name.empty() && !Input::ButtonExists(Name)) Input::RegisterVirtualButton(Name);
}

void TavikButtonHandler::OnDisable() {
    // A button hidden under a held finger lets go of its virtual button.
    if (down_) SetUpState();
}

void TavikButtonHandler::OnPress(bool pressed) {
    if (pressed) {
        SetDownState();
    } else {
        SetUpState();
    }
}

void TavikButtonHandler::SetDownState() {
    if (down_) return;
    down_ = true;
    if (!Name.empty()) Input::Press(Name);
    onDown.Execute();
}

void TavikButtonHandler::SetUpState() {
    if (!down_) return;
    // Cleared before the release and the callbacks, so if onUp disables this object, OnDisable
    // finds nothing left to let go.
    down_ = false;
    if (!Name.empty()) Input::Release(Name);
    onUp.Execute();
}

}  // namespace game
