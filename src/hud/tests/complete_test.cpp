// The mission-complete popup: its rows and experience bar for a story win, its OK against the game
// server, the other variants' rows and labels, and the guarded gold and experience sums.
#include "foundation/CampaignConfig.h"
#include "foundation/OtherConfig.h"
#include "hud/PopupHoanThanh.h"
#include "hud/PopupMissionVictory.h"
#include "server_support.h"
#include "missionapi/MissionRun.h"

namespace game::hudtest {
namespace {

using namespace engine;

// Reads each row's caption and count back from its labels, in the popup's order. Hidden rows are
// included, so the contents can be checked before the reveal starts. A null entry is skipped, and
// a count that is not a number makes stoi throw and fails the test.
std::vector<std::pair<std::string, int>> Rows(const PopupHoanThanh& p) {
    std::vector<std::pair<std::string, int>> out;
    for (const auto& item : p.listItems)
        if (item) out.emplace_back(item->mText->text(), std::stoi(item->mNumber->text()));
    return out;
}
// Counts the rows that are visible now. activeInHierarchy also takes the parents into account, so
// a row under a hidden parent does not count; a null entry adds 0.
int ShownRows(const PopupHoanThanh& p) {
    int n = 0;
    for (const auto& item : p.listItems) n += item && item->gameObject()->activeInHierarchy();
    return n;
}
using RowList = std::vector<std::pair<std::string, int>>;

class StoryWin : public ServerMission {};

TEST_F(StoryWin, TheRewardsAppearOneByOneAndOkReportsTheWin) {
    // The bonus is read from the loaded campaign table rather than written as a number, so the
    // expected rows follow the table.
    const int firstClear = (*ConfigManager::instance().ChapterCfgList())[0].ListMission[0].BP;
    const int run = 1250;
    // The mission manager's reward step for a first clear: the mission's battle points as bonus,
    // total and experience the bonus plus the run's points. The victory popup is still open.
    PopupMissionVictory::Create([] {});
    PopupHoanThanh* p =
        PopupHoanThanh::Create(MISSION_TYPE::STORY, run, firstClear, firstClear + run, firstClear + run);
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(PopupMissionVictory::instance()) << "the victory popup closes";
    EXPECT_EQ(LabelText(p->lb_title.get()), "Mission complete");
    EXPECT_EQ(Rows(*p), (RowList{{"Battle points", run},
                                 {"First clear bonus", firstClear},
                                 {"Experience", firstClear + run}}));

    // The bar from the new player's experience (0 of level 0's 800) to the gain.
    const int M = ConfigManager::instance().OtherCfg()->MaxExp[static_cast<size_t>(Gamer().Level)];
    // Both ends of the bar are fractions of the current level's cap, and the target is not wrapped
    // at 1. With a cap of 800, the run's 1250 points alone add 1.5625, which means at least one
    // level-up.
    EXPECT_FLOAT_EQ(p->expStart, static_cast<float>(Gamer().Exp) / static_cast<float>(M));
    EXPECT_FLOAT_EQ(p->expTarget, static_cast<float>(Gamer().Exp + firstClear + run) / static_cast<float>(M));

    // Nothing shows while the opening tween plays; then one row after another.
    EXPECT_EQ(ShownRows(*p), 0);
    // Keeps a count only when it differs from the last one, so the list holds the sequence of
    // changes and not their timing. Two rows appearing in the same frame would leave a gap in 0,
    // 1, 2, 3, and a reveal longer than 45 frames would cut the list short.
    std::vector<int> counts;
    for (int i = 0; i < 45; ++i) {
        Frames(1);
        if (counts.empty() || counts.back() != ShownRows(*p)) counts.push_back(ShownRows(*p));
    }
    EXPECT_EQ(counts, (std::vector<int>{0, 1, 2, 3}));

    // OK: the first chapter is not cleared yet, so the win goes to the server with the run's points.
    GameObject* ok = p->transform()->Find("Ok")->gameObject();
    // Taken before the tap, so that the reply to this tap can be told from earlier ones.
    const int replies = Replies();
    Tap(ok);
    ASSERT_TRUE(PumpReply(replies));
    EXPECT_TRUE(netPopups->messages.empty()) << Messages();
    ASSERT_TRUE(MissionRun::Current().lastEnd.has_value());
    EXPECT_TRUE(MissionRun::Current().lastEnd->IsWin);
    // The report carries the run's 1250 points without the first clear bonus, although the popup's
    // total includes it.
    EXPECT_EQ(MissionRun::Current().lastEnd->BP, run);
    EXPECT_EQ(scenes->loaded.back(), "MainSceneVersion2");
}

class CompletePopup : public MissionFixture {
protected:
    // The previous start response must be filled here, because tests below change its Type in
    // place through the optional.
    void SetUp() override {
        MissionFixture::SetUp();
        HTTP* http = HTTP::Instance();
        HTTPStartMissionResponse reply;
        reply.Type = MISSION_TYPE::STORY;
        http->PreviousStartMissionResponse = reply;
        http->SetPopups(std::make_shared<testing::RecordingPopups>());
        http->SetSceneLoader(scenes);
        sideModes = FakeSideModePopups::Install();
    }
    // Waits for requests still under way, with a limit of 30, so that a late one does not run into
    // the next test.
    void TearDown() override { platform::HttpClient::WaitIdle(30); }
    // Gives the user a list of one chapter, since the first chapter's status is what decides
    // whether OK may offer the multiplier.
    void SetUserChapterCleared(bool cleared) {
        HTTPUserInfo user;
        user.Gamer = GamerInfo{};
        ChapterInfo first;
        first.Status = cleared ? ChapterStatusEnum::CLEAR : ChapterStatusEnum::OPEN;
        user.ChapterInfoList = std::vector<ChapterInfo>{first};
        HTTP::Instance()->SetUserInfo(user);
    }
    std::shared_ptr<testing::RecordingScenes> scenes = std::make_shared<testing::RecordingScenes>();
    FakeSideModePopups* sideModes = nullptr;
};

TEST_F(CompletePopup, TheRowsOfEachVariant) {
    // Going 500 over the cap makes a capped value differ from an uncapped one in the checks that
    // follow.
    const int cap = ConfigManager::instance().OtherCfg()->MaxBattlePointReward;
    PopupHoanThanh* p = PopupHoanThanh::Create(MISSION_TYPE::STORY, cap + 500, 0, cap + 500, cap + 500);
    EXPECT_EQ(Rows(*p), (RowList{{"Battle points", cap}, {"Experience", cap + 500}}))
        << "cleared before: no bonus; the run's points capped, the experience not";
    EXPECT_EQ(p->BattlePoint, cap);
    EXPECT_EQ(p->bpTong, cap + 500);

    p = PopupHoanThanh::Create(MISSION_TYPE::PVP, 100, 300, 400, 400);
    EXPECT_EQ(Rows(*p), (RowList{{"Battle points", 100},
                                 {"Bonus battle points", 300},
                                 {"Experience", 400},
                                 {"Rank points", ConfigManager::instance().OtherCfg()->PvPWinPoint}}));
    EXPECT_EQ(p->lb_RankBoss->alpha(), 0);

    // The last three arguments are kills, battle points per kill and gems. The bonus agrees with
    // them: 25 * 60 = 1500, and with the run's 100 the total is 1600.
    p = PopupHoanThanh::Create(MISSION_TYPE::ENDLESS, 100, 1500, 1600, 1600, 25, 60, 5);
    EXPECT_EQ(
        Rows(*p),
        (RowList{
            {"Battle points", 100}, {"Bonus battle points", 1500}, {"Experience", 1600}, {"Bonus gems", 5}}));
    EXPECT_EQ(LabelText(p->lb_EndlessReward.get()), "Kills: 25 - 60 battle points per kill");
    EXPECT_EQ(p->lb_EndlessReward->alpha(), 1);

    HTTPEndBossMissionResponse boss;
    boss.PhanThuong = HTTPPhanThuong{};
    boss.BossInfo = BossHitInfo{};
    boss.BossInfo->SoDamage = 4200;
    // A last rank of 100 is written as not ranked yet, while the 3 used further down is written as
    // a rank.
    boss.BossInfo->LastRank = 100;
    p = PopupHoanThanh::CreateHoanThanhBoss(boss);
    EXPECT_TRUE(Rows(*p).empty()) << "no battle points, no gems: no rows";
    EXPECT_EQ(LabelText(p->lb_RankBoss.get()), "Damage dealt: 4200 (not ranked yet)");
    boss.PhanThuong->BP = 800;
    boss.PhanThuong->Gem = 20;
    boss.BossInfo->LastRank = 3;
    p = PopupHoanThanh::CreateHoanThanhBoss(boss);
    EXPECT_EQ(Rows(*p), (RowList{{"Battle points", 800}, {"Experience", 800}, {"Gems", 20}}));
    EXPECT_EQ(LabelText(p->lb_RankBoss.get()), "Rank: 3 - damage dealt: 4200");
    EXPECT_EQ(p->missionType, MISSION_TYPE::BOSS);
    EXPECT_EQ(p->exp, 800);
}

TEST_F(CompletePopup, AnEndlessRunAtOrBelowTheFirstKillLevelReachesNoRewardStep) {
    // The first kill level is 0: no kills are above it.
    ASSERT_EQ(ConfigManager::instance().OtherCfg()->EndlessKillLevel.front(), 0);
    // The call passes 50 points per kill and 7 gems, yet with 0 kills the popup shows 0 for both.
    // The gem row stays with its 0, whereas the boss variant leaves out rows without a reward.
    PopupHoanThanh* p = PopupHoanThanh::Create(MISSION_TYPE::ENDLESS, 40, 0, 40, 40, 0, 50, 7);
    EXPECT_EQ(Rows(*p), (RowList{{"Battle points", 40}, {"Experience", 40}, {"Bonus gems", 0}}));
    EXPECT_EQ(LabelText(p->lb_EndlessReward.get()), "Kills: 0 - 0 battle points per kill");
}

TEST_F(CompletePopup, TheBaseAttackGoldAndTheExperienceBarAreGuarded) {
    struct Gold {
        int percent, defenderGold;
        float map, killed;
        int gold;
    };
    // The percentage of the defender's gold is divided by the map's count first, then multiplied
    // by the kills: 50% of 1000 is 500, 500 / 20 = 25, 25 * 8 = 200. The fourth case shows the
    // share is cut to a whole number before multiplying: 999 / 7 gives 142, and 142 * 7 = 994, not
    // 999. A map count of 0 or less gives 0 instead of a division.
    const Gold golds[] = {{50, 1000, 20, 8, 200},
                          {50, 1000, 0, 8, 0},
                          {50, 1000, -5, 8, 0},
                          {100, 999, 7, 7, 994},
                          {50, 1000, 20, 0, 0}};
    for (const Gold& g : golds)
        EXPECT_EQ(PopupHoanThanh::BaseAttackGold(g.percent, g.defenderGold, g.map, g.killed), g.gold)
            << g.map << " " << g.killed;

    // Two entries are enough to test the level's clamping: -1 reads index 0 and 9 reads index 1.
    // The cap of 0 there must not be divided by.
    ASSERT_TRUE(ConfigManager::instance().ReadOtherConfig(R"({"MaxExp": [100, 0]})"));
    struct Bar {
        int exp, level, gain;
        float start, target;
    };
    const Bar bars[] = {
        {80, 0, 50, 0.8f, 1.3f},   // one level-up, ending at 0.3
        {80, -1, 50, 0.8f, 1.3f},  // a level below the list reads its first entry
        {80, 1, 50, 1, 1},         // a cap of 0: a full bar
        {80, 9, 50, 1, 1},         // past the list: its last entry, 0 again
    };
    for (const Bar& b : bars) {
        const auto [start, target] = PopupHoanThanh::ExpBar(b.exp, b.level, b.gain);
        EXPECT_FLOAT_EQ(start, b.start) << b.level;
        EXPECT_FLOAT_EQ(target, b.target) << b.level;
    }
    // With an empty list there is no entry to clamp to, so this case has to be caught before the
    // list is indexed.
    ASSERT_TRUE(ConfigManager::instance().ReadOtherConfig(R"({"MaxExp": []})"));
    EXPECT_EQ(PopupHoanThanh::ExpBar(10, 0, 5), std::make_pair(1.0f, 1.0f)) << "no table: a full bar";
}

TEST_F(CompletePopup, OkOffersTheMultiplierOnlyPastTheFirstChapter) {
    struct Case {
        MISSION_TYPE type;
        bool firstChapterCleared;
        int total;
        bool multiplier;
    };
    // The offer needs three things together: a story or farm mission, a cleared first chapter and
    // a total above 0. Each case without the offer breaks exactly one of them.
    const Case cases[] = {
        {MISSION_TYPE::STORY, true, 500, true},   {MISSION_TYPE::FARM, true, 500, true},
        {MISSION_TYPE::STORY, false, 500, false}, {MISSION_TYPE::WEEKLY_EVENT, true, 500, false},
        {MISSION_TYPE::STORY, true, 0, false},    {MISSION_TYPE::CHALLENGE, true, 500, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(EnumName(c.type)) + (c.firstChapterCleared ? " cleared" : "") + " " +
                     std::to_string(c.total));
        SetUserChapterCleared(c.firstChapterCleared);
        // The mission type is set both in the start response and in the Create call below, so the
        // two agree whichever one OK consults.
        HTTP::Instance()->PreviousStartMissionResponse->Type = c.type;
        // Cleared per case, so the count below belongs to this tap alone.
        sideModes->log.Clear();
        // The bonus is whatever brings the run's 200 to the wanted total: 300 for 500, and -200
        // for 0.
        PopupHoanThanh* p = PopupHoanThanh::Create(c.type, 200, c.total - 200, c.total, c.total);
        p->OnOkClick();
        EXPECT_EQ(sideModes->log.Count("PopupX5Bounus_Create"), c.multiplier ? 1 : 0);
        EXPECT_EQ(static_cast<bool>(PopupHoanThanh::instance()), !c.multiplier) << "the offer replaces it";
    }
}

TEST_F(CompletePopup, AfterABossFightOkReturnsToTheMenuWithoutARequest) {
    // A bare scene under the menu's name, so the switch can be checked on the active scene itself.
    SceneManager::RegisterScene("MainSceneVersion2", R"({"objects": [{"name": "Menu"}]})");
    HTTP::Instance()->PreviousStartMissionResponse->Type = MISSION_TYPE::BOSS;
    // A default response has neither rewards nor boss details, and the popup must still open and
    // accept OK.
    PopupHoanThanh* p = PopupHoanThanh::CreateHoanThanhBoss(HTTPEndBossMissionResponse{});
    Tap(p->transform()->Find("Ok")->gameObject());
    EXPECT_FALSE(PopupHoanThanh::instance());
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "MainSceneVersion2");
    // An empty end record shows that OK reported no mission end here, unlike after the story win.
    EXPECT_FALSE(MissionRun::Current().lastEnd.has_value());
}

}  // namespace
}  // namespace game::hudtest
