/*
 * Opens the gem shop and connects its watch-video button to the shared video helpers.
 * IsNeedShowVideo links the click to Update, which passes the flag on at every call so that a
 * waiting request can be served. Hide and ShowAgain switch the game object off and on instead of
 * closing it, so the same popup comes back.
 */
#include "modes/PopupPurchase.h"

#include "engine/GameObject.h"
#include "engine/Serialize.h"
#include "menu/MenuHelpers.h"
#include "modes/EconomyHelpers.h"
#include "net/HTTP.h"
#include "net/services/AdManager.h"

namespace game {

using namespace engine;

namespace {

// What a finished video pays while the gem shop was the last to hand over its reward.
void GemVideoReward() {
    economy::ClaimVideoReward(true, "GemWatchVideo");
}

}  // namespace

Ref<PopupPurchase>& PopupPurchase::instance() {
    return World::Current().Singleton<PopupPurchase>();
}

PopupPurchase* PopupPurchase::Create() {
    PopupPurchase* p =
        OpenInstance<PopupPurchase>(instance(), "PopupPurchase", [](PopupPurchase& s) { s.Init(); });
    // A shop that failed to open neither replaces the ad reward callback nor logs the event.
    if (!p) return nullptr;
    if (AdManager* ads = economy::Ads()) ads->Init(&GemVideoReward);
    economy::Track("NapGemOpen");
    return p;
}

void PopupPurchase::DestroyPopup() {
    CloseInstance(instance(), true);
}

void PopupPurchase::Hide() {
    if (PopupPurchase* p = instance().get()) p->gameObject()->SetActive(false);
}

void PopupPurchase::ShowAgain() {
    PopupPurchase* p = instance().get();
    if (!p) return;
    p->gameObject()->SetActive(true);
    // The day's video count may have changed while the shop was hidden, so the button is checked
    // again.
    p->CheckWatchAd();
}

void PopupPurchase::CheckWatchAd() {
    const GamerInfo* g = menu::Profile();
    const OtherConfig* other = menu::Other();
    // With a limit of 3, counts 0 to 2 show the button and 3 hides it. A missing profile or table
    // hides it too.
    const bool left = g && other && g->GetLuotGemFromAds() < other->LuotGetGemFromAd;
    menu::SetActive(btnWatchVideo.get(), left);
}

void PopupPurchase::OnWatchVideoClick() {
    economy::WatchVideo(IsNeedShowVideo);
}

void PopupPurchase::Update() {
    economy::ShowVideoOnceReady(IsNeedShowVideo);
}

}  // namespace game

using game::PopupBase;
using game::PopupPurchase;
TAVIK_REGISTER(PopupPurchase, PopupBase) {
    c.Field("btnWatchVideo", &PopupPurchase::btnWatchVideo);
    c.Method("OnWatchVideoClick", &PopupPurchase::OnWatchVideoClick);
    c.Method("OnCloseClick", &PopupPurchase::OnCloseClick);
    c.Method("OnBackBtnClick", &PopupPurchase::OnBackBtnClick);
}
