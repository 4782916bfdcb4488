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
    EXPECT_FALSE(hooks.ReplayOfRun(false).has_value()) << "no player";
    EXPECT_FALSE(hooks.HasMissionManager());
    EXPECT_FALSE(hooks.IsPause());

    Load("Mission", MissionScene());
    EXPECT_TRUE(hooks.HasMissionManager());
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

    // The scene is loaded again: the new player answers, the old one is never reached.
    Load("Mission", MissionScene());
    hooks.RevivePlayer();
    EXPECT_EQ(player()->log.Count("HoiSinh"), 1);
}

TEST_F(Hooks, ThePopupsTheMissionOperationsOpenAndClose) {
    Load("Mission", MissionScene());
    hooks.CloseDefeatPopup();
    EXPECT_EQ(popups->log.Count("PopupMissionLose_DestroyPopup"), 1);
    hooks.OpenBossResult(HTTPEndBossMissionResponse{});
    EXPECT_EQ(popups->log.Count("PopupHoanThanh_CreateHoanThanhBoss"), 1);
}

TEST_F(Hooks, TheTutorialIsMarkedDoneOnlyInATutorialMission) {
    Load("Mission", MissionScene());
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
