// The mission's run-long adapter of the server client's and the start-up's hooks: installed by
// the start-up through the registered installer, it finds the scene's own objects at each call
// (none in a scene without a mission, the new ones after a reload) and answers as a scene
// without them would when they are missing.
#include <gtest/gtest.h>

#include "engine/PlayerPrefs.h"
#include "mission/tests/core_support.h"
#include "net/startup/StartupHooks.h"

namespace game::testing {
namespace {

TEST(MissionHooksInstaller, TheStartUpInstallsTheMissionsAdapterFromTheRegisteredInstaller) {
    NetFixture net;  // a World whose client has no mission hooks yet
    ASSERT_EQ(StartupHooks::Current().mission, nullptr);
    StartupHooks::RunInstallers(net.world_);
    ASSERT_NE(StartupHooks::Current().mission, nullptr);
    EXPECT_FALSE(StartupHooks::Current().HasMissionManager()) << "no mission scene is loaded";

    // The client's restart without a login reaches the scene's manager through the adapter.
    engine::SceneManager::RegisterScene("Mission", MissionScene());
    ASSERT_TRUE(engine::SceneManager::LoadScene("Mission"));
    net.world_.Step(1.0 / 30);
    EXPECT_TRUE(StartupHooks::Current().HasMissionManager());
    GameManager::Instance()->SetEnemyCount(5);
    net.http->LoseMissionRestart();
    net.world_.Step(1.0 / 30);
    ASSERT_NE(GameManager::Instance(), nullptr);
    EXPECT_EQ(GameManager::Instance()->EnemyCount(), 0) << "the scene was loaded again";
    EXPECT_EQ(net.http->loseBPTichLuy, 0);
}

class Hooks : public MissionTest {
protected:
    MissionHooks hooks;
};

TEST_F(Hooks, AnswerFromTheSceneOfTheMomentOnly) {
    EXPECT_FALSE(hooks.Counters().has_value()) << "no mission manager";
    EXPECT_FALSE(hooks.ReplayOfRun(false).has_value());
    EXPECT_FALSE(hooks.HasMissionManager());
    EXPECT_FALSE(hooks.IsPause());

    Load("Mission", MissionScene());
    gm()->SetBattlePoint(120);
    gm()->SetEnemyCount(4);
    gm()->SetMeleeKillCount(2);
    gm()->SetPickupCount(3);
    gm()->SetIsPVPWinByDoiThuDie(true);
    auto c = hooks.Counters();
    ASSERT_TRUE(c.has_value());
    EXPECT_EQ(c->battlePoint, 120);
    EXPECT_EQ(c->enemyCount, 4);
    EXPECT_EQ(c->meleeKillCount, 2);
    EXPECT_EQ(c->pickupCount, 3);
    EXPECT_TRUE(c->pvpWinByOpponentDeath);

    hooks.SetPause(true);
    EXPECT_TRUE(hooks.IsPause());
    EXPECT_TRUE(gm()->IsPause());
    hooks.SetPause(false);
    hooks.ShowMenuIngamePopup();
    EXPECT_EQ(hud->log.Count("ShowMenuIngamePopup"), 1);

    RunReal(1);
    auto replay = hooks.ReplayOfRun(true);
    ASSERT_TRUE(replay.has_value());
    EXPECT_NEAR(replay->EndTime, gm()->RealTimeSinceLevelLoad(), 1e-5);
    EXPECT_NEAR(player()->replay.EndTime, gm()->RealTimeSinceLevelLoad(), 1e-5);

    // The scene is loaded again: the new manager answers, the old one is never reached.
    Load("Mission", MissionScene());
    c = hooks.Counters();
    ASSERT_TRUE(c.has_value());
    EXPECT_EQ(c->battlePoint, 0);
    hooks.RevivePlayer();
    EXPECT_EQ(player()->log.Count("HoiSinh"), 1);
}

TEST_F(Hooks, ThePopupsTheMissionOperationsOpenAndClose) {
    Load("Mission", MissionScene());
    hooks.OpenIntroPopup(4);
    EXPECT_EQ(popups->introPage, 4);
    hooks.CloseMissionCompletePopup();
    hooks.CloseDefeatPopup();
    EXPECT_EQ(popups->log.Count("PopupHoanThanh_DestroyPopup"), 1);
    EXPECT_EQ(popups->log.Count("PopupMissionLose_DestroyPopup"), 1);
    hooks.OpenBossResult(HTTPEndBossMissionResponse{});
    EXPECT_EQ(popups->log.Count("PopupHoanThanh_CreateHoanThanhBoss"), 1);

    // Without the HUD's popups the story's intro gives way to the menu at once.
    withPopups = false;
    Load("Mission2", MissionScene());
    hooks.OpenIntroPopup(5);
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "MainSceneVersion2");
}

struct EndCase {
    int mission;
    int introPage;  // -1: the menu scene instead
};

// The accepted end of chapter 6's missions 2 and 6 plays the story's intro (which loads the menu
// when dismissed); every other end goes back to the menu at once.
TEST_F(Hooks, AnAcceptedEndGoesBackToTheMenuAfterTheStorysTwoIntros) {
    LocalServer server([](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"Status":1,"Type":0})", "application/json");
    });
    http->SetServerURL(server.Url());
    for (const EndCase& c : {EndCase{2, 4}, EndCase{6, 5}, EndCase{3, -1}}) {
        SCOPED_TRACE(c.mission);
        Reply(MISSION_TYPE::STORY, 6, c.mission);
        Load("Mission", MissionScene());
        scenesLoader->loaded.clear();
        http->WinMission(100, false);  // the mission-complete popup's confirmation
        ASSERT_TRUE(PumpReply());
        if (c.introPage >= 0) {
            EXPECT_EQ(popups->log.Count("PopupHoanThanh_DestroyPopup"), 1);
            EXPECT_EQ(popups->introPage, c.introPage);
            EXPECT_EQ(scenesLoader->Count("MainSceneVersion2"), 0);
        } else {
            EXPECT_EQ(popups->log.Count("IntroPopup_Create"), 0);
            EXPECT_EQ(scenesLoader->Count("MainSceneVersion2"), 1);
        }
    }
}

TEST_F(Hooks, TablesAndTutorialsAsTheOperationsAsk) {
    Load("Mission", MissionScene());
    EXPECT_FALSE(hooks.IsPVPableMission(0, 0));
    EXPECT_TRUE(hooks.IsPVPableMission(0, 2));
    EXPECT_FALSE(hooks.IsPVPableMission(9, 9)) << "outside the table";
    EXPECT_FALSE(hooks.IsPVPableMission(0, -1));

    hooks.MarkTutorialDone();
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(MissionHooks::kTutorialDonePref))
        << "only in a tutorial mission";
    auto* tutorial = hud->gameObject()->AddComponent<FakeTutorialGUIManager>();
    hud->tutorialGuiManager = tutorial;
    hooks.MarkTutorialDone();
    EXPECT_EQ(engine::PlayerPrefs::GetInt(MissionHooks::kTutorialDonePref, 0), 1);
    EXPECT_FALSE(hooks.TutorialPopupExists());
}

}  // namespace
}  // namespace game::testing
