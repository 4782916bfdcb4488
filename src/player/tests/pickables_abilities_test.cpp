// Pickups and abilities: the offers and their limits, grenade counts, the hook and blink pickups,
// the ability button, the shield's charges and the blink's landing.
#include <gtest/gtest.h>

#include "engine/Resources.h"
#include "player_test_support.h"

namespace game::playertest {
namespace {

using namespace engine;

// The helper places pickups relative to the camera, which is also where TestPickable::CanPick
// measures from, so a case can name its angle directly.
class Pickables : public PlayerTest {
protected:
    // A point at `degrees` to the right of the camera's axis, `metres` away.
    Vector3 OffAxis(float degrees, float metres = 2) const {
        // The yaw turns the forward vector about the world's up axis, so the angle off the
        // camera's axis equals `degrees` only while the camera is level, as it is after
        // BuildScene. The default 2 m stays within the pickup's range of 3.
        Transform* cam = player->MainCamera()->transform();
        return cam->position() + (Quaternion::Euler(0, degrees, 0) * cam->forward()) * metres;
    }
};

TEST_F(Pickables, OffersByAngleAndWhatIsHeld) {
    BuildScene(WeaponMode::HAND);
    struct Case {
        const char* what;
        WeaponMode item;
        float degrees;
        bool heldGun;
        bool pick, swap;
    };
    // The rows bracket the limits instead of sitting on them. At 20 degrees a gun can be swapped
    // for whatever is held but picked only with bare hands, and at 55 it is not offered at all. A
    // grenade is still picked with a gun in hand at 25 degrees, and no longer at 35.
    const Case cases[] = {
        {"a gun straight ahead with bare hands", WeaponMode::PISTOL, 0, false, true, true},
        {"a gun 20 degrees off with bare hands", WeaponMode::PISTOL, 20, false, true, true},
        {"a gun 20 degrees off with a gun in hand", WeaponMode::PISTOL, 20, true, false, true},
        {"a gun 55 degrees off", WeaponMode::PISTOL, 55, false, false, false},
        {"a grenade 25 degrees off with a gun in hand", WeaponMode::GRENADE, 25, true, true, true},
        {"a grenade 35 degrees off", WeaponMode::GRENADE, 35, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set for each row, because the row before may have left the other weapon in hand.
        player->SetWeaponMode(c.heldGun ? WeaponMode::PISTOL : WeaponMode::HAND, WeaponName::NONE, 5, nullptr);
        TestPickable* item = MakePickable("Item", OffAxis(c.degrees), c.item, WeaponName::NONE, 1);
        // The pickup adds itself to the player's list in Start, so frames must pass before the
        // player can judge it.
        Frames(2);
        EXPECT_EQ(player->isCanPick, c.pick);
        EXPECT_EQ(player->isCanSwap, c.swap);
        EXPECT_EQ(item->log.Last(c.swap ? "ShowPickableIndicator" : "HidePickableIndicator").empty(), false);
        // Destroy also takes the pickup off the player's list, so the next row is judged with one
        // pickup in the scene.
        item->Destroy();
        Frames(1);
    }
}

TEST_F(Pickables, NoMarkersOrSwapsWithTheJetpack) {
    BuildScene(WeaponMode::HAND);
    TestPickable* item = MakePickable("Item", OffAxis(0), WeaponMode::PISTOL, WeaponName::NONE, 3);
    // The pickup lies straight ahead at 2 m, which the first row of the table above shows is
    // offered with bare hands. Only the jetpack makes the difference here.
    player->SetCurrentWeaponMode(WeaponMode::JETPACK);
    Frames(2);
    EXPECT_FALSE(player->isCanSwap);
    EXPECT_EQ(item->log.Last("HidePickableIndicator"), "HidePickableIndicator()");
}

TEST_F(Pickables, GrenadesUpToTheMaximumHookAndBlinkTakeTheButton) {
    BuildScene(WeaponMode::HAND);
    // The counts below rest on this maximum, so the test stops here if the table changes.
    ASSERT_EQ(player->MAX_GRENADE_AMOUNT(), 3) << "the table's maximum without the ammunition unlock";
    player->SetCurrentGrenadeAmount(2);
    TestPickable* grenades = MakePickable("Grenades", OffAxis(0), WeaponMode::GRENADE, WeaponName::NONE, 3);
    Frames(1);
    // Two held and three offered would make five. The count stops at 3, the warning is shown once,
    // and the pickup is used up even though only one grenade fitted.
    player->Picking(grenades);
    EXPECT_EQ(player->m_CurrentGrenadeAmount(), 3);
    EXPECT_EQ(gui->log.Count("ShowWarningText"), 1) << "CantGetGrenadeMore";
    EXPECT_EQ(grenades->log.Count("Destroy"), 1);

    TestPickable* more = MakePickable("More", OffAxis(0), WeaponMode::GRENADE, WeaponName::NONE, 1);
    Frames(1);
    player->Picking(more);
    EXPECT_EQ(more->log.Count("Destroy"), 0) << "full: the pickup stays";

    TestPickable* hook = MakePickable("Hook", OffAxis(0), WeaponMode::HOOKER, WeaponName::NONE, 1);
    Frames(1);
    // The hook takes over the grenade button, so the grenades go to 0. The button's new look is
    // checked a frame later, once the HUD has been told.
    player->Picking(hook);
    EXPECT_TRUE(player->haveHooker);
    EXPECT_EQ(player->m_CurrentGrenadeAmount(), 0);
    Frames(1);
    EXPECT_EQ(gui->log.Last("SetActiveThrowGrenadeButton"), "SetActiveThrowGrenadeButton(true, SHOT_HOOKER, HOOKER)");

    TestPickable* blink = MakePickable("Blink", OffAxis(0), WeaponMode::BLINK, WeaponName::NONE, 1);
    Frames(1);
    // Hook and blink exclude each other, so taking the blink clears haveHooker.
    player->Picking(blink);
    EXPECT_TRUE(player->haveBlink);
    EXPECT_FALSE(player->haveHooker);
}

TEST_F(Pickables, OneTimedPickAtATime) {
    BuildScene(WeaponMode::HAND);
    TestPickable* a = MakePickable("A", OffAxis(0), WeaponMode::SMG, WeaponName::SMG_BIZON, 20);
    TestPickable* b = MakePickable("B", OffAxis(5), WeaponMode::PISTOL, WeaponName::NONE, 9);
    Frames(1);
    player->Picking(a);
    // `b` is not marked as picking and is well within reach, so the refusal comes from the player,
    // which is still busy with the timed pick of `a`.
    player->Picking(b);
    EXPECT_EQ(a->log.Count("Pick"), 1);
    EXPECT_EQ(b->log.Count("Pick"), 0);
    EXPECT_EQ(gm->log.Count("OnPickGun"), 1);
}

class Abilities : public PlayerTest {
protected:
    void SetUp() override {
        world.resources().RegisterTemplate(
            "Prefabs/Grenade_bullet",
            R"({"prefab": {"name": "Grenade", "components": [{"type": "SphereCollider", "fields": {"radius": 0.1}},
                                                           {"type": "Rigidbody", "fields": {"isKinematic": true}}]}})");
        // The pistol makes the held weapon a TestGun, whose log the throw test reads through
        // Gun().
        BuildScene(WeaponMode::PISTOL, 5);
    }
};

TEST_F(Abilities, TheGrenadeButtonThrowsUntilNoneAreLeftWithItsCoolDown) {
    player->SetCurrentGrenadeAmount(2);
    TapControl("GrenadeButton");
    // A tap completes over several frames. Three of them are 0.1 s, far less than the 2 s
    // cool-down, so the second tap below still falls inside it.
    Frames(3);
    EXPECT_EQ(player->m_CurrentGrenadeAmount(), 1);
    EXPECT_FALSE(player->m_CanThrowGrenade) << "cooling down";
    EXPECT_EQ(Gun()->log.Count("OnNemLuu"), 1);
    ASSERT_EQ(gui->grenadeCooldowns.size(), 1u);
    EXPECT_FLOAT_EQ(gui->grenadeCooldowns[0], 2) << "1 / the table's grenade fire rate 0.5";

    TapControl("GrenadeButton");
    Frames(3);
    EXPECT_EQ(player->m_CurrentGrenadeAmount(), 1) << "refused while cooling down";

    // The cool-down is lifted by hand instead of waiting it out, so that the next throw tests only
    // the count.
    player->m_CanThrowGrenade = true;
    player->SetCurrentGrenadeAmount(100);
    player->ThrowGrenade();
    EXPECT_EQ(player->m_CurrentGrenadeAmount(), 100) << "100 or more never runs out";
    Frames(1);
    EXPECT_EQ(gui->log.Last("SetGrenadeText"), "SetGrenadeText(\u221E)");
    // SetGrenadeAmount caps 9 at the maximum, while SetCurrentGrenadeAmount above kept 100 as
    // given.
    player->SetGrenadeAmount(9);
    EXPECT_EQ(player->m_CurrentGrenadeAmount(), player->MAX_GRENADE_AMOUNT());
}

TEST_F(Abilities, TheShieldUsesChargesAndProtects) {
    player->SetShields(2);
    player->ActiveShield();
    EXPECT_FLOAT_EQ(player->GetShieldTimer(), 3) << "the table's shield duration";
    EXPECT_EQ(player->shields(), 1);
    player->ActiveShield();
    EXPECT_EQ(player->shields(), 1) << "not again while it cools down";
    // The shield is still active from the first call, so this hit must not kill.
    BulletInfo hit(1.f, 1);
    player->Damage(&hit);
    EXPECT_FALSE(player->DeadAlready());
    // Clearing the flag by hand stands for the shield running out. The next call then spends the
    // last charge, from 1 to 0, and the button is hidden.
    player->isShieldActived = false;
    player->ActiveShield();
    EXPECT_EQ(player->shields(), 0);
    EXPECT_EQ(gui->log.Last("SetActiveShieldBtn"), "SetActiveShieldBtn(false)");
}

TEST_F(Abilities, ABlinkStopsAMetreShortOfAWall) {
    // Facing the wall (its near face at z 11.75) from 6 m away: the 12 m blink is cut short.
    player->transform()->SetPosition(Vector3(-3, 0.96f, 5.75f));
    Frames(1);
    // With the blink held, the grenade button triggers it instead of a throw.
    player->haveBlink = true;
    TapControl("GrenadeButton");
    Frames(3);
    const Vector3 p = player->transform()->position();
    // The wall is centred at z 12 and 0.5 deep, so its near face is at 11.75, and one metre less
    // gives 10.75. Without the wall the blink would reach 5.75 + 12 = 17.75.
    EXPECT_NEAR(p.z, 10.75f, 0.05f);
    EXPECT_NEAR(p.y, 1.8f, 0.05f) << "no ground within 1.8 m below: at the view's height, to fall";
    EXPECT_FALSE(player->m_CanBlink);
}

}  // namespace
}  // namespace game::playertest
