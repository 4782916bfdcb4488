// The challenge, farm, weekly, daily event, boss and endless popups made from their shipped
// templates, over the shipped tables, with the profile and the clock set by each test.
#include "engine/Transform.h"
#include "foundation/PopupYes.h"
#include "modes/BossRewardRow.h"
#include "modes/CycleMissionIcon.h"
#include "modes/EndlessRewardRow.h"
#include "modes/PopupChallengeInfo.h"
#include "modes/PopupCycleInfo.h"
#include "modes/PopupDailyEvent.h"
#include "modes/PopupDanhBoss.h"
#include "modes/PopupDanhBossReward.h"
#include "modes/PopupEndlessInfo.h"
#include "modes/PopupEndlessReward.h"
#include "modes/PopupFarmInfo.h"
#include "modes/PopupWeeklyEventInfo.h"
#include "modes/tests/sidemodes_support.h"
#include "ui/SpringPanel.h"

namespace game::testing {
namespace {

using platform::DateTime;

using SideModePopups = PopupWorld;

// ---- challenge

TEST_F(SideModePopups, ChallengeStreakRewardsFollowTheFormulaInItsPrecision) {
    // The rows fit f * streak * (streak + 3) / 2 with f = rate * base. For f = 100 and streak 3
    // that is 100 * 3 * 6 / 2 = 900. The fraction is dropped only from the final product: rounding
    // f = 12.5 down to 12 first would give 60 for streak 2 instead of 62.
    const struct {
        float rate;
        int base;
        int streak;
        int bp;
    } cases[] = {{1, 100, 1, 200},     {1, 100, 2, 500},    {1, 100, 3, 900},
                 {1, 100, 4, 1400},    {1, 100, 5, 2000},   {1.5f, 50, 1, 150},
                 {1.5f, 50, 2, 375},   {1, 100, 0, 0},         // streak 0 pays nothing
                 {0.125f, 100, 1, 25}, {0.125f, 100, 2, 62}};  // f = 12.5: 62.5 truncates
    for (const auto& c : cases)
        EXPECT_EQ(PopupChallengeInfo::StreakReward(c.streak, c.rate, c.base), c.bp)
            << c.rate << " x " << c.base << ", streak " << c.streak;
}

// The day's note carries the state: the mission entry is an index from 0, so 2 names the third
// mission, and the passed entry is the streak.
TEST_F(SideModePopups, ChallengeShowsTodaysMissionStreakAndRewards) {
    Gamer().GhiChuTrongNgay = "ChallengeMission_2;ChallengePassed_1;";
    PopupChallengeInfo* p = PopupChallengeInfo::Create();
    ASSERT_NE(p, nullptr);
    // Shipped: ChallengeBaseReward 500, ChallengeRewardRate 1.
    EXPECT_EQ(p->_streak, 1);
    // By the formula above with f = 500: streak 1 gives 500 * 1 * 4 / 2 = 1000, and the next win,
    // streak 2, gives 500 * 2 * 5 / 2 = 2500.
    EXPECT_EQ(p->_curBP, 1000);
    EXPECT_EQ(p->_nextBP, 2500);
    EXPECT_EQ(p->_missionName, "Challenge3");
    EXPECT_EQ(SpriteName(p->_SprMission), "Challenge3");
    EXPECT_EQ(LabelText(p->lb_winstreak), "Win streak: 1");
    EXPECT_EQ(LabelText(p->lb_curReward), "1000 BP");
    EXPECT_EQ(LabelText(p->lb_energy), "6");

    // A note index outside the table shows no picture and never reads past it.
    Gamer().GhiChuTrongNgay = "ChallengeMission_99;";
    // SetInfo fills the same popup again. The new note has no passed entry either, so the streak
    // falls to 0, the current reward to 0 and the next one to that of streak 1.
    p->SetInfo();
    EXPECT_EQ(p->_missionName, "");
    EXPECT_EQ(p->_curBP, 0);
    EXPECT_EQ(p->_nextBP, 1000);
    // Stop with no streak does nothing; energy short keeps the popup open.
    p->BtnStop_Click();
    Gamer().TheLuc = 0;
    p->BtnGo_Click();
    // A frame is run so that a popup that had been told to close would be gone by the check.
    Frames(1);
    EXPECT_EQ(PopupChallengeInfo::instance().get(), p);
}

// ---- farm cycle

struct CycleCase {
    // Chapters count from 0 and each one opened adds two missions to the strip, so chapter 1 gives
    // four icons and chapter 3 all eight.
    int clearedChapter;
    // Bit n stands for mission n: 0b0011 means that missions 0 and 1 are done.
    std::int64_t doneMask;
    int icons;
    // A child index in the strip, where child 0 is the hidden template. The mission index is
    // therefore one less.
    int selectedChild;
};

TEST_F(SideModePopups, CycleStripSelectsAndCentresTheFirstMissionNotDone) {
    const CycleCase cases[] = {
        {0, 0b00, 2, 1},        // chapter 0's two rows
        {1, 0b0011, 4, 3},      // the first two done: the third
        {0, 0b11, 2, 1},        // all done: the first real icon, never the hidden template
        {3, 0b11111111, 8, 1},  // every row of the table done
    };
    for (const auto& c : cases) {
        auto& chapters = *Http().UserInfo().ChapterInfoList;
        chapters.front().ChapterIdx = c.clearedChapter;
        Gamer().FarmStatus = c.doneMask;
        // FarmIndex counts from 0 while the title counts from 1, hence "Farm cycle 3" below.
        Gamer().FarmIndex = 2;
        PopupCycleInfo* p = PopupCycleInfo::Create();
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(LabelText(p->lb_Cycle_Title), "Farm cycle 3");
        engine::Transform* strip = p->_rootMissions->transform();
        ASSERT_EQ(strip->childCount(), c.icons + 1);
        EXPECT_EQ(strip->GetChild(1)->localPosition().x, -257);
        // Icons stand 168 apart starting at -257. With four of them the last is at -257 + 168 * 3
        // = 247.
        EXPECT_EQ(strip->GetChild(c.icons)->localPosition().x, -257 + 168 * (c.icons - 1));
        Seconds(0.1);
        // Index 0 is also the starting value, so where the first mission is the one wanted, the
        // select effect and the panel's target below are what show that a selection took place.
        EXPECT_EQ(p->_missionIndex, 0) << "nothing is selected before 0.2 s";
        Seconds(0.2);
        // In the second case child 3 is mission 2, whose scene is "Farm3" because scene names
        // count from 1. Its bit in the mask is clear, so the icon must not be marked done; in the
        // two cases with all done, the selected icon must be.
        const int want = c.selectedChild - 1;
        EXPECT_EQ(p->_missionIndex, want) << "cleared chapter " << c.clearedChapter;
        EXPECT_EQ(PopupCycleInfo::SceneName(), "Farm" + std::to_string(want + 1));
        auto* icon = strip->GetChild(c.selectedChild)->gameObject()->GetComponent<CycleMissionIcon>();
        EXPECT_TRUE(icon->SelectEffect->activeSelf());
        EXPECT_EQ(icon->_done, ((c.doneMask >> want) & 1) != 0);
        auto* spring = p->_panel->GetComponent<ui::SpringPanel>();
        ASSERT_NE(spring, nullptr);
        // The panel moves opposite to the icon to bring it to the centre. The third icon is at
        // -257 + 336 = 79, so the target is -79.
        EXPECT_EQ(spring->target.x, -strip->GetChild(c.selectedChild)->localPosition().x);
        // The popup is destroyed and a frame run, so that the next case builds its strip from its
        // own chapter and mask.
        PopupCycleInfo::DestroyPopup();
        Frames(1);
    }
}

TEST_F(SideModePopups, CyclePagingStepsFourMissionsAndRestsBetweenPresses) {
    Http().UserInfo().ChapterInfoList->front().ChapterIdx = 3;  // all eight rows: child count 9
    PopupCycleInfo* p = PopupCycleInfo::Create();
    // The popup makes its own first selection after 0.2 s. Waiting past that keeps it from
    // overwriting the index that the loop sets by hand.
    Seconds(0.3);
    const struct {
        bool next;
        int from;
        int to;
    } cases[] = {{true, 2, 6}, {true, 3, 7}, {true, 6, 7}, {false, 3, 0}, {false, 7, 3}};
    for (const auto& c : cases) {
        p->_missionIndex = c.from;
        c.next ? p->OnNextBtnClick() : p->OnPreviousBtnClick();
        EXPECT_EQ(p->_missionIndex, c.to) << (c.next ? "next" : "previous") << " from " << c.from;
        // A second press within 0.2 s does nothing.
        c.next ? p->OnNextBtnClick() : p->OnPreviousBtnClick();
        EXPECT_EQ(p->_missionIndex, c.to);
        // Longer than the 0.2 s rest, so the first press of the next case counts.
        Seconds(0.25);
    }
}

// ---- older farm popup

TEST_F(SideModePopups, FarmFindingRollsAtLeastASecondThenLoadsTheNamedMission) {
    // The mission's scene must be registered under the name given in the reply, or the load at the
    // end would have nothing to open.
    engine::SceneManager::RegisterScene("Farm2", FixtureMissionScene());
    const struct {
        double replyAfter;
        double settledBy;
    } cases[] = {{0.35, 1.15}, {3, 3.2}};
    for (const auto& c : cases) {
        // The case before ended in the mission's scene, so each case starts again from the menu.
        ASSERT_TRUE(engine::SceneManager::LoadScene("Menu"));
        Frames(1);
        PopupFarmInfo* p = PopupFarmInfo::Create(0);
        ASSERT_NE(p, nullptr);
        // The roll is started by hand, without the request that goes with it in play, so the test
        // alone decides when the reply comes.
        p->StartCoroutine(p->RollingImage());
        Seconds(c.replyAfter);
        EXPECT_TRUE(p->mRolling);
        p->StopRollingAnimAtMission("Farm2");  // what the start reply does
        Seconds(c.settledBy - c.replyAfter);
        EXPECT_FALSE(p->mRolling) << "reply after " << c.replyAfter;
        EXPECT_EQ(SpriteName(p->RollingSprite), "Farm2");
        EXPECT_EQ(LabelText(p->FindingMissionLb), "Mission found!");
        // The found mission stays on show for a while before its scene loads; 1.6 s is enough to
        // see it through.
        Seconds(1.6);
        EXPECT_EQ(ActiveScene(), "Farm2");
    }
}

TEST_F(SideModePopups, FarmFindingWithAnEmptyFarmTableStillSettles) {
    // With no missions in the table there are no pictures to roll through. The text must go on all
    // the same, without reading from the empty list.
    ConfigManager::instance().SetFarmMissionCfgList(std::make_shared<const ConfigManager::FarmMissionList>());
    PopupFarmInfo* p = PopupFarmInfo::Create(0);
    p->StartCoroutine(p->RollingImage());
    Frames(1);
    std::vector<std::string> dots;
    for (int i = 0; i < 4; ++i) {
        dots.push_back(LabelText(p->FindingMissionLb));
        // The pause is matched to the pace of the dots, so each sample sees the next text and the
        // fourth is back at one dot.
        Seconds(0.45);
    }
    EXPECT_EQ(dots, (std::vector<std::string>{"Finding a mission .", "Finding a mission ..",
                                              "Finding a mission ...", "Finding a mission ."}));
    p->StopRollingAnimAtMission("");  // an empty name is ignored
    Seconds(0.5);
    EXPECT_TRUE(p->mRolling);
    // With no mission named, going back is how the player leaves the search, and it must work
    // while the roll is still running.
    p->OnBackBtnClick();
    Frames(1);
    EXPECT_EQ(PopupFarmInfo::instance().get(), nullptr);
}

// ---- weekly event

TEST_F(SideModePopups, WeeklyShowsTheWeeksRowClampedToTheTable) {
    const DateTime now = DateTime::Now();
    const struct {
        double daysSinceFirstEvent;
        // The row is the number of whole weeks since the first event, held within the table. Day
        // 12 is in week 1, day 14 opens week 2, and day 36 is in week 5, whose title happens to
        // match week 1's. A day before the first event gives row 0.
        const char* title;
    } cases[] = {{-1, "Grenades only"},
                 {12, "Melee only"},
                 {14, "Plastic army"},
                 {36, "Melee only"},
                 {7 * 40, "Swarmed"}};  // row 40 is past the eight rows: the last
    for (const auto& c : cases) {
        // The first event is counted from the registration time. Taking both the days and this
        // delay off the present puts that event the wanted number of days back, provided the delay
        // is the same for the new date.
        const platform::TimeSpan delay = Gamer().FirstWeeklyEventStart() - Gamer().RegisterTime;
        Gamer().RegisterTime = now.AddDays(-c.daysSinceFirstEvent).Add(-delay);
        PopupWeeklyEventInfo* p = PopupWeeklyEventInfo::Create();
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(LabelText(p->lb_Title), c.title) << c.daysSinceFirstEvent << " days";
        EXPECT_EQ(LabelText(p->lb_btn_staminaNeed), "6");
    }
    // Week 9 in a table of four rows gives the last index, 3.
    EXPECT_EQ(PopupWeeklyEventInfo::RowOfWeek(9, 4), 3);
    ConfigManager::instance().SetWeeklyEventCfgList(nullptr);
    EXPECT_EQ(PopupWeeklyEventInfo::Create(), nullptr) << "no rows: it closes as it opens";
}

// ---- daily event and boss fight

TEST_F(SideModePopups, BossFoughtBeforeMidnightIsAvailableRightAfterIt) {
    Open({}, TestNoon() + std::chrono::hours(11) + std::chrono::minutes(59) +
                 std::chrono::seconds(50));  // 23:59:50
    HTTPBossInfoResponse info;
    BossHitInfo hit;
    hit.Loai = BossType::Boss1;
    // One minute back is 23:58:50, still the same day, which is what closes the boss until
    // midnight.
    hit.ThoiGian = DateTime::Now().AddMinutes(-1);
    hit.SoDamage = 12000;
    hit.LastRank = 99.9;
    info.ListHits = {hit};
    // The chooser takes the last fight from this stored response, while the boss popup is handed
    // the hit directly. Both are needed to have the two popups agree.
    Http().SetLastBossInfoResponse(info);
    PopupDailyEvent* chooser = PopupDailyEvent::Create();
    PopupDanhBoss* boss = PopupDanhBoss::Create(hit);
    Frames(1);
    EXPECT_EQ(chooser->lbBossCD->alpha(), 1);
    EXPECT_FALSE(chooser->BossEff->activeSelf());
    EXPECT_EQ(LabelText(chooser->lbBossCD), "Next fight in 0h 0m 9s");
    EXPECT_EQ(boss->lblNextTimeAvailable->alpha(), 1);
    // The rank of 99.9 is cut to 99, not rounded up to 100, which would read as outside the top.
    EXPECT_EQ(LabelText(boss->lblLastResult), "Top 99% - damage 12000");
    boss->OnBtnGoClick();
    EXPECT_TRUE(PopupYes::instance()) << "fought today: come back later";
    // The notice is removed so that it does not stay over the two popups while the clock runs on.
    PopupYes::DestroyPopup();
    Seconds(10.1);  // past the server's midnight: the chooser within the frame, the boss popup within 0.5 s
    EXPECT_EQ(chooser->lbBossCD->alpha(), 0);
    EXPECT_TRUE(chooser->BossEff->activeSelf());
    Seconds(0.6);
    EXPECT_EQ(boss->lblNextTimeAvailable->alpha(), 0);
}

TEST_F(SideModePopups, BossResultTextsAndRewardRows) {
    BossHitInfo out;
    // A rank of 100 stands for no place in the top, so the text names no percentage.
    out.LastRank = 100.0;
    out.SoDamage = 800;
    out.ThoiGian = DateTime::Now().AddDays(-3);
    PopupDanhBoss* p = PopupDanhBoss::Create(out);
    EXPECT_EQ(LabelText(p->lblLastResult), "Outside the top - damage 800");
    PopupDanhBoss* none = PopupDanhBoss::Create(std::nullopt);
    EXPECT_EQ(LabelText(none->lblLastResult), "No fight yet");
    EXPECT_EQ(LabelText(none->lblTheLuc), "10");
    EXPECT_EQ(none->lblNextTimeAvailable->alpha(), 0);

    // Shipped: four bands for four rows; more bands than rows show as many as there are rows, fewer
    // hide the rest.
    BossConfig cfg = none->cfgBoss;
    ASSERT_EQ(cfg.ListRanks.size(), 4u);
    for (std::size_t bands : {std::size_t{6}, std::size_t{4}, std::size_t{2}}) {
        BossConfig c = cfg;
        // Six bands are made by repeating the last one, two by cutting the list. The rows shown
        // are then 4, 4 and 2.
        c.ListRanks.resize(bands, cfg.ListRanks.back());
        none->OnBtnRewardClick();
        PopupDanhBossReward* table = PopupDanhBossReward::instance().get();
        ASSERT_NE(table, nullptr);
        EXPECT_FALSE(none->gameObject()->activeSelf()) << "the boss popup hides under its table";
        // The click has already filled the table from the shipped bands. SetInfo fills it again
        // with the changed copy, so rows shown before must be hidden when the list is shorter.
        table->SetInfo(c);
        int shown = 0;
        // A bool adds as 0 or 1, so the sum is the number of visible rows.
        for (const auto& row : table->topRows) shown += row->gameObject()->activeSelf();
        EXPECT_EQ(shown, static_cast<int>(std::min<std::size_t>(bands, 4)));
        EXPECT_EQ(LabelText(table->topRows[0]->lblTop), "Top 1%");
        if (bands >= 4) {
            EXPECT_EQ(LabelText(table->topRows[3]->lblTop), "Everyone else");
        }
        EXPECT_EQ(LabelText(table->topRows[0]->lblExp), LabelText(table->topRows[0]->lblBP));
        // Closing the table brings the boss popup back, which the next round needs for its own
        // click.
        table->OnBackBtnClick();
        EXPECT_TRUE(none->gameObject()->activeSelf());
    }
}

// ---- endless

TEST_F(SideModePopups, EndlessRunMadeTodayShowsItsResultUntilTheServersMidnight) {
    Open({}, TestNoon() + std::chrono::hours(11) + std::chrono::minutes(59) + std::chrono::seconds(58));
    // The kills and the day they were made are separate entries. The result counts for today only
    // while the date entry matches the server's day, so the same note stops counting once midnight
    // has passed.
    Gamer().GhiChuTrongNgay = "EndlessDone_37;EndlessDate_27;";
    PopupEndlessInfo* p = PopupEndlessInfo::Create();
    EXPECT_EQ(LabelText(p->lblLastResult), "37 kills");
    EXPECT_EQ(p->lblNextTimeAvailable->alpha(), 1);
    EXPECT_EQ(LabelText(p->lblNextTimeAvailable), "Next run in 0h 0m 1s");
    p->OnBtnGoClick();
    EXPECT_TRUE(PopupYes::instance());
    PopupYes::DestroyPopup();
    // Three seconds from 23:59:58 lead past midnight and leave time for the popup's half-second
    // check.
    Seconds(3);
    EXPECT_EQ(p->lblNextTimeAvailable->alpha(), 0) << "the next day is open within half a second";
    // Another day's entry is no result of today.
    EXPECT_EQ(LabelText(PopupEndlessInfo::Create()->lblLastResult), "Not played today");
}

TEST_F(SideModePopups, EndlessRewardRowsGiveEachBandsKillRange) {
    Open([](nlohmann::json& other) {
        // Each level is the lower end of a band. A row starts one kill above its level and ends at
        // the next, so 10 and 30 give "11 - 30". The last band has no next level and shows its own
        // with a plus, "30+".
        other["EndlessKillLevel"] = {0, 10, 30};
        other["EndlessRewardBP"] = {50, 60, 75};
        other["EndlessRewardKC"] = {0, 5, 10};
    });
    PopupEndlessInfo* info = PopupEndlessInfo::Create();
    info->OnBtnRewardClick();
    PopupEndlessReward* table = PopupEndlessReward::instance().get();
    ASSERT_NE(table, nullptr);
    std::vector<std::string> kills;
    for (const auto& row : table->topRows)
        if (row->gameObject()->activeSelf()) kills.push_back(LabelText(row->lbKillCount));
    EXPECT_EQ(kills, (std::vector<std::string>{"1 - 10 kills", "11 - 30 kills", "30+ kills"}));
    EXPECT_EQ(LabelText(table->topRows[1]->lblBP), "60");
    EXPECT_EQ(LabelText(table->topRows[1]->lblGem), "5");
    EXPECT_EQ(LabelText(table->topRows[1]->lbPerKill), "BP per kill");
    table->OnBackBtnClick();
    EXPECT_TRUE(info->gameObject()->activeSelf());

    // Lists of unequal length: the shorter decides, nothing is read past a list; more bands than
    // rows show as many as there are rows.
    const struct {
        std::vector<int> kill, bp, gem;
        int shown;
    } cases[] = {{{0, 10, 30}, {50, 60, 75, 90}, {0, 5}, 2},
                 {{0, 1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6, 7}, {1, 2, 3, 4, 5, 6, 7}, 5}};
    for (const auto& c : cases) {
        Open([&](nlohmann::json& other) {
            other["EndlessKillLevel"] = c.kill;
            other["EndlessRewardBP"] = c.bp;
            other["EndlessRewardKC"] = c.gem;
        });
        // The table is made directly, without the endless popup, since only its rows matter here.
        PopupEndlessReward* t = PopupEndlessReward::Create();
        int shown = 0;
        for (const auto& row : t->topRows) shown += row->gameObject()->activeSelf();
        EXPECT_EQ(shown, c.shown);
    }
}

}  // namespace
}  // namespace game::testing
