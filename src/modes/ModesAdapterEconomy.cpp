// The economy's side of the modes adapter: energy, the gem and gold shops, the gem exchanges, the
// daily reward, the reward multiplier, the level-up and video reward popups.
#include "missionapi/Directory.h"
#include "modes/ModesAdapter.h"
#include "modes/PopupBuyGoldToUnlock.h"
#include "modes/PopupEnergy.h"
#include "modes/PopupPurchase.h"
#include "net/HTTP.h"

namespace game {

namespace {

void NotBuilt(const char* popup) {
    LogMissingOnce(popup, "not built yet: nothing opens");
}

}  // namespace

void ModesAdapter::OpenDailyReward() {
    NotBuilt("PopupDailyReward");
}
void ModesAdapter::OpenEnergy() {
    PopupEnergy::Create();
}
void ModesAdapter::OpenPurchase() {
    PopupPurchase::Create();
}
void ModesAdapter::OpenGoldPurchase() {
    NotBuilt("PopupGoldPurchase");
}
void ModesAdapter::OpenBuyBPToUnlock(int, UnlockTreeEnum, int) {
    NotBuilt("PopupBuyBPToUnlock");
}
void ModesAdapter::OpenLevelUp(int) {
    NotBuilt("PopupUpLevel");
}
void ModesAdapter::CloseEnergyPopup() {
    PopupEnergy::DestroyPopup();
}
void ModesAdapter::HidePurchasePopup() {
    NotBuilt("PopupPurchase");
}
void ModesAdapter::ClosePurchasePopup() {
    PopupPurchase::DestroyPopup();
}
void ModesAdapter::RefreshPurchaseWatchAd() {
    if (PopupPurchase* p = PopupPurchase::instance().get()) p->CheckWatchAd();
}
void ModesAdapter::OpenVideoReward(int, int) {
    NotBuilt("PopupVideoReward");
}
void ModesAdapter::CloseDailyRewardPopup() {}
void ModesAdapter::CloseBuyBPPopup() {}
void ModesAdapter::OpenGoldBought(int) {
    NotBuilt("PopupGoldPurchaseSuccess");
}
void ModesAdapter::CloseBuyGoldPopup() {
    PopupBuyGoldToUnlock::DestroyPopup();
}
void ModesAdapter::UseGoldToUnlock() {
    if (PopupBuyGoldToUnlock* p = PopupBuyGoldToUnlock::instance().get()) p->UseGoldToUnlock();
}

void ModesAdapter::PopupX5Bounus_Create(MISSION_TYPE, int, int, int bpTong, int) {
    // Without the offer the win is sent without the multiplier.
    NotBuilt("PopupX5Bounus");
    if (HTTP* http = HTTP::Instance()) http->WinMission(bpTong, false);
}
void ModesAdapter::OpenEnergyPopup() {
    PopupEnergy::Create();
}
void ModesAdapter::OpenPurchasePopup() {
    PopupPurchase::Create();
}

}  // namespace game
