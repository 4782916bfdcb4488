// Starting, restarting, reviving and ending missions of every mode; energy and its regeneration.
#include "TestSupport.h"

#include <functional>

namespace gstest {
namespace {

using game::MISSION_TYPE;

class MissionTest : public ServerTest {
protected:
    game::HTTPStartMissionResponse Start(Player& p, MISSION_TYPE type, int chapter = 0, int mission = 0) {
        game::HTTPStartMissionRequest rq;
        rq.Type = type;
        rq.ChapterIdx = chapter;
        rq.MissionIdx = mission;
        return p.Call<Operation::StartMission>(rq);
    }
    game::HTTPEndMissionResponse End(Player& p, const std::string& key, bool win, int bp = 0) {
        game::HTTPEndMissionRequest rq;
        rq.GameKey = key;
        rq.IsWin = win;
        rq.BP = bp;
        return p.Call<Operation::EndMission>(rq);
    }
};

TEST_F(MissionTest, StoryMissionStartsWithAKeyAndEndsOncePerKey) {
    Player p = Login("story");
    const int energy = p.gamer().TheLuc;
    auto start = Start(p, MISSION_TYPE::STORY, 0, 0);
    ASSERT_EQ(start.Status, Status::OK) << start.ErrorMsg;
    EXPECT_EQ(start.GameKey.size(), 32u);
    EXPECT_EQ(start.SceneName, "C1L1");
    EXPECT_EQ(start.Type, MISSION_TYPE::STORY);
    EXPECT_EQ(p.gamer().TheLuc, energy - other().StoryMissionTheLuc);
    EXPECT_EQ(p.gamer().RemainTime1TheLuc, "00:05:00");

    auto end = End(p, start.GameKey, true, 900);
    ASSERT_EQ(end.Status, Status::OK) << end.ErrorMsg;
    EXPECT_EQ(end.Type, MISSION_TYPE::STORY);
    const auto& g = p.gamer();
    // The run's 900 and the first clear's 3000: 3900 experience, four levels (800, 900, 1000 and
    // 1100) and 100 over.
    EXPECT_EQ(g.BattlePoint, 900 + 3000);
    EXPECT_EQ(g.Level, 4);
    EXPECT_EQ(g.Exp, 100);
    EXPECT_EQ(g.Gem, 50 + 4 * other().GemThuongLenLevel);
    EXPECT_TRUE((*p.info.ChapterInfoList)[0].IsMissionClear(0));

    // The same key again: status 5 and the same user data; nothing is paid twice.
    auto again = End(p, start.GameKey, true, 900);
    EXPECT_EQ(again.Status, Status::E_PROCESSED_GAME_TOKEN);
    ASSERT_TRUE(again.UpdateUserInfo);
    EXPECT_EQ(p.gamer().BattlePoint, 900 + 3000);

    // An ended key keeps only what a late end answers: the mode, chapter and mission.
    auto next = Start(p, MISSION_TYPE::STORY, 0, 1);
    ASSERT_EQ(next.Status, Status::OK) << next.ErrorMsg;
    ASSERT_EQ(End(p, next.GameKey, true, 10).Status, Status::OK);
    auto late = End(p, next.GameKey, true, 10);
    EXPECT_EQ(late.Status, Status::E_PROCESSED_GAME_TOKEN);
    EXPECT_EQ(late.Type, MISSION_TYPE::STORY);
    EXPECT_EQ(late.ChapterIdx, 0);
    EXPECT_EQ(late.MissionIdx, 1);
    std::optional<gameserver::StoredGameKey> stored;
    {
        auto lock = server_->store().Lock();
        stored = server_->store().LoadGameKey(next.GameKey);
    }
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->data, R"({"Type":0,"ChapterIdx":0,"MissionIdx":1})");

    // Keys that are not this player's open missions.
    EXPECT_EQ(End(p, "00000000000000000000000000000000", true, 5).Status, Status::E_UNKNOWN);
    Player q = Login("someone-else");
    auto theirs = Start(q, MISSION_TYPE::STORY);
    EXPECT_EQ(End(p, theirs.GameKey, true, 5).Status, Status::E_UNKNOWN);
    EXPECT_EQ(End(q, theirs.GameKey, true, 5).Status, Status::OK);
}

TEST_F(MissionTest, StoryStartsOnlyOpenMissions) {
    Player p = Login("gates");
    struct Case {
        int chapter, mission;
    } refused[] = {{0, 2}, {1, 0}, {0, 99}, {9, 0}, {-1, 0}};
    for (const auto& c : refused) {
        auto rp = Start(p, MISSION_TYPE::STORY, c.chapter, c.mission);
        EXPECT_EQ(rp.Status, Status::E_UNKNOWN) << c.chapter << "/" << c.mission;
        EXPECT_TRUE(rp.GameKey.empty());
    }
    EXPECT_EQ(p.gamer().TheLuc, other().MaxTheLuc) << "refusals cost nothing";
    ClearStory(p, 2);
    EXPECT_EQ(Start(p, MISSION_TYPE::STORY, 0, 2).Status, Status::OK);
    EXPECT_EQ(Start(p, MISSION_TYPE::STORY, 0, 0).Status, Status::OK) << "cleared missions replay";
    EXPECT_EQ(Start(p, MISSION_TYPE::BOSS).Status, Status::E_UNKNOWN) << "boss fights start apart";
}

TEST_F(MissionTest, EnergyRunsOutAndRegenerates) {
    Player p = Login("energy");
    const int cost = other().StoryMissionTheLuc;
    const int starts = other().MaxTheLuc / cost;
    for (int i = 0; i < starts; ++i) ASSERT_EQ(Start(p, MISSION_TYPE::STORY).Status, Status::OK);
    const int left = p.gamer().TheLuc;
    ASSERT_LT(left, cost);
    auto refused = Start(p, MISSION_TYPE::STORY);
    EXPECT_EQ(refused.Status, Status::E_UNKNOWN);
    EXPECT_FALSE(refused.ErrorMsg.empty());

    // One point per SoPhutHoiTheLuc minutes, counted from the moment the energy left the cap.
    const double minute = 60;
    Advance((cost - left) * other().SoPhutHoiTheLuc * minute - 1);
    ASSERT_EQ(p.Call<Operation::UpdateUserInfo>().Status, Status::OK);
    EXPECT_EQ(p.gamer().TheLuc, cost - 1);
    EXPECT_EQ(p.gamer().RemainTime1TheLuc, "00:00:01");
    Advance(1);
    EXPECT_EQ(Start(p, MISSION_TYPE::STORY).Status, Status::OK);
    EXPECT_EQ(p.gamer().TheLuc, 0);
    Advance(1e6);  // long enough for any number of points: stops at the cap
    p.Call<Operation::UpdateUserInfo>();
    EXPECT_EQ(p.gamer().TheLuc, other().MaxTheLuc);
    EXPECT_EQ(p.gamer().RemainTime1TheLuc, "00:00:00");
}

TEST_F(MissionTest, RewardsAreCappedMultipliedAndCarryEarlierLosses) {
    Player p = Login("rewards");
    auto s1 = Start(p, MISSION_TYPE::STORY);
    EXPECT_EQ(End(p, s1.GameKey, true, 1'000'000'000).Status, Status::OK);
    EXPECT_EQ(p.gamer().BattlePoint, other().MaxBattlePointReward + 3000) << "the run capped, then the bonus";

    const int bp = p.gamer().BattlePoint;
    const int gems = p.gamer().Gem;
    const int level = p.gamer().Level;
    auto s2 = Start(p, MISSION_TYPE::STORY);
    game::HTTPEndMissionRequest rq;
    rq.GameKey = s2.GameKey;
    rq.IsWin = true;
    rq.BP = 100;
    rq.IsUseMultiBP = true;
    rq.AddLoseBP = 30;
    ASSERT_EQ(p.Call<Operation::EndMission>(rq).Status, Status::OK);
    EXPECT_EQ(p.gamer().BattlePoint, bp + 100 * other().NhanKetQuaHeso + 30);
    EXPECT_EQ(p.gamer().Gem, gems - other().StoryMissionNhanKetQuaGem +
                                 other().GemThuongLenLevel * (p.gamer().Level - level));

    // The multiplier without the gems: refused, and the key stays open.
    Player poor = Login("poor");
    auto s3 = Start(poor, MISSION_TYPE::STORY);
    game::HTTPMuaGoldRequest spend;
    spend.Type = game::MuaGoldType::SIMPLE;
    spend.GoldCount = poor.gamer().Gold + poor.gamer().Gem * other().GemToGold;  // all the gems buy
    ASSERT_EQ(poor.Call<Operation::MuaGold>(spend).Status, Status::OK);
    ASSERT_EQ(poor.gamer().Gem, 0);
    rq.GameKey = s3.GameKey;
    EXPECT_EQ(poor.Call<Operation::EndMission>(rq).Status, Status::E_UNKNOWN);
    EXPECT_EQ(End(poor, s3.GameKey, true, 10).Status, Status::OK);
    EXPECT_EQ(poor.gamer().BattlePoint, 10 + 3000);
}

// Everything a profile has gained as experience: the bars of the levels passed and the one running.
int Experience(const game::GamerInfo& g, const std::vector<int>& maxExp) {
    int total = g.Exp;
    for (int l = 0; l < g.Level && l < static_cast<int>(maxExp.size()); ++l)
        total += maxExp[static_cast<std::size_t>(l)];
    return total;
}

TEST_F(MissionTest, AWinPaysWhatItsPopupListsMultipliedAsOffered) {
    // What the mission-complete popup lists: the run's points plus the mode's bonus, both as battle
    // points and experience; the multiplier pays each row it offered times its factor for its gems.
    gameserver::ServerOptions options;
    options.startClearedChapters = 1;
    options.startClearedMissions = 2;  // C2L3 is the next story mission
    options.startWeeklyEvent = 0;
    options.startUnlimitedEnergyHours = 24;
    StartServer(std::move(options));
    const int factor = other().NhanKetQuaHeso;
    ASSERT_GT(factor, 1);
    const auto& cfg = server_->tables().config();
    const int firstClear = (*cfg.ChapterCfgList())[1].ListMission[2].BP;
    const int farmBP = (*cfg.FarmMissionCfgList())[1].BP;
    const auto& week = (*cfg.WeeklyEventCfgList())[0];
    const int winBP = other().PVPWinBP;
    // A recorded run to race.
    Player rec = Login("recorder");
    auto run = Start(rec, MISSION_TYPE::STORY, 0, 2);
    game::HTTPEndMissionRequest recorded;
    recorded.GameKey = run.GameKey;
    recorded.IsWin = true;
    recorded.Replay = game::MissionReplayBinaryString{};
    recorded.Replay->ListPosString = "AACAPwAAAEAAAEBAAACAPw==";
    recorded.Replay->EndTime = 12.5f;  // a run of no length is not stored
    ASSERT_EQ(rec.Call<Operation::EndMission>(recorded).Status, Status::OK);

    const struct Case {
        const char* name;
        MISSION_TYPE type;
        int chapter, mission;  // as the menu asks
        int claim;             // the end request's "BP"
        bool multiply;
        int kills;
        int bp;    // paid battle points (and experience)
        int gems;  // gems paid (or taken) besides those of the levels gained
        int rank;  // rank points
    } cases[] = {
        {"story, first clear", MISSION_TYPE::STORY, 1, 2, 300, false, 0, 300 + firstClear, 0, 0},
        {"story, first clear multiplied", MISSION_TYPE::STORY, 1, 2, 300, true, 0,
         (300 + firstClear) * factor, -other().StoryMissionNhanKetQuaGem, 0},
        {"story, cleared before", MISSION_TYPE::STORY, 0, 0, 300, false, 0, 300, 0, 0},
        {"story, capped run", MISSION_TYPE::STORY, 1, 2, 1'000'000, false, 0,
         other().MaxBattlePointReward + firstClear, 0, 0},
        {"farm multiplied", MISSION_TYPE::FARM, 0, 1, 360, true, 0, (360 + farmBP) * factor,
         -other().FarmMissionNhanKetQuaGem, 0},
        {"weekly event", MISSION_TYPE::WEEKLY_EVENT, 0, 0, 600, false, 0, 600 + week.BPPerWin, week.GemPerWin,
         0},
        {"match", MISSION_TYPE::PVP, 0, 0, 220, false, 0, 220 + winBP, 0, other().PvPWinPoint},
        {"match multiplied", MISSION_TYPE::PVP, 0, 0, 220, true, 0, (220 + winBP) * factor,
         -other().PVPNhanKetQuaGem, other().PvPWinPoint * factor},
        {"challenge", MISSION_TYPE::CHALLENGE, 0, 0, 700, false, 0, 700, 0, 0},
        // Endless: the popup's total, its run and 50 a kill at 20 kills (the step below 20: no gems),
        // 60 a kill and the second step's gems at 21.
        {"endless, 20 kills", MISSION_TYPE::ENDLESS, 0, 0, 200 + 50 * 20, false, 20, 200 + 50 * 20, 0, 0},
        {"endless, 21 kills", MISSION_TYPE::ENDLESS, 0, 0, 200 + 60 * 21, false, 21, 200 + 60 * 21,
         other().EndlessRewardKC[1], 0},
    };
    const auto& maxExp = other().MaxExp;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Player p = Login(c.name);
        if (c.type == MISSION_TYPE::CHALLENGE) {
            ASSERT_EQ(p.Call<Operation::RandomMission>().Status, Status::OK);
        }
        const int mission = c.type == MISSION_TYPE::CHALLENGE ? p.gamer().ChallengeMission() : c.mission;
        auto start = Start(p, c.type, c.chapter, mission);
        ASSERT_EQ(start.Status, Status::OK) << start.ErrorMsg;
        const game::GamerInfo before = p.gamer();
        game::HTTPEndMissionRequest rq;
        rq.GameKey = start.GameKey;
        rq.IsWin = true;
        rq.BP = c.claim;
        rq.IsUseMultiBP = c.multiply;
        rq.EnemyKills = c.kills;
        const auto rp = p.Call<Operation::EndMission>(rq);
        ASSERT_EQ(rp.Status, Status::OK) << rp.ErrorMsg;
        const game::GamerInfo& after = p.gamer();
        EXPECT_EQ(after.BattlePoint - before.BattlePoint, c.bp);
        EXPECT_EQ(Experience(after, maxExp) - Experience(before, maxExp), c.bp);
        EXPECT_EQ(after.Gem - before.Gem, c.gems + other().GemThuongLenLevel * (after.Level - before.Level));
        EXPECT_EQ(after.PVPRankPoint - before.PVPRankPoint, c.rank);
    }
}

TEST_F(MissionTest, RestartReplacesTheKeyAndReviveCostsGems) {
    Player p = Login("restart");
    EXPECT_EQ(p.Call<Operation::RestartMission>().Status, Status::E_UNKNOWN) << "nothing to restart";
    EXPECT_EQ(p.Call<Operation::MissionHoiSinh2>().Status, Status::E_UNKNOWN) << "nothing to revive in";
    auto start = Start(p, MISSION_TYPE::STORY);
    const int energy = p.gamer().TheLuc;
    auto restart = p.Call<Operation::RestartMission>();
    ASSERT_EQ(restart.Status, Status::OK);
    EXPECT_NE(restart.GameKey, start.GameKey);
    EXPECT_EQ(restart.SceneName, start.SceneName);
    EXPECT_EQ(p.gamer().TheLuc, energy - other().RestartStoryMissionTheLuc);
    EXPECT_EQ(End(p, start.GameKey, true, 50).Status, Status::E_PROCESSED_GAME_TOKEN);

    // Each revive costs what the defeat popup shows: the base, 10, 15, 20, ... more for every one
    // taken before in the mission (50 gems: 10, then 20).
    const int base = other().StoryMissionHoiSinhGem;
    ASSERT_EQ(base, 10);
    ASSERT_EQ(p.gamer().Gem, 50);
    for (int i = 0; i < 2; ++i) ASSERT_EQ(p.Call<Operation::MissionHoiSinh2>().Status, Status::OK);
    EXPECT_EQ(p.gamer().Gem, 50 - 10 - 20);
    EXPECT_EQ(p.gamer().SoLanHoiSinhTrongMotMission, 2);
    EXPECT_EQ(p.Call<Operation::MissionHoiSinh2>().Status, Status::E_UNKNOWN) << "35 gems for the third";
    EXPECT_EQ(p.gamer().Gem, 20);
    EXPECT_EQ(End(p, restart.GameKey, true, 50).Status, Status::OK);
    EXPECT_EQ(p.gamer().BattlePoint, 50 + 3000);
}

TEST_F(MissionTest, FarmWeeklyEndlessAndChallengeModes) {
    Player p = Login("modes");
    EXPECT_EQ(Start(p, MISSION_TYPE::FARM).Status, Status::E_UNKNOWN)
        << "no farm row before a chapter is cleared";
    ClearStory(p, 8);  // chapter 0 cleared: the cycle is its two rows, whatever the level
    const auto& farmRows = *server_->tables().config().FarmMissionCfgList();
    auto farm = Start(p, MISSION_TYPE::FARM, 0, 1);
    ASSERT_EQ(farm.Status, Status::OK) << farm.ErrorMsg;
    EXPECT_EQ(farm.MissionIdx, 1) << "the asked row of the strip, above the player's level too";
    EXPECT_EQ(farm.SceneName, farmRows[1].SceneName);
    End(p, farm.GameKey, true, 10);
    EXPECT_EQ(p.gamer().FarmStatus, 0b10);
    // A done row replays for its reward without counting twice.
    int bp = p.gamer().BattlePoint;
    auto again = Start(p, MISSION_TYPE::FARM, 0, 1);
    EXPECT_EQ(again.MissionIdx, 1);
    End(p, again.GameKey, true, 10);
    EXPECT_EQ(p.gamer().BattlePoint, bp + 10 + farmRows[1].BP);
    EXPECT_EQ(p.gamer().FarmStatus, 0b10);
    EXPECT_EQ(p.gamer().FarmIndex, 0);
    // A row of a chapter not cleared yet is not in the cycle: the server draws one that is.
    auto outside = Start(p, MISSION_TYPE::FARM, 0, 2);
    EXPECT_EQ(outside.MissionIdx, 0) << "the cycle's one row not done";
    End(p, outside.GameKey, true, 10);
    EXPECT_EQ(p.gamer().FarmIndex, 1) << "every row of the cycle done";
    EXPECT_EQ(p.gamer().FarmStatus, 0);

    // The weekly event opens two days after sign-up.
    EXPECT_EQ(Start(p, MISSION_TYPE::WEEKLY_EVENT).Status, Status::E_UNKNOWN);
    Advance(2 * 24 * 3600 + 60);
    auto weekly = Start(p, MISSION_TYPE::WEEKLY_EVENT);
    ASSERT_EQ(weekly.Status, Status::OK) << weekly.ErrorMsg;
    const auto& event = (*server_->tables().config().WeeklyEventCfgList())[0];
    EXPECT_EQ(weekly.SceneName, event.ListSceneName[0]);
    bp = p.gamer().BattlePoint;
    const int gems = p.gamer().Gem;
    End(p, weekly.GameKey, true, 1);
    EXPECT_EQ(p.gamer().BattlePoint, bp + 1 + event.BPPerWin) << "the run's points and the event's";
    EXPECT_GE(p.gamer().Gem, gems + event.GemPerWin);
    EXPECT_EQ(Start(p, MISSION_TYPE::WEEKLY_EVENT).SceneName, event.ListSceneName[1]);

    // Endless: once a day, counted from the start; the result in kills.
    auto endless = Start(p, MISSION_TYPE::ENDLESS);
    ASSERT_EQ(endless.Status, Status::OK);
    EXPECT_EQ(endless.SceneName, other().EndlessSceneName);
    EXPECT_TRUE(p.gamer().isDoneEndless(Now())) << "the day's run from its start";
    EXPECT_EQ(p.gamer().EndlessResult(), 0);
    EXPECT_EQ(Start(p, MISSION_TYPE::ENDLESS).Status, Status::E_UNKNOWN) << "however the run ends";
    game::HTTPEndMissionRequest rq;
    rq.GameKey = endless.GameKey;
    rq.IsWin = true;
    rq.EnemyKills = 120;
    rq.BP = 500 + 90 * 120;  // the popup's total: the run's points and 90 a kill (120 kills: step 3)
    rq.GEM = 100000;         // a claim the server does not take
    const int before = p.gamer().Gem;
    bp = p.gamer().BattlePoint;
    const int level = p.gamer().Level;
    ASSERT_EQ(p.Call<Operation::EndMission>(rq).Status, Status::OK);
    EXPECT_EQ(p.gamer().BattlePoint, bp + 500 + 90 * 120);
    EXPECT_EQ(p.gamer().Gem,
              before + other().EndlessRewardKC[3] + other().GemThuongLenLevel * (p.gamer().Level - level));
    EXPECT_EQ(p.gamer().EndlessResult(), 120);
    EXPECT_EQ(Start(p, MISSION_TYPE::ENDLESS).Status, Status::E_UNKNOWN);
    Advance(24 * 3600);
    EXPECT_EQ(Start(p, MISSION_TYPE::ENDLESS).Status, Status::OK) << "a new day";

    // Challenge: the day's drawn mission only; the streak pays when stopped.
    auto drawn = p.Call<Operation::RandomMission>();
    ASSERT_EQ(drawn.Status, Status::OK);
    EXPECT_EQ(Start(p, MISSION_TYPE::CHALLENGE, 0, drawn.MisionIdx + 1).Status, Status::E_UNKNOWN);
    EXPECT_EQ(p.Call<Operation::GetChallengeReward>().Status, Status::E_UNKNOWN) << "no streak yet";
    for (int win = 0; win < 2; ++win) {
        const int idx = p.Call<Operation::RandomMission>().MisionIdx;
        auto challenge = Start(p, MISSION_TYPE::CHALLENGE, 0, idx);
        ASSERT_EQ(challenge.Status, Status::OK) << challenge.ErrorMsg;
        EXPECT_TRUE(p.gamer().ChallengeCheated()) << "marked while it runs";
        End(p, challenge.GameKey, true, 0);
        EXPECT_FALSE(p.gamer().ChallengeCheated());
    }
    EXPECT_EQ(p.gamer().WinningStreak(), 2);
    const int points = p.gamer().BattlePoint;
    ASSERT_EQ(p.Call<Operation::GetChallengeReward>().Status, Status::OK);
    const int expected =
        static_cast<int>(other().ChallengeRewardRate * other().ChallengeBaseReward * 2 * 5 / 2);
    EXPECT_EQ(p.gamer().BattlePoint, points + expected);
    EXPECT_EQ(p.gamer().WinningStreak(), 0);

    // Leaving a challenge mission without its end breaks the streak at the next draw.
    auto left = Start(p, MISSION_TYPE::CHALLENGE, 0, p.Call<Operation::RandomMission>().MisionIdx);
    End(p, left.GameKey, true, 0);
    Start(p, MISSION_TYPE::CHALLENGE, 0, p.Call<Operation::RandomMission>().MisionIdx);
    game::HTTPRandomMissionRequest cheated;
    cheated.Cheated = true;
    p.Call<Operation::RandomMission>(cheated);
    EXPECT_EQ(p.gamer().WinningStreak(), 0);
}

// (Endless survival opens one run a day, counted from its start: see FarmWeeklyEndlessAndChallengeModes.)
TEST_F(MissionTest, ALimitedModePaysOneOfManyMissionsOpenedAtOnce) {
    gameserver::ServerOptions options;
    options.startUnlimitedEnergyHours = 7 * 24;
    StartServer(std::move(options));
    Player p = Login("many-open");
    ClearStory(p, 8);             // chapter 0 cleared: its farm rows in play
    Advance(2 * 24 * 3600 + 60);  // the weekly event opens two days after sign-up
    const auto& event = (*server_->tables().config().WeeklyEventCfgList())[0];
    using Check = std::function<void(const game::GamerInfo& before, const game::GamerInfo& after)>;
    struct Case {
        const char* name;
        MISSION_TYPE type;
        std::function<int()> mission;  // the index to ask for
        Check paidOnce;
    } cases[] = {
        {"challenge", MISSION_TYPE::CHALLENGE, [&] { return p.Call<Operation::RandomMission>().MisionIdx; },
         [](const auto&, const auto& after) { EXPECT_EQ(after.WinningStreak(), 1); }},
        {"weekly event", MISSION_TYPE::WEEKLY_EVENT, [] { return 0; },
         [&](const auto& before, const auto& after) {
             EXPECT_EQ(after.BattlePoint, before.BattlePoint + event.BPPerWin);
             EXPECT_EQ(after.WeeklyEventStatus, 1);
         }},
        {"farm", MISSION_TYPE::FARM, [] { return 0; },
         [](const auto&, const auto& after) { EXPECT_EQ(after.FarmStatus, 1); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int mission = c.mission();
        std::vector<std::string> keys;
        for (int i = 0; i < 9; ++i) {
            const auto start = Start(p, c.type, 0, mission);
            ASSERT_EQ(start.Status, Status::OK) << start.ErrorMsg;
            keys.push_back(start.GameKey);
        }
        const game::GamerInfo before = p.gamer();
        std::vector<std::string> paid;
        for (const auto& key : keys) {
            game::HTTPEndMissionRequest rq;
            rq.GameKey = key;
            rq.IsWin = true;
            rq.EnemyKills = 120;
            const auto rp = p.Call<Operation::EndMission>(rq);
            if (rp.Status == Status::OK)
                paid.push_back(key);
            else
                EXPECT_EQ(rp.Status, Status::E_PROCESSED_GAME_TOKEN) << rp.ErrorMsg;
        }
        EXPECT_EQ(paid, std::vector<std::string>{keys.back()}) << "the newest start holds";
        c.paidOnce(before, p.gamer());
    }

    // A challenge mission the client reports as left without its end breaks the streak and can
    // no longer end.
    const auto left = Start(p, MISSION_TYPE::CHALLENGE, 0, p.Call<Operation::RandomMission>().MisionIdx);
    ASSERT_EQ(left.Status, Status::OK) << left.ErrorMsg;
    game::HTTPRandomMissionRequest cheated;
    cheated.Cheated = true;
    ASSERT_EQ(p.Call<Operation::RandomMission>(cheated).Status, Status::OK);
    EXPECT_EQ(End(p, left.GameKey, true).Status, Status::E_PROCESSED_GAME_TOKEN);
    EXPECT_EQ(p.gamer().WinningStreak(), 0);
}

TEST_F(MissionTest, AStartWeeklyEventPutsANewAccountsSignUpIntoThatWeek) {
    // For runs of the weekly mode: the week asked for is running at once, for new accounts only.
    gameserver::ServerOptions options;
    options.startWeeklyEvent = 2;
    StartServer(std::move(options));
    Player p = Login("weekly");
    const auto& table = *server_->tables().config().WeeklyEventCfgList();
    auto weekly = Start(p, MISSION_TYPE::WEEKLY_EVENT);
    ASSERT_EQ(weekly.Status, Status::OK) << weekly.ErrorMsg;
    EXPECT_EQ(weekly.ChapterIdx, 2);
    EXPECT_EQ(weekly.SceneName, table[2].ListSceneName[0]);
    Advance(7 * 24 * 3600);
    EXPECT_EQ(Start(p, MISSION_TYPE::WEEKLY_EVENT).SceneName, table[3].ListSceneName[0])
        << "and the weeks go on";
}

TEST_F(MissionTest, AStartChapterPutsANewAccountThereByTheCampaignsRules) {
    // For runs of later chapters: everything before the start chapter cleared, the chapters open
    // by the campaign's rules (the level raised to what the start chapter asks), the day's
    // challenge mission as asked.
    gameserver::ServerOptions options;
    options.startClearedChapters = 2;
    options.startClearedMissions = 7;
    options.startChallenge = 2;
    StartServer(std::move(options));
    Player p = Login("later");
    const auto& chapters = *server_->tables().config().ChapterCfgList();
    ASSERT_TRUE(p.info.ChapterInfoList);
    const auto& info = *p.info.ChapterInfoList;
    using game::ChapterStatusEnum;
    ASSERT_GE(info.size(), 4u);
    EXPECT_EQ(info[0].Status, ChapterStatusEnum::CLEAR);
    EXPECT_EQ(info[1].Status, ChapterStatusEnum::CLEAR);
    EXPECT_EQ(info[2].Status, ChapterStatusEnum::OPEN);
    EXPECT_EQ(info[3].Status, ChapterStatusEnum::LOCK);
    EXPECT_GE(p.gamer().Level, chapters[2].levelRequireUnlock);

    auto boss = Start(p, MISSION_TYPE::STORY, 2, 7);
    ASSERT_EQ(boss.Status, Status::OK) << boss.ErrorMsg;
    EXPECT_EQ(boss.SceneName, chapters[2].ListMission[7].SceneName);
    EXPECT_EQ(Start(p, MISSION_TYPE::STORY, 3, 0).Status, Status::E_UNKNOWN)
        << "the next chapter stays locked";
    EXPECT_EQ(p.Call<Operation::RandomMission>().MisionIdx, 2);
    EXPECT_EQ(Start(p, MISSION_TYPE::CHALLENGE, 1, 2).Status, Status::OK);

    // The first chapter's options stand as they were.
    gameserver::ServerOptions first;
    first.startClearedMissions = 2;
    StartServer(std::move(first));
    Player q = Login("returning");
    EXPECT_EQ((*q.info.ChapterInfoList)[0].Status, ChapterStatusEnum::OPEN);
    EXPECT_EQ(Start(q, MISSION_TYPE::STORY, 0, 2).Status, Status::OK);
    EXPECT_EQ(Start(q, MISSION_TYPE::STORY, 0, 3).Status, Status::E_UNKNOWN);
}

TEST_F(MissionTest, AStartWithRewardsHoldsWhatThoseFirstWinsPaid) {
    // A player placed past missions also holds their first wins' battle points, gained as
    // experience from the start level (the levels and their gems), the chapter's level asked on top.
    const auto& chapters = *server_->tables().config().ChapterCfgList();
    int paid = 0;
    for (const auto& m : chapters[0].ListMission) paid += m.BP;
    for (int m = 0; m < 3; ++m) paid += chapters[1].ListMission[static_cast<std::size_t>(m)].BP;
    gameserver::ServerOptions plain;
    plain.startClearedChapters = 1;
    plain.startClearedMissions = 3;
    gameserver::ServerOptions rewarded = plain;
    rewarded.startWithRewards = true;
    StartServer(std::move(plain));
    Player without = Login("without");
    StartServer(std::move(rewarded));
    Player with = Login("with");
    EXPECT_EQ(without.gamer().BattlePoint, 0);
    EXPECT_EQ(with.gamer().BattlePoint, paid);
    EXPECT_GT(with.gamer().Level, without.gamer().Level);
    EXPECT_GT(with.gamer().Gem, without.gamer().Gem);
    // The experience left over is short of the next level.
    const auto& maxExp = server_->tables().other().MaxExp;
    EXPECT_LT(with.gamer().Exp, maxExp[static_cast<std::size_t>(with.gamer().Level)]);
    EXPECT_EQ(Start(with, MISSION_TYPE::STORY, 1, 3).Status, Status::OK);
}

TEST_F(MissionTest, PlayerVersusPlayerUsesAnotherPlayersRecordedRun) {
    Player p = Login("pvp");
    EXPECT_EQ(Start(p, MISSION_TYPE::PVP).Status, Status::E_UNKNOWN) << "locked before its gate mission";
    const int gate = other().PVPMissionOpenRequite;
    ClearStory(p, gate + 1);
    EXPECT_EQ(Start(p, MISSION_TYPE::PVP).Status, Status::E_UNKNOWN) << "nobody has recorded a run";

    // Another player wins a mission marked for player versus player with a replay.
    Player rec = Login("recorder");
    ClearStory(rec, 2);
    auto run = Start(rec, MISSION_TYPE::STORY, 0, 2);
    ASSERT_TRUE(server_->tables().config().GetMissionConfigFromSceneName(run.SceneName)->PVPable);
    game::MissionReplayBinaryString replay;  // recorded without a name, as the client records it
    replay.ListPosString = "AACAPwAAAEAAAEBAAACAPw==";
    replay.EndTime = 12.5f;
    game::HTTPEndMissionRequest end;
    end.GameKey = run.GameKey;
    end.IsWin = true;
    end.Replay = replay;
    ASSERT_EQ(rec.Call<Operation::EndMission>(end).Status, Status::OK);

    auto match = Start(p, MISSION_TYPE::PVP);
    ASSERT_EQ(match.Status, Status::OK) << match.ErrorMsg;
    EXPECT_EQ(match.SceneName, run.SceneName);
    ASSERT_TRUE(match.Replay);
    replay.PlayerName = rec.gamer().DisplayName;
    EXPECT_FALSE(replay.PlayerName.empty());
    EXPECT_EQ(*match.Replay, replay) << "the run under its recorder's name";
    EXPECT_EQ(match.ChapterIdx, 0);
    EXPECT_EQ(match.MissionIdx, 2);
    const int bp = p.gamer().BattlePoint;
    End(p, match.GameKey, true, 1);
    EXPECT_EQ(p.gamer().BattlePoint, bp + 1 + other().PVPWinBP) << "the run's points and the match's";
    EXPECT_EQ(p.gamer().PVPRankPoint, other().PvPWinPoint);
    auto again = Start(p, MISSION_TYPE::PVP);
    End(p, again.GameKey, false);
    EXPECT_EQ(p.gamer().PVPRankPoint, std::max(0, other().PvPWinPoint - other().PVPLosePoint));
}

#if TAVIK_NET_HAS_BOSS_RECORDS
TEST_F(MissionTest, BossFightOnceADayPaidByRank) {
    Player p = Login("boss");
    const auto& boss = other().Bosses.front();
    game::HTTPStartMissionRequest rq;
    rq.Type = MISSION_TYPE::BOSS;
    rq.LoaiBoss = boss.Loai;
    EXPECT_EQ(p.Call<Operation::StartBossMission>(rq).Status, Status::E_UNKNOWN) << "locked";
    ClearStory(p, boss.MissionIdxReq + 1);
    const int energy = p.gamer().TheLuc;
    auto start = p.Call<Operation::StartBossMission>(rq);
    ASSERT_EQ(start.Status, Status::OK) << start.ErrorMsg;
    EXPECT_EQ(start.SceneName, boss.SceneName);
    EXPECT_EQ(p.gamer().TheLuc, std::max(0, energy - boss.TheLuc));
    EXPECT_EQ(p.Call<Operation::StartBossMission>(rq).Status, Status::E_UNKNOWN) << "once a day";
    for (int i = 0; i < boss.SoLanHoiSinh; ++i)
        EXPECT_EQ(p.Call<Operation::MissionHoiSinh2>().Status, Status::OK);
    EXPECT_EQ(p.Call<Operation::MissionHoiSinh2>().Status, Status::E_UNKNOWN) << "revives used up";

    game::HTTPEndBossMissionRequest end;
    end.GameKey = start.GameKey;
    end.TotalDamage = 1234;
    end.LoaiBoss = boss.Loai;
    const int bp = p.gamer().BattlePoint, gems = p.gamer().Gem;
    auto rp = p.Call<Operation::EndBossMission>(end);
    ASSERT_EQ(rp.Status, Status::OK) << rp.ErrorMsg;
    ASSERT_TRUE(rp.PhanThuong && rp.BossInfo);
    const auto* rank = boss.GetHighestRankAchieve(100.0, 1234);  // the only fight: the whole field
    ASSERT_TRUE(rank);
    EXPECT_EQ(rp.PhanThuong->BP, rank->PhanThuong.BP);
    EXPECT_EQ(rp.PhanThuong->Gem, rank->PhanThuong.Gem);
    EXPECT_EQ(p.gamer().BattlePoint, bp + rank->PhanThuong.BP);
    EXPECT_GE(p.gamer().Gem, gems + rank->PhanThuong.Gem);
    EXPECT_EQ(rp.BossInfo->SoDamage, 1234);
    EXPECT_EQ(p.Call<Operation::EndBossMission>(end).Status, Status::E_PROCESSED_GAME_TOKEN);
    auto hits = p.Call<Operation::GetBossHitInfo>(game::HTTPRequestBase{});
    ASSERT_EQ(hits.ListHits.size(), 1u);
    EXPECT_EQ(hits.ListHits[0].SoDamage, 1234);

    Advance(24 * 3600);
    EXPECT_EQ(p.Call<Operation::StartBossMission>(rq).Status, Status::OK) << "a new day";
}
#endif

}  // namespace
}  // namespace gstest
