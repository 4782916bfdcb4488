// The touch controls as the toolkit routes injected touches to them: the look pad's deltas and
// taps, the move stick's direction and dead zone, the lock button with bare hands.
#include <gtest/gtest.h>

#include "player/TavikMoveControls.h"
#include "player/TavikTouchpad.h"
#include "player_test_support.h"

namespace game::playertest {
namespace {

using namespace engine;

class TouchControls : public PlayerTest {
protected:
    TavikTouchpad* pad = nullptr;
    TavikMoveStick* stick = nullptr;
    void SetUp() override {
        BuildScene(WeaponMode::PISTOL, 5);
        pad = Control("LookPad")->GetComponent<TavikTouchpad>();
        stick = Control("MoveStick")->GetComponent<TavikMoveStick>();
    }
    // Screen pixels of a distance in units of a 1080-high screen (the screen is 720 high).
    static float Px(float units1080) { return units1080 * 720.0f / 1080.0f; }
};

TEST_F(TouchControls, ALookDragGivesOneFramesDeltaAndTurnsTheView) {
    pad->SetSensitivity(1);
    const Vector2 at = ScreenOf("LookPad");
    TouchDown(2, at);
    Frames(2);
    ASSERT_TRUE(pad->m_Dragging);
    const float yaw = player->transform()->eulerAngles().y;

    TouchMove(2, at + Vector2(Px(26), 0));
    Frames(1);
    EXPECT_NEAR(Input::GetAxisRaw("Mouse X"), 2.0f, 1e-4f) << "26 units over a pad size of 13";
    EXPECT_NEAR(Mathf::DeltaAngle(yaw, player->transform()->eulerAngles().y), 4.0f, 1e-3f)
        << "two look units at 2 degrees each";
    Frames(3);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Mouse X"), 0) << "a finger at rest reports nothing";

    // A second finger on the pad neither ends the drag nor taps.
    TouchDown(4, at + Vector2(-100, 50));
    Frames(1);
    TouchUp(4, at + Vector2(-100, 50));
    Frames(3);
    EXPECT_TRUE(pad->m_Dragging);
    EXPECT_FALSE(Input::GetButton("Fire2"));

    TouchUp(2, at + Vector2(Px(26), 0));
    Frames(2);
    EXPECT_FALSE(pad->m_Dragging);
    EXPECT_EQ(pad->m_ActiveTouchID, -1);
}

TEST_F(TouchControls, AQuickShortTapPressesFire2UntilTheNextDrag) {
    struct Case {
        const char* what;
        double heldSeconds;
        float movedPx;  // 1920-wide units are screen pixels x 1.5 on this 1280-wide screen
        bool presses;
    };
    const Case cases[] = {
        {"quick and short", 0.1, 6, true},
        {"held too long", 0.4, 0, false},
        {"moved too far", 0.1, 16, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Vector2 at = ScreenOf("LookPad");
        TouchDown(5, at);
        Frames(1);
        // Held for the case's real time, then lifted where it moved to.
        world.StepFrames(1, c.heldSeconds);
        TouchUp(5, at + Vector2(c.movedPx, 0));
        Frames(3);
        EXPECT_EQ(Input::GetButton("Fire2"), c.presses);
        EXPECT_EQ(pad->isTaped, c.presses);
        // The next drag lets the button go.
        TouchDown(5, at);
        Frames(2);
        EXPECT_FALSE(Input::GetButton("Fire2"));
        TouchUp(5, at + Vector2(100, 0));
        Frames(2);
    }
}

TEST_F(TouchControls, TheStickGivesAFullLengthDirectionOutsideItsDeadZone) {
    const Vector2 centre = ScreenOf("MoveStick");
    TouchDown(1, centre + Vector2(30, 40));
    Frames(2);
    EXPECT_NEAR(Input::GetAxisRaw("Horizontal"), 0.6f, 1e-4f);
    EXPECT_NEAR(Input::GetAxisRaw("Vertical"), 0.8f, 1e-4f);
    EXPECT_TRUE((stick->CanSpire->localPosition() - Vector3(30, 40, 0)).magnitude() < 1e-3f)
        << "the knob sits at the rim, 50 units out";

    stick->SetScale(2);
    TouchMove(1, centre + Vector2(0, 100));
    Frames(3);
    EXPECT_NEAR(Input::GetAxisRaw("Vertical"), 1, 1e-4f);
    EXPECT_TRUE((stick->CanSpire->localPosition() - Vector3(0, 100, 0)).magnitude() < 1e-3f);

    TouchUp(1, centre + Vector2(0, 100));
    Frames(2);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Vertical"), 0);
    EXPECT_TRUE(stick->CanSpire->localPosition().magnitude() < 1e-5f) << "back to the centre";

    // Inside the dead zone (0.1 toolkit units times the scale) it counts as released.
    Input::SetAxis("Vertical", 1);
    TouchDown(1, centre + Vector2(0.1f, 0));
    Frames(2);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Vertical"), 0);
}

TEST_F(TouchControls, TheLockButtonWithBareHandsLocksNothingAndKeepsTheLookSpeed) {
    player->SetWeaponMode(WeaponMode::HAND, WeaponName::NONE, 1, nullptr);
    const float padSize = pad->PadSize;
    TouchDown(3, ScreenOf("LockButton"));
    Frames(2);
    EXPECT_TRUE(stick->IsLocking);
    EXPECT_FALSE(player->IsLocking);
    EXPECT_FLOAT_EQ(pad->PadSize, padSize);
    EXPECT_EQ(gui->log.Count("HideLockBtnHighLightBlink"), 1);

    // Releasing it also stops the walk until the stick reports again.
    Input::SetAxis("Vertical", 1);
    TouchUp(3, ScreenOf("LockButton"));
    Frames(2);
    EXPECT_FALSE(stick->IsLocking);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Vertical"), 0);
}

TEST_F(TouchControls, ASensitivityAppliedByTheSettingsReachesTheLookPad) {
    auto* settings = GameObject::Create("SettingManager")->AddComponent<SettingManager>();
    Frames(1);
    settings->SetSensitivity(0);  // the slider at its left end: the table's minimum
    EXPECT_FLOAT_EQ(pad->Xsensitivity, 0.5f);
    EXPECT_FLOAT_EQ(pad->Ysensitivity, 0.5f);
}

TEST_F(TouchControls, AMoveControlStartedWithTheAxesPresentMakesThemAnew) {
    Input::SetAxis("Horizontal", 0.5f);
    GameObject* second = GameObject::Create("SecondPad");
    auto* movePad = second->AddComponent<TavikMovePad>();
    Frames(1);
    EXPECT_TRUE(Input::AxisExists("Horizontal"));
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 0);
    movePad->OnUpRight();
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 1);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Vertical"), 1) << "diagonals are not normalised";
    movePad->OnLockDown();
    movePad->OnLeft();
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 1) << "directions are ignored while locking";
    movePad->OnReleaseMove();
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Vertical"), 0);
}

}  // namespace
}  // namespace game::playertest
