/*
 * Stateless steps for popups: the caller owns the wish flag that links WatchVideo, which sets it
 * when no video is ready, to ShowVideoOnceReady, which polls and clears it. Claims and wins go out
 * as server requests.
 */
#include "modes/EconomyHelpers.h"

#include "foundation/PopupNetworkLoading.h"
#include "menu/MenuHelpers.h"
#include "missionapi/Directory.h"
#include "missionapi/MissionRun.h"
#include "modes/EconomyOperations.h"
#include "modes/PopupPurchase.h"
#include "net/HTTP.h"
#include "net/services/AdManager.h"
#include "net/services/TavikAnalytics.h"
#include "ui/Localization.h"

namespace game::economy {

AdManager* Ads() {
    return AdManager::Instance();
}

bool VideoReady() {
    AdManager* ads = Ads();
    return ads && ads->IsVideoRewardAvailable();
}

void Track(const std::string& name, const platform::AnalyticsParams& params) {
    if (TavikAnalytics* analytics = TavikAnalytics::Instance()) analytics->TavikTrackingEvent(name, params);
}

void WatchVideo(bool& isNeedShowVideo) {
    if (VideoReady()) {
        if (AdManager* ads = Ads()) ads->ShowRewardedAdVideo();
        return;
    }
    PopupNetworkLoading::Create(ui::Localization::Get("LoadingLabel"), 30, true,
                                PopupNetworkLoading::PopupType::NORMAL);
    isNeedShowVideo = true;
}

void ShowVideoOnceReady(bool& isNeedShowVideo) {
    if (!isNeedShowVideo || !VideoReady()) return;
    // Cleared first, so later frames return early and one wish shows one video. VideoReady has
    // just proved Ads() non-null, hence the unchecked call below.
    isNeedShowVideo = false;
    Ads()->ShowRewardedAdVideo();
    PopupNetworkLoading::DestroyPopup();
}

void ClaimVideoReward(bool gems, const char* event) {
    using RewardType = HTTPGetRewardFromWatchAdRequest::RewardType;
    RequestGetRewardWatchAd(gems ? RewardType::GEM : RewardType::THELUC);
    Track(event);
}

bool OpenGemShopIfShort(long long gems) {
    const GamerInfo* g = menu::Profile();
    // A missing profile counts as 0 gems. An exact balance suffices: 50 gems against a price of 50
    // gives false, 49 opens the shop.
    if ((g ? g->Gem : 0) >= gems) return false;
    PopupPurchase::Create();
    return true;
}

void WinMission(int battlePoint, bool isUseMultiBP) {
    if (menu::Client()) IMissionOperations::Win(battlePoint, isUseMultiBP);
}

}  // namespace game::economy
