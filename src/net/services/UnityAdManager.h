#pragma once
// The video-ad service wrapper: initialises the service with the game's id, shows rewarded videos
// with result handling and interstitials without.
#include <functional>
#include <string>

#include "engine/Component.h"
#include "platform/VideoAds.h"

namespace game {

class UnityAdManager : public engine::Behaviour {
public:
    // The live wrapper (the first one of the run), or null.
    static UnityAdManager* Instance();

    // Run when a rewarded video has been watched to the end.
    std::function<void()> VideoCompletedAction;
    // The ad service's identifier of the game (from the platform settings).
    std::string GameID;
    int gameID = 0;  // not used

    void Awake() override;

    void Init(std::function<void()> completed_action);
    bool IsVideoAvailable(const std::string& tag) const;
    // False when the placement is not ready.
    bool DoShowInterstitialVideo(const std::string& tag);
    bool DoShowRewardVideo(const std::string& tag);
    void HandleShowResult(platform::ShowResult result);
    void OnVideoCompleted();
};

}  // namespace game
