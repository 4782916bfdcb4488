/*
 * Turns presses and drags on the move stick and the move pad into values on two virtual axes, and
 * runs the lock button of both. The handlers are registered by name and steer through SetAxes,
 * which skips an axis that does not exist, so Start has to register the axes first. The stick
 * keeps steering during a lock, while the pad refuses new directions as long as IsLocking is set.
 * BeginLock and OnLockUp form a pair: the first saves the look pad's size, the second puts it
 * back.
 */
#include "player/TavikMoveControls.h"

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Serialize.h"
#include "engine/Transform.h"
#include "foundation/UlqDebug.h"
#include "missionapi/MissionApi.h"
#include "player/TavikFPSController.h"
#include "player/TavikTouchpad.h"
#include "ui/UICamera.h"

namespace game {

using namespace engine;

namespace {

constexpr const char* kHorizontal = "Horizontal";
constexpr const char* kVertical = "Vertical";

// Null when the main player's component is not a TavikFPSController, so callers test the result
// before using it.
TavikFPSController* ThePlayer() { return dynamic_cast<TavikFPSController*>(ComponentOf(FindMainPlayer())); }

void Unpause() {
    if (IGameManager* gm = IGameManager::Instance()) gm->SetPause(false);
}

}  // namespace

// Members of the shared base, as members of each control (for the class registry).
template <class T>
void DescribeShared(ClassBuilder<T>& c) {
    c.Field("LookTouchPad", static_cast<Ref<TavikTouchpad> T::*>(&T::LookTouchPad));
    c.Method("OnLockUp", static_cast<void (T::*)()>(&T::OnLockUp));
}

TAVIK_REGISTER(TavikMoveStick, Behaviour) {
    using T = TavikMoveStick;
    DescribeShared(c);
    c.Field("CanSpire", &T::CanSpire);
    c.Field("ScaleFactor", &T::ScaleFactor);
    c.Method("OnPress", &T::OnPress);
    c.Method("OnDrag", &T::OnDrag);
    c.Method("OnLockDown", &T::OnLockDown);
    c.Method("SetScale", &T::SetScale);
    // Reset is inherited here, so &T::Reset has the type of a TavikMoveControl member and the cast
    // makes it one of T. The pad overrides Reset and needs no cast.
    c.Method("Reset", static_cast<void (T::*)()>(&T::Reset));
}

TAVIK_REGISTER(TavikMovePad, Behaviour) {
    using T = TavikMovePad;
    DescribeShared(c);
    c.Method("OnUp", &T::OnUp);
    c.Method("OnDown", &T::OnDown);
    c.Method("OnRight", &T::OnRight);
    c.Method("OnLeft", &T::OnLeft);
    c.Method("OnUpLeft", &T::OnUpLeft);
    c.Method("OnUpRight", &T::OnUpRight);
    c.Method("OnDownLeft", &T::OnDownLeft);
    c.Method("OnDownRight", &T::OnDownRight);
    c.Method("OnUpDrag", &T::OnUpDrag);
    c.Method("OnDownDrag", &T::OnDownDrag);
    c.Method("OnRightDrag", &T::OnRightDrag);
    c.Method("OnLeftDrag", &T::OnLeftDrag);
    c.Method("OnUpLeftDrag", &T::OnUpLeftDrag);
    c.Method("OnUpRightDrag", &T::OnUpRightDrag);
    c.Method("OnDownLeftDrag", &T::OnDownLeftDrag);
    c.Method("OnDownRightDrag", &T::OnDownRightDrag);
    c.Method("OnReleaseMove", &T::OnReleaseMove);
    c.Method("OnLockDown", &T::OnLockDown);
    c.Method("Reset", &T::Reset);
}

// ---------------------------------------------------------------------------------------------
// Shared

void TavikMoveControl::CreatVisualAxis() {
    // When both axes are present they are unregistered here, so that the two checks below register
    // them anew. When just one is present, it stays registered and its name member is left as it
    // was.
    if (Input::AxisExists(kHorizontal) && Input::AxisExists(kVertical)) Reset();
    if (!Input::AxisExists(kHorizontal)) {
        m_HorizontalVirtualAxis = kHorizontal;
        Input::RegisterVirtualAxis(kHorizontal);
    }
    if (!Input::AxisExists(kVertical)) {
        m_VerticalVirtualAxis = kVertical;
        Input::RegisterVirtualAxis(kVertical);
    }
}

void TavikMoveControl::Reset() {
    // Zeroing comes first: once the axes are unregistered, SetAxes would skip them.
    SetAxes(0, 0);
    UlqDebug::Log("Reset move pad");
    Input::UnRegisterVirtualAxis(kHorizontal);
    Input::UnRegisterVirtualAxis(kVertical);
    m_HorizontalVirtualAxis.clear();
    m_VerticalVirtualAxis.clear();
}

void TavikMoveControl::SetAxes(float horizontal, float vertical) {
    if (Input::AxisExists(kHorizontal)) Input::SetAxis(kHorizontal, horizontal);
    if (Input::AxisExists(kVertical)) Input::SetAxis(kVertical, vertical);
}

void TavikMoveControl::BeginLock() {
    // Saved ahead of the early returns, because OnLockUp writes this size back even when no
    // lock-on was started.
    if (LookTouchPad) LockTouchPadSize = LookTouchPad->PadSize;
    TavikFPSController* player = ThePlayer();
    if (!player) return;
    const WeaponMode mode = player->CurrentWeaponMode();
    if (mode == WeaponMode::HAND || mode == WeaponMode::LIGHTSABER) return;
    player->LockTarget();
    // The look pad divides a drag by PadSize, so 13 becomes 65 and the same drag turns the view a
    // fifth as far.
    if (LookTouchPad) LookTouchPad->PadSize = LockTouchPadSize * 5;
    isPressing = true;
}

void TavikMoveControl::OnLockUp() {
    IsLocking = false;
    if (TavikFPSController* player = ThePlayer()) player->UnlockTarget();
    if (LookTouchPad) LookTouchPad->PadSize = LockTouchPadSize;
    // Movement stops with the lock. A finger still on the pad has to press again, since Drag does
    // nothing while isPressing is false.
    SetAxes(0, 0);
    isPressing = false;
}

// ---------------------------------------------------------------------------------------------
// The stick

void TavikMoveStick::OnPress(bool pressed) {
    if (pressed) {
        // OnDrag ignores its argument and reads the finger's hit point itself, so zero will do.
        OnDrag(Vector2::zero);
    } else {
        Centre();
    }
}

void TavikMoveStick::OnDrag(Vector2) {
    Vector3 offset = ui::UICamera::lastHit() - transform()->position();
    // The dead zone grows with the stick: at ScaleFactor 2, a finger nearer than 0.2 to the centre
    // gives zero axes.
    if (offset.magnitude() < 0.1f * ScaleFactor) {
        Centre();
        return;
    }
    // Distance is dropped and direction kept: an offset of (3, 4, 0) gives the axes 0.6 and 0.8.
    offset = offset.normalized();
    SetAxes(offset.x, offset.y);
    UpdateCanPos(offset);
}

void TavikMoveStick::UpdateCanPos(Vector3 direction) {
    if (CanSpire) CanSpire->SetLocalPosition(direction * 50 * ScaleFactor);
}

void TavikMoveStick::Centre() {
    SetAxes(0, 0);
    UpdateCanPos(Vector3::zero);
}

void TavikMoveStick::OnLockDown() {
    IsLocking = true;
    ITutorialPopup* tutorial = ITutorialPopup::instance();
    if (tutorial && (tutorial->CurrentTut() == "C1L1" || tutorial->CurrentTut() == "C1L2_INGAME") &&
        tutorial->isShowing()) {
        tutorial->Hide();
        if (IGUIManager* gui = IGUIManager::Instance())
            if (ITutorialGUIManager* tm = gui->TutorialGuiManager()) tm->SetIsShowingLockTut(false);
        Unpause();
    }
    if (IGUIManager* gui = IGUIManager::Instance()) gui->HideLockBtnHighLightBlink();
    UlqDebug::Log("Lock Down");
    BeginLock();
}

// ---------------------------------------------------------------------------------------------
// The pad

void TavikMovePad::Reset() {
    IsLocking = false;
    isPressing = false;
    TavikMoveControl::Reset();
}

void TavikMovePad::Press(float h, float v) {
    if (IsLocking) return;
    SetAxes(h, v);
    isPressing = true;
}

void TavikMovePad::Drag(float h, float v) {
    // A drag counts after a press. It lets a finger slide from one direction to the next without
    // lifting.
    if (IsLocking || !isPressing) return;
    SetAxes(h, v);
}

void TavikMovePad::OnReleaseMove() {
    SetAxes(0, 0);
    isPressing = false;
}

void TavikMovePad::OnLockDown() {
    IsLocking = true;
    IGUIManager* gui = IGUIManager::Instance();
    ITutorialGUIManager* tm = gui ? gui->TutorialGuiManager() : nullptr;
    ITutorialPopup* tutorial = ITutorialPopup::instance();
    // Unlike the stick, the pad does not look at which tutorial is showing, but leaves it open
    // while the lock tutorial flag is set. If a manager is missing, this step is skipped and the
    // lock still begins.
    if (tm && tutorial && !tm->IsShowingLockTut() && tutorial->isShowing()) {
        tutorial->Hide();
        Unpause();
    }
    UlqDebug::Log("Lock Down");
    BeginLock();
}

}  // namespace game
