// The configuration manager: strict mapping of the table texts, the all-or-nothing reading, the
// built-in tables against the real asset folder, and the shared lookups with their edge cases.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/World.h"
#include "foundation/ConfigManager.h"

namespace game {
namespace {

using engine::LogCapture;
using engine::LogLevel;

// The ten texts of one reading; each defaults to the smallest valid text of its shape.
struct Texts {
    // A test overrides only the texts it is about. The rest still parse, so a failed reading can
    // only come from an overridden text. The default has to match the shape the reader expects:
    // "{}" for a record or a keyed table, "[]" for a list of rows.
    std::string other = "{}", gun = "{}", chapter = "[]", unlock = "{}", farm = "[]", weekly = "[]",
                achievement = "{}", reward = "[]", challenge = "[]", bsn = "{}";
};

// The ten texts go in by position and are all plain strings, so two swapped arguments would still
// compile. Keep this call in step with the parameter order of ReadAllConfig.
ConfigReadResult ReadAll(ConfigManager& cm, const Texts& t) {
    return cm.ReadAllConfig(t.other, t.gun, t.chapter, t.unlock, t.farm, t.weekly, t.achievement, t.reward,
                            t.challenge, t.bsn);
}

// Each test gets a new world and with it a manager that has read nothing, so no table leaks from
// one test into the next. The world must stay declared before cm: members are built in declaration
// order, and instance() gives the manager of the current world.
class ConfigManagerTest : public ::testing::Test {
protected:
    engine::World world;
    ConfigManager& cm = ConfigManager::instance();
};

// ---- strict mapping

TEST_F(ConfigManagerTest, ReadersAreStrictAndKeepTheirTableOnFailure) {
    // Both tables are filled first, so that the failing reads below have something to keep.
    ASSERT_TRUE(cm.ReadOtherConfig(R"({"MaxTheLuc": 60})"));
    ASSERT_TRUE(cm.ReadChapterConfig(R"([{"ListMission": [{"SceneName": "A"}]}])"));
    // These handles compare by identity, not by content. A failing read that stored a new but
    // equal table would therefore still be noticed.
    const auto other = cm.OtherCfg();
    const auto chapters = cm.ChapterCfgList();

    // chapterText chooses which reader gets the text. inError is a piece the error must contain,
    // so that the message leads to the member or table at fault.
    struct Case {
        const char* what;
        bool chapterText;  // else an "Other" text
        const char* text;
        const char* inError;
    } cases[] = {
        {"unknown member", false, R"({"MaxTheLuc": 5, "MaxTheLuk": 1})", "MaxTheLuk"},
        {"member name in another case", false, R"({"maxTheLuc": 5})", "maxTheLuc"},
        {"text for a number", false, R"({"MaxTheLuc": "5"})", "MaxTheLuc"},
        {"fraction for a whole number", false, R"({"MaxTheLuc": 5.5})", "MaxTheLuc"},
        {"number for a list", false, R"({"MaxExp": 3})", "MaxExp"},
        {"unknown member in a nested record", false, R"({"LoginCfg": {"cfgVersion": 2}})", "cfgVersion"},
        {"not JSON", false, R"({"MaxTheLuc": )", "not valid JSON"},
        {"object for the chapter array", true, R"({"ListMission": []})", "Chapter"},
        {"unknown member of a mission", true, R"([{"ListMission": [{"Scene": "x"}]}])", "Scene"},
        {"private position is no member", true, R"([{"ListMission": [{"m_ChapterIdx": 1}]}])", "m_ChapterIdx"},
    };
    for (const auto& c : cases) {
        // A new capture for each case keeps the "kept" line of an earlier case from satisfying
        // this one.
        LogCapture cap;
        const auto r = c.chapterText ? cm.ReadChapterConfig(c.text) : cm.ReadOtherConfig(c.text);
        EXPECT_FALSE(r) << c.what;
        EXPECT_NE(r.error.find(c.inError), std::string::npos) << c.what << ": " << r.error;
        EXPECT_TRUE(cap.Contains("kept", LogLevel::Error)) << c.what;
        EXPECT_EQ(cm.OtherCfg(), other) << c.what;
        EXPECT_EQ(cm.ChapterCfgList(), chapters) << c.what;
    }
    // The first case gives a valid MaxTheLuc of 5 next to its unknown member. Seeing 60 here shows
    // that the valid part of a refused text is not applied.
    EXPECT_EQ(cm.OtherCfg()->MaxTheLuc, 60);
}

TEST_F(ConfigManagerTest, MissingMembersKeepTheirConstructionValues) {
    // An empty record is valid and names no member, so what is read back comes from construction.
    // GemToExp is 10 and not 0, which tells a kept default from a zeroed field.
    ASSERT_TRUE(cm.ReadOtherConfig("{}"));
    EXPECT_EQ(cm.OtherCfg()->GemToExp, 10);
    EXPECT_EQ(cm.OtherCfg()->GemToGold, 0);
    EXPECT_TRUE(cm.OtherCfg()->MaxExp.empty());

    ASSERT_TRUE(cm.ReadChapterConfig(R"([{"ListMission": [{"SceneName": "A", "MusicHigh": "hi"}]}])"));
    // m refers into the table the manager holds, so another chapter read must not come before its
    // last use.
    const auto& m = (*cm.ChapterCfgList())[0].ListMission[0];
    EXPECT_EQ(m.BP, 3000);
    EXPECT_FLOAT_EQ(m.MusicVolume, 0.3f);
    EXPECT_FALSE(m.PVPable);

    ASSERT_TRUE(cm.ReadFarmMissionConfig(R"([{"SceneName": "F"}])"));
    EXPECT_EQ((*cm.FarmMissionCfgList())[0].HeSoRandom, 100);
    EXPECT_FLOAT_EQ((*cm.FarmMissionCfgList())[0].MusicVolume, 0.3f);

    // The gun row names only its Type, yet has five upgrade entries: the list gets its length at
    // construction, not from the text.
    ASSERT_TRUE(cm.ReadBattleSimulationConfig(R"({"GunCfgList": [{"Type": 7}]})"));
    EXPECT_EQ(cm.BsnCfg->DefaultWeaponType, WeaponName::PISTOL_GLOCK17);
    EXPECT_EQ(cm.BsnCfg->GunCfgList[0].UpgradeInformation.size(), 5u);
}

TEST_F(ConfigManagerTest, ReadersGiveRowsTheirPositions) {
    // The rows are empty on purpose. A position comes from the place in the text alone and cannot
    // be written there, since the strict test above shows m_ChapterIdx being refused as a member.
    ASSERT_TRUE(cm.ReadChapterConfig(R"([{"ListMission": [{}, {}]}, {"ListMission": [{}, {}, {}]}])"));
    const auto& ch = *cm.ChapterCfgList();
    // Positions count from 0, and the mission index starts again in each chapter: the third
    // mission of the second chapter is 1 and 2.
    EXPECT_EQ(ch[1].ListMission[2].GetChapterIdx(), 1);
    EXPECT_EQ(ch[1].ListMission[2].GetMissionIdx(), 2);
    EXPECT_EQ(ch[0].ListMission[1].GetMissionIdx(), 1);

    ASSERT_TRUE(cm.ReadFarmMissionConfig(R"([{"SceneName": "a"}, {"SceneName": "b"}, {"SceneName": "c"}])"));
    EXPECT_EQ((*cm.FarmMissionCfgList())[2].GetIdx(), 2);
    ASSERT_TRUE(cm.ReadChallengeMissionConfig(R"([{"SceneName": "a"}, {"SceneName": "b"}])"));
    EXPECT_EQ((*cm.ChallengeMissionCfgList())[1].GetIdx(), 1);
}

TEST_F(ConfigManagerTest, GunKeysBecomeTheRowsNames) {
    // The key decides the row's Name. The first row gives a Name of 9 in its text and still ends
    // up with its key's value; the second gives none and is named all the same.
    ASSERT_TRUE(cm.ReadGunConfig(R"({"PISTOL_GLOCK17": {"Name": 9, "RecoilMaxX": 2}, "BLINK": {}})"));
    const auto& guns = *cm.DicGunConfig();
    EXPECT_EQ(guns.at("PISTOL_GLOCK17").Name, WeaponName::PISTOL_GLOCK17);
    EXPECT_FLOAT_EQ(guns.at("PISTOL_GLOCK17").RecoilMaxX, 2.0f);
    EXPECT_EQ(guns.at("BLINK").Name, WeaponName::BLINK);
    // A weapon without a row gives a null pointer rather than a default row, so callers have to
    // check the result.
    ASSERT_NE(FindGunConfig(guns, WeaponName::BLINK), nullptr);
    EXPECT_EQ(FindGunConfig(guns, WeaponName::AR_AK47), nullptr);

    const auto before = cm.DicGunConfig();
    // Keys must be exact enum names: an unknown name, another case and a number are each refused.
    // The last text has a good AR_AK47 row before its bad key, and one bad key is enough to refuse
    // the whole table.
    for (const char* bad : {R"({"GLOCK": {}})", R"({"pistol_glock17": {}})", R"({"7": {}})",
                            R"({"AR_AK47": {}, "": {}})"}) {
        const auto r = cm.ReadGunConfig(bad);
        EXPECT_FALSE(r) << bad;
        EXPECT_NE(r.error.find("WeaponName"), std::string::npos) << r.error;
        EXPECT_EQ(cm.DicGunConfig(), before) << bad;
    }
}

// ---- all or nothing

TEST_F(ConfigManagerTest, FirstReadingFailingPartWayLeavesEveryTableAbsent) {
    Texts t;
    t.bsn = R"({"MaxWave": "five"})";  // the ninth text to parse
    LogCapture cap;
    const auto r = ReadAll(cm, t);
    EXPECT_FALSE(r);
    EXPECT_NE(r.error.find("BattleSimulationNetwork"), std::string::npos) << r.error;
    EXPECT_TRUE(cap.Contains("BattleSimulationNetwork", LogLevel::Error));
    EXPECT_FALSE(cm.IsReaded);
    // The texts before the failing one were valid, and so was the reward text. Their tables must
    // be absent as well, because nothing is stored until the whole reading has succeeded.
    EXPECT_FALSE(cm.OtherCfg());
    EXPECT_FALSE(cm.DicGunConfig());
    EXPECT_FALSE(cm.ChapterCfgList());
    EXPECT_FALSE(cm.UnlockSystemCfg());
    EXPECT_FALSE(cm.AchievementCfg());
    EXPECT_FALSE(cm.BsnCfg);
    EXPECT_FALSE(cm.RewardInfoCfgList());
}

TEST_F(ConfigManagerTest, FailingReadingKeepsThePreviousTablesAndNamesEveryBadText) {
    Texts good;
    good.other = R"({"MaxTheLuc": 60})";
    good.chapter = R"([{"ListMission": [{"SceneName": "A"}]}])";
    good.bsn = R"({"MaxWave": 5})";
    ASSERT_TRUE(ReadAll(cm, good));
    ASSERT_TRUE(cm.IsReaded);
    // Handles to all ten tables are held. Several texts are the same in the good and the bad
    // reading, so comparing contents could not tell whether their tables had been replaced;
    // comparing handles can.
    const auto other = cm.OtherCfg();
    const auto gun = cm.DicGunConfig();
    const auto chapter = cm.ChapterCfgList();
    const auto unlock = cm.UnlockSystemCfg();
    const auto farm = cm.FarmMissionCfgList();
    const auto challenge = cm.ChallengeMissionCfgList();
    const auto weekly = cm.WeeklyEventCfgList();
    const auto achievement = cm.AchievementCfg();
    const auto bsn = cm.BsnCfg;
    const auto reward = cm.RewardInfoCfgList();

    // The bad set starts as a copy of the good one. Its Other and chapter texts are changed but
    // valid, so storing each table as soon as it parsed would show up as a MaxTheLuc of 99 at the
    // end.
    Texts bad = good;
    bad.other = R"({"MaxTheLuc": 99})";          // parses
    bad.chapter = R"([{"ListMission": [{}]}])";  // parses
    bad.gun = R"({"NOT_A_GUN": {}})";            // fails after its JSON mapped
    bad.reward = "[";                            // the last text fails too
    const auto r = ReadAll(cm, bad);
    EXPECT_FALSE(r);
    // Both names have to be in one error: the reading goes on after its first failure and collects
    // the rest, so a single run reports every broken text.
    EXPECT_NE(r.error.find("Gun"), std::string::npos) << r.error;
    EXPECT_NE(r.error.find("PVPRewardInfor"), std::string::npos) << r.error;
    // IsReaded says that a full set of tables is in place, not that the latest reading succeeded.
    // It stays true here because the earlier set is still in use.
    EXPECT_TRUE(cm.IsReaded);
    EXPECT_EQ(cm.OtherCfg(), other);
    EXPECT_EQ(cm.DicGunConfig(), gun);
    EXPECT_EQ(cm.ChapterCfgList(), chapter);
    EXPECT_EQ(cm.UnlockSystemCfg(), unlock);
    EXPECT_EQ(cm.FarmMissionCfgList(), farm);
    EXPECT_EQ(cm.ChallengeMissionCfgList(), challenge);
    EXPECT_EQ(cm.WeeklyEventCfgList(), weekly);
    EXPECT_EQ(cm.AchievementCfg(), achievement);
    EXPECT_EQ(cm.BsnCfg, bsn);
    EXPECT_EQ(cm.RewardInfoCfgList(), reward);
    EXPECT_EQ(cm.OtherCfg()->MaxTheLuc, 60);
}

TEST_F(ConfigManagerTest, RereadingStoresNewTablesAndLeavesHeldOnesUnchanged) {
    Texts t;
    t.other = R"({"MaxTheLuc": 60, "MaxExp": [1, 2, 3]})";
    t.chapter = R"([{"ListMission": [{"SceneName": "A", "PVPable": true}]}])";
    ASSERT_TRUE(ReadAll(cm, t));
    // Both handles are kept across the readings below, as game code may do. The second one stands
    // for a single mission row, not for the whole chapter table.
    const auto heldOther = cm.OtherCfg();
    const auto heldMission = cm.GetMissionConfigFromSceneName("A");
    const std::string firstText = platform::ToJsonText(*cm.OtherCfg());

    ASSERT_TRUE(ReadAll(cm, t));  // the same texts: equal, new tables
    EXPECT_TRUE(cm.IsReaded);
    // The held handle keeps the first table alive, so the new table cannot land on the same
    // address and make this comparison fail by chance.
    EXPECT_NE(cm.OtherCfg(), heldOther);
    EXPECT_EQ(platform::ToJsonText(*cm.OtherCfg()), firstText);

    t.other = R"({"MaxTheLuc": 80})";
    t.chapter = "[]";
    ASSERT_TRUE(ReadAll(cm, t));
    // A reading swaps the manager's handle and does not write into the old table. The holder still
    // sees 60 although the manager now has 80.
    EXPECT_EQ(heldOther->MaxTheLuc, 60);
    ASSERT_TRUE(heldMission);  // a row handed out keeps its table alive
    EXPECT_EQ(heldMission->SceneName, "A");
    EXPECT_EQ(cm.GetMissionConfigFromSceneName("A"), nullptr);
}

TEST(ConfigManagerWorlds, EachWorldHasItsOwnManager) {
    {
        // The inner block ends the first world before the second is made. A manager shared by the
        // whole process would still have the table with MaxTheLuc 1 when the second world asks for
        // it.
        engine::World first;
        ASSERT_TRUE(ConfigManager::instance().ReadOtherConfig(R"({"MaxTheLuc": 1})"));
    }
    engine::World second;
    EXPECT_FALSE(ConfigManager::instance().OtherCfg());
    EXPECT_FALSE(ConfigManager::instance().IsReaded);
}

// ---- built-in tables

TEST(ConfigBuiltIn, MissingAssetsFailBeforeAnyTableIsTouched) {
    engine::World world;  // no asset root
    LogCapture cap;
    // ReadBuiltInConfigs is static and works on the manager of the current world, so the world has
    // to exist first. The error names the asset it could not get, which is what leads to a wrong
    // asset root.
    const auto r = ConfigManager::ReadBuiltInConfigs();
    EXPECT_FALSE(r);
    EXPECT_NE(r.error.find("Config/Other"), std::string::npos) << r.error;
    EXPECT_FALSE(ConfigManager::instance().IsReaded);
    EXPECT_FALSE(ConfigManager::instance().OtherCfg());
}

// Reads the real asset folder through the same entry point as the game, then checks rules that tie
// the tables to each other and to the enums. A failure here usually means that a data file needs
// changing, not the code.
class ConfigBuiltInTables : public ::testing::Test {
protected:
    // Static because it runs while the members are still being initialised, when no other member
    // may be relied on. The build has to define TAVIK_TEST_ASSETS as the asset folder.
    static engine::WorldOptions Options() {
        engine::WorldOptions o;
        o.assetRoot = TAVIK_TEST_ASSETS;
        return o;
    }
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so the tests below can
        // dereference the tables without checking each one.
        const auto r = ConfigManager::ReadBuiltInConfigs();
        ASSERT_TRUE(r) << r.error;
        // A clean result is not enough. Some mistakes, such as a TypeStr that names no kind, still
        // map and only log a warning, so a line at Warn or above also fails the test.
        for (const auto& line : cap.Lines())
            EXPECT_LT(line.level, LogLevel::Warn) << "reading the built-in tables logged: " << line.text;
    }
    // The order of these members matters. The capture comes first so that it also covers the start
    // of the world, and the world has to exist before instance() is asked for its manager.
    LogCapture cap;
    engine::World world{Options()};
    ConfigManager& cm = ConfigManager::instance();
};

TEST_F(ConfigBuiltInTables, EveryTableIsPresentAndTheGunTableCoversEveryWeapon) {
    EXPECT_TRUE(cm.IsReaded);
    ASSERT_TRUE(cm.OtherCfg() && cm.DicGunConfig() && cm.ChapterCfgList() && cm.UnlockSystemCfg() &&
                cm.FarmMissionCfgList() && cm.ChallengeMissionCfgList() && cm.WeeklyEventCfgList() &&
                cm.AchievementCfg() && cm.BsnCfg && cm.RewardInfoCfgList());
    // The loops cast 0 up to the count to enum values, so they rely on the enum being numbered
    // from 0 without gaps. A weapon added to the enum fails here until the gun table has a row for
    // it.
    for (int i = 0; i < EnumCount<WeaponName>(); ++i) {
        const auto w = static_cast<WeaponName>(i);
        const auto* gun = FindGunConfig(*cm.DicGunConfig(), w);
        ASSERT_NE(gun, nullptr) << EnumName(w);
        EXPECT_EQ(gun->Name, w);
        EXPECT_LE(gun->RecoilMinX, gun->RecoilMaxX) << EnumName(w);
    }
    for (int i = 0; i < EnumCount<AchievementCode>(); ++i) {
        const auto name = EnumName(static_cast<AchievementCode>(i));
        ASSERT_TRUE(cm.AchievementCfg()->contains(name)) << name;
        EXPECT_GT(cm.AchievementCfg()->find(name)->second, 0) << name;
    }
    // Together with the loop above this rules out extra keys: each code is present and the sizes
    // match, so no entry is left over for a name the enum lacks.
    EXPECT_EQ(cm.AchievementCfg()->size(), static_cast<std::size_t>(EnumCount<AchievementCode>()));
}

TEST_F(ConfigBuiltInTables, OtherTableGivesEveryListTheGameIndexes) {
    const OtherConfig& o = *cm.OtherCfg();
    for (int i = 0; i < EnumCount<BattlePointType>(); ++i)
        EXPECT_NE(o.GetBattlePointCfg(static_cast<BattlePointType>(i)), nullptr) << i;
    // Both presets need a row for each control, because the lookup takes preset and kind together.
    for (const char* preset : {"Default", "iPad"})
        for (int i = 0; i < EnumCount<CustomUIType>(); ++i)
            EXPECT_NE(o.GetCustomUICfg(preset, static_cast<CustomUIType>(i)), nullptr) << preset << i;
    ASSERT_NE(o.GetBossConfig(BossType::Boss1), nullptr);
    // Standing 100 with a damage of 1 is close to the weakest result possible, and it must still
    // earn a rank.
    EXPECT_NE(o.GetBossConfig(BossType::Boss1)->GetHighestRankAchieve(100, 1), nullptr);
    EXPECT_EQ(o.PvPRankUpPoint.size(), static_cast<std::size_t>(EnumCount<PVPRankEnum>()));
    // The thresholds split the range into one step more than there are thresholds. With 3 up
    // points there are 4 rewards: below the first, two in between, and past the last.
    EXPECT_EQ(o.DailyRewardsExp.size(), o.DailyRewardsUpPoint.size() + 1);
    EXPECT_EQ(o.DailyRewardsEnergy.size(), o.DailyRewardsUpPoint.size() + 1);
    EXPECT_EQ(o.DailyRewardsGold.size(), o.DailyRewardsUpPoint.size() + 1);
    EXPECT_FALSE(o.EndlessKillLevel.empty());
    // These lists run in parallel: entry i of each reward list belongs to kill level i, so adding
    // a level means adding to all three.
    EXPECT_EQ(o.EndlessRewardBP.size(), o.EndlessKillLevel.size());
    EXPECT_EQ(o.EndlessRewardKC.size(), o.EndlessKillLevel.size());
    EXPECT_TRUE(std::is_sorted(o.EndlessKillLevel.begin(), o.EndlessKillLevel.end()));
    EXPECT_FALSE(o.BundleList.empty());
    ASSERT_NE(o.GetLanguageCfg("English"), nullptr);
    EXPECT_EQ(o.GetLanguageCfg("English")->Prefix, "en-");
    EXPECT_GT(o.GemToExp, 0);
    EXPECT_GT(o.GemToGold, 0);
    EXPECT_GT(o.LoginCfg.cfgVer, 0);
    EXPECT_GT(o.NetworkTimeout, 0);
    // The protected missions name real missions: story code names and farm or challenge scenes.
    std::set<std::string> codes, farmScenes;
    for (const auto& ch : *cm.ChapterCfgList())
        for (const auto& m : ch.ListMission) codes.insert(cm.GetStoryMissionCodeName(m.SceneName));
    for (const auto& code : o.StoryMissionProtectWeapon) EXPECT_TRUE(codes.contains(code)) << code;
    for (const auto& f : *cm.FarmMissionCfgList()) farmScenes.insert(f.SceneName);
    for (const auto& f : *cm.ChallengeMissionCfgList()) farmScenes.insert(f.SceneName);
    for (const auto& scene : o.FarmMissionProtectWeapon) {
        // The protected list holds farm scenes in capitals, so a table name like Farm2 has to
        // become FARM2 before it is compared. The text is taken by value so that the set is not
        // changed, and the cast to unsigned char is needed because toupper is undefined for
        // negative values.
        EXPECT_TRUE(std::any_of(farmScenes.begin(), farmScenes.end(), [&](std::string s) {
            for (char& ch : s) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
            return s == scene;
        })) << scene;
    }
    // Every chapter can be reached on the experience curve.
    for (const auto& ch : *cm.ChapterCfgList())
        EXPECT_LT(static_cast<std::size_t>(ch.levelRequireUnlock), o.MaxExp.size());
}

TEST_F(ConfigBuiltInTables, CampaignAndModeTablesAreConsistent) {
    const auto& chapters = *cm.ChapterCfgList();
    ASSERT_GE(chapters.size(), 4u);
    // One set collects the scene names of all three mission tables. Lookups go by scene name, so a
    // failed insert means that a name is used twice, within one table or across two.
    std::set<std::string> scenes;
    for (std::size_t c = 0; c < chapters.size(); ++c) {
        ASSERT_GE(chapters[c].ListMission.size(), 6u);
        // The first chapter has none before it, and c is unsigned, so c - 1 would wrap to a huge
        // index. The required levels must rise strictly.
        if (c > 0) {
            EXPECT_GT(chapters[c].levelRequireUnlock, chapters[c - 1].levelRequireUnlock);
        }
        for (const auto& m : chapters[c].ListMission) EXPECT_TRUE(scenes.insert(m.SceneName).second) << m.SceneName;
    }
    EXPECT_EQ(cm.GetStoryMissionCodeName(chapters[0].ListMission[0].SceneName), "C1L1");
    EXPECT_FALSE(cm.GetListPVPableMission(static_cast<int>(chapters.size()) - 1, 0, {}).empty());
    for (const auto& f : *cm.FarmMissionCfgList()) {
        EXPECT_TRUE(scenes.insert(f.SceneName).second) << f.SceneName;
        // A weight of 0 would keep the mission from being drawn while another candidate has a
        // positive one.
        EXPECT_GT(f.HeSoRandom, 0);
    }
    for (const auto& f : *cm.ChallengeMissionCfgList()) EXPECT_TRUE(scenes.insert(f.SceneName).second);
    // Position 0 and level 1 with nothing ignored are where a new player starts, so each picker
    // must find something there.
    EXPECT_NE(cm.GetRandomFarmMission(0, {}), nullptr);
    EXPECT_NE(cm.GetRandomChallengeMission(0, {}), nullptr);
    EXPECT_NE(cm.GetRandomFarmMissionByLevel(1, {}), nullptr);
    ASSERT_FALSE(cm.WeeklyEventCfgList()->empty());
    for (const auto& w : *cm.WeeklyEventCfgList()) {
        EXPECT_TRUE(EnumDefined(w.EventType));
        EXPECT_FALSE(w.ListSceneName.empty());
        EXPECT_LE(w.ListSceneName.size(), 32u);  // a mission's clear mark is a bit of a 32-bit mask
    }
    for (const auto& r : *cm.RewardInfoCfgList()) {
        // CodeName is plain text to the reader, so a misspelt weapon maps without an error and is
        // only caught here.
        EXPECT_TRUE(ParseEnum<WeaponName>(r.CodeName).has_value()) << r.CodeName;
        EXPECT_GT(r.LocalScale, 0.0f);
    }
}

TEST_F(ConfigBuiltInTables, UnlockTreesResolveEveryNodeAndTierInOrder) {
    const UnlockSystemConfig& u = *cm.UnlockSystemCfg();
    // Every node of the three trees is shown in exactly one display tier, after its parent's.
    std::set<std::string> shown;
    // Each tier entry is a node name that must resolve to a tree and an index in it. Both come
    // back through the reference arguments, and node starts at -1 so that a leftover value is
    // recognisable. A failed insert means that the node is shown twice.
    for (int tier = 1; tier <= 6; ++tier) {
        ASSERT_GT(u.GetTierNodeCount(tier), 0) << tier;
        for (int i = 0; i < u.GetTierNodeCount(tier); ++i) {
            UnlockTreeEnum tree{};
            int node = -1;
            const std::string& name = (*u.GetTierStringData(tier))[static_cast<std::size_t>(i)];
            ASSERT_TRUE(u.GetTierNoteData(tier, i, tree, node)) << name;
            EXPECT_TRUE(shown.insert(name).second) << name;
            EXPECT_GT(u.GetBPUnlock(tree, node), 0) << name;
        }
    }
    // A generic lambda, because the three trees have different node types. Run it after the loop
    // above, since it reads the names collected in shown.
    auto check = [&](const auto& t, int count) {
        EXPECT_EQ(t.NodeList.size(), static_cast<std::size_t>(count));
        std::size_t reachable = 0;
        // Nodes are counted by depth from the root. With 10 nodes of which one is cut off from its
        // parent, or lies deeper than 6, the sum would be 9 and the comparison would fail.
        for (int d = 1; d <= 6; ++d) reachable += t.GetTier(d).size();
        EXPECT_EQ(reachable, t.NodeList.size()) << "every node hangs under the root";
        for (const auto& n : t.NodeList) {
            EXPECT_TRUE(shown.contains(n.Name)) << n.Name;
            // A child entry that names no existing node would leave the resolved list shorter than
            // the written one.
            EXPECT_EQ(n.GetChildrenNodes().size(), n.ChildNode.size()) << n.Name;
            // A node without a parent has nothing to compare. For the others the parent's tier
            // must be strictly lower, so the two cannot share a tier.
            if (const auto* parent = n.GetRefParent()) {
                EXPECT_LT(u.GetTierByNodeName(parent->Name), u.GetTierByNodeName(n.Name)) << n.Name;
            }
        }
    };
    check(u.GunBasic_System, EnumCount<GunBasicUnlockEnum>());
    check(u.GunAdvance_System, EnumCount<GunAdvanceUnlockEnum>());
    check(u.Character_Sytem, EnumCount<CharacterUnlockEnum>());
}

TEST_F(ConfigBuiltInTables, BaseAttackTableIsComplete) {
    const BattleSimulationConfig& b = *cm.BsnCfg;
    EXPECT_GE(b.MaxWave, b.MinWave);
    for (const auto& e : b.EnemyCfgList) {
        EXPECT_GT(e.Type, 0);
        EXPECT_FALSE(e.LevelBasedCfgList.empty()) << e.DisplayName;
        // The addresses are compared, not the contents. If two rows had the same Type, the lookup
        // could return only one of them and the check would fail for the other.
        EXPECT_EQ(b.GetEnemyConfig(e.Type), &e) << "unit types are unique";
    }
    // The count is written out, so adding or removing a gun in the table means changing it here
    // too.
    ASSERT_EQ(b.GunCfgList.size(), 14u);
    for (const auto& g : b.GunCfgList) {
        EXPECT_TRUE(EnumDefined(g.Type));
        EXPECT_NE(g.GetSpecialUpgrade(), nullptr) << EnumName(g.Type);
        EXPECT_GT(g.GetBulletsNumber(1), 0) << EnumName(g.Type);
        EXPECT_EQ(b.GetGunConfig(g.Type), &g);
    }
    ASSERT_FALSE(b.LayoutCfgList.empty());
    for (const auto& l : b.LayoutCfgList) {
        EXPECT_LE(l.MaxSpawnPoint, 10);
        EXPECT_LE(l.StartSpawnPoint, l.MaxSpawnPoint);
        // Prices are listed one per spawn point and one per wave, so raising MaxSpawnPoint or
        // MaxWave calls for longer price lists in each layout.
        EXPECT_EQ(l.SpawnPointsUnlockPrice.size(), static_cast<std::size_t>(l.MaxSpawnPoint));
        EXPECT_EQ(l.WaveUnlockPrice.size(), static_cast<std::size_t>(b.MaxWave));
    }
    // Chance i belongs to reward i, and the chances are percentages that must share out exactly
    // 100.
    EXPECT_EQ(b.RandomBonusGoldPercentage.size(), b.RandomBonusGoldReward.size());
    int chances = 0;
    for (int c : b.RandomBonusGoldPercentage) chances += c;
    EXPECT_EQ(chances, 100);
}

// ---- lookups

TEST_F(ConfigManagerTest, AbsentTablesGiveEmptyResults) {
    // Nothing has been read in this world, so each lookup meets a missing table. The answer has to
    // be 0, null or empty text, because callers can ask before the tables are loaded.
    EXPECT_EQ(ConfigManager::GetExpNeedToLevelUp(1, 0, 5), 0);
    EXPECT_EQ(ConfigManager::GetGemNeedForExp(25), 0);
    EXPECT_EQ(ConfigManager::GetGemNeedForGold(25), 0);
    EXPECT_EQ(cm.GetChapterOpenByLevel(99), 0);
    EXPECT_EQ(cm.GetMissionConfigFromSceneName("C1L1"), nullptr);
    EXPECT_EQ(cm.GetStoryMissionCodeName("C1L1"), "");
    EXPECT_EQ(cm.GetSceneNameFromIndex(0, 0), "");
    EXPECT_EQ(cm.GetRandomFarmMissionByLevel(99, {}), nullptr);
    EXPECT_EQ(cm.GetRandomFarmMission(3, {}), nullptr);
    EXPECT_EQ(cm.GetRandomChallengeMission(3, {}), nullptr);
    EXPECT_EQ(cm.GetFarmSceneNameFromIndex(0), "");
    EXPECT_TRUE(cm.GetListPVPableMission(3, 3, {}).empty());
}

TEST_F(ConfigManagerTest, ExperienceAndGemArithmetic) {
    ASSERT_TRUE(cm.ReadOtherConfig(R"({"MaxExp": [0, 10, 20, 100, 200, 400], "GemToExp": 10, "GemToGold": 100})"));
    // The need is the sum of MaxExp from the current level up to the one before the target, less
    // the experience already held. From 3 to 5 with 50 held that is 100 + 200 - 50 = 250. A target
    // at or below the current level costs 0, and levels past the end of the list add nothing: 4 to
    // 9 gives 200 + 400 = 600.
    struct {
        int cur, exp, next, want;
    } levels[] = {{3, 50, 3, 0}, {3, 50, 5, 250}, {5, 0, 3, 0}, {1, 0, 2, 10}, {1, 5, 3, 25}, {4, 0, 9, 600}};
    for (const auto& c : levels)
        EXPECT_EQ(ConfigManager::GetExpNeedToLevelUp(c.cur, c.exp, c.next), c.want) << c.cur << "->" << c.next;

    // A started gem counts as a whole one: 25 at 10 per gem costs 3, and 1001 at 100 per gem costs
    // 11. Amounts of 0 or less cost nothing.
    struct {
        int amount, wantExp, wantGold;
    } gems[] = {{25, 3, 1}, {10, 1, 1}, {1, 1, 1}, {0, 0, 0}, {-5, 0, 0}, {1000, 100, 10}, {1001, 101, 11}};
    for (const auto& c : gems) {
        EXPECT_EQ(ConfigManager::GetGemNeedForExp(c.amount), c.wantExp) << c.amount;
        EXPECT_EQ(ConfigManager::GetGemNeedForGold(c.amount), c.wantGold) << c.amount;
    }
}

TEST_F(ConfigManagerTest, ZeroExchangeRatesGiveZeroGemsAndALogLine) {
    ASSERT_TRUE(cm.ReadOtherConfig(R"({"GemToExp": 0})"));  // GemToGold absent: 0
    // Both prices divide by a tunable, so a rate of 0 has to be caught before the division. The
    // result is 0 gems plus a warning that shows the table is at fault.
    for (int (*price)(int) : {&ConfigManager::GetGemNeedForExp, &ConfigManager::GetGemNeedForGold}) {
        LogCapture cap;
        EXPECT_EQ(price(25), 0);
        EXPECT_TRUE(cap.Contains("is 0", LogLevel::Warn));
    }
    LogCapture cap;
    EXPECT_EQ(ConfigManager::GetGemNeedForGold(0), 0);  // nothing to buy: no complaint
    EXPECT_FALSE(cap.Contains("GemToGold"));
}

// Chapter 0: A, B(pvp), X; chapter 1: C(pvp), A, D(pvp); chapter 2 (level 16): E(pvp).
constexpr const char* kCampaign = R"([
  {"levelRequireUnlock": 1, "ListMission": [{"SceneName": "A"}, {"SceneName": "B", "PVPable": true},
                                            {"SceneName": "X"}]},
  {"levelRequireUnlock": 8, "ListMission": [{"SceneName": "C", "PVPable": true}, {"SceneName": "A"},
                                            {"SceneName": "D", "PVPable": true}]},
  {"levelRequireUnlock": 16, "ListMission": [{"SceneName": "E", "PVPable": true}]}
])";

TEST_F(ConfigManagerTest, ChapterAndSceneLookups) {
    ASSERT_TRUE(cm.ReadChapterConfig(kCampaign));
    struct {
        int level, want;
    } open[] = {{0, 0}, {1, 0}, {8, 1}, {15, 1}, {16, 2}, {1000, 2}};
    // The answer is the last chapter whose required level has been reached: 15 still gives chapter
    // 1, 16 gives 2. Level 0 is below the first requirement and gives chapter 0 all the same.
    for (const auto& c : open) EXPECT_EQ(cm.GetChapterOpenByLevel(c.level), c.want) << c.level;

    struct {
        const char* scene;
        const char* code;
        int chapter, mission;
    } scenes[] = {{"A", "C1L1", 0, 0}, {"X", "C1L3", 0, 2}, {"D", "C2L3", 1, 2}, {"E", "C3L1", 2, 0}};
    // Scene A is in chapters 0 and 1, and the first match wins, hence C1L1. A code is made of the
    // positions plus one: D at chapter 1, mission 2 is C2L3.
    for (const auto& c : scenes) {
        EXPECT_EQ(cm.GetStoryMissionCodeName(c.scene), c.code);
        const auto m = cm.GetMissionConfigFromSceneName(c.scene);
        ASSERT_TRUE(m) << c.scene;
        EXPECT_EQ(m->GetChapterIdx(), c.chapter);
        EXPECT_EQ(m->GetMissionIdx(), c.mission);
    }
    // Names must match exactly, so another case or a trailing space finds nothing.
    for (const char* none : {"", "a", "Z", "A "}) {
        EXPECT_EQ(cm.GetStoryMissionCodeName(none), "") << none;
        EXPECT_EQ(cm.GetMissionConfigFromSceneName(none), nullptr) << none;
    }

    struct {
        int chapter, mission;
        const char* want;
    } index[] = {{1, 2, "D"}, {0, 0, "A"}, {-1, 0, ""}, {0, -1, ""}, {3, 0, ""}, {0, 3, ""}, {2, 1, ""}};
    // An index outside the table on either side gives empty text. The last case has a valid
    // chapter, but that chapter holds a single mission.
    for (const auto& c : index) EXPECT_EQ(cm.GetSceneNameFromIndex(c.chapter, c.mission), c.want);
}

TEST_F(ConfigManagerTest, PVPableMissionsBeforeAPosition) {
    ASSERT_TRUE(cm.ReadChapterConfig(kCampaign));
    // Turns the returned rows into scene names, so that both the content and the order of a list
    // can be compared at once.
    auto scenes = [&](int chapter, int mission, std::vector<std::string> ignore) {
        std::vector<std::string> out;
        for (const auto& m : cm.GetListPVPableMission(chapter, mission, ignore)) out.push_back(m->SceneName);
        return out;
    };
    using V = std::vector<std::string>;
    EXPECT_EQ(scenes(0, 0, {}), V{});
    EXPECT_EQ(scenes(0, 2, {}), V{"B"});
    // The position itself is left out: at chapter 1, mission 2 the list has B and C, and D at
    // index 2 joins only from mission 3 on.
    EXPECT_EQ(scenes(1, 2, {}), (V{"B", "C"}));
    EXPECT_EQ(scenes(1, 3, {}), (V{"B", "C", "D"}));
    EXPECT_EQ(scenes(1, 3, {"C", "Q"}), (V{"B", "D"}));
    // Positions past the end are cut to what exists, so mission 99 takes the whole chapter and
    // chapter 9 the whole campaign. A negative chapter gives an empty list.
    EXPECT_EQ(scenes(2, 99, {}), (V{"B", "C", "D", "E"}));
    EXPECT_EQ(scenes(9, 0, {}), (V{"B", "C", "D", "E"}));
    EXPECT_EQ(scenes(-1, 5, {}), V{});
}

TEST_F(ConfigManagerTest, WeightedPicksFollowTheWeightsGatesAndIgnoreList) {
    ASSERT_TRUE(cm.ReadFarmMissionConfig(R"([
        {"SceneName": "F1", "HeSoRandom": 100, "Chapter": 0, "LevelRequire": 1},
        {"SceneName": "F2", "HeSoRandom": 0, "Chapter": 0, "LevelRequire": 1},
        {"SceneName": "F3", "HeSoRandom": 50, "Chapter": 1, "LevelRequire": 5},
        {"SceneName": "F4", "HeSoRandom": -20, "Chapter": 0, "LevelRequire": 1}])"));
    // At chapter 1 the weights that count are 100 for F1 and 50 for F3, so 600 draws give about
    // 400 and 200. The limits below are far looser, to keep chance from failing the test. F2 and
    // the negative F4 must not be drawn at all.
    std::map<std::string, int> seen;
    for (int i = 0; i < 600; ++i) ++seen[cm.GetRandomFarmMission(1, {})->SceneName];
    EXPECT_EQ(seen["F2"], 0);
    EXPECT_EQ(seen["F4"], 0);
    EXPECT_GT(seen["F1"], seen["F3"]);
    EXPECT_GT(seen["F3"], 100);

    EXPECT_EQ(cm.GetRandomFarmMission(0, {"F1"})->SceneName, "F2");  // weights 0, 0: the first candidate
    // F3 needs chapter 1, so ignoring the other three leaves no candidate, and the result is null
    // instead of a row the player has not reached.
    EXPECT_EQ(cm.GetRandomFarmMission(0, {"F1", "F2", "F4"}), nullptr);
    EXPECT_EQ(cm.GetRandomFarmMission(-1, {}), nullptr);
    // Level 4 is one short of what F3 needs, which leaves F1 as the only row with a positive
    // weight. The draw is repeated because a single one could hit F1 by luck.
    for (int i = 0; i < 50; ++i) EXPECT_EQ(cm.GetRandomFarmMissionByLevel(4, {})->SceneName, "F1");
    EXPECT_EQ(cm.GetRandomFarmMissionByLevel(0, {}), nullptr);

    ASSERT_TRUE(cm.ReadChallengeMissionConfig(R"([{"SceneName": "W1", "HeSoRandom": 0, "Chapter": 2}])"));
    // The chapter gate includes its own value: chapter 1 is too early for a mission of chapter 2,
    // and chapter 2 is enough. A lone candidate of weight 0 is still returned.
    EXPECT_EQ(cm.GetRandomChallengeMission(1, {}), nullptr);
    EXPECT_EQ(cm.GetRandomChallengeMission(2, {})->SceneName, "W1");

    struct {
        int index;
        const char* want;
    } index[] = {{0, "F1"}, {3, "F4"}, {4, ""}, {-1, ""}};
    // The index is the place in the table, whatever the weight, so F4 is found at 3 although it
    // cannot be drawn.
    for (const auto& c : index) EXPECT_EQ(cm.GetFarmSceneNameFromIndex(c.index), c.want);
}

}  // namespace
}  // namespace game
