/*
 * Exchanges gems for gold, either to cover a price the player cannot pay or to buy a fixed bundle.
 * Each Create overload prepares one of these modes and fills the popup through its own SetInfo;
 * both meet in ShowTexts. Yes checks the gems and sends the request, telling the modes apart by
 * whether Unlock holds an action. After the sale, UseGoldToUnlock runs that action and closes the
 * popup.
 */
#include "modes/PopupBuyGoldToUnlock.h"

#include "engine/Log.h"
#include "engine/Serialize.h"
#include "foundation/ConfigManager.h"
#include "foundation/UlqDebug.h"
#include "menu/MenuHelpers.h"
#include "modes/EconomyHelpers.h"
#include "modes/EconomyOperations.h"
#include "modes/ModesServices.h"
#include "modes/SideModeHelpers.h"
#include "net/HTTP.h"
#include "ui/UILabel.h"

namespace game {

using namespace engine;

namespace {

int PlayerGold() {
    const GamerInfo* g = menu::Profile();
    return g ? g->Gold : 0;
}

}  // namespace

Ref<PopupBuyGoldToUnlock>& PopupBuyGoldToUnlock::instance() {
    return World::Current().Singleton<PopupBuyGoldToUnlock>();
}

// A null result means the action was not run, so the caller must run it. With 500 gold against a
// price of 500 nothing opens; with 499 the popup does. Pass a non-empty action, because Yes treats
// an empty one as bundle mode.
PopupBuyGoldToUnlock* PopupBuyGoldToUnlock::Create(int goldCount, std::function<void()> unlock) {
    if (PlayerGold() >= goldCount) {
        // Nothing is short: no popup, and the caller goes on by itself.
        if (instance()) DestroyPopup();
        return nullptr;
    }
    return OpenInstance<PopupBuyGoldToUnlock>(instance(), "PopupBuyGoldToUnlock",
                                              [&](PopupBuyGoldToUnlock& p) {
                                                  p.Unlock = std::move(unlock);
                                                  p.SetInfo(goldCount);
                                              });
}

PopupBuyGoldToUnlock* PopupBuyGoldToUnlock::Create(int level) {
    const OtherConfig* other = menu::Other();
    // The sign is tested before the cast, since a negative level would turn into a huge unsigned
    // index.
    if (!other || level < 0 || static_cast<std::size_t>(level) >= other->BundleList.size()) {
        Log::Warn("PopupBuyGoldToUnlock: the \"Other\" table has no gold bundle {}", level);
        return nullptr;
    }
    return OpenInstance<PopupBuyGoldToUnlock>(instance(), "PopupBuyGoldToUnlock",
                                              [&](PopupBuyGoldToUnlock& p) {
                                                  // Clearing the action is what selects bundle mode;
                                                  // one left from an earlier use would make Yes send a
                                                  // missing-gold request.
                                                  p.Unlock = nullptr;
                                                  p.Level = level;
                                                  p.SetInfo();
                                              });
}

void PopupBuyGoldToUnlock::DestroyPopup() {
    // This runs before the close so that the view hidden behind the popup is back on every path
    // that goes through DestroyPopup.
    if (ModesServices::GunPickingOpen()) ModesServices::DisplayGunViewGroup(true);
    CloseInstance(instance(), true);
}

void PopupBuyGoldToUnlock::SetInfo(int goldCount) {
    // Gold is read again rather than passed in, so a refill uses the current balance.
    const int gold = PlayerGold();
    if (gold >= goldCount) {
        DestroyPopup();
        return;
    }
    GoldCount = goldCount;
    // For a price of 500 and 320 gold in hand, GoldNeed is 180, and only those 180 are priced in
    // gems.
    GoldNeed = goldCount - gold;
    GemNeed = ConfigManager::GetGemNeedForGold(GoldNeed);
    menu::SetText(Title, "NOT ENOUGH GOLD");
    ShowTexts(GoldNeed);
}

bool PopupBuyGoldToUnlock::SetInfo() {
    const OtherConfig* other = menu::Other();
    if (!other || Level < 0 || static_cast<std::size_t>(Level) >= other->BundleList.size()) {
        Log::Warn("PopupBuyGoldToUnlock: the \"Other\" table has no gold bundle {}", Level);
        DestroyPopup();
        return false;
    }
    const GoldBundle& bundle = other->BundleList[static_cast<std::size_t>(Level)];
    GoldCount = bundle.Gold;
    // Zero keeps the GoldNeed check in OnClick_BtnYes from refusing a bundle.
    GoldNeed = 0;
    GemNeed = bundle.Gem;
    menu::SetText(Title, "ARE YOU SURE?");
    ShowTexts(GoldCount);
    return true;
}

void PopupBuyGoldToUnlock::ShowTexts(int goldShown) {
    menu::SetText(DescLabel, sidemodes::Format("PopupBuyBPToUnlock_desc1", GemNeed));
    menu::SetText(DescLabel2, sidemodes::Format("PopupBuyBPToUnlock_desc2"));
    menu::SetText(Lb_GoldNeed, std::to_string(goldShown));
    menu::SetText(Lb_GemNeed, std::to_string(GemNeed));
}

void PopupBuyGoldToUnlock::UseGoldToUnlock() {
    // The action leaves the member before it runs, so a nested or repeated call finds nothing to
    // run a second time.
    std::function<void()> action = std::move(Unlock);
    Unlock = nullptr;
    // The action may close this popup; the reference lets the code notice that before touching the
    // object again.
    Ref<PopupBuyGoldToUnlock> self(this);
    if (action) action();
    if (!self) return;
    if (instance().get() == self.get()) {
        DestroyPopup();
        return;
    }
    // The action opened another exchange: only this one closes.
    Ref<PopupBuyGoldToUnlock> mine(self.get());
    // DestroyPopup would close whatever instance() now holds, which is the newer popup. This path
    // also leaves the gun view as it is.
    CloseInstance(mine, true);
}

void PopupBuyGoldToUnlock::OnClick_BtnYes() {
    UlqDebug::Log("OnClickBtnOk");
    if (GemNeed < 0 || GoldNeed < 0) return;
    if (economy::OpenGemShopIfShort(GemNeed)) return;
    HTTP* http = menu::Client();
    if (!http) return;
    HTTPMuaGoldRequest request;
    const bool simple = static_cast<bool>(Unlock);
    if (simple) {
        // The request carries the full price, 500 in the example above, while the tracking call
        // below reports the missing 180.
        request.GoldCount = GoldCount;
        request.Type = MuaGoldType::SIMPLE;
    } else {
        request.Level = Level;
        request.Type = MuaGoldType::BUNDLE;
    }
    economy::RequestMuaGold(request);
    economy::Track("BSNExchangeGemsForGold",
                   {{"UsedGems", static_cast<std::int64_t>(GemNeed)},
                    {"GoldReceived", static_cast<std::int64_t>(simple ? GoldNeed : GoldCount)}});
}

}  // namespace game

using game::PopupBase;
using game::PopupBuyGoldToUnlock;
TAVIK_REGISTER(PopupBuyGoldToUnlock, PopupBase) {
    c.Field("Title", &PopupBuyGoldToUnlock::Title);
    c.Field("DescLabel", &PopupBuyGoldToUnlock::DescLabel);
    c.Field("DescLabel2", &PopupBuyGoldToUnlock::DescLabel2);
    c.Field("Lb_GoldNeed", &PopupBuyGoldToUnlock::Lb_GoldNeed);
    c.Field("Lb_GemNeed", &PopupBuyGoldToUnlock::Lb_GemNeed);
    c.Method("OnClick_BtnYes", &PopupBuyGoldToUnlock::OnClick_BtnYes);
    c.Method("OnClick_BtnNo", &PopupBuyGoldToUnlock::OnClick_BtnNo);
    c.Method("OnBackBtnClick", &PopupBuyGoldToUnlock::OnBackBtnClick);
}
