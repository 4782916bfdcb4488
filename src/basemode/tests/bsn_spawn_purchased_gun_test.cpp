// The equipped base-mode gun laid ahead of the player at the start: where it lies, its bullets and
// mark, the gun without a drop form, and the real player adding the component or not by mission.
#include <gtest/gtest.h>

#include <cmath>

#include "basemode/BSNAttackInfo.h"
#include "basemode/BsnSpawnPurchasedGun.h"
#include "mission_player_fixture.h"

namespace game::basemodetest {
namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

// AR_AK47 and PISTOL_GLOCK17 with three steps of bonus bullets each.
constexpr const char* kTable = R"({"GunCfgList": [
    {"Type": 7, "BulletDamage": 45, "UpgradeInformation": [{"BonusAmmo": 40}, {"BonusAmmo": 20}, {"BonusAmmo": 10}]},
    {"Type": 1, "BulletDamage": 30, "UpgradeInformation": [{"BonusAmmo": 24}, {"BonusAmmo": 6}, {"BonusAmmo": 6}]}]})";

// The result is copied into a plain vector so that the tests can use its size and its front. It is
// empty when nothing lies in the world.
std::vector<IPickableItem*> Pickups(engine::World& world) {
    std::vector<IPickableItem*> out;
    for (IPickableItem* p : world.FindObjectsOfType<IPickableItem>()) out.push_back(p);
    return out;
}

// Compares each axis on its own. The small default allows for the rounding of the Euler rotations,
// and a player that moves after the gun was laid needs a wider value.
void ExpectNear(Vector3 a, Vector3 b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// Runs the component against a fake player whose calls are logged. The table is read first, since
// the bullets expected later come from its upgrade steps.
class SpawnPurchasedGunTest : public ::testing::Test {
protected:
    engine::World world{engine::WorldOptions{TAVIK_TEST_ASSETS, {}, nullptr, 20261227}};
    FakeTavikFPSController* player = nullptr;
    BSNAttackInfo* info = nullptr;

    void SetUp() override {
        ASSERT_TRUE(ConfigManager::instance().ReadBattleSimulationConfig(kTable));
        FakeGameManager::Create();
        player = FakeTavikFPSController::Create();
        // The player starts with a rifle other than the equipped base-mode gun, so the bare hands
        // and the gun that is laid can't be mistaken for the starting state.
        player->weaponMode = WeaponMode::ASSAULT_RIFLE;
        player->weaponName = WeaponName::AR_AK12;
        info = player->gameObject()->AddComponent<BSNAttackInfo>();
    }
};

TEST_F(SpawnPurchasedGunTest, LaysTheEquippedGunAheadWithItsPurchasedBullets) {
    info->SetEquippedGunType(WeaponName::AR_AK47);
    // The bonus bullets add up over the steps reached: level 2 gives 40 + 20 = 60, and the third
    // step's 10 stays out.
    info->SetPurchasedGunLevel(WeaponName::AR_AK47, 2);
    // The fake hands back this prefab whatever is asked of it, so the prefab proves nothing about
    // the request. That is why the loop also checks the logged arguments.
    player->loadDropWeaponResult = engine::Resources::Load<GameObject>("Prefabs/Pickable/DropAR_AK47");
    ASSERT_NE(player->loadDropWeaponResult, nullptr);

    struct Case {
        const char* facing;
        Quaternion rotation;
        float offset;
        Vector3 expected;  // from the player at (1, 1, 1)
    } cases[] = {
        {"ahead", Quaternion::identity, 2, {1, 1, 3}},
        {"turned right", Quaternion::Euler(0, 90, 0), 2, {3, 1, 1}},
        {"looking straight down (the whole forward counts)", Quaternion::Euler(90, 0, 0), 2, {1, -1, 1}},
        {"a set offset", Quaternion::identity, 3.5f, {1, 1, 4.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.facing);
        player->transform()->SetPosition(Vector3(1, 1, 1));
        player->transform()->SetRotation(c.rotation);
        // The pass before left the player bare-handed. The mode is set again so that each pass
        // sees the component empty the hands anew.
        player->weaponMode = WeaponMode::ASSAULT_RIFLE;
        auto* spawn = player->gameObject()->AddComponent<BsnSpawnPurchasedGun>();
        // The offset is set after the component is added and before the first step. Laying the gun
        // inside AddComponent would miss it, and the 3.5 case would fail.
        spawn->spawnOffset = c.offset;
        world.StepFrames(1, 1.0 / 30.0);

        EXPECT_EQ(player->weaponMode, WeaponMode::HAND) << "bare-handed before the first frame";
        EXPECT_EQ(player->weaponName, WeaponName::NONE);
        // The request names the equipped gun and its mode, not the AR_AK12 the player was holding.
        EXPECT_EQ(player->log.Last("LoadDropWeapon"), "LoadDropWeapon(ASSAULT_RIFLE, AR_AK47)");
        auto picks = Pickups(world);
        ASSERT_EQ(picks.size(), 1u);
        IPickableItem* gun = picks.front();
        EXPECT_EQ(gun->WeaponName(), WeaponName::AR_AK47);
        EXPECT_EQ(gun->Ammo(), 60) << "the bullets of level 2, no unlock bonus on top";
        EXPECT_TRUE(gun->bsnEquippedGun());
        // The place is the player's position plus forward times the offset. Turned right, forward
        // is (1, 0, 0), so x is 1 + 2 = 3; looking down, y is 1 - 2 = -1, below the player.
        ExpectNear(TransformOf(gun)->position(), c.expected);

        // Both the gun and the component go, and a frame is stepped so that they are gone before
        // the next pass. A gun left over would break the count of exactly one.
        engine::Destroy(GameObjectOf(gun));
        engine::Destroy(spawn);
        world.StepFrames(1, 1.0 / 30.0);
    }
}

TEST_F(SpawnPurchasedGunTest, AGunWithoutADropFormLaysNothing) {
    // NONE maps to the HAND mode, and the request is still made with that pair. With no prefab in
    // return nothing is laid, but the hands are emptied all the same.
    info->SetEquippedGunType(WeaponName::NONE);  // a profile naming no gun
    player->loadDropWeaponResult = nullptr;
    player->gameObject()->AddComponent<BsnSpawnPurchasedGun>();
    world.StepFrames(2, 1.0 / 30.0);
    EXPECT_EQ(player->log.Last("LoadDropWeapon"), "LoadDropWeapon(HAND, NONE)");
    EXPECT_TRUE(Pickups(world).empty());
    EXPECT_EQ(player->weaponMode, WeaponMode::HAND) << "the player stays empty-handed";
}

TEST_F(SpawnPurchasedGunTest, AddedByItsRegisteredNameWithTheDefaultOffset) {
    // The call by name gives a general component, so the cast is what shows that the name is tied
    // to this class. It gives null for another one.
    auto* c = dynamic_cast<BsnSpawnPurchasedGun*>(AddComponentNamed(player->gameObject(), names::kClassBsnSpawnPurchasedGun));
    ASSERT_NE(c, nullptr);
    EXPECT_FLOAT_EQ(c->spawnOffset, 2);
}

// ---- with the real player

class PlayerStartTest : public MissionPlayerTest {
protected:
    // The table must be in before a test calls BuildScene, since the player made there can lay its
    // gun from the first frame.
    void SetUp() override { ASSERT_TRUE(ConfigManager::instance().ReadBattleSimulationConfig(kTable)); }
};

TEST_F(PlayerStartTest, AMissionThatKeepsItsWeaponLaysNoPurchasedGun) {
    BuildScene("C1L2");
    EXPECT_EQ(PlayerObject()->GetComponent(names::kClassBsnSpawnPurchasedGun), nullptr);
    // The attack info is there even when no gun is laid, so its presence says nothing about
    // whether the player starts bare-handed.
    EXPECT_NE(PlayerObject()->GetComponent(names::kClassBSNAttackInfo), nullptr);
    EXPECT_TRUE(Pickups(world).empty());
}

TEST_F(PlayerStartTest, OtherwiseThePlayerStartsBareHandedAndPicksTheGunAtItsFeet) {
    BuildScene("C1L3");
    ASSERT_NE(PlayerObject()->GetComponent(names::kClassBsnSpawnPurchasedGun), nullptr);
    EXPECT_EQ(player->CurrentWeaponMode(), WeaponMode::HAND);
    auto picks = Pickups(world);
    ASSERT_EQ(picks.size(), 1u);
    IPickableItem* gun = picks.front();
    EXPECT_EQ(gun->WeaponName(), WeaponName::PISTOL_GLOCK17) << "every player's own gun";
    // Nothing was bought or equipped here, so the default pistol at level 1 gets the first step
    // alone: 24, without the 6 of the next.
    EXPECT_EQ(gun->Ammo(), 24) << "level 1";
    const Vector3 me = TransformOf(player)->position();
    const Vector3 ahead = TransformOf(player)->forward().normalized();
    // The player settles onto the floor a little after the gun was laid.
    ExpectNear(TransformOf(gun)->position(), me + ahead * 2, 0.05f);

    // Walking onto it and looking at it, the player takes it into the pistol with those bullets.
    TransformOf(player)->SetPosition(me + ahead * 1.2f);
    // The player now stands 2 - 1.2 = 0.8 short of the gun. The frames let the new position take
    // effect before the pickup starts.
    Frames(2);
    BehaviourOf(player)->StartCoroutine(player->PickItemManual());
    // The pickup takes several frames, so the loop ends as soon as the pistol is in hand. After 90
    // frames it gives up and the checks below fail instead of hanging.
    for (int i = 0; i < 90 && player->CurrentWeaponMode() != WeaponMode::PISTOL; ++i) Frames(1);
    EXPECT_EQ(player->CurrentWeaponMode(), WeaponMode::PISTOL);
    EXPECT_EQ(player->CurrentWeaponName(), WeaponName::PISTOL_GLOCK17);
    ASSERT_NE(player->GetCurrentFirstGun(), nullptr);
    // The same 24 as on the ground: the bullets came along with the pickup and were not replaced
    // by a full magazine.
    EXPECT_EQ(player->GetCurrentFirstGun()->GetAmmo(), 24);
}

}  // namespace
}  // namespace game::basemodetest
