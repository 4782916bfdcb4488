// The loading screen: its states and settling frames, the menu music, the welcome popups, scenes
// that cannot be loaded, the mission-scene test, the kept-alive manager, and the percent widget.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Time.h"
#include "foundation/GamerInfo.h"
#include "foundation/PopupYes.h"
#include "net/HTTP.h"
#include "net/screens/LoadingGUIManager.h"
#include "net/screens/TavikProgress.h"
#include "net/tests/screens_support.h"
#include "ui/UILabel.h"
#include "ui/UIProgressBar.h"
#include "ui/UIRoot.h"
#include "ui/UISprite.h"

using namespace engine;

namespace game::testing {
namespace {

// Drives the loading screen through whole scene loads in a World stepped frame by frame, and
// checks what the player meets on the way: the panel, the bar, the music, the popups and the scene
// that ends up active. SetUp opens the login scene, whose loading manager outlives later scene
// changes, and the tests ask that manager for further scenes. LoadScene only starts a load and the
// stepped frames carry it out, so the checks depend on how many frames came before them.
class ScreensLoading : public ScreensFixture {
protected:
    // Registration comes first because the loads look the scenes up by name. LoginScene alone
    // holds the loading manager's template, so the instance exists only after that load.
    void SetUp() override {
        RegisterScenes();
        ASSERT_TRUE(SceneManager::LoadScene("LoginScene"));
        Frames(1);
        manager = LoadingGUIManager::Instance();
        ASSERT_NE(manager, nullptr);
    }
    // Loads `scene` behind the loading screen and waits until the screen is gone.
    void Go(const std::string& scene) {
        // A failed ASSERT in here returns from this helper alone: the test is marked failed but
        // continues with its next line.
        manager->LoadScene(scene);
        ASSERT_TRUE(SettleLoad()) << scene;
        ASSERT_EQ(ActiveScene(), scene);
    }
    AudioSource* music() const { return manager->MainMenuMusicSrc.get(); }
    LoadingGUIManager* manager = nullptr;
};

TEST_F(ScreensLoading, ScreenStaysUpForTwoFramesAfterTheLoadAndIgnoresLoadsUntilThen) {
    EXPECT_FALSE(manager->isLoading);
    EXPECT_FALSE(manager->LoadingRootGUI->activeSelf());
    GameObject* loginUI = GameObject::Find("UI Root");
    ASSERT_NE(loginUI, nullptr);
    Time::SetTimeScale(0.03f);  // a mission may end in slow time

    manager->LoadScene("MainSceneVersion2");
    EXPECT_TRUE(manager->isLoading);
    EXPECT_TRUE(manager->LoadingRootGUI->activeSelf());
    EXPECT_FALSE(loginUI->activeSelf()) << "the old scene's interface goes behind the loading screen";
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    const std::string tip = manager->tipMessageText->text;
    EXPECT_NE(tip.find(' '), std::string::npos) << "a localized tip, not a key: " << tip;

    std::vector<float> progress;
    int frames = 0;
    // Ten frames bound the wait. LoginScene is active at the start, so the loop runs at least once
    // and back() below has an entry to read.
    while (ActiveScene() != "MainSceneVersion2" && frames < 10) {
        world.Step(1.0 / 30);
        progress.push_back(manager->slider->value);
        ++frames;
    }
    ASSERT_EQ(ActiveScene(), "MainSceneVersion2");
    EXPECT_GT(progress.back(), 0.0f) << "the bar follows the load";
    EXPECT_TRUE(manager->isLoading);

    Frames(1);  // the routine sees the load done and starts the count
    // The counter keeps the panel over the new scene: it is 1 on the frame that finds the load
    // done and 0 again on the next, when the panel closes and isLoading falls.
    EXPECT_EQ(manager->isNeedDeactiveLoadingGUIFrameCount, 1);
    EXPECT_TRUE(manager->LoadingRootGUI->activeSelf()) << "the new scene draws once behind it";
    EXPECT_FLOAT_EQ(manager->slider->value, 1.0f);
    manager->LoadScene("Mission01");  // the new scene's objects asking too early: ignored

    Frames(1);
    EXPECT_FALSE(manager->isLoading);
    EXPECT_EQ(manager->isNeedDeactiveLoadingGUIFrameCount, 0);
    EXPECT_FALSE(manager->LoadingRootGUI->activeSelf());
    // Five more frames would bring up Mission01 if the early request had been kept instead of
    // dropped.
    Frames(5);
    EXPECT_EQ(ActiveScene(), "MainSceneVersion2");
}

// The music along menu → mission → menu → login, for several music volume settings.
struct MusicCase {
    float musicSetting;
};
[[maybe_unused]] void PrintTo(const MusicCase& c, std::ostream* os) { *os << "music " << c.musicSetting; }
class ScreensLoadingMusic : public ScreensLoading, public ::testing::WithParamInterface<MusicCase> {};

TEST_P(ScreensLoadingMusic, FadesOutForAMissionInForTheMenuAndNotForLogin) {
    PlayerPrefs::SetFloat("MusicVolume", GetParam().musicSetting);
    // With the setting 0.75 the menu music should end near 0.3 * 0.75 = 0.225; with 0 it plays
    // silently.
    const float target = 0.3f * GetParam().musicSetting;
    Go("MainSceneVersion2");
    ASSERT_NE(music(), nullptr);
    // A fixed start makes the fade countable: 0.30, then 0.25 inside LoadScene itself, then 0.20
    // after one frame.
    music()->volume = 0.3f;
    if (!music()->isPlaying()) music()->Play();

    manager->LoadScene("Mission01");
    EXPECT_NEAR(music()->volume, 0.25f, 1e-4) << "the fade starts at once";
    Frames(1);
    EXPECT_NEAR(music()->volume, 0.20f, 1e-4) << "one step of 0.05 a frame";
    ASSERT_TRUE(SettleLoad());
    Frames(10);
    EXPECT_FALSE(music()->isPlaying()) << "faded to silence and stopped";
    EXPECT_LE(music()->volume, 0.05f + 1e-6);

    manager->LoadScene("MainSceneVersion2");
    std::vector<float> volumes;
    for (int i = 0; i < 20; ++i) {
        world.Step(1.0 / 30);
        // A frame in which the source does not play is stored as -1, so that find_if below can
        // skip to the first frame of the fade-in.
        volumes.push_back(music()->isPlaying() ? music()->volume : -1.0f);
    }
    EXPECT_TRUE(music()->isPlaying());
    const auto first = std::find_if(volumes.begin(), volumes.end(), [](float v) { return v >= 0; });
    ASSERT_NE(first, volumes.end());
    EXPECT_LE(*first, 0.05f + 1e-6) << "started from silence";
    EXPECT_GE(music()->volume, target - 1e-6);
    // The volume may pass its target by up to one fade step: for a target of 0.225, an end value
    // from 0.225 to 0.275 is accepted.
    EXPECT_LE(music()->volume, target + 0.05f + 1e-6);
    // The range above would let a muted setting end at 0.05, so zero is checked exactly.
    if (target == 0.0f) {
        EXPECT_FLOAT_EQ(music()->volume, 0.0f) << "playing, silent";
    }

    const float menuVolume = music()->volume;
    Go("LoginScene");
    Frames(5);
    EXPECT_TRUE(music()->isPlaying()) << "the login scene leaves the music as it is";
    EXPECT_FLOAT_EQ(music()->volume, menuVolume);
}

INSTANTIATE_TEST_SUITE_P(Settings, ScreensLoadingMusic,
                         ::testing::Values(MusicCase{0.75f}, MusicCase{0.5f}, MusicCase{1.0f},
                                           MusicCase{0.0f}));

// The visit to a mission comes first to show that it neither opens a popup nor clears the marks.
// In the menu each opened popup clears its own mark, so the second trip finds nothing left to
// show.
TEST_F(ScreensLoading, WelcomePopupsOnlyOnArrivalInTheMenuInOrderAndOnce) {
    auto welcome = std::make_shared<FakeWelcomeHooks>();
    StartupHooks::Current().welcome = welcome;
    manager->isUnlockNewChapter = true;
    manager->level_up = 2;

    Go("Mission01");
    EXPECT_TRUE(welcome->opened.empty());
    Go("MainSceneVersion2");
    EXPECT_EQ(welcome->opened, (std::vector<std::string>{"chapter", "levelUp 2"}));
    EXPECT_FALSE(manager->isUnlockNewChapter);
    EXPECT_EQ(manager->level_up, 0);
    Go("Mission01");
    Go("MainSceneVersion2");
    EXPECT_EQ(welcome->opened.size(), 2u) << "shown once";
}

TEST_F(ScreensLoading, WithoutWelcomeHookTheMarksStayForLater) {
    manager->level_up = 3;
    LogCapture log;
    Go("MainSceneVersion2");
    EXPECT_EQ(manager->level_up, 3);
    EXPECT_TRUE(log.Contains("welcome"));
}

// A scene that cannot be loaded: where the player ends up.
struct FailCase {
    // Also becomes the suffix of the test's name through the generator below, so it must be unique
    // and alphanumeric.
    const char* name;
    std::string from;     // the scene the load starts in
    std::string request;  // the scene asked for
    bool loggedIn;
    bool breakMenu, breakLogin;  // the menu / login scene cannot be loaded either
    std::string expectScene;
};
// The case's name in test listings (not the bytes of the record).
[[maybe_unused]] void PrintTo(const FailCase& c, std::ostream* os) { *os << c.name; }
class ScreensLoadFailure : public ScreensLoading, public ::testing::WithParamInterface<FailCase> {};

// A logged-in player falls back to the menu, a logged-out one to the login scene, which also
// serves when the menu fails. If the login scene fails as well, the player stays where the load
// started.
TEST_P(ScreensLoadFailure, LoadingScreenClearsAndPlayerFallsBackWithAnErrorPopup) {
    const FailCase& c = GetParam();
    SceneManager::RegisterScene("BrokenMission", std::string("{\"no objects\": 1}"));
    // The starting scene has to be loaded while its text is still intact, because the lines below
    // may replace the menu or login scene with one that has no objects.
    if (c.from != "LoginScene") Go(c.from);
    if (c.loggedIn) HTTP::Instance()->UserInfo().Gamer = GamerInfo{};
    if (c.breakMenu) SceneManager::RegisterScene("MainSceneVersion2", std::string("{}"));
    if (c.breakLogin) SceneManager::RegisterScene("LoginScene", std::string("{}"));

    manager->LoadScene(c.request);
    // One request can try three scenes in a row, such as NoSuchMission, the broken menu and then
    // the login scene, so the limit here is 40 frames against SettleLoad's 20.
    for (int i = 0; i < 40 && manager->isLoading; ++i) world.Step(1.0 / 30);
    Frames(3);
    EXPECT_FALSE(manager->isLoading);
    EXPECT_FALSE(manager->LoadingRootGUI->activeSelf());
    EXPECT_EQ(ActiveScene(), c.expectScene);
    ASSERT_TRUE(PopupYes::instance()) << "the error popup is up in the scene the player is in";
    EXPECT_EQ(PopupYes::instance()->titleLabel->text(), "Loading failed");
    EXPECT_NE(PopupYes::instance()->messageLabel->text().find(c.request), std::string::npos);
    // LoadScene hides the old interface. In the case that stays in its scene no new interface
    // arrives, so the old one has to be shown again.
    if (ui::UIRoot::list().empty()) ADD_FAILURE() << "the scene's interface is not left hidden";
    // The run keeps the failure (a fallback that fails too comes after it).
    ASSERT_FALSE(manager->FailedLoads().empty());
    EXPECT_EQ(manager->FailedLoads().front(), c.request);
    const std::size_t failures = manager->FailedLoads().size();

    // Not stuck: the next load goes through.
    manager->LoadScene("Mission01");
    ASSERT_TRUE(SettleLoad());
    EXPECT_EQ(ActiveScene(), "Mission01");
    EXPECT_EQ(manager->FailedLoads().size(), failures);
}

INSTANTIATE_TEST_SUITE_P(Cases, ScreensLoadFailure,
                         ::testing::Values(FailCase{"UnknownMissionToMenu", "MainSceneVersion2",
                                                    "NoSuchMission", true, false, false, "MainSceneVersion2"},
                                           FailCase{"UnknownMissionLoggedOutToLogin", "MainSceneVersion2",
                                                    "NoSuchMission", false, false, false, "LoginScene"},
                                           FailCase{"BrokenMissionToMenu", "MainSceneVersion2",
                                                    "BrokenMission", true, false, false, "MainSceneVersion2"},
                                           FailCase{"BrokenMenuToLogin", "Mission01", "MainSceneVersion2",
                                                    true, true, false, "LoginScene"},
                                           FailCase{"MissionThenBrokenMenuToLogin", "Mission01",
                                                    "NoSuchMission", true, true, false, "LoginScene"},
                                           FailCase{"BrokenLoginStaysWithPopupOnly", "MainSceneVersion2",
                                                    "LoginScene", true, true, true, "MainSceneVersion2"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScreensLoading, IsInBattleOnlyOutsideTheMenuSideScenes) {
    const std::pair<const char*, bool> cases[] = {
        {"LoginScene", false}, {"MainSceneVersion2", false}, {"Mission01", true}};
    for (auto [scene, battle] : cases) {
        ASSERT_TRUE(SceneManager::LoadScene(scene));
        EXPECT_EQ(LoadingGUIManager::isInBattle(), battle) << scene;
    }
}

// LoginScene brings another loading manager each time it loads. The newcomer has to go and the
// first one stay, or the pointer kept by the fixture would dangle.
TEST_F(ScreensLoading, LoginSceneAgainKeepsTheFirstManager) {
    Go("MainSceneVersion2");
    Go("LoginScene");
    Frames(2);
    EXPECT_EQ(LoadingGUIManager::Instance(), manager);
    EXPECT_EQ(world.FindObjectsOfType<LoadingGUIManager>(true).size(), 1u);
    Go("Mission01");  // the survivor still works
}

TEST(ScreensProgress, PercentAndEighthStepFill) {
    World world;
    GameObject* go = GameObject::Create("Progress");
    auto* bar = go->AddComponent<ui::UIProgressBar>();
    GameObject* fillGo = GameObject::Create("Fill");
    auto* fill = fillGo->AddComponent<ui::UISprite>();
    GameObject* labelGo = GameObject::Create("Label");
    auto* label = labelGo->AddComponent<ui::UILabel>();
    GameObject* thumbGo = GameObject::Create("Thumb");
    auto* progress = go->AddComponent<TavikProgress>();
    progress->lineProgress = bar;
    progress->loading_frontSp = fill;
    progress->loading_ValueLb = label;
    progress->thumb = thumbGo->transform();
    fill->SetFillAmount(1);
    world.StepFrames(1);
    EXPECT_EQ(label->text(), "0%");
    EXPECT_FLOAT_EQ(fill->fillAmount(), 0.0f);
    EXPECT_EQ(bar->thumb.get(), thumbGo->transform());

    const struct {
        float in;
        const char* label;
        float fill;
    } steps[] = {{0.3f, "30%", 0.125f}, {0.3f, "30%", 0.25f}, {2.0f, "100%", 0.375f}, {-1.0f, "0%", 0.375f}};
    for (const auto& s : steps) {
        progress->UpdateProgressValue(s.in);
        EXPECT_EQ(label->text(), s.label) << s.in;
        EXPECT_FLOAT_EQ(fill->fillAmount(), s.fill) << s.in;
    }
    EXPECT_FLOAT_EQ(bar->value(), 0.0f);

    progress->loading_ValueLb = nullptr;  // without the label only the bar moves
    progress->UpdateProgressValue(0.9f);
    EXPECT_FLOAT_EQ(bar->value(), 0.9f);
    // The counter stays at the 3 reached in the steps above; with the label in place, 0.9 would
    // have raised it.
    EXPECT_EQ(progress->currentPoint, 3);
}

}  // namespace
}  // namespace game::testing
