// The held weapon through the touch controls: a shot on the fire button, an empty gun thrown away
// for bare hands, a swap for a pickup by a tap on the look pad; and the weapon paths and rules.
#include <gtest/gtest.h>

#include "engine/physics/Rigidbody.h"
#include "foundation/MissionReplayData.h"
#include "player_test_support.h"

namespace game::playertest {
namespace {

using namespace engine;

// Drives the held weapon mostly by taps on the real controls, then checks the same event in
// several places: the gun's own counters, the player's mode, the logs of the fake GUI and game
// manager, and the replay lists. There is no shared SetUp, because each test builds its scene with
// the weapon and rounds it needs, and one must name the active scene first. After a tap a few
// frames have to pass before the result can be read. The last tests skip the controls and ask the
// player directly for paths, loads and mode changes.
class Weapons : public PlayerTest {
protected:
    // Follows the camera's own forward axis, so a pickup placed here is at angle 0 from the view
    // whatever the player's heading.
    Vector3 AheadOfCamera(float metres) const {
        Transform* cam = player->MainCamera()->transform();
        return cam->position() + cam->forward() * metres;
    }
    // Walks the whole list and lets each later weapon change overwrite the earlier one, so the
    // newest wins. It returns the weapon name as a number and the mode through the reference; with
    // no change recorded both come from 0.
    int LastChange(WeaponMode& mode) const {
        int m = 0, n = 0;
        for (const OtherData& d : player->ReplayData.ListOther)
            if (d.GetType() == OtherDataType::CHANGE_WEAPON) d.GetChangeWeaponData(m, n);
        mode = static_cast<WeaponMode>(m);
        return n;
    }
};

// One tap must give exactly one shot, seen alike by the gun, the game manager and the replay.
TEST_F(Weapons, TheFireButtonShootsTheHeldGun) {
    BuildScene(WeaponMode::PISTOL, 5);
    ASSERT_NE(Gun(), nullptr);
    EXPECT_EQ(Gun()->ammo, 5);
    EXPECT_EQ(Gun()->controller, player);
    EXPECT_EQ(player->CurrentWeaponName(), WeaponName::PISTOL_GLOCK17) << "NONE takes the mode's default";

    TapControl("FireButton");
    Frames(3);
    EXPECT_EQ(Gun()->shots, 1);
    EXPECT_EQ(Gun()->ammo, 4);
    EXPECT_EQ(Gun()->log.Last("Fire"), "Fire(true)");
    EXPECT_EQ(gm->log.Count("OnHasBulletFireSound"), 1);
    EXPECT_EQ(player->ReplayData.ListFire.size(), 1u);
    // The player does not move, so without the shot's timer the target would be the slow scale.
    EXPECT_FLOAT_EQ(player->TargetTimeScale, 1) << "the shot's stop-slow time runs normal time";
}

TEST_F(Weapons, AnEmptyGunIsThrownOnTheNextPressAndTheHandsTakeOver) {
    BuildScene(WeaponMode::PISTOL, 1);
    TapControl("FireButton");
    Frames(3);
    ASSERT_EQ(Gun()->ammo, 0);
    // Kept to compare with the object in hand after the throw. Only the address is used, since the
    // gun may be gone by then.
    GameObject* emptyGun = player->WeaponObj();

    // The first tap spent the only round but left the gun in hand; it takes this second press to
    // throw it.
    TapControl("FireButton");
    Frames(3);
    EXPECT_EQ(player->CurrentWeaponMode(), WeaponMode::HAND);
    EXPECT_NE(player->WeaponObj(), emptyGun);
    EXPECT_NE(player->WeaponObj()->GetComponent<TestHand>(), nullptr);
    EXPECT_EQ(gui->log.Count("ResetFireBtnCooldownVisual"), 1);
    WeaponMode mode{};
    EXPECT_EQ(LastChange(mode), static_cast<int>(WeaponName::NONE));
    EXPECT_EQ(mode, WeaponMode::HAND);

    // The drop flies off as a prop that cannot be picked up again.
    const auto drops = world.FindObjectsOfType<TestPickable>(true);
    ASSERT_EQ(drops.size(), 1u);
    TestPickable* pick = drops.front();
    GameObject* thrown = pick->gameObject();
    EXPECT_FALSE(pick->enabled());
    EXPECT_EQ(pick->log.Count("ClearGreen"), 1);
    // With no parent and a body that is not kinematic, the drop moves by physics instead of
    // following the player.
    EXPECT_EQ(thrown->transform()->parent(), nullptr);
    EXPECT_FALSE(thrown->GetComponent<Rigidbody>()->isKinematic);
}

TEST_F(Weapons, AnEmptyGunStaysInHandWhileDriving) {
    BuildScene(WeaponMode::PISTOL, 0);
    player->m_IsDriving = true;
    // Fire is called directly on a gun that is already empty. On foot such a press throws the gun
    // away; here neither the mode nor the shot count may change.
    player->Fire();
    EXPECT_EQ(player->CurrentWeaponMode(), WeaponMode::PISTOL);
    EXPECT_EQ(Gun()->shots, 0);
}

TEST_F(Weapons, ATapOnTheLookPadSwapsTheGunForThePickupStraightAhead) {
    BuildScene(WeaponMode::PISTOL, 7);
    // Exactly on the view's axis: angle 0 is offered.
    TestPickable* rifle = MakePickable("Rifle", AheadOfCamera(2), WeaponMode::ASSAULT_RIFLE, WeaponName::AR_AK47, 30);
    // The offer is worked out during frames, so the pickup has to be seen by the player before the
    // flags and the HUD text can be checked.
    Frames(2);
    ASSERT_FLOAT_EQ(rifle->CanPick(), 0);
    EXPECT_TRUE(player->isCanSwap);
    EXPECT_FALSE(player->isCanPick) << "with a gun in hand a weapon is swapped, not picked";
    EXPECT_EQ(gui->log.Last("SetCrosshairText"), "SetCrosshairText(TAP_TO_SWAP AR_AK47 (30), false)");
    EXPECT_EQ(rifle->log.Last("ShowPickableIndicator"), "ShowPickableIndicator(true)");

    TapControl("LookPad");
    Frames(4);
    // The pick has only begun at this point: the pickup is counted and the old gun thrown, but the
    // rifle is not in hand yet.
    EXPECT_EQ(gm->pickupCount, 1);
    EXPECT_EQ(rifle->log.Last("Pick"), "Pick(1)") << "the pick time without unlocks";
    // The old pistol went off as a pickup that still holds its rounds.
    TestPickable* thrownPistol = nullptr;
    // The rifle can still be in the scene, so the thrown pistol is told apart by its flag. It
    // keeps its 7 rounds and stays enabled, unlike an empty gun's drop.
    for (TestPickable* p : world.FindObjectsOfType<TestPickable>())
        if (p->gunThrew) thrownPistol = p;
    ASSERT_NE(thrownPistol, nullptr);
    EXPECT_EQ(thrownPistol->ammo, 7);
    EXPECT_TRUE(thrownPistol->enabled());

    // The pick takes its second of game time (normal time meanwhile), then the rifle is in hand.
    for (int i = 0; i < 60 && player->CurrentWeaponMode() != WeaponMode::ASSAULT_RIFLE; ++i) Frames(1);
    EXPECT_EQ(player->CurrentWeaponMode(), WeaponMode::ASSAULT_RIFLE);
    EXPECT_EQ(player->CurrentWeaponName(), WeaponName::AR_AK47);
    ASSERT_NE(Gun(), nullptr);
    EXPECT_EQ(Gun()->ammo, 30);
    EXPECT_FALSE(player->pickingItem);
    EXPECT_EQ(gm->log.Count("OnPickGun"), 1);
    // The picked object is still being removed when the rifle appears, so one more frame passes
    // before the search by name.
    Frames(1);
    EXPECT_EQ(GameObject::Find("Rifle"), nullptr) << "the picked item went";
}

TEST_F(Weapons, TheFirstStoryMissionOpensWithOneShotAfterATenthOfASecond) {
    // The scene has to be active before the player is built, because its name decides whether the
    // opening shot happens.
    world.SetActiveScene(world.CreateScene("Level1", 3));
    BuildScene(WeaponMode::PISTOL, 5);  // two frames: 0.067 s of real time
    EXPECT_TRUE(player->ReplayData.ListTimeScale.empty()) << "no work at all before the shot";
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    // Four frames in all make 0.133 s, just past the tenth of a second, where two frames were
    // still short of it.
    Frames(2);
    // "Level1" keeps no designed weapon: the hands fire it.
    auto* hand = player->WeaponObj()->GetComponent<TestHand>();
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(hand->log.Count("Fire"), 1);
    EXPECT_FALSE(player->NeedAutoFireCutscene);
    EXPECT_FLOAT_EQ(player->TargetTimeScale, 1) << "a quarter second of normal time follows";
    // The flag was cleared by the shot, so ten more frames, enough for several further waits of
    // that length, must not fire again.
    Frames(10);
    EXPECT_EQ(hand->log.Count("Fire"), 1);
}

TEST_F(Weapons, PathsAndDefaults) {
    BuildScene(WeaponMode::HAND);
    // NONE is replaced by the mode's default name before the path is built, as with the assault
    // rifle, while an explicit name such as SR_G3 is used as given.
    EXPECT_EQ(player->GetWeaponPrefabPath(WeaponMode::HAND, WeaponName::NONE), "Prefabs/FirstWeapon/MLE_FREE");
    EXPECT_EQ(player->GetWeaponPrefabPath(WeaponMode::THROWABLE, WeaponName::NONE), "Prefabs/FirstWeapon/THROWABLE");
    EXPECT_EQ(player->GetWeaponPrefabPath(WeaponMode::ASSAULT_RIFLE, WeaponName::NONE), "Prefabs/FirstWeapon/AR_AK47");
    EXPECT_EQ(player->GetWeaponPrefabPath(WeaponMode::SNIPER, WeaponName::SR_G3), "Prefabs/FirstWeapon/SR_G3");
    // The jetpack and bare hands have no drop to load and give null, so a caller has to expect
    // that.
    EXPECT_EQ(player->LoadDropWeapon(WeaponMode::JETPACK, WeaponName::JETPACK), nullptr);
    EXPECT_EQ(player->LoadDropWeapon(WeaponMode::HAND, WeaponName::NONE), nullptr);
    EXPECT_NE(player->LoadDropWeapon(WeaponMode::PISTOL, WeaponName::NONE), nullptr);
    EXPECT_EQ(gm->log.Last("LoadGameObject"), "LoadGameObject(Prefabs/Pickable/DropPISTOL_GLOCK17)");

    // A pickup of the hook, the blink or the boomerang preloads no weapon template: none exists.
    for (WeaponMode m : {WeaponMode::HOOKER, WeaponMode::BLINK, WeaponMode::BOOMERANG}) {
        // The log entry is remembered first, because a null result alone would not show that no
        // load was tried.
        const std::string before = gm->log.Last("LoadGameObject");
        EXPECT_EQ(player->LoadWeapon(m, WeaponName::NONE), nullptr);
        EXPECT_EQ(gm->log.Last("LoadGameObject"), before) << "no path is loaded";
    }
    // These modes keep nothing in hand, so both getters return null even though a mode is set.
    for (WeaponMode m : {WeaponMode::GRENADE, WeaponMode::HOOKER, WeaponMode::BLINK}) {
        player->SetWeaponMode(m, WeaponName::NONE, 1, nullptr);
        EXPECT_EQ(player->WeaponObj(), nullptr);
        EXPECT_EQ(player->GetCurrentFirstGun(), nullptr);
    }
    // The level name alone does not decide: C1L2 counts as a story mission but not as a boss
    // mission, and C1L3 does not count even as story.
    EXPECT_FALSE(player->IsEquippedGunIgnoredFor(MISSION_TYPE::BOSS, "C1L2"));
    EXPECT_TRUE(player->IsEquippedGunIgnoredFor(MISSION_TYPE::STORY, "C1L2"));
    EXPECT_TRUE(player->IsEquippedGunIgnoredFor(MISSION_TYPE::FARM, "farm1"));
    EXPECT_FALSE(player->IsEquippedGunIgnoredFor(MISSION_TYPE::STORY, "C1L3"));
}

TEST_F(Weapons, WeeklyEventsKeepBareHands) {
    BuildScene(WeaponMode::HAND);
    // The event is set after the scene is built, so only the mode changes below come under its
    // rules.
    gm->missionType = MISSION_TYPE::WEEKLY_EVENT;
    gm->weeklyEventType = WEEKLY_EVENT::GRENADE_ONLY;
    player->SetWeaponMode(WeaponMode::PISTOL, WeaponName::NONE, 12, nullptr);
    EXPECT_EQ(player->CurrentWeaponMode(), WeaponMode::HAND);
    // The pistol's 12 rounds are not carried over; the refused weapon leaves bare hands and the
    // event's 5 grenades.
    EXPECT_EQ(player->m_CurrentGrenadeAmount(), 5);
    gm->weeklyEventType = WEEKLY_EVENT::MELEE_ONLY;
    player->SetWeaponMode(WeaponMode::SNIPER, WeaponName::NONE, 3, nullptr);
    EXPECT_EQ(player->CurrentWeaponMode(), WeaponMode::HAND);
    player->SetWeaponMode(WeaponMode::JETPACK, WeaponName::NONE, 1, nullptr);
    EXPECT_EQ(player->CurrentWeaponMode(), WeaponMode::JETPACK) << "the jetpack passes the weekly rules";
}

}  // namespace
}  // namespace game::playertest
