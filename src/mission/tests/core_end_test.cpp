// The end of a run as the mission sends it, against a local server that answers as each case says:
// the routing of the end's replies and refusals, the once-per-run loss bookkeeping and reports,
// the run record, an endless run's reward band, the replay of a story mission fit for matches, the
// story's intros after chapter 6 and the interstitial pacing.
#include <gtest/gtest.h>

#include <algorithm>

#include "foundation/ConfigManager.h"
#include "mission/MissionOperations.h"
#include "mission/tests/core_support.h"
#include "missionapi/MissionRun.h"
#include "platform/Services.h"

namespace game::testing {
namespace {

class EndOperations : public MissionTest {
protected:
    EndOperations() {
        HTTPUserInfo user;
        user.GID = 5;
        user.AccessToken = "t";
        user.Gamer = GamerInfo{};
        user.Gamer->Gem = 100;
        user.Gamer->TheLuc = 100;
        http->SetUserInfo(user);
        Reply(MISSION_TYPE::STORY, 0, 0, "Mission");
    }
    ~EndOperations() override { (void)ConfigManager::instance().ReadOtherConfig("{}"); }
    // The analytics events of that name sent so far.
    int Events(const std::string& name) const {
        const auto& events = platform::Services::Current().standInAnalytics()->events();
        return static_cast<int>(
            std::count_if(events.begin(), events.end(), [&](const auto& e) { return e.name == name; }));
    }
    const std::optional<HTTPEndMissionRequest>& Sent() const { return MissionRun::Current().lastEnd; }
};

struct EndCase {
    const char* name;
    std::string reply;  // plain JSON
    const char* title;  // "" : accepted
    const char* sceneAfter;
};

TEST_F(EndOperations, RepliesRouteAsTheirStatusSays) {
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
        netPopups().messages.clear();
        scenesLoader->loaded.clear();
        http->loseBPTichLuy = 4;
        LocalServer server([&](const httplib::Request&, httplib::Response& res) {
            res.set_content(c.reply, "application/json");
        });
        http->SetServerURL(server.Url());
        missionops::LoseMissionBackToMenu();
        ASSERT_TRUE(PumpReply());
        EXPECT_FALSE(netPopups().waitOpen);
        if (std::string(c.title).empty()) {
            EXPECT_TRUE(netPopups().messages.empty());
            EXPECT_EQ(http->loseBPTichLuy, 0);
        } else {
            ASSERT_EQ(netPopups().messages.size(), 1u);
            EXPECT_EQ(netPopups().messages[0].title, c.title);
            ASSERT_TRUE(netPopups().messages[0].followUp);
            netPopups().messages[0].followUp();
            EXPECT_EQ(http->loseBPTichLuy, 4) << "a refused end keeps the loss total";
        }
        EXPECT_EQ(scenesLoader->loaded, std::vector<std::string>{c.sceneAfter});
    }
}

TEST_F(EndOperations, AFailedRunCountsItsBattlePointsAndReportsOnce) {
    Load("Mission", MissionScene());
    gm()->SetBattlePoint(30);
    for (int press = 0; press < 3; ++press) {
        missionops::LoseMissionBackToMenu();
        ASSERT_TRUE(PumpReply());  // the network fails (no server)
    }
    EXPECT_EQ(http->loseBPTichLuy, 30);
    EXPECT_EQ(Events("EndBattle"), 1);
    EXPECT_EQ(Sent()->AddLoseBP, 30);
    EXPECT_FALSE(Sent()->IsWin);
    EXPECT_EQ(scenesLoader->Count("MainSceneVersion2"), 0) << "network failures keep the scene";

    // A restart refused locally (too little energy) adds nothing more either.
    http->UserInfo().Gamer->TheLuc = 0;
    ASSERT_TRUE(ConfigManager::instance().ReadOtherConfig(R"({"RestartStoryMissionTheLuc":5})"));
    http->LoseMissionRestart();
    EXPECT_EQ(http->loseBPTichLuy, 30);
    EXPECT_EQ(Events("EndBattle"), 1);

    // A win of the same run (after a revive) still reports its own end.
    missionops::WinMission(5, false);
    EXPECT_EQ(Events("EndBattle"), 2);
    EXPECT_TRUE(Sent()->IsWin);
    EXPECT_EQ(Sent()->AddLoseBP, 30);
    ASSERT_TRUE(PumpReply());

    // A new run counts again.
    LocalServer server([](const httplib::Request& req, httplib::Response& res) {
        if (req.path.ends_with("/StartMission"))
            res.set_content(R"({"Status":1,"GameKey":"key-2","SceneName":"Mission"})", "application/json");
        else
            res.set_content(R"({"Status":5})", "application/json");
    });
    http->SetServerURL(server.Url());
    http->StartMission({});
    ASSERT_TRUE(PumpReply());
    ASSERT_EQ(http->PreviousStartMissionResponse->GameKey, "key-2");
    Frame();
    ASSERT_NE(gm(), nullptr);
    gm()->SetBattlePoint(20);
    missionops::LoseMissionBackToMenu();
    EXPECT_EQ(Sent()->GameKey, "key-2");
    EXPECT_EQ(Sent()->AddLoseBP, 50);
    EXPECT_EQ(Events("EndBattle"), 3);
    ASSERT_TRUE(PumpReply());
    EXPECT_EQ(http->loseBPTichLuy, 0);
}

TEST_F(EndOperations, AWinSendsTheRunsReplayAndRewardsAsTheModeAsks) {
    LocalServer server([](const httplib::Request&, httplib::Response& res) { res.set_content(R"({"Status":1})", "text/plain"); });
    http->SetServerURL(server.Url());
    Load("Mission", MissionScene());  // (the mission manager reads the shipped tables)
    ASSERT_TRUE(ConfigManager::instance().ReadOtherConfig(
        R"({"EndlessKillLevel":[50,100,200],"EndlessRewardKC":[1,2,3]})"));
    Reply(MISSION_TYPE::ENDLESS);
    for (auto [kills, gem] : {std::pair{120, 2}, std::pair{10, 0}}) {
        SCOPED_TRACE(kills);
        gm()->SetEnemyCount(kills);
        missionops::WinMission(0, false);
        EXPECT_EQ(Sent()->EnemyKills, kills);
        EXPECT_EQ(Sent()->GEM, gem);
        EXPECT_FALSE(Sent()->Replay.has_value());
        ASSERT_TRUE(PumpReply());
    }
    // A story mission's run goes with the win when its row is fit for matches (0-2), not otherwise.
    for (auto [mission, replay] : {std::pair{2, true}, std::pair{0, false}}) {
        SCOPED_TRACE(mission);
        Load("Mission", MissionScene());
        Reply(MISSION_TYPE::STORY, 0, mission);
        missionops::WinMission(100, true);
        EXPECT_EQ(Sent()->Replay.has_value(), replay);
        EXPECT_EQ(Sent()->BP, 100);
        EXPECT_TRUE(Sent()->IsUseMultiBP);
        ASSERT_TRUE(PumpReply());
    }
}

struct IntroCase {
    int mission;
    bool withPopups;
    int introPage;  // -1: the menu scene instead
};

// The accepted end of chapter 6's missions 2 and 6 plays the story's intro (which loads the menu
// when dismissed); every other end, and those without the HUD's popups, go back to the menu at once.
TEST_F(EndOperations, AnAcceptedWinGoesBackToTheMenuAfterTheStorysTwoIntros) {
    LocalServer server([](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"Status":1,"Type":0})", "application/json");
    });
    http->SetServerURL(server.Url());
    for (const IntroCase& c : {IntroCase{2, true, 4}, IntroCase{6, true, 5}, IntroCase{3, true, -1},
                               IntroCase{2, false, -1}}) {
        SCOPED_TRACE(c.mission);
        withPopups = c.withPopups;
        Reply(MISSION_TYPE::STORY, 6, c.mission);
        Load("Mission", MissionScene());
        scenesLoader->loaded.clear();
        missionops::WinMission(100, false);  // the mission-complete popup's confirmation
        ASSERT_TRUE(PumpReply());
        if (c.introPage >= 0) {
            EXPECT_EQ(popups->log.Count("PopupHoanThanh_DestroyPopup"), 1);
            EXPECT_EQ(popups->introPage, c.introPage);
            EXPECT_EQ(scenesLoader->Count("MainSceneVersion2"), 0);
        } else if (c.withPopups) {
            EXPECT_EQ(popups->log.Count("IntroPopup_Create"), 0);
            EXPECT_EQ(scenesLoader->Count("MainSceneVersion2"), 1);
        } else {
            EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "MainSceneVersion2");
        }
    }
}

TEST_F(EndOperations, InterstitialPacingAddsPerResultAndShowsOnlyAfterAWin) {
    ASSERT_TRUE(ConfigManager::instance().ReadOtherConfig(
        R"({"AndroidInitialVideoAdsFactor":0.5,"AndroidVideoAdsFactorPerWin":0.3,"AndroidVideoAdsFactorPerLose":0.2})"));
    const float& factor = MissionRun::Current().showVideoAdsFactor;
    HTTPEndMissionRequest win, loss;
    win.IsWin = true;
    missionops::ProcessShowVideoAds(win);
    EXPECT_NEAR(factor, 0.8, 1e-5);
    missionops::ProcessShowVideoAds(loss);
    EXPECT_NEAR(factor, 1.0, 1e-5);  // a loss never shows one
    missionops::ProcessShowVideoAds(win);
    EXPECT_NEAR(factor, 1.3, 1e-5);  // asked for, none shown
    http->UserInfo().Gamer->GemDaNap = 1;
    missionops::ProcessShowVideoAds(win);
    EXPECT_NEAR(factor, 1.3, 1e-5);  // paying users see none
}

}  // namespace
}  // namespace game::testing
