#pragma once
// The move controls of the touch layer: the move stick (the HUD's live move control) and the
// eight-direction move pad. Both feed the virtual axes "Horizontal" and "Vertical" and carry the
// lock button, which starts and ends lock-on and slows the look pad beside them to a fifth while
// held (except with bare hands or the light saber, which lock nothing).
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "missionapi/IPlayer.h"

namespace game {

class TavikTouchpad;

// What the two move controls share: the axes, the lock button and the look pad beside them.
class TavikMoveControl : public engine::Behaviour {
public:
    bool IsLocking = false;
    bool isPressing = false;
    float LockTouchPadSize = 0;
    engine::Ref<TavikTouchpad> LookTouchPad;
    std::string m_HorizontalVirtualAxis;  // the axis names it registered (empty: none)
    std::string m_VerticalVirtualAxis;

    void Start() override { CreatVisualAxis(); }

    // Creates and registers "Horizontal" and "Vertical" (anew when both are there already).
    void CreatVisualAxis();
    // Zeroes and unregisters both axes.
    virtual void Reset();
    void OnLockUp();

protected:
    void SetAxes(float horizontal, float vertical);
    // Steps 5 and 6 of a lock press: the pad size is kept; lock-on starts unless bare hands or saber.
    void BeginLock();
};

class TavikMoveStick : public TavikMoveControl, public ITavikMoveStick {
public:
    engine::Ref<engine::Transform> CanSpire;  // the knob
    float ScaleFactor = 1;

    void SetScale(float scale) override { ScaleFactor = scale; }
    // Pressed: as a drag; released: centre.
    void OnPress(bool pressed);
    // The direction from the stick's centre to the finger, at full length outside the dead zone.
    void OnDrag(engine::Vector2 delta);
    void UpdateCanPos(engine::Vector3 direction);
    void OnLockDown();

private:
    void Centre();
};

class TavikMovePad : public TavikMoveControl {
public:
    void Reset() override;
    void OnUp() { Press(0, 1); }
    void OnDown() { Press(0, -1); }
    void OnRight() { Press(1, 0); }
    void OnLeft() { Press(-1, 0); }
    void OnUpLeft() { Press(-1, 1); }
    void OnUpRight() { Press(1, 1); }
    void OnDownLeft() { Press(-1, -1); }
    void OnDownRight() { Press(1, -1); }
    void OnUpDrag() { Drag(0, 1); }
    void OnDownDrag() { Drag(0, -1); }
    void OnRightDrag() { Drag(1, 0); }
    void OnLeftDrag() { Drag(-1, 0); }
    void OnUpLeftDrag() { Drag(-1, 1); }
    void OnUpRightDrag() { Drag(1, 1); }
    void OnDownLeftDrag() { Drag(-1, -1); }
    void OnDownRightDrag() { Drag(1, -1); }
    void OnReleaseMove();
    void OnLockDown();

private:
    void Press(float h, float v);
    void Drag(float h, float v);
};

}  // namespace game
