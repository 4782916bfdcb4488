#pragma once
// Rewarded and interstitial videos for the game, over UnityAdManager, behind the "Other" table's
// isOnUnityAds switch (shown only while it equals 1). F9 (a desktop key) spoils the session's
// access token so that the next server request is refused and the game returns to the login.
#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/Object.h"
#include "net/services/UnityAdManager.h"

namespace game {

class AdManager : public engine::Behaviour {
public:
    static constexpr const char* VIDEO_TAG_REWARD = "rewardedVideo";
    static constexpr const char* VIDEO_TAG_INTERSTITIAL = "video";
    static constexpr const char* kDummyAccessToken = "DUMMYTOK";

    // The live manager (the first one of the run), or null.
    static AdManager* Instance();

    std::function<void()> VideoCompletedAction;
    engine::Ref<UnityAdManager> unityVideoManager;  // set in the scene

    void Awake() override;
    void Update() override;

    // Keeps the completion action here and in the ad-service wrapper (null clears it).
    void Init(std::function<void()> completed_action);
    void ShowRewardedAdVideo();
    // True when an interstitial was shown.
    bool ShowInterstitialAdVideo();
    // The wrapper is set and the placement is ready (the switch is not consulted).
    bool IsVideoRewardAvailable() const;
    bool IsInterstitialVideoAvailable() const;
    // Replaces the user data's access token with a dummy text.
    void ChangeAccsetToken();

private:
    static bool AdsSwitchedOn();
    bool duplicate_ = false;
};

}  // namespace game
