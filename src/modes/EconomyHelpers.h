#pragma once
// Small steps the economy's popups share: the texts, the sprites and the labels they fill, the
// video facade and the analytics they report to, and the wait popup they open while a video loads.
#include <string>
#include <string_view>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "platform/Analytics.h"

namespace ui {
class UILabel;
class UISprite;
}  // namespace ui

namespace game {

class AdManager;

namespace economy {

// The localized text of a key used as a format with the given values ("{0}", "{1}").
template <class... A>
std::string Format(std::string_view key, const A&... args);

void SetText(ui::UILabel* label, const std::string& text);
void SetSprite(ui::UISprite* sprite, const std::string& name);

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

}  // namespace economy
}  // namespace game

#include "ui/Localization.h"

template <class... A>
std::string game::economy::Format(std::string_view key, const A&... args) {
    return ui::Localization::Format(key, args...);
}
