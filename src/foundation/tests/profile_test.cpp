// The player's profile and chapter records against a small table fixture.
#include <gtest/gtest.h>

#include <memory>

#include "engine/World.h"
#include "foundation/ConfigManager.h"
#include "foundation/GamerInfo.h"

namespace game {
namespace {

using platform::DateTime;
using platform::TimeSpan;

// Three chapters (5, 3 and 2 missions), four farm rows over chapters 0 and 1, two weekly events.
class ProfileTest : public ::testing::Test {
protected:
    // The fixture's World already exists when this runs, and ConfigManager::instance() then
    // resolves to that World's manager. The tables written here therefore belong to the current
    // test and vanish with its World.
    void SetUp() override {
        ConfigManager& cfg = ConfigManager::instance();
        // MaxExp holds the points needed to leave a level. Four entries give levels 0 to 3, with 3
        // as the top. The second member pays 5 gems per level gained, as GetLevelUpTo shows below.
        ASSERT_TRUE(cfg.ReadOtherConfig(R"({"MaxExp":[100,100,100,100],"GemThuongLenLevel":5})"));
        auto chapters = std::make_shared<ConfigManager::ChapterList>(3);
        // Only the length of ListMission matters to these tests, so the missions stay
        // default-constructed.
        const int missions[] = {5, 3, 2};
        for (int c = 0; c < 3; ++c) (*chapters)[static_cast<std::size_t>(c)].ListMission.resize(
            static_cast<std::size_t>(missions[c]));
        cfg.SetChapterCfgList(chapters);
        auto farm = std::make_shared<ConfigManager::FarmMissionList>(4);
        // Rows 0 and 1 belong to chapter 0, rows 2 and 3 to chapter 1. A row's index is also its
        // bit in FarmStatus, which is why SetIdx must follow the list order.
        const int farmChapter[] = {0, 0, 1, 1};
        for (int i = 0; i < 4; ++i) {
            (*farm)[static_cast<std::size_t>(i)].Chapter = farmChapter[i];
            (*farm)[static_cast<std::size_t>(i)].SetIdx(i);
        }
        cfg.SetFarmMissionCfgList(farm);
        auto weekly = std::make_shared<ConfigManager::WeeklyEventList>(2);
        (*weekly)[0].ListSceneName = {"W0a", "W0b"};
        (*weekly)[1].ListSceneName = {"W1a", "W1b", "W1c"};
        cfg.SetWeeklyEventCfgList(weekly);
        // The weekly calendar is counted from this date. It must be set before AfterStart is used,
        // because FirstWeeklyEventStart derives from it.
        gamer.RegisterTime = *DateTime::FromParts(2026, 1, 1);
    }

    // Dates are expressed relative to the first event, so the cases do not depend on the gap
    // between registration and that start. Negative days give a moment before the first event.
    DateTime AfterStart(double days) const { return gamer.FirstWeeklyEventStart().AddDays(days); }

    engine::World world;
    GamerInfo gamer;
};

TEST_F(ProfileTest, ConstructionDefaults) {
    const GamerInfo g;
    EXPECT_EQ(g.GID, 0);
    EXPECT_EQ(g.RegisterTime.ticks, 0);
    EXPECT_EQ(g.DisplayName, "");
    EXPECT_EQ(g.PVPRank, PVPRankEnum::DONG);
    // The start is computed from RegisterTime on demand. Even the zero date gives an answer, two
    // days later.
    EXPECT_EQ(g.FirstWeeklyEventStart() - g.RegisterTime, TimeSpan::FromTicks(2 * TimeSpan::kTicksPerDay));
}

// An unlock is one bit at the position of its enum value. SHIELD2 has the value 12, so raising it
// alone yields 1 << 12 and leaves its neighbour SHIELD1 unset.
TEST_F(ProfileTest, UnlockMasks) {
    GamerInfo g;
    g.GunAdvanceUnlock = 1;
    // The fresh state is an advanced mask of exactly 1, the start node, with nothing else raised.
    // One character bit is enough to end it, as the last check of this block shows.
    EXPECT_TRUE(g.DoesntUnlockAnySkill());
    EXPECT_TRUE(g.CheckGunAdvanceUnlock(GunAdvanceUnlockEnum::GUN_ADVANCE_START));
    g.RaiseCharacterUnlock(CharacterUnlockEnum::SHIELD2);
    EXPECT_EQ(g.CharacterUnlock, 1 << 12);
    EXPECT_TRUE(g.CheckCharacterUnlock(CharacterUnlockEnum::SHIELD2));
    EXPECT_FALSE(g.CheckCharacterUnlock(CharacterUnlockEnum::SHIELD1));
    EXPECT_FALSE(g.DoesntUnlockAnySkill());

    const GamerInfo none;  // advanced mask 0 is not the fresh state
    EXPECT_FALSE(none.DoesntUnlockAnySkill());

    GamerInfo all;
    for (int e = 0; e < EnumCount<GunBasicUnlockEnum>(); ++e) all.RaiseGunBasicUnlock(static_cast<GunBasicUnlockEnum>(e));
    // 1 << 14 minus 2 sets bits 1 to 13 and leaves bit 0 clear, so the full check must fail on the
    // start node alone.
    all.GunAdvanceUnlock = (1 << 14) - 2;  // every node but GUN_ADVANCE_START
    EXPECT_TRUE(all.CheckUnlockAllGunBasic());
    EXPECT_FALSE(all.CheckUnlockAllGunAdvance());
    all.RaiseGunAdvanceUnlock(GunAdvanceUnlockEnum::GUN_ADVANCE_START);
    EXPECT_TRUE(all.CheckUnlockAllGunAdvance());
    // Thirteen low bits, 0 to 12, cover the character nodes up to SHIELD2.
    all.CharacterUnlock = (1 << 13) - 1;
    EXPECT_TRUE(all.CheckUnlockAllCharacter());
    // Bit 40 lies beyond the enumerators and beyond a 32-bit int. A shift done in int would lose
    // it, so this guards the width of both the raise and the check.
    all.RaiseGunBasicUnlock(static_cast<GunBasicUnlockEnum>(40));
    EXPECT_TRUE(all.CheckGunBasicUnlock(static_cast<GunBasicUnlockEnum>(40)));  // 64-bit masks
}

// GetBattlePoint adds to the total, moves experience up through the levels and returns the level
// held before the call, so a caller can tell how many levels were gained.
TEST_F(ProfileTest, BattlePointsAndLevels) {
    struct Case {
        int level, exp, add;
        int level2, exp2, result;
    } cases[] = {
        {2, 80, 150, 3, 130, 2},  // stops at the top level with the rest kept
        {0, 0, 250, 2, 50, 0},
        {0, 50, 49, 0, 99, 0},
        {3, 10, 500, 3, 10, 3},   // at the top only battle points grow
    };
    // First row: 80 + 150 = 230, minus 100 to leave level 2, gives level 3 with 130 left, which
    // stays although it exceeds 100 because there is no further level. Second row: 250 pays for
    // two levels and leaves 50.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.add);
        GamerInfo g;
        g.Level = c.level;
        g.Exp = c.exp;
        g.BattlePoint = 1000;
        EXPECT_EQ(g.GetBattlePoint(c.add), c.result);
        EXPECT_EQ(g.Level, c.level2);
        EXPECT_EQ(g.Exp, c.exp2);
        EXPECT_EQ(g.BattlePoint, 1000 + c.add);
    }
    GamerInfo g;
    HTTPPhanThuong pt;
    pt.Gem = 7;
    EXPECT_EQ(g.NhanThuong(pt), 0);
    EXPECT_EQ(g.Gem, 7);
    // The reward still holds its 7 gems, so this second grant brings the total to 14. The 120
    // points lift level 0 to 1, and the gems for that level are not part of the sum here.
    pt.BP = 120;
    EXPECT_EQ(g.NhanThuong(pt), 0);
    EXPECT_EQ(g.Level, 1);
    EXPECT_EQ(g.Gem, 14);

    g.Level = 1;
    g.Exp = 30;
    // From level 1 with 30 points, level 3 costs (100 - 30) + 100 = 170 points and pays 2 * 5 = 10
    // gems. A target that is already reached gives an empty reward.
    const HTTPPhanThuong up = g.GetLevelUpTo(3);
    EXPECT_EQ(up.BP, 170);
    EXPECT_EQ(up.Gem, 10);
    const HTTPPhanThuong none = g.GetLevelUpTo(1);
    EXPECT_EQ(none.BP, 0);
    EXPECT_EQ(none.Gem, 0);
}

// RaiseFarmStatus takes the row and the player's chapter. It sets the row's bit and, once the rows
// that count at that chapter are clear, raises FarmIndex and empties the mask.
TEST_F(ProfileTest, FarmCycle) {
    GamerInfo g;
    // With no row to clear, the answer is false and not vacuously true. Otherwise a player without
    // farm rows would count as finished.
    EXPECT_FALSE(g.CheckClearAllFarmMission(-1));  // no row in play
    g.RaiseFarmStatus(0, 0);
    EXPECT_TRUE(g.CheckFarmStatus(0));
    EXPECT_FALSE(g.CheckClearAllFarmMission(0));
    g.RaiseFarmStatus(2, 0);  // a row of chapter 1 does not count at chapter 0
    g.RaiseFarmStatus(1, 0);  // rows 0 and 1 clear: a new cycle
    // The reset also drops bit 2, which was set for the row that did not count.
    EXPECT_EQ(g.FarmIndex, 1);
    EXPECT_EQ(g.FarmStatus, 0);

    // Bits 0 to 2 satisfy chapter 0, but chapter 1 still lacks row 3. Raising that row completes
    // the cycle.
    g.FarmStatus = 0b0111;
    EXPECT_TRUE(g.CheckClearAllFarmMission(0));
    EXPECT_FALSE(g.CheckClearAllFarmMission(1));
    g.RaiseFarmStatus(3, 1);
    EXPECT_EQ(g.FarmIndex, 2);
    g.FarmStatus = 5;
    // A direct call starts the next cycle without looking at the mask: 5 leaves row 1 open, yet
    // the index still rises.
    g.RaiseFarmLevel();
    EXPECT_EQ(g.FarmIndex, 3);
    EXPECT_EQ(g.FarmStatus, 0);
}

TEST_F(ProfileTest, WeeklyEventWeeks) {
    struct Case {
        double days;
        int index;
    } cases[] = {{10.5, 1}, {7, 1}, {6.99, 0}, {0, 0}, {-0.01, -1}, {20.9, 2}};
    // The index is the number of whole weeks since the start, rounded down. Rounding down and not
    // toward zero is what makes -0.01 days give -1 instead of week 0.
    for (const auto& c : cases) EXPECT_EQ(gamer.GetCurrentWeeklyEventIdx(AfterStart(c.days)), c.index) << c.days;

    EXPECT_TRUE(gamer.IsNeedWaitForNextWeeklyEvent(AfterStart(-1)));
    EXPECT_EQ(gamer.GetTimeToNextWeeklyEvent(AfterStart(-1)), TimeSpan::FromDays(1));  // time until the start
    // Day 10 lies in week 1, which ends at day 14, so four days remain.
    EXPECT_EQ(gamer.GetTimeToNextWeeklyEvent(AfterStart(10)), TimeSpan::FromDays(4));
    EXPECT_EQ(gamer.GetCurrentWeeklyEventCfg(AfterStart(-1)), nullptr);
    auto week1 = gamer.GetCurrentWeeklyEventCfg(AfterStart(8));
    ASSERT_NE(week1, nullptr);
    EXPECT_EQ(week1->ListSceneName.size(), 3u);
    EXPECT_EQ(gamer.GetCurrentWeeklyEventCfg(AfterStart(15)), nullptr);  // past the table
}

TEST_F(ProfileTest, WeeklyEventProgress) {
    // The copy keeps RegisterTime, so dates from AfterStart fit this player too.
    GamerInfo g = gamer;
    g.WeeklyEventIdx = 1;
    // Event 1 has three scenes and needs bits 0 to 2. With 0b011 the last scene is open, and there
    // is no wait while the current week can still be played.
    g.WeeklyEventStatus = 0b011;
    EXPECT_FALSE(g.IsCurrentWeeklyEventClear());
    EXPECT_FALSE(g.IsNeedWaitForNextWeeklyEvent(AfterStart(8)));
    g.WeeklyEventStatus = 0b111;
    EXPECT_TRUE(g.IsCurrentWeeklyEventClear());
    EXPECT_TRUE(g.IsNeedWaitForNextWeeklyEvent(AfterStart(8)));

    g.WeeklyEventIdx = 0;  // stored progress of an earlier week: no wait even though not clear
    g.WeeklyEventStatus = 0;
    EXPECT_FALSE(g.IsNeedWaitForNextWeeklyEvent(AfterStart(8)));
    g.WeeklyEventIdx = 9;  // outside the table counts as clear
    EXPECT_TRUE(g.IsCurrentWeeklyEventClear());
}

// A chapter is clear by its CLEAR status, or by a full mission mask while OPEN; a full mask on a
// locked chapter does not count. The latest mission is the next one to play, held at the last
// index: 0b00011 of five gives 2, 0b11111 gives 4.
TEST_F(ProfileTest, ChapterProgress) {
    struct Case {
        int chapter;
        ChapterStatusEnum status;
        int missions;
        bool clear;
        int latest;
    } cases[] = {
        {0, ChapterStatusEnum::OPEN, 0b00011, false, 2},
        {0, ChapterStatusEnum::OPEN, 0b11111, true, 4},
        {0, ChapterStatusEnum::OPEN, 0, false, 0},
        {1, ChapterStatusEnum::OPEN, 7, true, 2},
        {1, ChapterStatusEnum::OPEN, 3, false, 2},
        {1, ChapterStatusEnum::LOCK, 7, false, 2},
        {2, ChapterStatusEnum::CLEAR, 0, true, 0},
        {9, ChapterStatusEnum::OPEN, 1, false, 0},  // no such chapter in the table
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.chapter << " " << c.missions);
        ChapterInfo info;
        info.ChapterIdx = c.chapter;
        info.Status = c.status;
        info.MissionStatus = c.missions;
        EXPECT_EQ(info.IsChapterClear(), c.clear);
        EXPECT_EQ(info.GetLatestMission(), c.latest);
        EXPECT_EQ(info.IsChapterLock(), c.status == ChapterStatusEnum::LOCK);
    }
}

TEST_F(ProfileTest, WithoutTablesTheAnswersAreEmpty) {
    // The fixture's World with its tables is still alive here. The newer World becomes the current
    // one, so instance() now finds an empty manager.
    engine::World bare;  // a fresh World: its ConfigManager has no table
    GamerInfo g;
    g.Level = 0;
    EXPECT_EQ(g.GetBattlePoint(500), 0);
    EXPECT_EQ(g.Level, 0);
    // Battle points are added even when no level table is there to spend them on.
    EXPECT_EQ(g.BattlePoint, 500);
    EXPECT_FALSE(g.CheckClearAllFarmMission(5));
    EXPECT_TRUE(g.IsCurrentWeeklyEventClear());
    ChapterInfo info;
    info.Status = ChapterStatusEnum::OPEN;
    EXPECT_FALSE(info.IsChapterClear());
    EXPECT_EQ(info.GetLatestMission(), 0);
}

TEST(ProfileJson, ReadsTheServersMembers) {
    // FarmStatus is 2 to the power 40, so reading it through a 32-bit int would lose the value.
    // The date is written month first: 03/05 is the fifth of March.
    const char* text = R"({"GID":42,"DisplayName":"Ana","Gold":900,"Gem":12,"FarmStatus":1099511627776,
        "GunAdvanceUnlock":1,"PVPRank":4,"RegisterTime":"03/05/2026 08:00:00","GhiChuTrongNgay":"Boss_01;",
        "RemainTime1TheLuc":"04:59","LoginConsecutively":3})";
    std::string error;
    auto g = platform::FromJsonText<GamerInfo>(text, &error);
    ASSERT_TRUE(g) << error;
    EXPECT_EQ(g->GID, 42);
    EXPECT_EQ(g->Gold, 900);
    EXPECT_EQ(g->FarmStatus, std::int64_t(1) << 40);
    EXPECT_EQ(g->PVPRank, PVPRankEnum::KIMCUONG);
    EXPECT_EQ(g->RegisterTime, *DateTime::FromParts(2026, 3, 5, 8));
    EXPECT_EQ(g->GetLuotBoss(), 1);
    EXPECT_EQ(g->Level, 0);  // absent: the default

    // Reading is strict: one unknown member or one value of the wrong kind fails the whole record,
    // so nothing is half filled.
    EXPECT_FALSE(platform::FromJsonText<GamerInfo>(R"({"GID":1,"FirstDeplayEvent":0})"));  // not a member
    EXPECT_FALSE(platform::FromJsonText<GamerInfo>(R"({"Gold":"many"})"));

    // The round trip is compared as text, which covers the written members without listing them.
    auto back = platform::FromJsonText<GamerInfo>(platform::ToJsonText(*g));
    ASSERT_TRUE(back);
    EXPECT_EQ(platform::ToJsonText(*back), platform::ToJsonText(*g));

    auto chapters = platform::FromJsonText<std::vector<ChapterInfo>>(R"([{"ChapterIdx":1,"Status":2,"MissionStatus":5}])");
    ASSERT_TRUE(chapters);
    EXPECT_EQ((*chapters)[0].Status, ChapterStatusEnum::CLEAR);
}

// IsSame still compares the mission: the two sessions match with different scenes and dates, and
// stop matching once MissionIdx differs.
TEST(GameSession, SameIgnoresSceneAndDate) {
    GameSessionData a, b;
    EXPECT_EQ(a.Type, MISSION_TYPE::FARM);
    a.RandomToken = b.RandomToken = "t";
    a.SceneName = "x";
    b.CreatedDate = a.CreatedDate.AddDays(3);
    EXPECT_TRUE(a.IsSame(b));
    b.MissionIdx = 1;
    EXPECT_FALSE(a.IsSame(b));
}

}  // namespace
}  // namespace game
