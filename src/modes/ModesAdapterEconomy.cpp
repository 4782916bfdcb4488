// The economy's side of the modes adapter: energy, the gem and gold shops, the gem exchanges, the
// daily reward, the reward multiplier, the level-up and video reward popups.
#include "engine/Log.h"
#include "modes/ModesAdapter.h"
#include "modes/PopupBuyBPToUnlock.h"
#include "modes/PopupBuyGoldToUnlock.h"
#include "modes/PopupDailyReward.h"
#include "modes/PopupEnergy.h"
#include "modes/PopupGoldPurchase.h"
#include "modes/PopupGoldPurchaseSuccess.h"
#include "modes/PopupPurchase.h"
#include "modes/PopupUpLevel.h"
#include "modes/PopupVideoReward.h"
#include "modes/PopupX5Bounus.h"
#include "net/HTTP.h"

namespace game {

using RewardType = HTTPGetRewardFromWatchAdResponse::RewardType;

void ModesAdapter::OpenDailyReward() {
    PopupDailyReward::Create();
}
void ModesAdapter::OpenEnergy() {
    PopupEnergy::Create();
}
void ModesAdapter::OpenPurchase() {
    PopupPurchase::Create();
}
void ModesAdapter::OpenGoldPurchase() {
    PopupGoldPurchase::Create();
}
void ModesAdapter::OpenBuyBPToUnlock(int missing, UnlockTreeEnum tree, int node) {
    PopupBuyBPToUnlock::Create(missing, tree, node);
}
void ModesAdapter::OpenLevelUp(int levels) {
    PopupUpLevel::Create(levels);
}
void ModesAdapter::CloseEnergyPopup() {
    PopupEnergy::DestroyPopup();
}
void ModesAdapter::HidePurchasePopup() {
    PopupPurchase::Hide();
}
void ModesAdapter::ClosePurchasePopup() {
    PopupPurchase::DestroyPopup();
}
void ModesAdapter::RefreshPurchaseWatchAd() {
    if (PopupPurchase* p = PopupPurchase::instance().get()) p->CheckWatchAd();
}
void ModesAdapter::OpenVideoReward(int rewardType, int amount) {
    HTTPGetRewardFromWatchAdResponse reward;
    reward.Type = static_cast<RewardType>(rewardType);
    reward.Reward = amount;
    const bool known = reward.Type == RewardType::THELUC || reward.Type == RewardType::GEM;
    if (!known || amount <= 0) {
        // Nothing received to show: the hidden gem shop comes back instead.
        engine::Log::Warn("PopupVideoReward: the reward reply brings nothing to show (kind {}, amount {})",
                          rewardType, amount);
        PopupPurchase::ShowAgain();
        return;
    }
    // The reply hid the gem shop for any reward; an energy reward is not the shop's, so it shows
    // again at once (a gem reward brings it back when its popup closes).
    if (!PopupVideoReward::Create(reward) || reward.Type == RewardType::THELUC) PopupPurchase::ShowAgain();
}
void ModesAdapter::CloseDailyRewardPopup() {
    PopupDailyReward::DestroyPopup();
}
void ModesAdapter::CloseBuyBPPopup() {
    PopupBuyBPToUnlock::DestroyPopup();
}
void ModesAdapter::OpenGoldBought(int level) {
    PopupGoldPurchaseSuccess::Create(level);
}
void ModesAdapter::CloseBuyGoldPopup() {
    PopupBuyGoldToUnlock::DestroyPopup();
}
void ModesAdapter::UseGoldToUnlock() {
    if (PopupBuyGoldToUnlock* p = PopupBuyGoldToUnlock::instance().get()) p->UseGoldToUnlock();
}

void ModesAdapter::PopupX5Bounus_Create(MISSION_TYPE missionType, int battlePoint, int bpThuong, int bpTong,
                                        int exp) {
    if (PopupX5Bounus::Create(missionType, battlePoint, bpThuong, bpTong, exp)) return;
    // Without the offer the win is sent without the multiplier.
    engine::Log::Warn("PopupX5Bounus: the offer cannot be opened; the win goes without the multiplier");
    if (HTTP* http = HTTP::Existing()) http->WinMission(battlePoint, false);
}
void ModesAdapter::OpenEnergyPopup() {
    PopupEnergy::Create();
}
void ModesAdapter::OpenPurchasePopup() {
    PopupPurchase::Create();
}

}  // namespace game
