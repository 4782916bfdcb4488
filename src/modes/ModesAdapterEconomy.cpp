// The economy's side of the modes adapter: the energy popup, the gem and gold shops, the battle-point
// exchange, the daily reward, the reward multiplier and the level-up popup, as the menus and the
// mission open them (the economy's replies are answered in EconomyOperations.cpp).
#include "engine/Log.h"
#include "modes/EconomyHelpers.h"
#include "modes/ModesAdapter.h"
#include "modes/PopupBuyBPToUnlock.h"
#include "modes/PopupDailyReward.h"
#include "modes/PopupEnergy.h"
#include "modes/PopupGoldPurchase.h"
#include "modes/PopupPurchase.h"
#include "modes/PopupUpLevel.h"
#include "modes/PopupX5Bounus.h"

namespace game {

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

void ModesAdapter::PopupX5Bounus_Create(MISSION_TYPE missionType, int battlePoint, int bpThuong, int bpTong,
                                        int exp) {
    if (PopupX5Bounus::Create(missionType, battlePoint, bpThuong, bpTong, exp)) return;
    // Without the offer the win is sent without the multiplier.
    engine::Log::Warn("PopupX5Bounus: the offer cannot be opened; the win goes without the multiplier");
    economy::WinMission(battlePoint, false);
}
void ModesAdapter::OpenEnergyPopup() {
    PopupEnergy::Create();
}
void ModesAdapter::OpenPurchasePopup() {
    PopupPurchase::Create();
}

}  // namespace game
