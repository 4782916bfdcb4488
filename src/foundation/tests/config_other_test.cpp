// The global and combat tunables: enum names written as text, the boss reward ranks, the protected
// missions, the tier rules and the divisions by tunables.
#include <gtest/gtest.h>

#include <string>

#include "engine/Log.h"
#include "foundation/CampaignConfig.h"
#include "foundation/OtherConfig.h"

namespace game {
namespace {

using engine::LogCapture;
using engine::LogLevel;

// A text that fails to map is recorded as a test failure, and an all-default record is returned so
// that the test can go on. EXPECT is used because ASSERT cannot leave a function that returns a
// value.
OtherConfig Parse(std::string_view text) {
    std::string error;
    auto v = platform::FromJsonText<OtherConfig>(text, &error);
    EXPECT_TRUE(v) << error;
    return v ? std::move(*v) : OtherConfig{};
}

TEST(OtherConfigText, KindsGivenByNameInAnyCase) {
    // The capture has to exist before Parse, because the warnings are logged while the text is
    // being mapped.
    LogCapture cap;
    const auto o = Parse(R"({
        "BattlePoint": [{"TypeStr": "head_shot", "Point": 5}, {"Type": 16, "TypeStr": "MULTIL_KILL"},
                        {"Type": 3, "TypeStr": "NO_SUCH_KILL", "Point": 1}],
        "CustomUI": [{"Name": "Default", "TypeStr": "fire", "X": 1}, {"Name": "iPad", "TypeStr": "Laser"}]})");
    ASSERT_EQ(o.BattlePoint.size(), 3u);
    EXPECT_EQ(o.BattlePoint[0].Type, BattlePointType::HEAD_SHOT);
    EXPECT_EQ(o.BattlePoint[1].Type, BattlePointType::MULTIL_KILL);  // the name is read after the number
    EXPECT_EQ(o.BattlePoint[2].Type, BattlePointType::GIET_CHO);     // a bad name keeps the kind
    EXPECT_TRUE(cap.Contains("BattlePointCfg : Error parse TypeStr : NO_SUCH_KILL ", LogLevel::Warn));
    EXPECT_EQ(o.CustomUI[0].Type, CustomUIType::FIRE);
    // This row gives no number, so after the unknown name it keeps the kind set at construction.
    EXPECT_EQ(o.CustomUI[1].Type, CustomUIType::LOCK);
    EXPECT_TRUE(cap.Contains("CustomUICfg : Error parse TypeStr : Laser ", LogLevel::Warn));
    EXPECT_EQ(o.GetBattlePointCfg(BattlePointType::HEAD_SHOT)->Point, 5);
    EXPECT_EQ(o.GetBattlePointCfg(BattlePointType::GIET_LINH), nullptr);
    EXPECT_EQ(o.GetCustomUICfg("Default", CustomUIType::FIRE), &o.CustomUI[0]);

    // TypeStr is write-only, and must be text.
    const auto written = platform::ToJsonValue(o.BattlePoint[0]);
    EXPECT_FALSE(written.contains("TypeStr"));
    EXPECT_EQ(written["Type"], static_cast<int>(BattlePointType::HEAD_SHOT));
    EXPECT_FALSE(platform::FromJsonText<BattlePointCfg>(R"({"TypeStr": 8})"));
    // TypeStr is accepted as an extra input, but other unknown members are still refused.
    EXPECT_FALSE(platform::FromJsonText<CustomUICfg>(R"({"Kind": 1})"));
}

TEST(OtherConfigText, NestedRecordsAndDefaults) {
    const auto o = Parse(R"({"ListLanguage": [{"LanguageName": "Vietnamese", "Prefix": "vi-",
                               "androidSmallFont": {"Name": "Roboto", "Size": 22}}],
                             "LoginCfg": {"cfgAndroidCRC": 4294967295, "cfgVer": 3},
                             "Bosses": [{"Loai": 0}]})");
    const auto* vi = o.GetLanguageCfg("Vietnamese");
    ASSERT_NE(vi, nullptr);
    // The fonts are optional parts: one that the text leaves out stays empty, and one that is
    // given fills its missing members with defaults.
    ASSERT_TRUE(vi->androidSmallFont);
    EXPECT_FALSE(vi->androidBigFont);
    EXPECT_TRUE(vi->androidSmallFont->IsBold);
    EXPECT_FLOAT_EQ(vi->androidSmallFont->FontScale, 1.0f);
    EXPECT_EQ(vi->androidSmallFont->MinSpacingX, -1);
    // 4294967295 is the largest unsigned 32-bit value and would not fit a signed int. The -1 at
    // the end must be refused, since wrapping would turn it into this same number.
    EXPECT_EQ(o.LoginCfg.cfgAndroidCRC, 4294967295u);
    EXPECT_EQ(o.GetBossConfig(BossType::Boss1)->TheLuc, 10);
    EXPECT_EQ(o.GetBossConfig(BossType::Boss1)->HourGetTop, 24);
    EXPECT_EQ(o.GemToExp, 10);
    EXPECT_FALSE(platform::FromJsonText<OtherConfig>(R"({"LoginCfg": {"cfgAndroidCRC": -1}})"));
}

TEST(BossRanks, HighestRankAchieved) {
    // The ranks are listed from the best to the widest. value() throws if the text does not map,
    // which ends the test at this line.
    BossConfig boss = platform::FromJsonText<BossConfig>(R"({"ListRanks": [
        {"PercentTop": 1, "MinDamage": 5000}, {"PercentTop": 10, "MinDamage": 2000},
        {"PercentTop": 50, "MinDamage": 500}, {"PercentTop": 100, "MinDamage": 0}]})").value();
    // Damage can lift a player above their standing: 70 with 600 damage gets the 50 row, whose
    // minimum is 500, while 100 damage leaves them in the 100 row. No damage earns no rank, even
    // at standing 0.5.
    struct {
        double standing;
        int damage;
        int wantTop;  // 0: no rank
    } cases[] = {{7.5, 3000, 10}, {70, 600, 50}, {70, 100, 100}, {0.5, 6000, 1}, {0.5, 0, 0}, {10, 2001, 10}};
    for (const auto& c : cases) {
        const auto* r = boss.GetHighestRankAchieve(c.standing, c.damage);
        EXPECT_EQ(r ? r->PercentTop : 0, c.wantTop) << c.standing << "/" << c.damage;
    }
    boss.ListRanks.clear();
    EXPECT_EQ(boss.GetHighestRankAchieve(1, 1), nullptr);
    boss.ListRanks = {{100, 0, {}}};  // no widest rank: the best
    EXPECT_EQ(boss.GetHighestRankAchieve(70, 1)->PercentTop, 100);
}

TEST(ProtectedMissions, StoryByCodeFarmByCapitals) {
    // Story codes are compared as written, while a farm scene is put into capitals first, so the
    // farm list itself has to be in capitals. Whole names are compared: Farm20 does not match
    // FARM2.
    const auto o = Parse(R"({"StoryMissionProtectWeapon": ["C1L3"], "FarmMissionProtectWeapon": ["FARM2"]})");
    EXPECT_TRUE(o.IsStoryMissionProtectWeapon("C1L3"));
    EXPECT_FALSE(o.IsStoryMissionProtectWeapon("c1l3"));
    for (const char* scene : {"Farm2", "FARM2", "fArM2"}) EXPECT_TRUE(o.IsFarmMissionProtectWeapon(scene)) << scene;
    EXPECT_FALSE(o.IsFarmMissionProtectWeapon("Farm20"));
}

// Builds an ownership mask from bit numbers: {1, 2} gives 2 + 4 = 6. The shifted 1 has 64 bits
// because shifting a plain int past bit 31 would be undefined.
std::int64_t Bits(std::initializer_list<int> bits) {
    std::int64_t m = 0;
    for (int b : bits) m |= std::int64_t{1} << b;
    return m;
}

TEST(CombatTiers, HighestOwnedUpgradeChoosesTheTier) {
    using B = GunBasicUnlockEnum;
    using C = CharacterUnlockEnum;
    // The two helpers take different enums, so a character upgrade cannot slip into a gun mask
    // unnoticed; the masks themselves are both plain 64-bit numbers.
    auto b = [](std::initializer_list<B> es) {
        std::int64_t m = 0;
        for (B e : es) m |= std::int64_t{1} << static_cast<int>(e);
        return m;
    };
    auto c = [](std::initializer_list<C> es) {
        std::int64_t m = 0;
        for (C e : es) m |= std::int64_t{1} << static_cast<int>(e);
        return m;
    };
    // The highest owned step counts even when one below it is missing: 1 and 3 without 2 give tier
    // 3.
    EXPECT_EQ(CombatConfig::FireRateTier(b({B::FIRE_RATE1, B::FIRE_RATE3})), 3);
    EXPECT_EQ(CombatConfig::FireRateTier(b({B::FIRE_RATE4})), 4);
    EXPECT_EQ(CombatConfig::FireRateTier(0), 0);
    EXPECT_EQ(CombatConfig::BulletSpeedTier(b({B::BULLET_SPEED3})), 3);
    EXPECT_EQ(CombatConfig::ZoomTier(b({B::ZOOM2, B::ZOOM1})), 2);
    EXPECT_EQ(CombatConfig::AmmoTier(b({B::AMMO1, B::AMMO2})), 2);
    // Bits of another ladder do not count, so a fire rate upgrade leaves the ammo tier at 0.
    EXPECT_EQ(CombatConfig::AmmoTier(b({B::FIRE_RATE1})), 0);
    EXPECT_EQ(CombatConfig::MoveSpeedTier(c({C::MOVE_SPEED1})), 1);
    EXPECT_EQ(CombatConfig::MeleeRangeTier(c({C::MELEE_RANGE2})), 2);
    EXPECT_EQ(CombatConfig::PickRangeTier(c({C::PICK_RANGE3, C::PICK_RANGE1})), 3);
    EXPECT_EQ(CombatConfig::PickSpeedTier(c({C::PICK_SPEED2})), 2);
    EXPECT_EQ(CombatConfig::ThrowTier(c({C::THROW1})), 1);

    const auto o = Parse(R"({"RIFFireRate0": 8, "RIFFireRate3": 11, "RIFFireRate4": 12, "PISAmmo1": 0.4,
        "GrenadeFireRate0": 0.5, "CharacterMeleeRangle3": 3.8, "SHOTGUN_SPECIAL0": 6, "SHOTGUN_SPECIAL2": 10,
        "RIF_SPECIAL2": 35, "AT_SPECIAL1": 90})");
    const int tier = CombatConfig::FireRateTier(b({B::FIRE_RATE1, B::FIRE_RATE3}));
    EXPECT_FLOAT_EQ(o.FireRate(CombatGunClass::RIF, tier), 11.0f);
    EXPECT_FLOAT_EQ(o.FireRate(CombatGunClass::RIF, 9), 12.0f);  // clamped into the ladder
    EXPECT_FLOAT_EQ(o.BulletSpeed(CombatGunClass::Sniper, 1), 0.0f);  // no such ladder
    EXPECT_FLOAT_EQ(o.CharacterMeleeRange(3), 3.8f);

    // The bonus is a share added to the amount and the result is a whole number: with 0.4, 2
    // becomes 2.8 and is given as 3, and 10 becomes 14. An empty drop stays empty.
    struct {
        int amount, ammoTier, want;
    } drops[] = {{2, 0, 2}, {2, 1, 3}, {10, 1, 14}, {0, 1, 0}};
    for (const auto& d : drops)
        EXPECT_EQ(o.DroppedAmmoWithBonus(d.amount, CombatGunClass::PIS, d.ammoTier), d.want) << d.amount;

    EXPECT_EQ(o.ShotgunPellets(0), 6);
    EXPECT_EQ(o.ShotgunPellets(Bits({static_cast<int>(GunAdvanceUnlockEnum::SHOTGUN_SPECIAL2)})), 10);
    EXPECT_FLOAT_EQ(o.RifleThroughPercent(Bits({1, 2})), 35.0f);
    // Without the upgrade there is no turn speed at all, which is different from a speed of 0, so
    // callers must test the result before using it.
    EXPECT_FALSE(o.HomingTurnSpeed(0));
    EXPECT_FLOAT_EQ(o.HomingTurnSpeed(Bits({10})).value(), 90.0f);
}

TEST(CombatTiers, DivisionsByTunablesThatMayBeZero) {
    const auto o = Parse(R"({"GrenadeFireRate0": 0.5})");
    // The cooldown is one divided by the rate: 1 / 0.5 = 2. A rate of 0 gives a cooldown of 0 and
    // a warning that names the tunable.
    EXPECT_FLOAT_EQ(o.GrenadeThrowCooldown(0), 2.0f);
    LogCapture cap;
    EXPECT_FLOAT_EQ(o.GrenadeThrowCooldown(1), 0.0f);  // GrenadeFireRate1 absent: 0
    EXPECT_TRUE(cap.Contains("GrenadeFireRate1", LogLevel::Warn));

    // The percentage is capped at 100, so 450 of 200 does not show 225. A target of 0 gives 0
    // instead of dividing by it.
    struct {
        long long amount;
        int target, want;
    } cases[] = {{150, 200, 75}, {450, 200, 100}, {150, 1000, 15}, {250, 100, 100}, {0, 10, 0}, {5, 0, 0}};
    for (const auto& c : cases) EXPECT_EQ(AchievementPercent(c.amount, c.target), c.want) << c.amount;
}

}  // namespace
}  // namespace game
