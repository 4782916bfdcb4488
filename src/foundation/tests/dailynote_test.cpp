// The day's note: reading, writing and removing tagged entries, and notes the server wrote badly.
#include <gtest/gtest.h>

#include "engine/World.h"
#include "foundation/ConfigManager.h"
#include "foundation/DailyNote.h"
#include "foundation/GamerInfo.h"

namespace game {
namespace {

using platform::DateTime;

// Puts a hand-written note into GamerInfo's GhiChuTrongNgay, calls a reader or updater on it, and
// compares the answer or the whole resulting text, so entry order and every ";" count. Readers
// search the text for a tag and parse what follows it. Updaters replace the matching entry or
// append a new one, and removers cut it out. The fixture loads the config value some fallbacks
// need before each test. Day supplies dates at a fixed 10:30 and dereferences its result
// unchecked, so it must be given real dates.
DateTime Day(int year, int month, int day) { return *DateTime::FromParts(year, month, day, 10, 30); }

class DailyNoteTest : public ::testing::Test {
protected:
    // The 5 is what the "GemAds_ab;" rows read back as their fallback. ASSERT stops a test here if
    // the config cannot be read, before those rows give misleading failures.
    void SetUp() override {
        ASSERT_TRUE(ConfigManager::instance().ReadOtherConfig(R"({"LuotGetGemFromAd":5})"));
    }
    GamerInfo WithNote(std::string note) {
        GamerInfo g;
        g.GhiChuTrongNgay = std::move(note);
        return g;
    }
    // A fixture member is built before SetUp runs, so the world already exists while the config is
    // read.
    engine::World world;
};

// An absent gem counter reads as 0, not as the configured 5; that fallback is only for an entry
// whose digits cannot be parsed.
TEST_F(DailyNoteTest, EmptyNoteReadsAsNothingDone) {
    const GamerInfo g;
    EXPECT_EQ(g.GetLuotGemFromAds(), 0);
    EXPECT_EQ(g.GetLuotBoss(), 0);
    EXPECT_FALSE(g.IsGetDailyRewards());
    EXPECT_FALSE(g.MissionFirstInit());
    EXPECT_EQ(g.WinningStreak(), 0);
    EXPECT_EQ(g.EndlessResult(), 0);
    EXPECT_FALSE(g.isDoneEndless(Day(2026, 3, 15)));
    EXPECT_EQ(g.TempGhiChuEndless(Day(2026, 3, 15)), "");
    EXPECT_FALSE(g.ChallengeCheated());
    EXPECT_FALSE(g.IsHaveNotiRevenge());
}

TEST_F(DailyNoteTest, TwoDigitCountersAndTheirFallbacks) {
    struct Case {
        const char* note;
        int gems, boss;
    } cases[] = {
        {"GemAds_03;", 3, 0},
        {"Boss_01;GemAds_12;", 12, 1},
        {"Boss_x1;", 0, 2},            // not a number: 2 for boss fights
        {"GemAds_ab;", 5, 0},          // not a number: the daily limit for video gems
        {"GemAds_7", 0, 0},            // fewer than 2 characters: absent
        {"Boss_", 0, 0},
        {"GemAds_-1;", -1, 0},         // the runtime's number reading takes a sign
        {"GemAds_04;GemAds_09;", 4, 0},  // the first occurrence counts
    };
    // The two characters after the tag are the number: "Boss_01;GemAds_12;" gives "12" for gems
    // and "01" for boss fights, wherever the tags stand.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.note);
        const GamerInfo g = WithNote(c.note);
        EXPECT_EQ(g.GetLuotGemFromAds(), c.gems);
        EXPECT_EQ(g.GetLuotBoss(), c.boss);
    }
}

// An update rebuilds the old entry from the value it reads and searches for that exact text. With
// "Boss_01;GemAds_03;Revenge;" it reads 3 and swaps "GemAds_03;" for "GemAds_10;" in place, so the
// neighbours do not move.
TEST_F(DailyNoteTest, CounterUpdatesReplaceOrAppend) {
    struct Case {
        const char* note;
        int gems;
        const char* after;
    } cases[] = {
        {"GemAds_03;", 4, "GemAds_04;"},
        {"", 4, "GemAds_04;"},                          // old entry GemAds_00; absent: appended
        {"Boss_01;GemAds_03;Revenge;", 10, "Boss_01;GemAds_10;Revenge;"},
        {"GemAds_ab;", 1, "GemAds_ab;GemAds_01;"},      // old entry is the limit's, absent: appended
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.note);
        GamerInfo g = WithNote(c.note);
        g.UpdateGhiChuLuotGemAds(c.gems);
        EXPECT_EQ(g.GhiChuTrongNgay, c.after);
    }
    GamerInfo g = WithNote("Boss_02;");
    g.UpdateGhiChuLuotBoss(3);
    EXPECT_EQ(g.GhiChuTrongNgay, "Boss_03;");
    g.UpdateGhiChuDailyRewards(2);
    EXPECT_EQ(g.GhiChuTrongNgay, "Boss_03;DailyRewards_02;");
    EXPECT_TRUE(g.IsGetDailyRewards());
}

TEST_F(DailyNoteTest, ChallengeStreakEntries) {
    // Two streak entries show the difference between reading and updating: the reader takes the
    // first, 3, while the update drops both and appends one, which puts it after "Revenge;".
    GamerInfo g = WithNote("ChallengePassed_3;Revenge;ChallengePassed_5;");
    EXPECT_EQ(g.WinningStreak(), 3);
    g.UpdateGhiChuChallengeFromPassed(6);
    EXPECT_EQ(g.GhiChuTrongNgay, "Revenge;ChallengePassed_6;");
    g.LostStreak();
    EXPECT_EQ(g.GhiChuTrongNgay, "Revenge;");

    g.UpdateGhiChuChallengeFromMission(4);
    g.UpdateGhiChuChallengeFromMission(7);
    EXPECT_TRUE(g.MissionFirstInit());
    EXPECT_EQ(g.ChallengeMission(), 7);
    EXPECT_EQ(g.GhiChuTrongNgay, "Revenge;ChallengeMission_7;");

    // This entry has no number; the presence of the tag is the whole state.
    g = WithNote("IsInChallengeMission;GemAds_01;");
    EXPECT_TRUE(g.ChallengeCheated());
    g.DoneChallenge();
    EXPECT_EQ(g.GhiChuTrongNgay, "GemAds_01;");
    EXPECT_FALSE(g.ChallengeCheated());
    g.UpdateGhiChuChallengeStartMission();
    EXPECT_EQ(g.GhiChuTrongNgay, "GemAds_01;IsInChallengeMission;");
}

TEST_F(DailyNoteTest, EndlessEntries) {
    GamerInfo g = WithNote("EndlessDone_2;EndlessDate_14;Boss_01;");
    // Both endless entries are removed and written again at the end, so "Boss_01;" comes first
    // afterwards, and the stored date goes from 14 to 15.
    g.UpdateGhiChuEndlessDone(7, Day(2026, 1, 15));
    EXPECT_EQ(g.GhiChuTrongNgay, "Boss_01;EndlessDone_7;EndlessDate_15;");
    EXPECT_TRUE(g.isDoneEndless(Day(2026, 1, 15)));
    EXPECT_TRUE(g.isDoneEndless(Day(2027, 6, 15)));  // only the day of the month is compared
    EXPECT_FALSE(g.isDoneEndless(Day(2026, 1, 16)));
    EXPECT_EQ(g.EndlessResult(), 7);
    EXPECT_EQ(g.TempGhiChuEndless(Day(2026, 2, 15)), "EndlessDone_7;EndlessDate_15;");
    EXPECT_EQ(g.TempGhiChuEndless(Day(2026, 2, 16)), "");
}

TEST_F(DailyNoteTest, RevengeNotice) {
    GamerInfo g = WithNote("Boss_01;");
    // After two notices a single removal must leave no "Revenge;" behind.
    g.UpdateGhiChuRevenge();
    g.UpdateGhiChuRevenge();
    EXPECT_TRUE(g.IsHaveNotiRevenge());
    g.RemoveGhiChuRevenge();
    EXPECT_EQ(g.GhiChuTrongNgay, "Boss_01;");
    EXPECT_FALSE(g.IsHaveNotiRevenge());
}

// Entries without their ";" read as absent, and removing them ends (to the end of the note).
TEST_F(DailyNoteTest, EntriesWithoutTheirSemicolon) {
    struct Case {
        const char* note;
        const char* afterLostStreak;
    } cases[] = {
        {"ChallengePassed_4", ""},
        {"Boss_01;ChallengePassed_4", "Boss_01;"},
        {"ChallengePassed_4ChallengePassed_5", ""},
        {"Revenge;ChallengePassed_4;ChallengePassed_", "Revenge;"},
    };
    // The tail without ";" is cut through to the end, so the two joined tags of the third row
    // vanish together. In the last row the finished entry goes first, then the bare tag.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.note);
        GamerInfo g = WithNote(c.note);
        g.LostStreak();
        EXPECT_EQ(g.GhiChuTrongNgay, c.afterLostStreak);
    }
    GamerInfo g = WithNote("Boss_01;Revenge");
    g.RemoveGhiChuRevenge();
    EXPECT_EQ(g.GhiChuTrongNgay, "Boss_01;");

    g = WithNote("ChallengePassed_4");
    EXPECT_EQ(g.WinningStreak(), 0);
    // An unreadable streak falls back to 0, unlike the boss counter's 2.
    g = WithNote("ChallengePassed_x;");
    EXPECT_EQ(g.WinningStreak(), 0);
    // The two endless entries are read independently: the unfinished date makes the day count as
    // not done, while the finished result still gives 9.
    g = WithNote("EndlessDone_9;EndlessDate_15");
    EXPECT_FALSE(g.isDoneEndless(Day(2026, 1, 15)));
    EXPECT_EQ(g.EndlessResult(), 9);
    g.UpdateGhiChuEndlessDone(3, Day(2026, 1, 20));
    EXPECT_EQ(g.GhiChuTrongNgay, "EndlessDone_3;EndlessDate_20;");

    g = WithNote("GemAds_01;IsInChallengeMission");  // the tag at the very end
    g.DoneChallenge();
    EXPECT_EQ(g.GhiChuTrongNgay, "GemAds_01;");
}

TEST(DailyNoteText, NumberReadingAsTheRuntime) {
    // A leading space or sign is accepted, a space inside is not, and values outside 32 bits give
    // no number. The smallest int is written as a subtraction because 2147483648 does not fit an
    // int before the minus is applied.
    const std::pair<const char*, std::optional<int>> cases[] = {
        {"12", 12},  {" 7", 7},       {"+3", 3},          {"-0", 0},         {"", std::nullopt},
        {"x1", std::nullopt}, {"1 2", std::nullopt}, {"2147483647", 2147483647}, {"2147483648", std::nullopt},
        {"-2147483648", -2147483647 - 1}, {"-", std::nullopt}, {"99999999999999999999", std::nullopt},
    };
    for (const auto& [text, value] : cases) EXPECT_EQ(daily_note::ParseInt(text), value) << text;
}

}  // namespace
}  // namespace game
