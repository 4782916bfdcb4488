/*
 * Runs one scene change at a time as a small state machine. LoadScene raises isLoading and starts
 * LoadALevel; on success LateUpdate counts down and DeactiveLoadingGUI lowers the flag, while a
 * failure goes to OnLoadFailed, which lowers it at once and calls LoadScene again with a fallback.
 * pendingError_ carries the first failed name across those retries, and fade_ holds the single
 * music fade that may run.
 */
#include "net/screens/LoadingGUIManager.h"

#include <fmt/format.h>
#include <algorithm>

#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Serialize.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "foundation/KeptAlive.h"
#include "foundation/PopupYes.h"
#include "foundation/SettingManager.h"
#include "net/HTTP.h"
#include "net/startup/StartupHooks.h"
#include "ui/Localization.h"
#include "ui/UIRoot.h"

namespace game {

using namespace engine;

namespace {
bool IsMenuSide(std::string_view name) {
    return name == LoadingGUIManager::kSceneMain || name == LoadingGUIManager::kSceneLogin;
}
std::string ActiveSceneName() {
    Scene* s = SceneManager::GetActiveScene();
    return s ? s->name() : std::string();
}
}  // namespace

LoadingGUIManager* LoadingGUIManager::Instance() {
    // The slot is tried first; the search by object name serves callers that come before the slot
    // is filled.
    Ref<LoadingGUIManager>& slot = World::Current().Singleton<LoadingGUIManager>();
    if (LoadingGUIManager* m = slot.get()) return m;
    GameObject* go = GameObject::Find(kObjectName);
    if (!go) return nullptr;
    LoadingGUIManager* m = go->GetComponent<LoadingGUIManager>();
    if (m) slot = m;
    return m;
}

bool LoadingGUIManager::isInBattle() {
    Scene* s = SceneManager::GetActiveScene();
    // Every scene name other than the two menu-side ones counts as a battle; having no active
    // scene does not.
    return s && !IsMenuSide(s->name());
}

void LoadingGUIManager::Awake() {
    // KeepAlive returns false for a later copy; the flag then keeps Start from setting up music on
    // it.
    duplicate_ = !KeepAlive(this);
}

void LoadingGUIManager::Start() {
    if (duplicate_) return;
    MainMenuMusicSrc = GetComponent<AudioSource>();
    if (!MainMenuMusicSrc) {
        Log::Warn("LoadingGUIManager: no audio source for the menu music");
        return;
    }
    MainMenuMusicSrc->loop = true;
    // Keeps the global listener volume from scaling the menu music, whose loudness is set through
    // its own volume.
    MainMenuMusicSrc->ignoreListenerVolume = true;
    MainMenuMusicSrc->volume = MusicTarget();
}

float LoadingGUIManager::MusicTarget() const {
    // With the defaults and no stored preference this is 0.3 * 0.75 = 0.225.
    return MainMenuVolumeFactor * PlayerPrefs::GetFloat(kMusicVolumePref, kDefaultMusicVolume);
}

void LoadingGUIManager::LoadScene(const std::string& sceneName) {
    if (isLoading) return;
    // Set before the existence check because OnLoadFailed expects a load in progress and clears
    // the flag itself.
    isLoading = true;
    if (!SceneManager::Exists(sceneName)) {
        Log::Error("LoadingGUIManager: scene '{}' does not exist", sceneName);
        OnLoadFailed(sceneName);
        return;
    }
    if (!IsMenuSide(sceneName) && MainMenuMusicSrc) {
        // The running fade must end first: a fade-in adding kFadeStep a frame and a fade-out
        // taking it away would cancel each other.
        StopCoroutine(fade_);
        fade_ = StartCoroutine(FadeOutMusic());
    }
    auto roots = ui::UIRoot::list();
    if (!roots.empty()) {
        hiddenUIRoot_ = roots.front()->gameObject();
        hiddenUIRoot_->SetActive(false);
    }
    // Undoes a time scale left by the old scene, such as a pause, which would otherwise carry over
    // into the new one.
    Time::SetTimeScale(1.0f);
    if (LoadingRootGUI) LoadingRootGUI->SetActive(true);
    const int n = Random::Range(0, kTipCount);
    // The number is padded to two digits, so 7 looks up "playTip_07".
    if (tipMessageText) tipMessageText->text = ui::Localization::Get(fmt::format("playTip_{:02d}", n));
    if (slider) slider->SetValue(0);
    StartCoroutine(LoadALevel(sceneName));
}

// The name is taken by value because the coroutine goes on after LoadScene has returned, when a
// reference to the caller's string could dangle.
Routine LoadingGUIManager::LoadALevel(std::string levelName) {
    std::shared_ptr<AsyncOperation> op = SceneManager::LoadSceneAsync(levelName);
    if (!op) {
        OnLoadFailed(levelName);
        co_return;
    }
    while (!op->isDone()) {
        if (slider) slider->SetValue(op->progress());
        co_await NextFrame{};
    }
    if (slider) slider->SetValue(1);
    // A finished operation does not prove success, so the load counts only if the requested scene
    // is now the active one.
    if (ActiveSceneName() != levelName) {
        Log::Error("LoadingGUIManager: scene '{}' failed to load", levelName);
        OnLoadFailed(levelName);
        co_return;
    }
    // The old scene's root is no longer needed for a failure, so it is forgotten and not shown
    // again.
    hiddenUIRoot_ = nullptr;
    if (levelName == kSceneMain) ShowWelcomePopups();
    isNeedDeactiveLoadingGUIFrameCount = 2;
    // Set here only when this scene is the fallback for an earlier failure; the popup opens now
    // that a scene is there to hold it.
    if (!pendingError_.empty()) {
        ShowLoadError(pendingError_);
        pendingError_.clear();
    }
    if (levelName == kSceneMain && MainMenuMusicSrc) {
        StopCoroutine(fade_);
        fade_ = StartCoroutine(FadeInMusic());
    }
}

void LoadingGUIManager::ShowWelcomePopups() {
    const bool chapter = isUnlockNewChapter;
    const int levels = level_up;
    if (!chapter && levels <= 0) return;
    IMenuWelcomeHooks* welcome = StartupHooks::Current().welcome.get();
    // The marks are left as they are, so the next arrival in the menu tries again.
    if (!welcome) {
        Log::Info("LoadingGUIManager: no menu welcome popups here (chapter {}, levels {}); kept for later",
                  chapter, levels);
        return;
    }
    if (chapter) welcome->OpenChapterUnlocked();
    // Reads level_up afresh instead of the copy above, so a change made while opening the chapter
    // popup counts.
    if (level_up > 0) welcome->OpenLevelUp(level_up);
}

void LoadingGUIManager::OnLoadFailed(const std::string& sceneName) {
    failedLoads_.push_back(sceneName);
    // Must come before the LoadScene call below, which would return at once while isLoading is
    // still true.
    DeactiveLoadingGUI();
    if (GameObject* root = hiddenUIRoot_.get()) root->SetActive(true);
    hiddenUIRoot_ = nullptr;
    // Keeps the first name only. If a mission fails and then the menu fails too, the popup in the
    // login scene names the mission.
    if (pendingError_.empty()) pendingError_ = sceneName;
    if (sceneName == kSceneLogin) {
        // Nowhere left to fall back to: report in the scene we are in.
        ShowLoadError(pendingError_);
        pendingError_.clear();
        return;
    }
    HTTP* http = HTTP::Instance();
    const bool loggedIn = http && http->UserInfo().Gamer.has_value();
    // Each fallback leads closer to the login scene: a mission goes to the menu if logged in, the
    // menu goes to login, and a failed login ends above, so the retries cannot loop.
    const std::string fallback = sceneName == kSceneMain || !loggedIn ? kSceneLogin : kSceneMain;
    Log::Warn("LoadingGUIManager: back to '{}' after '{}' could not be loaded", fallback, sceneName);
    LoadScene(fallback);
}

void LoadingGUIManager::ShowLoadError(const std::string& sceneName) {
    PopupYes::Create(ui::Localization::Get("LoadSceneErrorTitle"), std::nullopt, nullptr,
                     ui::Localization::Format("LoadSceneErrorMessage", sceneName));
}

void LoadingGUIManager::DeactiveLoadingGUI() {
    isNeedDeactiveLoadingGUIFrameCount = 0;
    isLoading = false;
    if (LoadingRootGUI) LoadingRootGUI->SetActive(false);
}

void LoadingGUIManager::LateUpdate() {
    // Counts 2, 1, 0 over two LateUpdate calls; isLoading stays true until then, so LoadScene
    // requests in those frames are ignored.
    if (isNeedDeactiveLoadingGUIFrameCount > 0) {
        --isNeedDeactiveLoadingGUIFrameCount;
        if (isNeedDeactiveLoadingGUIFrameCount == 0) DeactiveLoadingGUI();
    }
    SettingManager* settings = SettingManager::Instance().get();
    if (settings && MainMenuMusicSrc && MainMenuMusicSrc->isPlaying() && settings->IsMusicVolumeChanged())
        MainMenuMusicSrc->volume = MainMenuVolumeFactor * settings->MusicVolume();
}

Routine LoadingGUIManager::FadeOutMusic() {
    while (MainMenuMusicSrc) {
        AudioSource* music = MainMenuMusicSrc.get();
        // From 0.225 the volume goes 0.175, 0.125, 0.075, 0.025, and the next pass stops the
        // source. The reference is checked anew each frame in case the source has gone.
        if (music->volume <= kFadeStep) {
            music->Stop();
            co_return;
        }
        music->volume = std::max(0.0f, music->volume - kFadeStep);
        co_await NextFrame{};
    }
}

Routine LoadingGUIManager::FadeInMusic() {
    if (!MainMenuMusicSrc) co_return;
    // A source still playing, as after an interrupted fade-out, rises from its present volume; a
    // stopped one starts from silence.
    if (!MainMenuMusicSrc->isPlaying()) {
        MainMenuMusicSrc->volume = 0;
        MainMenuMusicSrc->Play();
    }
    // Read once, so a setting changed during the fade does not move its end. From 0, the default
    // 0.225 is reached on the fifth step.
    const float target = MusicTarget();
    while (MainMenuMusicSrc && MainMenuMusicSrc->volume < target) {
        MainMenuMusicSrc->volume = std::min(1.0f, MainMenuMusicSrc->volume + kFadeStep);
        co_await NextFrame{};
    }
}

}  // namespace game

using engine::Behaviour;
using game::LoadingGUIManager;
TAVIK_REGISTER(LoadingGUIManager, Behaviour) {
    c.Field("LoadingRootGUI", &LoadingGUIManager::LoadingRootGUI);
    c.Field("tipMessageText", &LoadingGUIManager::tipMessageText);
    c.Field("slider", &LoadingGUIManager::slider);
    c.Field("MainMenuMusicSrc", &LoadingGUIManager::MainMenuMusicSrc);
    c.Field("MainMenuVolumeFactor", &LoadingGUIManager::MainMenuVolumeFactor);
    c.Field("isUnlockNewChapter", &LoadingGUIManager::isUnlockNewChapter);
    c.Field("level_up", &LoadingGUIManager::level_up);
    c.Field("cycle_level_up", &LoadingGUIManager::cycle_level_up);
    c.Method("LoadScene", &LoadingGUIManager::LoadScene);
    c.Method("DeactiveLoadingGUI", &LoadingGUIManager::DeactiveLoadingGUI);
}
