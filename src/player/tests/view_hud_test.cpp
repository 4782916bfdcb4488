// The view and what the HUD is told: field-of-view easing, turns toward an object, the shake, the
// death camera, the HUD feed, the crosshair's tweens and the lock button's blink.
#include <gtest/gtest.h>

#include "player/LockHighlightManager.h"
#include "player/TavikGunCrossHair.h"
#include "player_test_support.h"
#include "ui/TweenPosition.h"
#include "ui/UISprite.h"

namespace game::playertest {
namespace {

using namespace engine;

// Each test starts from a scene with a pistol of five rounds, sets state on the player or a
// component directly, runs whole frames and then reads the camera, the transform or the fake GUI's
// call log. One frame is 1/30 s of real time, and an idle player drops game time to a scale of
// 0.03. Frame counts therefore show which clock a feature uses: what finishes within a few frames
// here runs on real time, while game-time waits need many frames or forced normal time.
class View : public PlayerTest {
protected:
    void SetUp() override { BuildScene(WeaponMode::PISTOL, 5); }
};

TEST_F(View, FieldOfViewEasesOrJumps) {
    Camera* cam = player->MainCamera();
    player->TargetFOV = 40;
    // The speed is signed and points from the current view toward the target: (40 - 60) * 8 =
    // -160. One frame moves 160 / 30 = 5.33 degrees, so 60 becomes 54.67, and the 20 degrees are
    // used up in the fourth frame.
    player->FOVSpeed = (40 - cam->fieldOfView) * 8;  // -160 per real second
    Frames(1);
    EXPECT_NEAR(cam->fieldOfView, 60 - 160 / 30.0f, 1e-3f);
    Frames(10);
    EXPECT_FLOAT_EQ(cam->fieldOfView, 40) << "an overshoot snaps to the target";
    player->TargetFOV = 15;
    // The speed is positive although the target lies below the current 40, and one frame still has
    // to land exactly on 15. A huge speed thus works as a jump, whatever its sign.
    player->FOVSpeed = 10000;
    Frames(1);
    EXPECT_FLOAT_EQ(cam->fieldOfView, 15);
    EXPECT_FLOAT_EQ(player->m_MainModelCamera->fieldOfView, 15) << "the weapon camera follows";
}

TEST_F(View, ATurnToAnObjectGoesAtItsRateToTheSideChosen) {
    GameObject* target = GameObject::Create("Target");
    target->transform()->SetPosition(Vector3(-10, 0, 0));  // 90 degrees to the left
    player->RotateToTarget(target, 5);
    // The rate goes in as a positive 5, and the sign comes from the side the target is on,
    // negative for left. The turn is 5 degrees a frame and is not scaled by slow time.
    EXPECT_FLOAT_EQ(player->m_RotateSpeed, -5);
    Frames(1);
    EXPECT_NEAR(Mathf::DeltaAngle(0, player->transform()->eulerAngles().y), -5, 1e-3f);
    // The 90 degrees take 18 steps of 5, and 21 frames have run by now. The 3.5 tolerance below
    // leaves room for a stop up to 3 degrees short.
    Frames(20);
    EXPECT_FALSE(player->m_RotateToTarget) << "within 3 degrees it stops";
    EXPECT_NEAR(Mathf::DeltaAngle(0, player->transform()->eulerAngles().y), -90, 3.5f);
}

TEST_F(View, AShakeJoltsInRealTimeThenStops) {
    player->StartCameraShake(0.4f, 0.5f);
    Frames(1);
    EXPECT_TRUE(player->isShaking);
    // With the first frame this makes 21 frames, or 0.7 s of real time. At the idle scale that is
    // only about 0.02 s of game time, so a shake timed by the game clock would still be running.
    Frames(20);  // 0.5 s of real time at any time scale
    EXPECT_FALSE(player->isShaking);
}

TEST_F(View, TheDeathCameraTurnsToTheKillerAndSinks) {
    GameObject* bullet = GameObject::Create("Bullet");
    bullet->transform()->SetPosition(Vector3(7, 1.8f, 7));
    // The bullet faces back along the diagonal toward the player near the origin, as if it had
    // just been fired from there.
    bullet->transform()->SetRotation(Quaternion::LookRotation(Vector3(-1, 0, -1)));
    BulletInfo hit(1, bullet->transform());
    player->Damage(&hit);
    // 0.02 / 0.03 is 0.67 s, about 20 frames, so 40 leave the turn and the sinking ample time to
    // finish before the exact height is checked.
    Frames(40);  // 0.02 s of game time at 0.03: about two thirds of a real second
    Transform* cam = player->MainCamera()->transform();
    EXPECT_NEAR(cam->localPosition().y, -0.2f, 1e-3f);
    const Vector3 toKiller = (player->KillerPos - cam->position()).normalized();
    EXPECT_GT(Vector3::Dot(cam->forward(), toKiller), 0.99f);

    // Reviving has to undo what the death camera changed, both the lowered height and the stored
    // rotation, or the next life would start with them.
    player->HoiSinh(nullptr);
    EXPECT_NEAR(cam->localPosition().y, 0.845f, 1e-5f);
    EXPECT_EQ(player->DieRot, Vector3::zero);
}

TEST_F(View, TheHudFeed) {
    struct Case {
        const char* what;
        WeaponMode mode;
        int grenades;
        bool blink;
        const char* lastButton;
        const char* lastCross;
    };
    // The cases separate the button's conditions: grenades light it, a rocket launcher hides it
    // even with three in stock, and blink lights it with none.
    const Case cases[] = {
        {"a pistol and 2 grenades", WeaponMode::PISTOL, 2, false,
         "SetActiveThrowGrenadeButton(true, THROW_GRENADE, GRENADE)", "SetCrossHair(Pistol, , false)"},
        {"no grenades", WeaponMode::PISTOL, 0, false, "SetActiveThrowGrenadeButton(false, , GRENADE)",
         "SetCrossHair(Pistol, , false)"},
        {"the rocket launcher hides the button", WeaponMode::RPG7, 3, false,
         "SetActiveThrowGrenadeButton(false, , GRENADE)", "SetCrossHair(Pistol, , false)"},
        {"blink", WeaponMode::PISTOL, 0, true, "SetActiveThrowGrenadeButton(true, BLINK, BLINK)",
         "SetCrossHair(Pistol, , false)"},
        {"bare hands, nothing in reach", WeaponMode::HAND, 0, false, "SetActiveThrowGrenadeButton(false, , GRENADE)",
         "SetCrossHair(LightSaber, , false)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        world.resources().RegisterTemplate("Prefabs/FirstWeapon/AT_RPG7", R"({"prefab": {"name": "RPG", "components": [{"type": "TestGun"}]}})");
        player->SetWeaponMode(c.mode, WeaponName::NONE, 5, nullptr);
        player->SetCurrentGrenadeAmount(c.grenades);
        player->haveBlink = c.blink;
        // Setting the weapon and the grenades may log calls too. Clearing here ensures that the
        // last entries read below come from ProcessHUD.
        gui->log.Clear();
        player->ProcessHUD();
        EXPECT_EQ(gui->log.Last("SetThrowBtnText"), std::string("SetThrowBtnText(") + std::string(EnumName(c.mode)) + ")");
        EXPECT_EQ(gui->log.Last("SetActiveThrowGrenadeButton"), c.lastButton);
        EXPECT_EQ(gui->log.Last("SetCrossHair"), c.lastCross);
    }
    player->haveBlink = false;
    // The last case left bare hands, so the pistol is put back. NONE was passed as its name, yet
    // the HUD text shows the resolved default.
    player->SetWeaponMode(WeaponMode::PISTOL, WeaponName::NONE, 5, nullptr);
    player->SetCurrentGrenadeAmount(99);
    player->ProcessHUD();
    EXPECT_EQ(gui->log.Last("SetGrenadeText"), "SetGrenadeText(99)");
    EXPECT_EQ(gui->log.Last("SetWeaponText"), "SetWeaponText(PISTOL_GLOCK17, PISTOL, ptr)");
}

TEST_F(View, TheLockButtonBlinksWhenThereIsSomethingToLock) {
    player->SetForceStopSlowMotion(true);  // normal time: game and real seconds alike
    auto* highlight = gm->gameObject()->AddComponent<LockHighlightManager>();
    Frames(31);  // a second of real time before the checks, then a second of game time silent
    EXPECT_EQ(gui->log.Count("HideLockBtnHighLightBlink"), 0);
    // The second window brings the total to 63 frames, about 2.1 s, past both waits. The hide call
    // is logged once, not again at each check.
    Frames(32);
    EXPECT_EQ(gui->log.Count("ShowLockBtnHighLightBlink"), 0);
    EXPECT_EQ(gui->log.Count("HideLockBtnHighLightBlink"), 1) << "nothing to lock";
    MakeEnemy("InView", Vector3(0, 0, 10));
    Frames(8);
    EXPECT_GE(gui->log.Count("ShowLockBtnHighLightBlink"), 1);

    // A press silences it for a second of game time.
    highlight->PressLockBtn();
    // The count is taken after the press, so only blinks that come later can change it. The 25
    // frames are 0.83 s, still inside the silent second.
    const int shown = gui->log.Count("ShowLockBtnHighLightBlink");
    Frames(25);
    EXPECT_EQ(gui->log.Count("ShowLockBtnHighLightBlink"), shown);

    // With bare hands it never blinks.
    highlight->pressLockBtnStopTime = 0;
    player->SetWeaponMode(WeaponMode::HAND, WeaponName::NONE, 1, nullptr);
    Frames(10);
    EXPECT_EQ(gui->log.Count("ShowLockBtnHighLightBlink"), shown);
}

TEST_F(View, TheCrosshairClosesInAndKicks) {
    GameObject* go = GameObject::Create("GunCrossHair");
    GameObject* piece = GameObject::Create("Piece");
    piece->transform()->SetParent(go->transform(), false);
    piece->transform()->SetLocalPosition(Vector3(30, 0, 0));
    auto* zoom = piece->AddComponent<ui::TweenPosition>();
    zoom->from = Vector3(30, 0, 0);
    zoom->to = Vector3(30, 0, 0);
    // The tween starts switched off, so the piece rests at 30 until a zoom call sets it going.
    zoom->SetEnabled(false);
    auto* sprite = piece->AddComponent<ui::UISprite>();
    auto* cross = go->AddComponent<TavikGunCrossHair>();
    cross->m_ListTweenPositionZoom.emplace_back(zoom);
    cross->m_ListSprite.emplace_back(sprite);
    Frames(10);

    // Each zoom gets half the time passed in, 0.25 / 2 = 0.125 s, and moves the piece 10 units
    // toward the centre, from 30 to 20. Ten frames are 0.33 s of real time, enough to finish even
    // though game time is slow.
    cross->ZoomInTween(0.25f, 10);
    EXPECT_FLOAT_EQ(zoom->duration, 0.125f);
    Frames(10);
    EXPECT_TRUE((piece->transform()->localPosition() - Vector3(20, 0, 0)).magnitude() < 1e-3f);
    cross->ZoomOutTween(0.25f);
    Frames(10);
    EXPECT_TRUE((piece->transform()->localPosition() - Vector3(30, 0, 0)).magnitude() < 1e-3f);

    cross->FireAnimation(0.25f);
    // Two frames are 0.067 s, well inside the 0.25 s kick, so the red is still there to be seen.
    Frames(2);
    EXPECT_EQ(sprite->color, Color(1, 0, 0, 1)) << "red while the kick runs";
    // Switching the object off and on cuts the kick short, and the red must not survive it.
    go->SetActive(false);
    go->SetActive(true);
    Frames(2);
    EXPECT_EQ(sprite->color, Color(1, 1, 1, 1)) << "every enabling turns it white";
    go->SetActive(false);
    // A kick asked for while the object is inactive must not be kept and played at the next
    // enabling. Three frames would still fall within its 0.25 s.
    cross->FireAnimation(0.25f);  // hidden: nothing
    go->SetActive(true);
    Frames(3);
    EXPECT_EQ(sprite->color, Color(1, 1, 1, 1));
}

}  // namespace
}  // namespace game::playertest
