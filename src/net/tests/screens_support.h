#pragma once
// Test support of the loading screen, the screen frame and the back key: a World over the real
// assets with the English texts, the menu-side scenes and a mission scene registered in code, a
// stand-in for the start-up manager, and fakes of the mission and welcome hooks.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/World.h"
#include "net/screens/LoadingGUIManager.h"
#include "net/startup/MainGameManager.h"
#include "net/startup/StartupHooks.h"
#include "ui/Localization.h"

namespace game::testing {

// Scripted mission scene: counts pause-menu requests; the tutorial overlay's state is set by tests.
class FakeMissionHooks : public IMissionSceneHooks {
public:
    bool HasMissionManager() const override { return true; }
    bool IsPause() const override { return paused; }
    void SetPause(bool p) override { paused = p; }
    void ShowMenuIngamePopup() override { ++pauseMenus; }
    bool TutorialPopupExists() const override { return tutorialExists; }
    bool TutorialPopupShowing() const override { return tutorialShowing; }
    bool paused = false, tutorialExists = false, tutorialShowing = false;
    int pauseMenus = 0;
};

// Records the welcome popups in order; creating each clears its mark, as the real popups do.
class FakeWelcomeHooks : public IMenuWelcomeHooks {
public:
    void OpenChapterUnlocked() override {
        opened.push_back("chapter");
        if (auto* m = LoadingGUIManager::Instance()) m->isUnlockNewChapter = false;
    }
    void OpenLevelUp(int levels) override {
        opened.push_back("levelUp " + std::to_string(levels));
        if (auto* m = LoadingGUIManager::Instance()) m->level_up = 0;
    }
    std::vector<std::string> opened;
};

class ScreensFixture : public ::testing::Test {
protected:
    static engine::WorldOptions Options() {
        engine::WorldOptions o;
        o.assetRoot = TAVIK_NET_ASSETS;
        return o;
    }

    ScreensFixture() : world(Options()) {
        std::string texts;
        for (const char* f : {"Resources/Config/Localization/English/en-GUI.txt",
                              "Resources/Config/Localization/English/en-Other.txt"})
            texts += world.resources().ReadAssetFile(f).value_or("") + "\n";
        ui::Localization::Load("English", texts);
        ui::Localization::SetLanguage("English");
    }

    // A menu-side scene: a widget root with the main camera, the screen container and the popup
    // manager; the screen manager; the back key; optionally the loading manager.
    static std::string MenuScene(int startScreen, bool withLoadingManager) {
        std::string objects = R"({"name": "UI Root", "components": [{"type": "UIRoot"}], "children": [
              {"name": "Camera", "tag": "MainCamera", "components": [{"type": "Camera"}]},
              {"name": "ScreenContainer"},
              {"name": "PopupManager", "components": [{"type": "PopupManager"}]}]},
            {"name": "MainGUIManager", "components": [{"type": "MainGUIManager", "fields": {
              "ScreenContainer": {"ref": "UI Root/ScreenContainer"},
              "PopupContainer": {"ref": "UI Root/PopupManager"},
              "StartGameScreen": )" +
                              std::to_string(startScreen) + R"(}}]},
            {"template": "Prefabs/BackButtonProcress"})";
        if (withLoadingManager) objects += R"(, {"template": "Prefabs/LoadingGUIManager"})";
        return "{\"objects\": [" + objects + "]}";
    }
    static std::string MissionScene() {
        return R"({"objects": [
            {"name": "UI Root", "components": [{"type": "UIRoot"}], "children": [
              {"name": "PopupManager", "components": [{"type": "PopupManager"}]}]},
            {"template": "Prefabs/BackButtonProcress"}]})";
    }
    // "LoginScene" (with the loading manager, starting on the login screen), "MainSceneVersion2"
    // (the hub) and "Mission01".
    void RegisterScenes() {
        engine::SceneManager::RegisterScene("LoginScene", MenuScene(2, true));
        engine::SceneManager::RegisterScene("MainSceneVersion2", MenuScene(5, false));
        engine::SceneManager::RegisterScene("Mission01", MissionScene());
    }

    // The start-up manager as the screen manager sees it: present, but inert (never awoken).
    void FakeStartupManager() {
        engine::GameObject* go = engine::GameObject::Create(MainGameManager::kObjectName);
        go->SetActive(false);
        engine::DontDestroyOnLoad(go);
        world.Singleton<MainGameManager>() = go->AddComponent<MainGameManager>();
    }

    void Frames(int n) { world.StepFrames(n); }
    void PressBack() {
        engine::Input::PressKey(engine::KeyCode::Escape);
        engine::Input::ReleaseKey(engine::KeyCode::Escape);
        world.StepFrames(2);
    }
    static std::string ActiveScene() {
        engine::Scene* s = engine::SceneManager::GetActiveScene();
        return s ? s->name() : "";
    }
    // Steps until the loading screen has settled (at most `limit` frames); false when it did not.
    bool SettleLoad(int limit = 20) {
        LoadingGUIManager* m = LoadingGUIManager::Instance();
        for (int i = 0; i < limit; ++i) {
            world.Step(1.0 / 30);
            m = LoadingGUIManager::Instance();
            if (m && !m->isLoading) return true;
        }
        return false;
    }

    engine::World world;
};

}  // namespace game::testing
