// The back key: the chain's order in a mission scene (popups, tutorial overlay, pause menu), on
// the menu hub (skill trees, campaign, quit question) and in the login scene.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "foundation/PopupManager.h"
#include "foundation/PopupYes.h"
#include "foundation/PopupYesNo.h"
#include "net/screens/BackButtonHandlers.h"
#include "net/screens/GUIScreenMain.h"
#include "net/screens/MainGUIManager.h"
#include "net/startup/ScreenLogin.h"
#include "net/tests/screens_support.h"

using namespace engine;

namespace game::testing {
namespace {

class ScreensBackKey : public ScreensFixture {
protected:
    void SetUp() override {
        RegisterScenes();
        mission = std::make_shared<FakeMissionHooks>();
        StartupHooks::Current().mission = mission;
    }
    // A child of the popup manager standing for the tutorial overlay or an open popup.
    static void AddPopupChild(const std::string& name) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetParent(PopupManager::instance()->transform(), false);
    }
    std::shared_ptr<FakeMissionHooks> mission;
};

TEST_F(ScreensBackKey, InAMissionPopupsGoFirstThenThePauseMenu) {
    ASSERT_TRUE(SceneManager::LoadScene("Mission01"));
    Frames(1);
    ASSERT_TRUE(PopupYes::Create("Mission message"));
    PressBack();
    EXPECT_FALSE(PopupYes::instance()) << "the front popup closes first";
    EXPECT_EQ(mission->pauseMenus, 0);
    PressBack();
    EXPECT_EQ(mission->pauseMenus, 1);
    PressBack();
    EXPECT_EQ(mission->pauseMenus, 2) << "no popup: always the pause menu";
}

struct TutorialCase {
    const char* name;
    bool exists, showing;
    int children;  // under the popup manager (the hidden tutorial overlay counts)
    bool popupManager;
    bool popupHandlerClaims;
};
[[maybe_unused]] void PrintTo(const TutorialCase& c, std::ostream* os) { *os << c.name; }
class ScreensBackKeyTutorial : public ScreensBackKey, public ::testing::WithParamInterface<TutorialCase> {};

TEST_P(ScreensBackKeyTutorial, WhoGetsTheKey) {
    const TutorialCase& c = GetParam();
    ASSERT_TRUE(SceneManager::LoadScene("Mission01"));
    Frames(1);
    mission->tutorialExists = c.exists;
    mission->tutorialShowing = c.showing;
    for (int i = 0; i < c.children; ++i) AddPopupChild("Child" + std::to_string(i));
    if (!c.popupManager) DestroyImmediate(PopupManager::instance()->gameObject());
    PressBack();
    EXPECT_EQ(mission->pauseMenus, c.popupHandlerClaims ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScreensBackKeyTutorial,
    ::testing::Values(TutorialCase{"NoPopups", false, false, 0, true, false},
                      TutorialCase{"OnePopup", false, false, 1, true, true},
                      TutorialCase{"TutorialShowingOnlyChild", true, true, 1, true, true},
                      TutorialCase{"TutorialShowingNoManager", true, true, 0, false, true},
                      TutorialCase{"TutorialHiddenOnlyChild", true, false, 1, true, false},
                      TutorialCase{"TutorialHiddenAndAPopup", true, false, 2, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

class ScreensBackKeyHub : public ScreensBackKey {
protected:
    void SetUp() override {
        ScreensBackKey::SetUp();
        ASSERT_TRUE(SceneManager::LoadScene("MainSceneVersion2"));
        FakeStartupManager();
        Frames(4);
        hub = GUIScreenMain::Instance();
        ASSERT_NE(hub, nullptr);
        ASSERT_TRUE(hub->gameObject()->activeInHierarchy());
        panel = hub->centerGadgetPanel();
        ASSERT_NE(panel, nullptr);
        ASSERT_TRUE(panel->CheckCurrentContainer(GUI_CONTAINER_TYPE::MAIN));
    }
    GUIScreenMain* hub = nullptr;
    CenterGadgetPanel* panel = nullptr;
};

TEST_F(ScreensBackKeyHub, SkillTreesAndCampaignGoBackToTheMainContainer) {
    const GUI_CONTAINER_TYPE cases[] = {GUI_CONTAINER_TYPE::UNLOCK_SYSTEM, GUI_CONTAINER_TYPE::CAMPAIGN};
    for (auto type : cases) {
        panel->SetCurrentContainer(type);
        EXPECT_TRUE(panel->CampaignContainer->activeSelf() == (type == GUI_CONTAINER_TYPE::CAMPAIGN));
        PressBack();
        EXPECT_TRUE(panel->CheckCurrentContainer(GUI_CONTAINER_TYPE::MAIN)) << static_cast<int>(type);
        EXPECT_EQ(panel->previous, type);
        EXPECT_TRUE(panel->MainContainer->activeSelf());
        EXPECT_FALSE(PopupYesNo::instance()) << "no quit question on the way back";
    }
    EXPECT_EQ(mission->pauseMenus, 0);
}

TEST_F(ScreensBackKeyHub, MainContainerAsksToQuitAndAPopupClosesFirst) {
    PressBack();
    ASSERT_TRUE(PopupYesNo::instance());
    EXPECT_EQ(PopupYesNo::instance()->titleLabel->text(), "Quit");
    EXPECT_EQ(PopupYesNo::instance()->yesLabel->text(), "Yes");
    EXPECT_EQ(PopupYesNo::instance()->noLabel->text(), "No");
    PressBack();
    EXPECT_FALSE(PopupYesNo::instance()) << "the question is the front popup: the key closes it";
    EXPECT_FALSE(Application::quitRequested());

    PressBack();
    ASSERT_TRUE(PopupYesNo::instance());
    LogCapture log;
    PopupYesNo::instance()->OnYesClick();
    EXPECT_TRUE(Application::quitRequested());
    EXPECT_TRUE(log.Contains("QUIT"));
}

TEST_F(ScreensBackKey, LoginSceneLoadsTheHubInactiveThenAsksTheLoginScreen) {
    Resources::RegisterTemplate(
        "GUI/Screens/ScreenLogin",
        R"({"prefab": {"name": "ScreenLogin", "components": [{"type": "ScreenLogin"}]}})");
    ASSERT_TRUE(SceneManager::LoadScene("LoginScene"));
    FakeStartupManager();
    Frames(4);
    MainGUIManager* m = MainGUIManager::instance();
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->CurrentScreen(), GAME_SCREEN::ScreenLogin);
    EXPECT_EQ(m->GetScreen(GAME_SCREEN::GUIScreenMain, false), nullptr);

    PressBack();
    ScreenBase* hub = m->GetScreen(GAME_SCREEN::GUIScreenMain, false);
    ASSERT_NE(hub, nullptr) << "the hub handlers loaded the hub";
    EXPECT_FALSE(hub->gameObject()->activeSelf());
    EXPECT_EQ(hub->transform()->parent(), m->ScreenContainer.get());
    EXPECT_EQ(m->CurrentScreen(), GAME_SCREEN::ScreenLogin);
    ASSERT_TRUE(PopupYesNo::instance()) << "the login screen's quit question";

    PressBack();
    EXPECT_FALSE(PopupYesNo::instance());
    EXPECT_EQ(m->ScreenContainer->childCount(), 2) << "the hub is loaded once";
}

TEST_F(ScreensBackKey, NobodyClaimsTheKey) {
    SceneManager::RegisterScene("MainSceneVersion2", std::string(R"({"objects": [
        {"template": "Prefabs/BackButtonProcress"}]})"));
    ASSERT_TRUE(SceneManager::LoadScene("MainSceneVersion2"));
    Frames(1);
    LogCapture log;
    PressBack();
    EXPECT_FALSE(PopupYesNo::instance());
    EXPECT_EQ(mission->pauseMenus, 0);
    for (const auto& line : log.Lines()) EXPECT_LT(line.level, LogLevel::Warn) << line.text;
}

}  // namespace
}  // namespace game::testing
