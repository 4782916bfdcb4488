// Placeholders of the economy's popups until they are built: each says once that it is missing
// and opens nothing. (This file goes when the popups come.)
#include "missionapi/Directory.h"
#include "modes/ModesServices.h"
#include "modes/PopupBuyGoldToUnlock.h"
#include "modes/PopupEnergy.h"
#include "modes/PopupPurchase.h"

namespace game {

using namespace engine;

// Returned by reference, so callers work on the World's own entry; each World has its own.
Ref<PopupBuyGoldToUnlock>& PopupBuyGoldToUnlock::instance() {
    return World::Current().Singleton<PopupBuyGoldToUnlock>();
}
// The callback is dropped without being called. Callers have to accept the null result, which both
// overloads return.
PopupBuyGoldToUnlock* PopupBuyGoldToUnlock::Create(int, std::function<void()>) {
    LogMissingOnce("PopupBuyGoldToUnlock", "the gold exchange is not built: nothing opens");
    return nullptr;
}
PopupBuyGoldToUnlock* PopupBuyGoldToUnlock::Create(int) {
    LogMissingOnce("PopupBuyGoldToUnlock", "the gold exchange is not built: nothing opens");
    return nullptr;
}
// The gun views are shown again before the popup closes, and this happens even when no exchange is
// open, because the instance is not checked first.
void PopupBuyGoldToUnlock::DestroyPopup() {
    if (ModesServices::GunPickingOpen()) ModesServices::DisplayGunViewGroup(true);
    CloseInstance(instance(), true);
}
// RequestMuaGold calls this after a simple purchase; it amounts to a plain close, including the
// return of the gun views.
void PopupBuyGoldToUnlock::UseGoldToUnlock() {
    DestroyPopup();
}

Ref<PopupEnergy>& PopupEnergy::instance() {
    return World::Current().Singleton<PopupEnergy>();
}
PopupEnergy* PopupEnergy::Create() {
    LogMissingOnce("PopupEnergy", "the energy popup is not built: nothing opens");
    return nullptr;
}
void PopupEnergy::DestroyPopup() {
    CloseInstance(instance(), true);
}

Ref<PopupPurchase>& PopupPurchase::instance() {
    return World::Current().Singleton<PopupPurchase>();
}
PopupPurchase* PopupPurchase::Create() {
    LogMissingOnce("PopupPurchase", "the gem shop is not built: nothing opens");
    return nullptr;
}
// RequestMuaExp calls this on acceptance and on a refusal that carries a status.
void PopupPurchase::DestroyPopup() {
    CloseInstance(instance(), true);
}
void PopupPurchase::CheckWatchAd() {}

}  // namespace game
