// The attacker's gun record: levels from the user data, the damage the weapons take from it and
// the special test, against a small base-attack table.
#include <gtest/gtest.h>

#include "basemode/BSNAttackInfo.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "foundation/ConfigManager.h"
#include "missionapi/Directory.h"
#include "missionapi/MissionNames.h"
#include "net/HTTP.h"

namespace game {
namespace {

using engine::GameObject;
using engine::LogCapture;

// Two normal steps per gun: level 3 has the special.
constexpr const char* kTable = R"({"GunCfgList": [
    {"Type": 1, "BulletDamage": 40, "UpgradeInformation": [{}, {}], "PowerfulSniper": {"Damage": 300}},
    {"Type": 16, "BulletDamage": 150, "UpgradeInformation": [{}, {}], "PowerfulSniper": {"Damage": 900}},
    {"Type": 2, "BulletDamage": 35, "UpgradeInformation": [{}, {}], "CriticalShot": {"DamageMultiply": 2}},
    {"Type": 10, "BulletDamage": 20, "UpgradeInformation": [{}, {}], "PowerfulSniper": {"Damage": 500}},
    {"Type": 7, "BulletDamage": 45, "UpgradeInformation": [{}, {}], "StopEnemy": {"EffectTime": 1.5}}]})";

// The world is a member, so it already exists when SetUp and Make run. A table that fails to load
// stops the test before its body, because the levels and damages below mean nothing without these
// rows.
class BsnAttackInfoTest : public ::testing::Test {
protected:
    engine::World world;
    void SetUp() override { ASSERT_TRUE(ConfigManager::instance().ReadBattleSimulationConfig(kTable)); }
    BSNAttackInfo* Make() { return GameObject::Create("Player")->AddComponent<BSNAttackInfo>(); }
};

TEST_F(BsnAttackInfoTest, DefaultsWithoutLoginAndLevelsFromTheUserData) {
    // Made with no login: the pistol starts owned at level 1, another base-mode gun stands at 0
    // for not bought, and a gun outside the mode gives -1. Callers must tell 0 from -1.
    BSNAttackInfo* fresh = Make();
    EXPECT_EQ(fresh->GetPurchasedGunLevel(WeaponName::PISTOL_GLOCK17), 1);
    EXPECT_EQ(fresh->GetPurchasedGunLevel(WeaponName::AR_AK47), 0);
    EXPECT_EQ(fresh->GetPurchasedGunLevel(WeaponName::AT_RPG7), -1);
    EXPECT_EQ(fresh->equippedGunType(), WeaponName::PISTOL_GLOCK17);
    EXPECT_EQ(fresh->GetPurchasedGunIndex(WeaponName::SR_G3), 13);

    HTTPUserInfo& user = HTTP::Instance()->UserInfo();
    user.Gamer.emplace();
    user.Gamer->BsnEquippedGun = static_cast<int>(WeaponName::AR_AK47);
    // The third number of a record is the gun type and the fourth its level. Type 7 comes twice,
    // with level 2 and then level 3, so a first-match reading would leave 2.
    user.BSNGunInfoList = std::vector<BSNGunInfo>{{1, 1, 7, 2}, {2, 1, 13, 4}, {3, 1, 7, 3}};
    LogCapture cap;
    // The second component is made after the user data and the log capture are in place. No frame
    // is stepped before the checks, so the levels must be ready as soon as the component is added.
    BSNAttackInfo* info = Make();
    EXPECT_EQ(info->GetPurchasedGunLevel(WeaponName::AR_AK47), 3);   // the later record wins
    EXPECT_EQ(info->GetPurchasedGunLevel(WeaponName::AT_RPG7), -1);  // skipped, logged
    EXPECT_TRUE(cap.Contains("not a base-mode gun"));
    EXPECT_EQ(info->equippedGunType(), WeaponName::AR_AK47);
    // The rows have two upgrade steps, so the special starts at 2 + 1 = 3. The rifle at 3 has it,
    // the pistol at 1 does not, and the -1 of a gun outside the mode must also count as locked.
    EXPECT_TRUE(info->SpecialUnlocked(WeaponName::AR_AK47));
    EXPECT_FALSE(info->SpecialUnlocked(WeaponName::PISTOL_GLOCK17));
    EXPECT_FALSE(info->SpecialUnlocked(WeaponName::AT_RPG7));
}

TEST_F(BsnAttackInfoTest, BulletDamageByModeLevelAndRow) {
    BSNAttackInfo* info = Make();
    struct Case {
        WeaponMode mode;
        WeaponName name;
        int level;
        int damage;
    } cases[] = {
        {WeaponMode::PISTOL, WeaponName::PISTOL_GLOCK17, 2, 40},
        {WeaponMode::PISTOL, WeaponName::PISTOL_GLOCK17, 3, 300},  // the special's damage
        {WeaponMode::SNIPER, WeaponName::SR_AWP, 3, 900},
        {WeaponMode::SNIPER, WeaponName::SR_AWP, 2, 150},
        {WeaponMode::PISTOL, WeaponName::PISTOL_MAKAROV, 3, 35},  // another special: BulletDamage
        {WeaponMode::SHOTGUN, WeaponName::SHOTGUN_KS23, 3, 20},   // only pistols and snipers switch
        {WeaponMode::ASSAULT_RIFLE, WeaponName::AR_AK47, 0, 45},
        {WeaponMode::RPG7, WeaponName::AT_RPG7, 1, -1},
        {WeaponMode::GRENADE, WeaponName::GRENADE_M67, 1, -1},
    };
    // The level is passed in and not taken from the record. The shotgun row holds a special damage
    // of 500, yet level 3 gives 20, because the mode is tested as well as the row.
    for (const Case& c : cases)
        EXPECT_EQ(info->GetBulletDamage(c.mode, c.name, c.level), c.damage)
            << EnumName(c.name) << " " << c.level;

    // The capture begins after the loop, so the message can only come from the lookup below.
    LogCapture cap;
    EXPECT_EQ(info->GetBulletDamage(WeaponMode::SMG, WeaponName::SMG_BIZON, 1), -1);  // no row
    EXPECT_TRUE(cap.Contains("no base-attack gun row for SMG_BIZON"));
}

TEST_F(BsnAttackInfoTest, AddedByItsRegisteredName) {
    GameObject* player = GameObject::Create("Player");
    // Asking for the interface checks both the registered name and the cast. The level then shows
    // that a component added this way starts with the same defaults as one added by type.
    IBSNAttackInfo* info = AddComponentByName<IBSNAttackInfo>(player, names::kClassBSNAttackInfo);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->GetPurchasedGunLevel(WeaponName::PISTOL_GLOCK17), 1);
}

}  // namespace
}  // namespace game
