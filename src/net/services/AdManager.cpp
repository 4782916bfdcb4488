/*
 * Stands between the game and UnityAdManager: a request to show a video first passes the config
 * switch, then goes to the wrapper with the tag of its placement. Init hands over the completion
 * action beforehand. With no wrapper set, the requests do nothing or answer false. The first
 * instance stays for the run, and a later copy ignores the key.
 */
#include "net/services/AdManager.h"

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Serialize.h"
#include "engine/World.h"
#include "foundation/KeptAlive.h"
#include "foundation/ConfigManager.h"
#include "net/HTTP.h"

using namespace engine;

namespace game {

AdManager* AdManager::Instance() {
    if (!World::HasCurrent()) return nullptr;
    return World::Current().Singleton<AdManager>().get();
}

void AdManager::Awake() {
    if (!KeepAlive(this)) {
        duplicate_ = true;
        return;
    }
}

void AdManager::Update() {
    if (duplicate_) return;
    if (Input::GetKeyDown(KeyCode::F9)) ChangeAccsetToken();
}

// A table that is not there counts as off, and so does a value other than 1.
bool AdManager::AdsSwitchedOn() {
    const auto& other = ConfigManager::instance().OtherCfg();
    return other && other->isOnUnityAds == 1;
}

void AdManager::Init(std::function<void()> completed_action) {
    // The copy kept here is made first, because the move below gives the parameter away.
    VideoCompletedAction = completed_action;
    if (UnityAdManager* ads = unityVideoManager.get()) ads->Init(std::move(completed_action));
}

void AdManager::ShowRewardedAdVideo() {
    if (!AdsSwitchedOn()) return;
    Log::Info("OnUnityAds");
    if (UnityAdManager* ads = unityVideoManager.get()) ads->DoShowRewardVideo(VIDEO_TAG_REWARD);
}

// False covers three cases: the switch is off, no wrapper is set, or the wrapper reports that it
// showed nothing.
bool AdManager::ShowInterstitialAdVideo() {
    if (!AdsSwitchedOn()) return false;
    Log::Info("OnUnityAds");
    UnityAdManager* ads = unityVideoManager.get();
    return ads && ads->DoShowInterstitialVideo(VIDEO_TAG_INTERSTITIAL);
}

bool AdManager::IsVideoRewardAvailable() const {
    const UnityAdManager* ads = unityVideoManager.get();
    return ads && ads->IsVideoAvailable(VIDEO_TAG_REWARD);
}

bool AdManager::IsInterstitialVideoAvailable() const {
    const UnityAdManager* ads = unityVideoManager.get();
    return ads && ads->IsVideoAvailable(VIDEO_TAG_INTERSTITIAL);
}

void AdManager::ChangeAccsetToken() {
    if (!Application::isPlaying()) return;
    if (HTTP* http = HTTP::Instance()) {
        http->UserInfo().AccessToken = kDummyAccessToken;
        Log::Info("AdManager: the access token was replaced with a dummy one");
    }
}

}  // namespace game

using engine::Behaviour;
using game::AdManager;
TAVIK_REGISTER(AdManager, Behaviour) {
    // VideoCompletedAction is not registered, so code has to set it at run time.
    c.Field("unityVideoManager", &AdManager::unityVideoManager);
    c.Method("ShowRewardedAdVideo", &AdManager::ShowRewardedAdVideo);
    c.Method("ChangeAccsetToken", &AdManager::ChangeAccsetToken);
}
