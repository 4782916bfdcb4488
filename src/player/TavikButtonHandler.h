#pragma once
// An on-screen button of the touch controls: a touch on its area presses the named virtual button
// (Name: "Fire1", "Jump", "Submit", ...) and lifting the finger releases it; the designer lists
// onDown and onUp run as well (the lock button calls the move control's OnLockDown and OnLockUp).
// The virtual button is registered when the handler starts and no button of that name exists yet.
#include <string>

#include "engine/Component.h"
#include "engine/Events.h"

namespace game {

class TavikButtonHandler : public engine::Behaviour {
public:
    std::string Name;  // the virtual button; empty: callbacks only
    engine::CallbackList onDown;
    engine::CallbackList onUp;

    void Start() override;
    void OnDisable() override;
    // The toolkit's press (true) and release (false) of the button's area.
    void OnPress(bool pressed);
    void SetDownState();
    void SetUpState();

private:
    bool down_ = false;
};

}  // namespace game
