#pragma once
// The pilot's fingers on the touch screen. A finger goes down at a screen point, moves and lifts
// through the engine's input (the toolkit routes it to whatever widget lies under it); a finger
// held on a control stays on it from frame to frame. The touch controls of the HUD are found by
// their objects' names, the way a player finds them by their look.
#include <string>

#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {
class GameObject;
}

namespace tavik {

class Finger {
public:
    explicit Finger(int id) : id_(id) {}
    int id() const { return id_; }
    bool down() const { return down_; }
    engine::Vector2 at() const { return at_; }
    // Seconds of the game's real time since it went down (0 when up).
    double heldFor() const;

    void Press(engine::Vector2 p);
    void MoveTo(engine::Vector2 p);
    void Lift();
    // Held at `p`: pressed there when up, moved there when down elsewhere.
    void HoldAt(engine::Vector2 p);

private:
    int id_;
    bool down_ = false;
    engine::Vector2 at_;
    double downAt_ = 0;
};

// Where the touch controls of the mission's HUD are on the screen.
struct TouchControls {
    engine::Ref<engine::GameObject> moveStick, lookPad, lockButton, fireButton, grenadeButton, jumpButton;
    float stickRadius = 50;                  // screen pixels from the stick's centre to a full push
    engine::Vector2 lookPadMin, lookPadMax;  // the look pad's area on the screen

    // Found under the active scene's HUD; false while a control is missing.
    bool Find();
    bool Complete() const { return moveStick && lookPad && lockButton && fireButton; }
    // Enough to walk and look (the first mission's tutorial brings the buttons back one by one).
    bool CanWalk() const { return moveStick && lookPad; }
    static engine::Vector2 CenterOf(const engine::GameObject* go);
};

}  // namespace tavik
