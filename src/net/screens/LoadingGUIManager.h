#pragma once
// The loading screen: every change of scene goes through LoadScene, which covers the old scene
// with a random play tip and a progress bar, loads the new scene over frames, opens the menu's
// welcome popups when the menu scene arrives, and hides itself two frames after the load (so the
// new scene draws once behind it). It fades the menu music out for a mission scene and in again
// for the menu. It lives on the object "LoadingGUIManager" of "LoginScene" and is kept for the
// whole run; a later copy (the login scene loaded again) removes itself in Awake.
//
// A scene that cannot be loaded (unknown, or its load fails) does not leave the loading screen
// up: the screen is hidden, and the player goes back to the menu scene (or to the login scene
// when the menu itself failed or nobody is logged in), where an error popup names the scene.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Canvas.h"

namespace game {

class LoadingGUIManager : public engine::Behaviour {
public:
    static constexpr const char* kObjectName = "LoadingGUIManager";
    static constexpr const char* kSceneMain = "MainSceneVersion2";
    static constexpr const char* kSceneLogin = "LoginScene";
    static constexpr const char* kMusicVolumePref = "MusicVolume";
    static constexpr float kDefaultMusicVolume = 0.75f;
    static constexpr float kFadeStep = 0.05f;
    static constexpr int kTipCount = 20;

    // The cached manager; else the scene object "LoadingGUIManager"'s (then cached); null without.
    static LoadingGUIManager* Instance();
    // The active scene is a mission scene (neither the menu nor the login scene).
    static bool isInBattle();

    engine::Ref<engine::GameObject> LoadingRootGUI;
    engine::Ref<engine::CanvasText> tipMessageText;
    engine::Ref<engine::CanvasSlider> slider;
    engine::Ref<engine::AudioSource> MainMenuMusicSrc;
    float MainMenuVolumeFactor = 0.3f;
    bool isLoading = false;
    int isNeedDeactiveLoadingGUIFrameCount = 0;
    // Welcome marks for the next arrival in the menu; the popups that show them clear them.
    bool isUnlockNewChapter = false;
    int level_up = 0;
    int cycle_level_up = 0;

    // Loads a scene behind the loading screen; ignored while a load runs.
    void LoadScene(const std::string& sceneName);
    // Hides the loading screen and ends the load state.
    void DeactiveLoadingGUI();
    // Every scene of this run that could not be loaded, in order (a runner reports them).
    const std::vector<std::string>& FailedLoads() const { return failedLoads_; }

    engine::Routine LoadALevel(std::string levelName);
    engine::Routine FadeOutMusic();
    engine::Routine FadeInMusic();

    void Awake() override;
    void Start() override;
    void LateUpdate() override;

private:
    // The load of `sceneName` failed: clear the load state and fall back (see the header comment).
    void OnLoadFailed(const std::string& sceneName);
    void ShowLoadError(const std::string& sceneName);
    void ShowWelcomePopups();
    float MusicTarget() const;

    bool duplicate_ = false;
    engine::Coroutine fade_;
    // The old scene's widget root hidden for the load (shown again when the load fails).
    engine::Ref<engine::GameObject> hiddenUIRoot_;
    // The scene whose failure is reported once the fallback scene has loaded.
    std::string pendingError_;
    std::vector<std::string> failedLoads_;
};

}  // namespace game
