// The base-attack table and the base-mode server records: gun levels and specials, bonus gold,
// lookups, slot texts, slot bits and the weight of a map.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>

#include "engine/Log.h"
#include "engine/World.h"
#include "foundation/BattleSimulationConfig.h"
#include "foundation/ConfigManager.h"

namespace game {
namespace {

using engine::LogCapture;

// A failed parse is recorded with its error text and yields a default T, so the test runs on.
// EXPECT is needed because ASSERT cannot be used in a function that returns a value.
template <class T>
T Parse(std::string_view text) {
    std::string error;
    auto v = platform::FromJsonText<T>(text, &error);
    EXPECT_TRUE(v) << error;
    return v ? std::move(*v) : T{};
}

TEST(BsnGun, LevelsBulletsAndNextSteps) {
    const auto gun = Parse<BattleSimulationGunConfig>(R"({"Type": 1, "UpgradeInformation": [
        {"GoldRequired": 100, "BonusAmmo": 10}, {"GoldRequired": 200, "BonusAmmo": 5},
        {"GoldRequired": 300, "BonusAmmo": 5}, {"GoldRequired": 400, "BonusAmmo": 5},
        {"GoldRequired": 500, "BonusAmmo": 5}]})");
    // Bullets add up over the steps bought: level 3 has 10 + 5 + 5 = 20 and level 5 has 30. Level
    // 6 is the special upgrade and adds none; levels of 0 or less mean the gun is not owned and
    // give -1.
    struct {
        int level, bullets;
    } bullets[] = {{1, 10}, {3, 20}, {5, 30}, {6, 30}, {0, -1}, {-3, -1}};
    for (const auto& c : bullets) EXPECT_EQ(gun.GetBulletsNumber(c.level), c.bullets) << c.level;
    LogCapture cap;
    gun.GetBulletsNumber(0);
    EXPECT_TRUE(cap.Contains("Gun PISTOL_GLOCK17 has not been purchased"));

    // The current level doubles as the zero-based index of the next step: level 0 leads to the 100
    // gold entry, level 4 to the 500 one, and level 5 has none left. The ASSERT stops the test
    // before a null pointer is read.
    ASSERT_NE(gun.GetNextLevelNormalUpgrade(0), nullptr);
    EXPECT_EQ(gun.GetNextLevelNormalUpgrade(0)->GoldRequired, 100);
    EXPECT_EQ(gun.GetNextLevelNormalUpgrade(4)->GoldRequired, 500);
    EXPECT_EQ(gun.GetNextLevelNormalUpgrade(5), nullptr);
    EXPECT_EQ(gun.GetNextLevelNormalUpgrade(-1), nullptr);
    // With five steps, level 5 allows buying the special upgrade and level 6 means it is owned.
    EXPECT_TRUE(gun.CanUnlockSpecialUpgrade(5));
    EXPECT_FALSE(gun.CanUnlockSpecialUpgrade(4));
    EXPECT_FALSE(gun.SpecialUpgradeUnlocked(5));
    EXPECT_TRUE(gun.SpecialUpgradeUnlocked(6));
    EXPECT_EQ(gun.GetSpecialUpgrade(), nullptr);

    const auto bare = Parse<BattleSimulationGunConfig>(R"({"Type": 7})");  // five zero steps
    EXPECT_EQ(bare.GetBulletsNumber(3), 0);
    EXPECT_TRUE(bare.CanUnlockSpecialUpgrade(5));
    EXPECT_TRUE(bare.SpecialUpgradeUnlocked(6));

    // The limits follow the number of steps in the data: with three, the special upgrade counts as
    // owned from level 4 and no normal step follows level 3.
    const auto three = Parse<BattleSimulationGunConfig>(
        R"({"UpgradeInformation": [{}, {}, {}], "StopEnemy": {"GoldRequired": 900, "EffectTime": 1.5}})");
    EXPECT_TRUE(three.SpecialUpgradeUnlocked(4));
    EXPECT_EQ(three.GetNextLevelNormalUpgrade(3), nullptr);
    const auto specials = three.SpecialUpgrades();
    EXPECT_EQ(specials.size(), 5u);
    // The list keeps a null for each special the gun lacks, so StopEnemy stays at index 3 and
    // GetSpecialUpgrade returns the one that is set.
    EXPECT_EQ(std::count(specials.begin(), specials.end(), nullptr), 4);
    ASSERT_NE(three.GetSpecialUpgrade(), nullptr);
    EXPECT_EQ(three.GetSpecialUpgrade(), specials[3]);
    EXPECT_EQ(three.GetSpecialUpgrade()->GoldRequired, 900);
    EXPECT_FLOAT_EQ(three.StopEnemy->EffectTime, 1.5f);
}

// Enemy type 3 and gun type 9 each appear twice, so the values expected below show that the
// earlier entry wins. Levels count from 1: level 2 reads the second weight, 2.5.
TEST(BsnTable, LookupsTakeTheFirstEntryAndLogMisses) {
    const auto cfg = Parse<BattleSimulationConfig>(R"({
        "EnemyCfgList": [
          {"Type": 3, "DisplayName": "ZombieDog", "LevelBasedCfgList": [{"Weight": 1.5}, {"Weight": 2.5}]},
          {"Type": 3, "DisplayName": "Second", "LevelBasedCfgList": [{"Weight": 9}]}],
        "GunCfgList": [{"Type": 9, "BulletDamage": 30}, {"Type": 9, "BulletDamage": 99}],
        "LayoutCfgList": [{"ID": 2, "MaxSpawnPoint": 6}],
        "RandomBonusGoldPercentage": [50, 30, 20], "RandomBonusGoldReward": [100, 200, 300]})");
    EXPECT_EQ(cfg.GetEnemyConfig(3)->DisplayName, "ZombieDog");
    EXPECT_EQ(cfg.GetGunConfig(WeaponName::AR_M4A1)->BulletDamage, 30);
    EXPECT_EQ(cfg.GetLayoutConfig(2)->MaxSpawnPoint, 6);
    EXPECT_FLOAT_EQ(cfg.GetEnemyWeight(3, 2), 2.5f);

    // Each lookup is wrapped in a function so that it runs inside the loop, under a log capture of
    // its own; a line logged by one case cannot satisfy another.
    struct {
        std::function<bool()> miss;
        const char* line;
    } misses[] = {
        {[&] { return cfg.GetEnemyConfig(4) == nullptr; }, "Enemy ID 4 does not exist."},
        {[&] { return cfg.GetGunConfig(WeaponName::SR_G3) == nullptr; }, "Gun type #SR_G3 doesn't exist."},
        {[&] { return cfg.GetLayoutConfig(1) == nullptr; }, "Layout #1 does not exist."},
        {[&] { return cfg.GetEnemyConfig(3)->GetEnemyLevelConfig(3) == nullptr; },
         "Enemy #3, ZombieDog doesn't have level 3 in config file"},
        {[&] { return cfg.GetEnemyConfig(3)->GetEnemyLevelConfig(0) == nullptr; }, "doesn't have level 0"},
        {[&] { return cfg.GetEnemyWeight(3, 7) == 0.0f; }, "doesn't have level 7"},
    };
    for (const auto& m : misses) {
        LogCapture cap;
        EXPECT_TRUE(m.miss()) << m.line;
        EXPECT_TRUE(cap.Contains(m.line)) << m.line;
    }

    // The percentages add up to upper limits of 50, 80 and 100, each inclusive: 50 still pays 100
    // and 51 pays 200. A roll of 101 is past the last limit, pays 0 and is logged.
    struct {
        int roll, gold;
    } rolls[] = {{0, 100}, {50, 100}, {51, 200}, {80, 200}, {81, 300}, {100, 300}, {101, 0}};
    for (const auto& r : rolls) EXPECT_EQ(cfg.GetBonusGold(r.roll), r.gold) << r.roll;
    LogCapture cap;
    cfg.GetBonusGold(101);
    EXPECT_TRUE(cap.Contains("GetBonusGold: Something happened. Please debug."));

    // Negative numbers are counted by their 32-bit pattern: -1 has every bit set, and 1 << 31 only
    // the sign bit.
    struct {
        int data, bits;
    } bits[] = {{0, 0}, {0b1011, 3}, {-1, 32}, {1 << 31, 1}};
    for (const auto& b : bits) EXPECT_EQ(BattleSimulationConfig::GetNumberOfSetBits(b.data), b.bits) << b.data;
}

TEST(BsnMap, SlotTextsAndBits) {
    using Slot = BSNMapInfo::BSNSlotInfo;
    // A slot text is the enemy type and its level joined by "_". Malformed texts, including a
    // number too large for an int, give the fallback {0, 1}, while "0" and the empty text mean no
    // enemy at all.
    struct {
        const char* text;
        std::optional<Slot> slot;
    } cases[] = {
        {"12_3", Slot{12, 3}}, {"3_", Slot{0, 1}}, {"_2", Slot{0, 1}}, {"x_2", Slot{0, 1}}, {"3", Slot{0, 1}},
        {"3_2_1", Slot{0, 1}}, {"99999999999_1", Slot{0, 1}}, {"0", std::nullopt}, {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(BSNMapInfo::GetSlotData(c.text), c.slot) << c.text;
    EXPECT_EQ(BSNMapInfo::SetSlotData({5, 1}), "5_1");
    for (const Slot s : {Slot{0, 1}, Slot{7, 12}, Slot{123, 0}})
        EXPECT_EQ(BSNMapInfo::GetSlotData(BSNMapInfo::SetSlotData(s)), s);

    // Bits are numbered from 0: 7 is binary 111, so bits 0 to 2 are set and bit 3 is not.
    EXPECT_TRUE(BSNMapInfo::IsSlotUnlocked(7, 2));
    EXPECT_FALSE(BSNMapInfo::IsSlotUnlocked(7, 3));
    EXPECT_TRUE(BSNMapInfo::IsSlotUnlocked(1, 32));  // the bit number is taken mod 32
    EXPECT_TRUE(BSNMapInfo::IsSlotUnlocked(-1, 31));

    // Slots are numbered 1 to 10. Writing to 0 or 11 is ignored and reading them gives an empty
    // text.
    BSNMapInfo::BSNWaveInfo wave;
    wave.SetSlotData(10, "4_2");
    wave.SetSlotData(0, "1_1");
    wave.SetSlotData(11, "1_1");
    EXPECT_EQ(wave.Slot10, "4_2");
    EXPECT_EQ(wave.GetSlot(10), "4_2");
    EXPECT_EQ(wave.GetSlot(0), "");
    EXPECT_EQ(wave.GetSlot(11), "");
}

TEST(BsnMap, WeightCountsWavesAndSlotsOfTheLayout) {
    const auto cfg = Parse<BattleSimulationConfig>(R"({
        "EnemyCfgList": [{"Type": 1, "LevelBasedCfgList": [{"Weight": 1}, {"Weight": 2}]},
                         {"Type": 2, "LevelBasedCfgList": [{"Weight": 10}]}],
        "LayoutCfgList": [{"ID": 1, "MaxSpawnPoint": 6}]})");
    auto map = Parse<BSNMapInfo>(R"({"ID": 5, "Layout": 1, "WaveNuber": 2, "SlotUnlockedStatus": 1,
        "listWaveInfo": [
          {"Slot1": "1_1", "Slot2": "1_2", "Slot6": "2_1", "Slot7": "2_1", "Slot10": "2_1"},
          {"Slot3": "0", "Slot4": "", "Slot5": "1_2", "Slot8": "2_1"},
          {"Slot1": "2_1"}]})");
    // Wave 1: 1 + 2 + 10 (slots 7 to 10 lie past the layout's six); wave 2: 2; the third wave is past
    // WaveNuber. The locked slots count.
    EXPECT_FLOAT_EQ(map.GetTotalEnemyWeights(cfg), 15.0f);
    map.WaveNuber = 0;
    EXPECT_FLOAT_EQ(map.GetTotalEnemyWeights(cfg), 0.0f);
    map.WaveNuber = 9;  // more waves than the map holds: the ones it has
    // All three waves count now: 13 + 2 + 10 = 25.
    EXPECT_FLOAT_EQ(map.GetTotalEnemyWeights(cfg), 25.0f);
    // The table holds no layout 4, so the map weighs nothing.
    map.Layout = 4;
    EXPECT_FLOAT_EQ(map.GetTotalEnemyWeights(cfg), 0.0f);

    // Without an argument the map is weighed with the current World's table.
    engine::World world;
    map.Layout = 1;
    map.WaveNuber = 2;
    // The World has no table loaded yet, so the weight is 0; once the same table is read in as
    // JSON text, the result matches the explicit call above.
    EXPECT_FLOAT_EQ(map.GetTotalEnemyWeights(), 0.0f);
    ASSERT_TRUE(ConfigManager::instance().ReadBattleSimulationConfig(platform::ToJsonText(cfg)));
    EXPECT_FLOAT_EQ(map.GetTotalEnemyWeights(), 15.0f);
}

TEST(BsnRecords, WireNamesAndDates) {
    // Dates are month first with a 24-hour clock; the day 27 could not pass as a month. Writing
    // the record back must give the same text.
    const auto entry = Parse<CuuThuInfo>(R"({"GID": 1, "TargetID": 2, "ThoiGianXoa": "12/27/2026 14:05:09",
        "Type": 1, "CuuThuName": "raider", "CuuThuLevel": 9, "GoldLost": 300})");
    EXPECT_EQ(entry.ThoiGianXoa.Year(), 2026);
    EXPECT_EQ(entry.ThoiGianXoa.Hour(), 14);
    EXPECT_EQ(platform::ToJsonValue(entry)["ThoiGianXoa"], "12/27/2026 14:05:09");

    const auto wire = platform::ToJsonValue(Parse<BSNMapInfo>(R"({"WaveNuber": 1, "listWaveInfo": [{"MID": 3}]})"));
    EXPECT_EQ(wire["WaveNuber"], 1);
    EXPECT_EQ(wire["listWaveInfo"][0]["MID"], 3);
    // Fields absent from the input are still written, with their defaults.
    EXPECT_EQ(wire["listWaveInfo"][0]["Slot10"], "");
    // Reading is strict: an unknown key fails, even the correctly spelled "WaveNumber", since the
    // wire name is "WaveNuber". An enum given by name fails too, while missing keys are accepted.
    EXPECT_FALSE(platform::FromJsonText<BSNMapInfo>(R"({"WaveNumber": 1})"));
    EXPECT_FALSE(platform::FromJsonText<BSNGunInfo>(R"({"Type": "AR_AK47"})"));
    EXPECT_TRUE(platform::FromJsonText<BSNReplayInfo>("{}"));
    EXPECT_FALSE(platform::FromJsonText<BSNReplayInfo>(R"({"x": 1})"));
}

}  // namespace
}  // namespace game
