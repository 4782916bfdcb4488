// The back key: the chain's order in a mission scene (popups, tutorial overlay, pause menu), on
// the menu hub (skill trees, campaign, quit question) and in the login scene.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "foundation/PopupManager.h"
#include "foundation/PopupYes.h"
#include "foundation/PopupYesNo.h"
#include "net/screens/BackButtonHandlers.h"
#include "net/screens/MainGUIManager.h"
#include "net/startup/ScreenLogin.h"
#include "net/tests/screens_support.h"

using namespace engine;

namespace game::testing {
namespace {

// Presses the back key in prepared scenes and reads from the effects which handler took it: a
// popup that closes, the pause menu count in the fake mission hooks, or the calls recorded by the
// fake hub. The hooks are shared through StartupHooks::Current(), so a test changes the fake it
// holds and the chain sees the new state at the next press. The derived fixtures add a parameter
// table and a menu scene with a hub. A scene must be loaded and have run some frames before
// PressBack.
class ScreensBackKey : public ScreensFixture {
protected:
    void SetUp() override {
        RegisterScenes();
        mission = std::make_shared<FakeMissionHooks>();
        StartupHooks::Current().mission = mission;
    }
    // A child of the popup manager standing for the tutorial overlay or an open popup.
    static void AddPopupChild(const std::string& name) {
        // A bare object with no popup component, so only its place under the manager can count.
        // The manager must exist, because its instance is dereferenced here.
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
    // With no popup between the presses the count goes from 1 to 2, so a second press asks for the
    // pause menu again instead of being swallowed.
    PressBack();
    EXPECT_EQ(mission->pauseMenus, 2) << "no popup: always the pause menu";
}

struct TutorialCase {
    const char* name;
    bool exists, showing;
    int children;  // under the popup manager (the hidden tutorial overlay counts)
    bool popupManager;
    // The expected result: true means the press stops before the pause menu and its count stays 0,
    // false means the count becomes 1.
    bool popupHandlerClaims;
};
// googletest finds this by argument lookup and prints the case name instead of the raw bytes of
// the struct.
[[maybe_unused]] void PrintTo(const TutorialCase& c, std::ostream* os) { *os << c.name; }
class ScreensBackKeyTutorial : public ScreensBackKey, public ::testing::WithParamInterface<TutorialCase> {};

TEST_P(ScreensBackKeyTutorial, WhoGetsTheKey) {
    const TutorialCase& c = GetParam();
    ASSERT_TRUE(SceneManager::LoadScene("Mission01"));
    Frames(1);
    mission->tutorialExists = c.exists;
    mission->tutorialShowing = c.showing;
    for (int i = 0; i < c.children; ++i) AddPopupChild("Child" + std::to_string(i));
    // Must follow the loop above, since AddPopupChild needs the manager. DestroyImmediate removes
    // it before the press, with no frame in between.
    if (!c.popupManager) DestroyImmediate(PopupManager::instance()->gameObject());
    PressBack();
    // A hidden overlay is not counted as a popup: with 1 child nothing is left and the pause menu
    // opens, with 2 children one popup is left and takes the key. A showing overlay takes it even
    // without a manager.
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

// The menu's hub as the chain sees it through its hooks: the container it shows, and what the
// chain asks of it.
class FakeHubHooks : public IMenuHubHooks {
public:
    // With hub set to false this denies every container, whatever shown holds.
    bool HubShows(Container c) override { return hub && c == shown; }
    void HubDisplayMain() override {
        calls.push_back("DisplayMain");
        // Both ways back end in MAIN, so only the recorded name tells HubDisplayMain from
        // HubTopBack.
        shown = Container::MAIN;
    }
    void HubTopBack() override {
        calls.push_back("TopBack");
        shown = Container::MAIN;
    }
    void HubQuit() override { calls.push_back("Quit"); }
    bool HasHub() override { return hub; }
    void ShowSocialAvatar(const platform::SocialPicture&) override {}
    void RefreshTopPanel() override {}
    Container shown = Container::MAIN;
    bool hub = true;
    std::vector<std::string> calls;
};

class ScreensBackKeyHub : public ScreensBackKey {
protected:
    void SetUp() override {
        ScreensBackKey::SetUp();
        SceneManager::RegisterScene("MainSceneVersion2", std::string(R"({"objects": [
            {"name": "UI Root", "components": [{"type": "UIRoot"}], "children": [
              {"name": "PopupManager", "components": [{"type": "PopupManager"}]}]},
            {"template": "Prefabs/BackButtonProcress"}]})"));
        ASSERT_TRUE(SceneManager::LoadScene("MainSceneVersion2"));
        hub = std::make_shared<FakeHubHooks>();
        // Set before the first frames run, so code in those frames already finds the hub.
        StartupHooks::Current().menu = hub;
        Frames(2);
    }
    std::shared_ptr<FakeHubHooks> hub;
};

TEST_F(ScreensBackKeyHub, SkillTreesAndCampaignGoBackToTheMainContainer) {
    const std::pair<IMenuHubHooks::Container, const char*> cases[] = {
        {IMenuHubHooks::Container::UNLOCK_SYSTEM, "DisplayMain"}, {IMenuHubHooks::Container::CAMPAIGN, "TopBack"}};
    for (auto [shown, call] : cases) {
        // The previous pass left its call in the list and moved shown to MAIN. Both are reset so
        // that the exact comparison covers one press.
        hub->calls.clear();
        hub->shown = shown;
        PressBack();
        EXPECT_EQ(hub->calls, std::vector<std::string>{call});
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
    // Neither asking nor closing the question may reach HubQuit; that happens only through
    // OnYesClick below.
    EXPECT_TRUE(hub->calls.empty());

    PressBack();
    ASSERT_TRUE(PopupYesNo::instance());
    PopupYesNo::instance()->OnYesClick();
    EXPECT_EQ(hub->calls, std::vector<std::string>{"Quit"});
}

TEST_F(ScreensBackKeyHub, BaseEditorClaimsNothing) {
    hub->shown = IMenuHubHooks::Container::BASE;
    PressBack();
    EXPECT_TRUE(hub->calls.empty());
    EXPECT_FALSE(PopupYesNo::instance());
}

TEST_F(ScreensBackKey, LoginSceneAsksTheLoginScreenWhenNoHubClaims) {
    Resources::RegisterTemplate(
        "GUI/Screens/ScreenLogin",
        R"({"prefab": {"name": "ScreenLogin", "components": [{"type": "ScreenLogin"}]}})");
    ASSERT_TRUE(SceneManager::LoadScene("LoginScene"));
    FakeStartupManager();
    auto hub = std::make_shared<FakeHubHooks>();
    // The fake starts with shown at MAIN, which would bring up the hub's own quit question.
    // Without a hub the key passes on to the login screen.
    hub->hub = false;
    StartupHooks::Current().menu = hub;
    // The frames let the manager load and show its start screen; the assertions below confirm it
    // before the key is pressed.
    Frames(4);
    MainGUIManager* m = MainGUIManager::instance();
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->CurrentScreen(), GAME_SCREEN::ScreenLogin);

    PressBack();
    EXPECT_TRUE(hub->calls.empty());
    ASSERT_TRUE(PopupYesNo::instance()) << "the login screen's quit question";
    PressBack();
    EXPECT_FALSE(PopupYesNo::instance());
}

TEST_F(ScreensBackKey, NobodyClaimsTheKey) {
    // No PopupManager in this scene, and this fixture sets no menu hooks, so no handler has
    // anything to act on.
    SceneManager::RegisterScene("MainSceneVersion2", std::string(R"({"objects": [
        {"template": "Prefabs/BackButtonProcress"}]})"));
    ASSERT_TRUE(SceneManager::LoadScene("MainSceneVersion2"));
    Frames(1);
    // Capturing starts after the load, so the check covers only what the unclaimed press logs.
    LogCapture log;
    PressBack();
    EXPECT_FALSE(PopupYesNo::instance());
    EXPECT_EQ(mission->pauseMenus, 0);
    for (const auto& line : log.Lines()) EXPECT_LT(line.level, LogLevel::Warn) << line.text;
}

}  // namespace
}  // namespace game::testing
