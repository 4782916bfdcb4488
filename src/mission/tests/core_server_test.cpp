// A story mission against the game server on 127.0.0.1 (tools/gameserver as a child process):
// the start reply loads the mission scene, a win by kill count or by win box sends exactly one
// end-mission request with the start's game key and goes back to the menu, a loss goes back
// through the end-mission request, a revive is paid for and brings the player back, and a restart
// loads the mission again from zero.
#include <gtest/gtest.h>

#include "engine/Time.h"
#include "mission/tests/core_support.h"
#include "missionapi/MissionRun.h"

namespace game::testing {
namespace {

using engine::Time;

class MissionOnServer : public ::testing::Test, public MissionFixture {
protected:
    void SetUp() override {
        if (!server.running()) GTEST_SKIP() << "the game server is not built (target gameserver)";
        http->SetServerURL(server.Url());
        login = std::make_shared<RecordingLoginFlow>();
        http->SetLoginFlow(login);
    }
    // A new device account, then the first story mission started; its scene is `scene`.
    void StartFirstMission(const std::string& device, const std::string& scene) {
        HTTPLoginRequest request;
        request.LoginType = LoginType::DEVICE_ID;
        request.DeviceID = device;
        http->Login(request);
        ASSERT_TRUE(PumpReply());
        ASSERT_EQ(login->accepted, 1);
        Define("C1L1", scene);
        HTTPStartMissionRequest start;
        start.Type = MISSION_TYPE::STORY;
        http->StartMission(start);
        ASSERT_TRUE(PumpReply());
        ASSERT_TRUE(netPopups().messages.empty()) << netPopups().messages[0].message;
        ASSERT_TRUE(http->PreviousStartMissionResponse.has_value());
        ASSERT_EQ(engine::SceneManager::GetActiveScene()->name(), "C1L1") << "the reply's scene is loaded";
        gameKey = http->PreviousStartMissionResponse->GameKey;
        ASSERT_FALSE(gameKey.empty());
        Settle(2);
        ASSERT_NE(gm(), nullptr);
        requestsAtStart = netPopups().waitLabels.size();
    }
    // Requests sent since the mission started (each shows the network wait).
    int RequestsSinceStart() const {
        return static_cast<int>(netPopups().waitLabels.size() - requestsAtStart);
    }
    void Kill() {
        gm()->AddBattlePoint(BattlePointType::GIET_LINH, 1, 0, "");
        gm()->TrackMultilKill();
        gm()->OnEnemyDie();
    }
    void Die() {
        player()->Damage(0.f);
        for (int i = 0; i < 10; ++i) Settle();
        ASSERT_TRUE(popups != nullptr);
    }
    bool FirstMissionCleared() const {
        const auto& list = http->UserInfo().ChapterInfoList;
        return list && !list->empty() && list->front().IsMissionClear(0);
    }
    // The mission-complete popup's confirmation, then the reply.
    void ConfirmWin() {
        ASSERT_TRUE(popups->PressVictoryOk());
        ASSERT_TRUE(popups->PressHoanThanhOk());
        ASSERT_TRUE(PumpReply());
        ASSERT_TRUE(netPopups().messages.empty()) << netPopups().messages[0].message;
    }

    GameServerProcess server;
    std::shared_ptr<RecordingLoginFlow> login;
    std::string gameKey;
    std::size_t requestsAtStart = 0;
};

TEST_F(MissionOnServer, AWinByKillCountSendsOneEndRequestAndGoesBackToTheMenu) {
    StartFirstMission("mission-win-kills", MissionScene({{"EnemyCountToWin", 3}}));
    ASSERT_FALSE(FirstMissionCleared());
    Kill();
    Kill();
    Kill();
    for (int i = 0; i < 40; ++i) Settle();  // the win comes 1 s of game time later
    ASSERT_EQ(popups->log.Count("PopupMissionVictory_Create"), 1);
    ConfirmWin();
    // Three kills and their triple-kill bonus, and the first clear's bonus.
    EXPECT_EQ(popups->log.Last("PopupHoanThanh_Create"),
              "PopupHoanThanh_Create(STORY, 700, 3000, 3700, 3700)");
    EXPECT_EQ(RequestsSinceStart(), 1);
    ASSERT_TRUE(MissionRun::Current().lastEnd.has_value());
    EXPECT_TRUE(MissionRun::Current().lastEnd->IsWin);
    EXPECT_EQ(MissionRun::Current().lastEnd->GameKey, gameKey);
    EXPECT_EQ(MissionRun::Current().lastEnd->BP, 3700);
    EXPECT_EQ(scenesLoader->Count("MainSceneVersion2"), 1);
    EXPECT_TRUE(FirstMissionCleared());

    // More kills and another win call after the win: nothing more goes out.
    Time::SetTimeScale(1);
    Kill();
    gm()->OnWin();
    for (int i = 0; i < 60; ++i) Settle();
    EXPECT_EQ(popups->log.Count("PopupMissionVictory_Create"), 1);
    EXPECT_EQ(RequestsSinceStart(), 1);
    EXPECT_EQ(scenesLoader->Count("MainSceneVersion2"), 1);
}

TEST_F(MissionOnServer, AWinByTheWinBoxSendsOneEndRequest) {
    const json winBox = {
        {"name", "Win"},
        {"position", {0, 0, 0}},
        {"components",
         json::array({{{"type", "BoxCollider"}, {"fields", {{"isTrigger", true}, {"size", {2, 2, 2}}}}},
                      {{"type", "WinBox"}}})}};
    StartFirstMission("mission-win-box", MissionScene({}, json::array({winBox})));
    engine::Transform* p = player()->transform();
    p->SetPosition({0, 0, 0});
    for (int i = 0; i < 5; ++i) Settle();
    ASSERT_EQ(popups->log.Count("PopupMissionVictory_Create"), 1);
    ConfirmWin();
    EXPECT_EQ(RequestsSinceStart(), 1);
    EXPECT_EQ(MissionRun::Current().lastEnd->GameKey, gameKey);
    EXPECT_TRUE(FirstMissionCleared());

    // Out of the box and into it again while time runs: the mission is won already.
    Time::SetTimeScale(1);
    p->SetPosition({0, 0, -20});
    for (int i = 0; i < 5; ++i) Settle();
    p->SetPosition({0, 0, 0});
    for (int i = 0; i < 5; ++i) Settle();
    EXPECT_EQ(popups->log.Count("PopupMissionVictory_Create"), 1);
    EXPECT_EQ(RequestsSinceStart(), 1);
}

TEST_F(MissionOnServer, ALossGoesBackToTheMenuThroughTheEndRequest) {
    StartFirstMission("mission-loss", MissionScene());
    Kill();
    Die();
    ASSERT_TRUE(popups->loseOpen);
    EXPECT_EQ(popups->log.Last("PopupMissionLose_Create"), "PopupMissionLose_Create(100, true)");
    ASSERT_TRUE(popups->PressLoseBackToMenu());
    ASSERT_TRUE(PumpReply());
    ASSERT_TRUE(netPopups().messages.empty()) << netPopups().messages[0].message;
    EXPECT_FALSE(MissionRun::Current().lastEnd->IsWin);
    EXPECT_EQ(MissionRun::Current().lastEnd->GameKey, gameKey);
    EXPECT_EQ(MissionRun::Current().lastEnd->AddLoseBP, 100) << "the run's battle points count as lost";
    EXPECT_EQ(http->loseBPTichLuy, 0) << "the accepted end clears them";
    EXPECT_EQ(scenesLoader->Count("MainSceneVersion2"), 1);
    EXPECT_FALSE(FirstMissionCleared());
}

TEST_F(MissionOnServer, AReviveIsPaidForAndBringsThePlayerBack) {
    StartFirstMission("mission-revive", MissionScene());
    const int gems = http->UserInfo().Gamer->Gem;
    Kill();
    Die();
    ASSERT_TRUE(player()->deadAlready);
    ASSERT_TRUE(popups->PressLoseRevive());
    ASSERT_TRUE(PumpReply());
    ASSERT_TRUE(netPopups().messages.empty()) << netPopups().messages[0].message;
    EXPECT_EQ(player()->log.Count("HoiSinh"), 1);
    EXPECT_FALSE(player()->deadAlready);
    EXPECT_EQ(popups->log.Count("PopupMissionLose_DestroyPopup"), 1);
    EXPECT_FALSE(gm()->IsPause());
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_EQ(http->UserInfo().Gamer->Gem, gems - HTTP::GetGemHoiSinh(MISSION_TYPE::STORY));
    EXPECT_EQ(http->PreviousMissionUseRevival, 1);
    EXPECT_EQ(gm()->BattlePoint(), 100) << "the mission goes on with its counters";
    EXPECT_EQ(scenesLoader->Count("MainSceneVersion2"), 0);
}

TEST_F(MissionOnServer, ARestartLoadsTheMissionAgainFromZero) {
    StartFirstMission("mission-restart", MissionScene());
    const int energy = http->UserInfo().Gamer->TheLuc;
    Kill();
    Die();
    ASSERT_TRUE(popups->PressLoseRestart());
    ASSERT_TRUE(PumpReply());
    ASSERT_TRUE(netPopups().messages.empty()) << netPopups().messages[0].message;
    Settle(2);
    ASSERT_NE(gm(), nullptr);
    EXPECT_EQ(scenesLoader->Count("C1L1"), 2) << "the restart reply loads the mission's scene again";
    EXPECT_EQ(gm()->BattlePoint(), 0);
    EXPECT_EQ(gm()->EnemyCount(), 0);
    EXPECT_FALSE(player()->deadAlready);
    EXPECT_FALSE(http->IsRestartLevel) << "the reloaded mission cleared the flag";
    EXPECT_NE(http->PreviousStartMissionResponse->GameKey, gameKey);
    EXPECT_EQ(http->UserInfo().Gamer->TheLuc, energy - HTTP::GetTheLucRestart(MISSION_TYPE::STORY));
    EXPECT_EQ(http->loseBPTichLuy, 100);
}

}  // namespace
}  // namespace game::testing
