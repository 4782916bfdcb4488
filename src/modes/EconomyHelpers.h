#pragma once
// Small steps the economy's popups share: the video facade, the watch-video button and the wait
// for a video that is not ready yet, the gem shop for a shortfall, and the analytics events with
// parameters (texts, sprites and the medal are the side modes' helpers, SideModeHelpers.h).
#include <string>
#include <string_view>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "platform/Analytics.h"

namespace game {

class AdManager;

namespace economy {

// The ad facade (null when the start-up made none).
AdManager* Ads();
// A rewarded video is ready.
bool VideoReady();
// Logs an analytics event (nothing without the analytics wrapper).
void Track(const std::string& name, const platform::AnalyticsParams& params = {});
// The watch-video button of the energy popup and the gem shop: shows the ready video, or opens
// the network-wait popup ("LoadingLabel", 30 seconds) and notes the wish in `isNeedShowVideo`.
void WatchVideo(bool& isNeedShowVideo);
// Their per-frame step: a wished video is shown as soon as one is ready, and the wait closes.
void ShowVideoOnceReady(bool& isNeedShowVideo);
// What a finished video pays: the reward request of that kind (`gems`: gems, else energy), then
// the analytics event.
void ClaimVideoReward(bool gems, const char* event);
// True (and the gem shop opened) when the player's gems are below `gems`.
bool OpenGemShopIfShort(long long gems);
// The after-win multiplier's answer: the mission's end as a win (nothing without a server client;
// logged once, nothing sent, without the mission's operations).
void WinMission(int battlePoint, bool isUseMultiBP);

}  // namespace economy
}  // namespace game
