/*
 * Offers the two ways to more energy and keeps the regeneration countdown running. Create opens
 * the popup, registers the video reward and tracks the opening. Init writes the fixed texts and
 * InitState the price and the refill button, while Update rewrites both countdowns each frame. A
 * refill is requested only after the cap and the gems have been checked; otherwise the player is
 * offered the gem shop.
 */
#include "modes/PopupEnergy.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/Log.h"
#include "engine/Serialize.h"
#include "foundation/PopupYesNo.h"
#include "menu/MenuHelpers.h"
#include "modes/EconomyHelpers.h"
#include "modes/EconomyOperations.h"
#include "modes/PopupPurchase.h"
#include "modes/SideModeHelpers.h"
#include "net/HTTP.h"
#include "net/services/AdManager.h"
#include "net/startup/MainGameManager.h"
#include "ui/UIButton.h"
#include "ui/UILabel.h"

namespace game {

using namespace engine;
using platform::TimeSpan;

namespace {

// What a finished video pays while the energy popup was the last to hand over its reward.
void EnergyVideoReward() {
    // A free function rather than a member, so the callback given to the ad manager does not refer
    // to a popup that may have been closed by then.
    economy::ClaimVideoReward(false, "TheLucWatchVideo");
}

}  // namespace

Ref<PopupEnergy>& PopupEnergy::instance() {
    return World::Current().Singleton<PopupEnergy>();
}

PopupEnergy* PopupEnergy::Create() {
    PopupEnergy* p = OpenInstance<PopupEnergy>(instance(), "PopupEnergy", [](PopupEnergy& e) { e.Init(); });
    if (!p) {
        Log::Warn("PopupEnergy the template GUI/Popup/PopupEnergy cannot be made");
        return nullptr;
    }
    // Reached only when the popup exists, so a failed opening neither registers the reward nor
    // tracks the event.
    if (AdManager* ads = economy::Ads()) ads->Init(&EnergyVideoReward);
    economy::Track("TheLucOpen");
    return p;
}

void PopupEnergy::DestroyPopup() {
    CloseInstance(instance(), true);
}

void PopupEnergy::Init() {
    menu::SetText(lblDescription, menu::Text("EnergyDescription"));
    menu::SetText(lblWait, menu::Text("EnergyWait0"));
    menu::SetText(lblWatchVideo, menu::Text("EnergyWatchVideo"));
    InitState();
}

// Without a profile or a table the answer is false, so the refill button stays enabled and the
// later checks in OnFillClick decide.
bool PopupEnergy::EnergyFull() {
    const GamerInfo* g = menu::Profile();
    const OtherConfig* other = menu::Other();
    return g && other && g->TheLuc >= other->MaxTheLuc;
}

void PopupEnergy::InitState() {
    menu::SetText(lblFill0, menu::Text("EnergyFill"));
    const HTTPUserInfo* user = menu::User();
    const OtherConfig* other = menu::Other();
    // Points needed times gems per point: 7 points at 2 gems cost 14. The cast comes before the
    // multiplication so that the product is computed in the wider type. Without user data one
    // point is assumed, and without the table the price is 0.
    const long long price =
        static_cast<long long>(user ? user->GetTheLucNeedToMax() : 1) * (other ? other->MotTheLucGem : 0);
    menu::SetText(lblFill1, std::to_string(price));
    if (btnFill) btnFill->SetIsEnabled(!EnergyFull());
}

// Having exactly the price is enough. Absent user data, profile or table means the purchase cannot
// be paid for.
bool PopupEnergy::CheckMuaTheLuc(int theLucCanMua) const {
    const HTTPUserInfo* user = menu::User();
    const OtherConfig* other = menu::Other();
    if (!user || !user->Gamer || !other) return false;
    return user->Gamer->Gem >= static_cast<long long>(theLucCanMua) * other->MotTheLucGem;
}

void PopupEnergy::OnFillClick() {
    // Checked again because the button was set when the popup was filled, and energy may have
    // regenerated to the cap since then.
    if (EnergyFull()) {
        Log::Info("PopupEnergy: the energy is full, nothing to refill");
        return;
    }
    const HTTPUserInfo* user = menu::User();
    HTTP* http = menu::Client();
    const OtherConfig* other = menu::Other();
    // The fallback of 1 never reaches the server: without user data CheckMuaTheLuc refuses, and
    // the dialog below is shown.
    const int count = user ? user->GetTheLucNeedToMax() : 1;
    if (http && CheckMuaTheLuc(count)) {
        economy::RequestMuaTheLuc(count);
        economy::Track("TheLucBuyFull",
                       {{"Amount", static_cast<std::int64_t>(count) * (other ? other->MotTheLucGem : 0)}});
        DestroyPopup();
        return;
    }
    PopupYesNo::Create(
        menu::Text("Suggest_BuyGemTitle"), menu::Text("Suggest_BuyGemMess"), menu::Text("YES"),
        menu::Text("NO"), [] { PopupPurchase::Create(); }, nullptr);
}

void PopupEnergy::OnWatchVideoClick() {
    economy::WatchVideo(IsNeedShowVideo);
}

// The first point arrives after t1 and each further one takes a full interval. With 2 minutes to
// the next point, 4 missing and 5 minutes per point, the result is 2 + 3 * 5 = 17 minutes. At or
// above the cap it is zero, whatever t1 is.
TimeSpan PopupEnergy::FullEnergyTime(TimeSpan t1, int missing, int minutesPerPoint) {
    if (missing <= 0) return {};
    return t1 + TimeSpan::FromMinutes(static_cast<double>(missing - 1) * minutesPerPoint);
}

// The numbers are not padded: 4 minutes and 5 seconds read 4'5''.
std::string PopupEnergy::NextPointText(TimeSpan t1) {
    return fmt::format("{}'{}''", t1.Minutes(), t1.Seconds());
}

std::string PopupEnergy::FullEnergyText(TimeSpan t2) {
    return fmt::format("{}h:{}'{}''", t2.Hours(), t2.Minutes(), t2.Seconds());
}

void PopupEnergy::Update() {
    // Asked on each frame because a video requested earlier may become ready at any time;
    // OnWatchVideoClick uses the same flag.
    economy::ShowVideoOnceReady(IsNeedShowVideo);
    MainGameManager* manager = MainGameManager::Instance();
    // An overdue point (its refresh is on its way) counts as due now.
    const TimeSpan t1 = std::max(manager ? manager->Get1EnergyRemainTime() : TimeSpan{}, TimeSpan{});
    menu::SetText(lblWait0, sidemodes::Format("EnergyWait1", NextPointText(t1)));
    const GamerInfo* g = menu::Profile();
    const OtherConfig* other = menu::Other();
    // Without a profile or table this is 0, and above the cap it is negative; FullEnergyTime turns
    // both into a zero wait.
    const int missing = g && other ? other->MaxTheLuc - g->TheLuc : 0;
    const TimeSpan t2 = FullEnergyTime(t1, missing, other ? other->SoPhutHoiTheLuc : 0);
    menu::SetText(lblWait1, sidemodes::Format("EnergyWait2", FullEnergyText(t2)));
}

}  // namespace game

using game::PopupBase;
using game::PopupEnergy;
// Registers the widgets and click handlers by name. IsNeedShowVideo is left out, as it is runtime
// state that starts as false with each popup.
TAVIK_REGISTER(PopupEnergy, PopupBase) {
    c.Field("lblDescription", &PopupEnergy::lblDescription);
    c.Field("lblWait", &PopupEnergy::lblWait);
    c.Field("lblWait0", &PopupEnergy::lblWait0);
    c.Field("lblWait1", &PopupEnergy::lblWait1);
    c.Field("lblWatchVideo", &PopupEnergy::lblWatchVideo);
    c.Field("lblFill0", &PopupEnergy::lblFill0);
    c.Field("lblFill1", &PopupEnergy::lblFill1);
    c.Field("btnFill", &PopupEnergy::btnFill);
    c.Field("btnWatchVideo", &PopupEnergy::btnWatchVideo);
    c.Method("OnFillClick", &PopupEnergy::OnFillClick);
    c.Method("OnWatchVideoClick", &PopupEnergy::OnWatchVideoClick);
    c.Method("OnCloseClick", &PopupEnergy::OnCloseClick);
    c.Method("OnBackBtnClick", &PopupEnergy::OnBackBtnClick);
}
