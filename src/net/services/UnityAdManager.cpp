/*
 * Wraps the platform's video-ad service for the rest of the game. Awake starts the service with
 * the id from the platform settings, and both show methods first ask whether the placement is
 * ready. A rewarded show passes its result through HandleShowResult to the stored action; an
 * interstitial reports nothing back. Without a current world or an ad service, showing simply
 * answers false.
 */
#include "net/services/UnityAdManager.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Serialize.h"
#include "engine/World.h"
#include "foundation/KeptAlive.h"
#include "platform/Services.h"

using namespace engine;

namespace game {

namespace {
platform::VideoAds* Service() {
    if (!World::HasCurrent()) return nullptr;
    return platform::Services::Current().videoAds.get();
}
}  // namespace

UnityAdManager* UnityAdManager::Instance() {
    if (!World::HasCurrent()) return nullptr;
    return World::Current().Singleton<UnityAdManager>().get();
}

void UnityAdManager::Awake() {
    if (!KeepAlive(this)) return;  // a later copy of a reloaded scene, on its way out
    GameID = platform::Services::Current().settings.adsGameId;
    if (platform::VideoAds* ads = Service()) ads->Initialize(GameID, false);
}

// Replaces the previous action. It stays set after it has run, so one call covers several rewarded
// videos.
void UnityAdManager::Init(std::function<void()> completed_action) {
    VideoCompletedAction = std::move(completed_action);
}

bool UnityAdManager::IsVideoAvailable(const std::string& tag) const {
    const platform::VideoAds* ads = Service();
    return ads && ads->IsReady(tag);
}

bool UnityAdManager::DoShowInterstitialVideo(const std::string& tag) {
    if (!IsVideoAvailable(tag)) return false;
    // Service() cannot be null here, since IsVideoAvailable has just answered true.
    Service()->Show(tag, nullptr);
    return true;
}

bool UnityAdManager::DoShowRewardVideo(const std::string& tag) {
    if (!IsVideoAvailable(tag)) return false;
    // The result can arrive after this component is gone; the Ref then yields null and the result
    // is dropped.
    Ref<UnityAdManager> self(this);
    Service()->Show(tag, [self](platform::ShowResult result) {
        if (UnityAdManager* me = self.get()) me->HandleShowResult(result);
    });
    return true;
}

// Only Finished runs the completion action, so a skipped or failed video gives nothing.
void UnityAdManager::HandleShowResult(platform::ShowResult result) {
    switch (result) {
        case platform::ShowResult::Failed:
            Log::Error("The ad failed to be shown.");
            break;
        case platform::ShowResult::Skipped:
            Log::Info("The ad was skipped before reaching the end.");
            break;
        case platform::ShowResult::Finished:
            Log::Info("The ad was successfully shown.");
            OnVideoCompleted();
            break;
    }
}

void UnityAdManager::OnVideoCompleted() {
    if (VideoCompletedAction) VideoCompletedAction();
}

}  // namespace game

using engine::Behaviour;
using game::UnityAdManager;
TAVIK_REGISTER(UnityAdManager, Behaviour) {
    c.Field("GameID", &UnityAdManager::GameID);
    c.Field("gameID", &UnityAdManager::gameID);
    c.Method("OnVideoCompleted", &UnityAdManager::OnVideoCompleted);
}
