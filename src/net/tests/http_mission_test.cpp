// Mission operations against a local server that answers as each case says: the routing of the
// end-of-run refusals, the once-per-run loss bookkeeping, and replies without user data.
#include <gtest/gtest.h>

#include <algorithm>

#include "foundation/ConfigManager.h"
#include "net/tests/NetTestSupport.h"

namespace game {
namespace {

using testing::ClosedPort;
using testing::LocalServer;
using testing::NetFixture;

// Checks how the client closes a run: which popup and scene follow from each reply, and how points
// from lost runs are saved until the server takes them. The fixture puts the client straight into
// a started mission, with no login or start request, and this recorder supplies the run's counters
// and notes what the client reports. Each test points the client at a local server or a closed
// port, calls one of the end-of-run methods and pumps the reply. Refusals load their scene only
// when the popup's follow-up is called.
class RecordingMissionFlow : public IMissionFlow {
public:
    std::optional<RunCounters> Counters() const override { return counters; }
    void ReportRunAchievements(const RunCounters&) override { ++reports; }
    void TrackEvent(const std::string& name, const platform::AnalyticsParams&) override { events.push_back(name); }
    void MarkTutorialDone() override {}
    void RestartLevelLocally() override { ++localRestarts; }
    void RevivePlayer() override { ++revives; }
    std::optional<MissionReplayBinaryString> ReplayOfRun(bool) override { return std::nullopt; }
    bool IsPVPableMission(int, int) const override { return false; }
    void InitAds() override {}
    // Reports that no ad was shown, which the pacing test needs in order to see the factor kept
    // after a request.
    bool ShowInterstitialAd() override { return false; }
    int Count(const std::string& name) const { return static_cast<int>(std::count(events.begin(), events.end(), name)); }
    // The 30 is the battle point count that the loss tests expect to find in loseBPTichLuy.
    std::optional<RunCounters> counters = RunCounters{30};
    std::vector<std::string> events;
    int reports = 0, localRestarts = 0, revives = 0;
};

class HttpMissionTest : public ::testing::Test, public NetFixture {
protected:
    HttpMissionTest() {
        flow = std::make_shared<RecordingMissionFlow>();
        http->SetMissionFlow(flow);
        HTTPUserInfo user;
        user.GID = 5;
        user.AccessToken = "t";
        user.Gamer = GamerInfo{};
        user.Gamer->Gem = 100;
        // Enough energy that a restart or revive is not turned down for lack of it before a
        // request goes out. The loss test sets it to 0 to get just that refusal.
        user.Gamer->TheLuc = 100;
        http->SetUserInfo(user);
        HTTPStartMissionResponse start;
        start.Status = HTTP_STATUS_CODE::OK;
        start.GameKey = "key-1";
        start.SceneName = "Mission_1";
        // The end-of-run calls work on this stored start reply, so the tests can finish a mission
        // that was never requested.
        http->PreviousStartMissionResponse = start;
    }
    std::shared_ptr<RecordingMissionFlow> flow;
};

struct EndCase {
    const char* name;
    std::string reply;  // plain JSON
    const char* title;  // "" : accepted
    const char* sceneAfter;
};

TEST_F(HttpMissionTest, EndOfRunRepliesRouteAsTheirStatusSays) {
    // Status 5 counts as accepted with user data missing or null. Among the refusals only status 4
    // leads to the login scene; the others, an unreadable body included, return to the main scene.
    const std::vector<EndCase> cases = {
        {"accepted", R"({"Status":1,"UpdateUserInfo":{"GID":5,"Gamer":{"Level":3}}})", "", "MainSceneVersion2"},
        {"processed, no user data", R"({"Status":5})", "", "MainSceneVersion2"},
        {"processed, null user data", R"({"Status":5,"UpdateUserInfo":null})", "", "MainSceneVersion2"},
        {"bad token", R"({"Status":4})", "INVALID_ACCESS_TOKEN_Title", "LoginScene"},
        {"need sync", R"({"Status":6})", "NeedReSyncDataTitle", "MainSceneVersion2"},
        {"server exception", R"({"Status":3,"ErrorMsg":"x"})", "Request By Server Result", "MainSceneVersion2"},
        {"unreadable", "not json", "Can't read server response", "MainSceneVersion2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        popups->messages.clear();
        scenes->loaded.clear();
        LocalServer server([&](const httplib::Request&, httplib::Response& res) {
            res.set_content(c.reply, "application/json");
        });
        http->SetServerURL(server.Url());
        http->LoseMissionBackToMenu();
        ASSERT_TRUE(PumpReply());
        EXPECT_FALSE(popups->waitOpen);
        // An accepted end loads its scene at once and clears the saved loss points. A refusal
        // first waits for the popup, so its follow-up is called before the scenes are compared.
        if (std::string(c.title).empty()) {
            EXPECT_TRUE(popups->messages.empty());
            EXPECT_EQ(http->loseBPTichLuy, 0);
        } else {
            ASSERT_EQ(popups->messages.size(), 1u);
            EXPECT_EQ(popups->messages[0].title, c.title);
            ASSERT_TRUE(popups->messages[0].followUp);
            popups->messages[0].followUp();
        }
        EXPECT_EQ(scenes->loaded, std::vector<std::string>{c.sceneAfter});
        http->loseBPTichLuy = 0;
    }
}

TEST_F(HttpMissionTest, AFailedRunCountsItsBattlePointsAndReportsOnce) {
    // Nothing answers on this port, so each request fails as a network error and the run stays
    // open for another try.
    const ClosedPort closed;
    ASSERT_GT(closed.port, 0);
    http->SetServerURL("http://127.0.0.1:" + std::to_string(closed.port) + "/x");
    // Three presses end the same run. The first adds its 30 points and sends the event, and the
    // other two only repeat the request, so the sum is 30 and not 90.
    for (int press = 0; press < 3; ++press) {
        http->LoseMissionBackToMenu();
        ASSERT_TRUE(PumpReply());
    }
    EXPECT_EQ(http->loseBPTichLuy, 30);
    EXPECT_EQ(flow->Count("EndBattle"), 1);
    EXPECT_EQ(flow->reports, 1);
    EXPECT_EQ(http->LastEndMissionRequest->AddLoseBP, 30);
    EXPECT_TRUE(scenes->loaded.empty());  // network failures keep the scene

    // A restart refused locally (too little energy) adds nothing more either.
    http->UserInfo().Gamer->TheLuc = 0;
    ConfigManager::instance().ReadOtherConfig(R"({"RestartStoryMissionTheLuc":5})");
    // Energy 0 is below the price of 5, so the client refuses by itself and there is no reply to
    // pump.
    http->LoseMissionRestart();
    EXPECT_EQ(http->loseBPTichLuy, 30);
    EXPECT_EQ(flow->Count("EndBattle"), 1);

    // A win of the same run (after a revive) still reports its own end.
    http->WinMission(5, false);
    EXPECT_EQ(flow->Count("EndBattle"), 2);
    // The win reports its own event but adds no points: the 30 from the lost attempt travel with
    // it unchanged.
    EXPECT_EQ(http->LastEndMissionRequest->AddLoseBP, 30);
    ASSERT_TRUE(PumpReply());

    // A new run counts again.
    LocalServer server([](const httplib::Request& req, httplib::Response& res) {
        if (req.path.ends_with("/StartMission"))
            res.set_content(R"({"Status":1,"GameKey":"key-2","SceneName":"Mission_2"})", "application/json");
        else
            res.set_content(R"({"Status":5})", "application/json");
    });
    http->SetServerURL(server.Url());
    // The reply stores key-2 as the current mission, and from then on a loss counts afresh.
    http->StartMission({});
    ASSERT_TRUE(PumpReply());
    EXPECT_EQ(http->PreviousStartMissionResponse->GameKey, "key-2");
    flow->counters->battlePoint = 20;
    http->LoseMissionBackToMenu();
    // The 30 points that never reached a server plus 20 from the new run. The request is complete
    // as soon as the call returns, so it can be read before the reply is pumped.
    EXPECT_EQ(http->LastEndMissionRequest->AddLoseBP, 50);
    EXPECT_EQ(flow->Count("EndBattle"), 3);
    ASSERT_TRUE(PumpReply());
    EXPECT_EQ(http->loseBPTichLuy, 0);
    ConfigManager::instance().ReadOtherConfig("{}");
}

TEST_F(HttpMissionTest, EveryRefusedReviveGoesBackToTheMenu) {
    // Status 4 goes to the main scene here, unlike at the end of a run, where it leads to the
    // login scene.
    for (const char* status : {"4", "6", "2"}) {
        SCOPED_TRACE(status);
        popups->messages.clear();
        scenes->loaded.clear();
        LocalServer server([&](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(R"({"Status":)") + status + "}", "application/json");
        });
        http->SetServerURL(server.Url());
        http->LoseMissionRevival();
        ASSERT_TRUE(PumpReply());
        ASSERT_EQ(popups->messages.size(), 1u);
        popups->messages[0].followUp();
        EXPECT_EQ(scenes->loaded, std::vector<std::string>{"MainSceneVersion2"});
        EXPECT_EQ(flow->revives, 0);
    }
}

TEST_F(HttpMissionTest, BossEndRefusalsApplyTheirUserDataExceptABadToken) {
    struct Case {
        const char* reply;
        const char* title;
        const char* sceneAfter;
        // Whether Level 4 from the reply must have arrived in the user data.
        bool applied;
    };
    // The rows with status 4 and 6 carry the same user data, yet only the second applies it: data
    // that comes with a rejected token is dropped.
    const std::vector<Case> cases = {
        {R"({"Status":5})", "", "", false},
        {R"({"Status":1,"UInfo":{"Gamer":{"Level":4}}})", "", "", true},
        {R"({"Status":4,"UInfo":{"Gamer":{"Level":4}}})", "INVALID_ACCESS_TOKEN_Title", "LoginScene", false},
        {R"({"Status":6,"UInfo":{"Gamer":{"Level":4}}})", "NeedReSyncDataTitle", "MainSceneVersion2", true},
        {R"({"Status":2,"UInfo":null})", "Request By Server Result", "MainSceneVersion2", false},
        {"<html>", "Can't read server response", "MainSceneVersion2", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        popups->messages.clear();
        scenes->loaded.clear();
        // A new profile for each row, so that Level 4 from an earlier reply cannot pass for this
        // one's.
        http->UserInfo().Gamer = GamerInfo{};
        // Not zero, so that the clearing after an accepted end can be seen.
        http->loseBPTichLuy = 4;
        LocalServer server([&](const httplib::Request&, httplib::Response& res) { res.set_content(c.reply, "text/plain"); });
        http->SetServerURL(server.Url());
        http->FinishBossMission();
        ASSERT_TRUE(PumpReply());
        EXPECT_EQ(http->UserInfo().Gamer->Level == 4, c.applied);
        if (std::string(c.title).empty()) {
            EXPECT_TRUE(popups->messages.empty());
            EXPECT_EQ(http->loseBPTichLuy, 0);
            // Accepted rows have no popup and no follow-up, so the checks below do not apply to
            // them.
            continue;
        }
        ASSERT_EQ(popups->messages.size(), 1u);
        EXPECT_EQ(popups->messages[0].title, c.title);
        ASSERT_TRUE(popups->messages[0].followUp);
        popups->messages[0].followUp();
        EXPECT_EQ(scenes->loaded, std::vector<std::string>{c.sceneAfter});
    }
}

TEST_F(HttpMissionTest, InterstitialPacingAddsPerResultAndShowsOnlyAfterAWin) {
    // The expected values follow from these: 0.5 + 0.3 = 0.8 after the win, + 0.2 = 1.0 after the
    // loss, + 0.3 = 1.3 after the next win.
    ASSERT_TRUE(ConfigManager::instance().ReadOtherConfig(
        R"({"AndroidInitialVideoAdsFactor":0.5,"AndroidVideoAdsFactorPerWin":0.3,"AndroidVideoAdsFactorPerLose":0.2})"));
    HTTPEndMissionRequest win, loss;
    win.IsWin = true;
    http->ProcessShowVideoAds(win);
    EXPECT_NEAR(http->ShowVideoAdsFactor, 0.8, 1e-5);
    http->ProcessShowVideoAds(loss);
    EXPECT_NEAR(http->ShowVideoAdsFactor, 1.0, 1e-5);  // a loss never shows one
    // The factor is past 1 and an ad is asked for, but the recorder shows none, so the value is
    // kept and not lowered.
    http->ProcessShowVideoAds(win);
    EXPECT_NEAR(http->ShowVideoAdsFactor, 1.3, 1e-5);  // asked for, none shown
    // With GemDaNap above 0 the call leaves the factor as it is, without even the 0.3 for the win.
    http->UserInfo().Gamer->GemDaNap = 1;
    http->ProcessShowVideoAds(win);
    EXPECT_NEAR(http->ShowVideoAdsFactor, 1.3, 1e-5);  // paying users see none
    (void)ConfigManager::instance().ReadOtherConfig("{}");
}

TEST_F(HttpMissionTest, AnEndlessWinSendsTheRewardOfTheLastBandReached) {
    // Each kill limit pairs with the reward at the same position. 120 kills pass 50 and 100 but
    // not 200, which gives the second reward, 2; 10 kills reach no limit and give 0.
    ASSERT_TRUE(ConfigManager::instance().ReadOtherConfig(
        R"({"EndlessKillLevel":[50,100,200],"EndlessRewardKC":[1,2,3]})"));
    LocalServer server([](const httplib::Request&, httplib::Response& res) { res.set_content(R"({"Status":1})", "text/plain"); });
    http->SetServerURL(server.Url());
    // The client takes the mission type from the stored start reply, so this is what turns the win
    // into an endless one.
    http->PreviousStartMissionResponse->Type = MISSION_TYPE::ENDLESS;
    for (auto [kills, gem] : {std::pair{120, 2}, std::pair{10, 0}}) {
        flow->counters->enemyCount = kills;
        http->WinMission(0, false);
        EXPECT_EQ(http->LastEndMissionRequest->EnemyKills, kills);
        EXPECT_EQ(http->LastEndMissionRequest->GEM, gem);
        // The recorder offers no replay, so the request must go out without one.
        EXPECT_FALSE(http->LastEndMissionRequest->Replay.has_value());
        ASSERT_TRUE(PumpReply());
    }
    (void)ConfigManager::instance().ReadOtherConfig("{}");
}

}  // namespace
}  // namespace game
