// The screen frame: screens from templates, switching and going back, the start-up wait, the
// aspect classes; the templates and texts of the start-up screens.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Serialize.h"
#include "engine/Transform.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/render/Canvas.h"
#include "net/screens/BackButtonHandlers.h"
#include "net/screens/LoadingGUIManager.h"
#include "net/screens/MainGUIManager.h"
#include "net/tests/screens_support.h"
#include "platform/Device.h"

// A screen that counts its calls.
class ScreensCountingScreen : public game::ScreenBase {
public:
    int actives = 0, deactives = 0, inits = 0;
    // Counts and then runs the base behaviour; the other two overrides only count.
    void OnActive() override {
        ++actives;
        ScreenBase::OnActive();
    }
    void OnDeactive() override { ++deactives; }
    void firstTimeInit() override { ++inits; }
};
// Registers the class under the name that the templates below give as their component type.
TAVIK_REGISTER(ScreensCountingScreen, game::ScreenBase) {}

using namespace engine;

namespace game::testing {
namespace {

// The extra text lands between the name and the components, so it must end with its own comma, as
// the position and scale of ScreenMain do.
std::string CountingTemplate(const std::string& name, const std::string& extra = "") {
    return R"({"prefab": {"name": ")" + name + R"(", )" + extra +
           R"("components": [{"type": "ScreensCountingScreen"}]}})";
}

class ScreensFrame : public ScreensFixture {
protected:
    void SetUp() override {
        Resources::RegisterTemplate("GUI/Screens/ScreenLogin", CountingTemplate("ScreenLogin"));
        Resources::RegisterTemplate(
            "GUI/Screens/ScreenMain",
            CountingTemplate("ScreenMain", R"("position": [0, 5, 0], "scale": [2, 2, 2], )"));
        // A valid prefab without any screen component, for the failing load.
        Resources::RegisterTemplate("GUI/Screens/ScreenLoading", R"({"prefab": {"name": "NotAScreen"}})");
        SceneManager::RegisterScene("Menu", MenuScene(static_cast<int>(GAME_SCREEN::ScreenLogin), false));
    }
    // Uses EXPECT because ASSERT macros need a function that returns void, so callers check the
    // pointer themselves. The start-up manager must come before the frames: one frame loads the
    // login screen and the next shows it, which three frames cover.
    MainGUIManager* Start() {
        EXPECT_TRUE(SceneManager::LoadScene("Menu"));
        FakeStartupManager();
        Frames(3);
        return MainGUIManager::instance();
    }
    // Passing false asks only for a screen that is already loaded, so a null result means it was
    // not loaded, or that it is of another type. The manager itself must exist.
    static ScreensCountingScreen* Counting(GAME_SCREEN s) {
        return dynamic_cast<ScreensCountingScreen*>(MainGUIManager::instance()->GetScreen(s, false));
    }
};

TEST_F(ScreensFrame, WaitsForTheStartUpManagerAndDropsTheScenesOwnScreens) {
    SceneManager::RegisterScene("MenuWithCopy", R"({"objects": [
        {"name": "UI Root", "children": [{"name": "ScreenContainer", "children": [
            {"name": "OldCopy", "active": false, "components": [{"type": "ScreenBase"}]}]}]},
        {"name": "MainGUIManager", "components": [{"type": "MainGUIManager", "fields": {
            "ScreenContainer": {"ref": "UI Root/ScreenContainer"}, "StartGameScreen": 2}}]}]})");
    ASSERT_TRUE(SceneManager::LoadScene("MenuWithCopy"));
    MainGUIManager* m = MainGUIManager::instance();
    ASSERT_NE(m, nullptr);
    // Without a start-up manager the old copy is still cleaned away, but the manager does not
    // become ready and shows no screen.
    Frames(3);
    EXPECT_EQ(m->ScreenContainer->childCount(), 0) << "the scene's copy of a screen is removed";
    EXPECT_FALSE(m->IsReady);
    EXPECT_EQ(m->CurrentScreen(), GAME_SCREEN::None);

    FakeStartupManager();
    Frames(1);
    EXPECT_TRUE(m->IsReady);
    ScreensCountingScreen* login = Counting(GAME_SCREEN::ScreenLogin);
    ASSERT_NE(login, nullptr) << "loaded first";
    EXPECT_FALSE(login->gameObject()->activeSelf()) << "and shown one frame later";
    Frames(1);
    EXPECT_TRUE(login->gameObject()->activeSelf());
    EXPECT_EQ(m->CurrentScreen(), GAME_SCREEN::ScreenLogin);
    EXPECT_EQ(MainGameManager::Instance()->currentScreen.get(), login);
}

TEST_F(ScreensFrame, SwitchingGoingBackAndOneTimeInit) {
    MainGUIManager* m = Start();
    ASSERT_NE(m, nullptr);
    ScreensCountingScreen* login = Counting(GAME_SCREEN::ScreenLogin);
    ASSERT_NE(login, nullptr);
    ASSERT_EQ(login->actives, 1);

    // ScreenMain has not been loaded yet, so this call loads, places and shows it, and deactivates
    // the login screen.
    MainGUIManager::setScreen(GAME_SCREEN::ScreenMain);
    ScreensCountingScreen* main = Counting(GAME_SCREEN::ScreenMain);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->transform()->parent(), m->ScreenContainer.get());
    EXPECT_EQ(main->transform()->localPosition(), Vector3(0, 5, 0)) << "the template's local position stays";
    // The template's scale of 2 is reset to 1, while its position is kept.
    EXPECT_EQ(main->transform()->localScale(), Vector3(1, 1, 1));
    EXPECT_EQ(login->deactives, 1);
    EXPECT_FALSE(login->gameObject()->activeSelf());
    EXPECT_EQ(main->actives, 1);

    m->SetScreen(GAME_SCREEN::ScreenMain);  // already current: no deactivate/activate pair
    EXPECT_EQ(main->actives, 1);
    EXPECT_EQ(main->deactives, 0);

    // Going back swaps the current and the last screen instead of walking down a history: Main
    // with last Login becomes Login with last Main, and the second call returns to Main.
    MainGUIManager::GoBackLastScreen();
    EXPECT_EQ(m->CurrentScreen(), GAME_SCREEN::ScreenLogin);
    EXPECT_EQ(m->LastScreen(), GAME_SCREEN::ScreenMain);
    EXPECT_TRUE(login->gameObject()->activeSelf());
    MainGUIManager::GoBackLastScreen();
    EXPECT_EQ(m->CurrentScreen(), GAME_SCREEN::ScreenMain);
    EXPECT_TRUE(main->gameObject()->activeSelf());
    EXPECT_EQ(MainGameManager::Instance()->currentScreen.get(), main);

    // Login was activated at the start and by the first step back, Main by setScreen and by the
    // second step back. Setting Main while it was current added nothing, so both stand at 2, yet
    // each was initialised once.
    EXPECT_EQ(login->actives, 2);
    EXPECT_EQ(main->actives, 2);
    EXPECT_EQ(login->inits, 1);
    EXPECT_EQ(main->inits, 1);
}

TEST_F(ScreensFrame, ScreensThatCannotBeLoaded) {
    MainGUIManager* m = Start();
    ASSERT_NE(m, nullptr);
    // Taken before the failed loads, as the baseline for finding leftovers.
    const size_t children = static_cast<size_t>(m->ScreenContainer->childCount());
    EXPECT_EQ(m->GetScreen(GAME_SCREEN::ScreenMain, false), nullptr) << "not loaded, not forced";
    EXPECT_EQ(m->LoadScreen(GAME_SCREEN::ScreenLoading), nullptr) << "a template without a screen";
    EXPECT_EQ(m->LoadScreen(static_cast<GAME_SCREEN>(42)), nullptr);
    m->SetScreen(GAME_SCREEN::ScreenLoading);
    EXPECT_EQ(m->CurrentScreen(), GAME_SCREEN::ScreenLogin) << "nothing shown instead";
    // Gives a removal that waits for the end of the frame time to happen before the children are
    // counted again.
    Frames(1);
    EXPECT_EQ(static_cast<size_t>(m->ScreenContainer->childCount()), children) << "no stray object left";

    // From here the static calls run without an instance: getScreen must return null and the other
    // two must simply return.
    DestroyImmediate(m->gameObject());
    EXPECT_EQ(MainGUIManager::getScreen(GAME_SCREEN::ScreenLogin), nullptr);
    MainGUIManager::setScreen(GAME_SCREEN::ScreenMain);  // no manager: nothing
    MainGUIManager::GoBackLastScreen();
}

TEST_F(ScreensFrame, ASecondManagerInTheSceneRemovesItself) {
    MainGUIManager* m = Start();
    ASSERT_NE(m, nullptr);
    GameObject* extra = GameObject::Create("Extra");
    extra->AddComponent<MainGUIManager>();
    Frames(1);
    EXPECT_EQ(MainGUIManager::instance(), m);
    // The flag includes inactive objects, so a duplicate that was merely switched off would still
    // be counted.
    EXPECT_EQ(world.FindObjectsOfType<MainGUIManager>(true).size(), 1u);
}

struct AspectCase {
    float aspect;
    MainGUIManager::SCREEN_RATIO ratio;
    const char* log;
};

// The cases close in on the limits: 1.7 is still 16:9 but 1.6 is already 3:2, and 1.5 is 3:2 while
// 1.33 is 4:3. A portrait aspect such as 0.5 falls into the 4:3 class too.
TEST_F(ScreensFrame, AspectClasses) {
    const AspectCase cases[] = {{16.0f / 9.0f, MainGUIManager::SCREEN_RATIO::SCREEN_16_9, "16:9"},
                                {1.7f, MainGUIManager::SCREEN_RATIO::SCREEN_16_9, "16:9"},
                                {1.6f, MainGUIManager::SCREEN_RATIO::SCREEN_3_2, "3:2"},
                                {1.5f, MainGUIManager::SCREEN_RATIO::SCREEN_3_2, "3:2"},
                                {4.0f / 3.0f, MainGUIManager::SCREEN_RATIO::SCREEN_4_3, "4:3"},
                                {0.5f, MainGUIManager::SCREEN_RATIO::SCREEN_4_3, "4:3"}};
    GameObject* camGo = GameObject::Create("Camera");
    camGo->SetTag("MainCamera");
    Camera* cam = camGo->AddComponent<Camera>();
    for (const auto& c : cases) {
        // Must come before the manager is added, because the ratio is read right after
        // AddComponent with no frame in between.
        cam->SetAspect(c.aspect);
        // A new capture for each case, so that an equal text logged by an earlier one cannot
        // satisfy the check.
        LogCapture log;
        GameObject* go = GameObject::Create("Manager");
        auto* m = go->AddComponent<MainGUIManager>();
        EXPECT_EQ(m->ScreenRatio(), c.ratio) << c.aspect;
        EXPECT_TRUE(log.Contains(c.log)) << c.aspect;
        // A manager that stayed alive would make the next one a duplicate, which removes itself.
        DestroyImmediate(go);
    }
}

TEST_F(ScreensFrame, IPadModelSetsTheControlPreset) {
    const std::pair<const char*, std::string> cases[] = {{"Pixel 7", ""}, {"Apple iPad Pro", "iPad"}};
    for (const auto& [model, preset] : cases) {
        // The preference outlives the manager, so without this a stored preset could leak into the
        // next case. For "Pixel 7" the key must stay unset, which reads as an empty string.
        PlayerPrefs::DeleteKey("DeviceUIType");
        // The model is set first because the preset is expected as soon as the component is added.
        // "Apple iPad Pro" shows that iPad need not be the whole name.
        platform::DeviceInfo::Current().SetModel(model);
        GameObject* go = GameObject::Create("Manager");
        go->AddComponent<MainGUIManager>();
        EXPECT_EQ(PlayerPrefs::GetString("DeviceUIType"), preset) << model;
        DestroyImmediate(go);
    }
}

// ---- templates and texts

TEST_F(ScreensFrame, TemplatesInstantiateFullyWired) {
    // Starts before the templates are instantiated, so warnings from creating them count as well
    // as those from the first frame.
    LogCapture log;
    GameObject* inGame = Instantiate(Resources::LoadTemplate("GUI/Screens/ScreeenInGame"));
    GameObject* loading = Instantiate(Resources::LoadTemplate("Prefabs/LoadingGUIManager"));
    GameObject* back = Instantiate(Resources::LoadTemplate("Prefabs/BackButtonProcress"));
    ASSERT_TRUE(inGame && loading && back);
    Frames(1);
    for (const auto& line : log.Lines()) EXPECT_LT(line.level, LogLevel::Warn) << line.text;

    ASSERT_NE(inGame->GetComponent<ScreenBase>(), nullptr);
    EXPECT_EQ(inGame->GetComponent<ScreenBase>()->screenId, GAME_SCREEN::ScreeenInGame);

    auto* lm = loading->GetComponent<LoadingGUIManager>();
    ASSERT_NE(lm, nullptr);
    ASSERT_TRUE(lm->LoadingRootGUI && lm->tipMessageText && lm->slider && lm->MainMenuMusicSrc);
    EXPECT_FALSE(lm->LoadingRootGUI->activeSelf());
    EXPECT_NE(lm->MainMenuMusicSrc->clip(), nullptr);
    EXPECT_TRUE(lm->MainMenuMusicSrc->loop);
    EXPECT_TRUE(lm->MainMenuMusicSrc->ignoreListenerVolume);
    // The product is 0.225; the tolerance allows for float rounding.
    EXPECT_NEAR(lm->MainMenuMusicSrc->volume, 0.3f * 0.75f, 1e-6);
    EXPECT_TRUE(lm->MainMenuMusicSrc->isPlaying());

    ASSERT_NE(back->GetComponent<BackButtonProcress>(), nullptr);
    EXPECT_NE(back->GetComponent<BackButtonProcress>()->backButtonHandler, nullptr);
}

TEST_F(ScreensFrame, TextsInBothLanguages) {
    std::vector<std::string> keys = {
        "QuitGameTitle", "QuitGameMessage", "LoadSceneErrorTitle", "LoadSceneErrorMessage", "YES", "NO"};
    // Adds playTip_00 to playTip_19; the two digits are part of the key.
    for (int i = 0; i < 20; ++i) keys.push_back(fmt::format("playTip_{:02d}", i));
    for (const char* language : {"English", "Vietnamese"}) {
        // One side is made a std::string so that the texts are compared and not the pointers.
        const std::string code = language == std::string("English") ? "en" : "vi";
        std::string texts;
        // The line break after each part keeps the last entry of one file from running into the
        // first of the next. An unreadable file adds only that break, and its texts then fail the
        // key checks below.
        for (const char* part : {"GUI", "Other"})
            texts += world.resources()
                         .ReadAssetFile(
                             fmt::format("Resources/Config/Localization/{}/{}-{}.txt", language, code, part))
                         .value_or("") +
                     "\n";
        ui::Localization::Load(language, texts);
        ASSERT_TRUE(ui::Localization::SetLanguage(language));
        // A text equal to its key is taken as missing, so each key must give something else in
        // both languages.
        for (const auto& k : keys) EXPECT_NE(ui::Localization::Get(k), k) << language << " " << k;
        // Finding the scene name in the result proves that the translation has kept its
        // placeholder.
        EXPECT_NE(ui::Localization::Format("LoadSceneErrorMessage", "Mission01").find("Mission01"),
                  std::string::npos)
            << language;
    }
}

}  // namespace
}  // namespace game::testing
