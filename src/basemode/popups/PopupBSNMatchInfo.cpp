/*
 * Fills the match popup from the found opponent and the balance table, then turns its buttons into
 * requests. Attack and refind both go through PayThen, which compares the player's gold with the
 * price and runs StartMission or RefindMatch either at once or after the gold exchange. The
 * revenge flag chooses which buttons and labels SetInfo fills, so it has to be set before the
 * popup opens. SetInfo also keeps the map that StartMission later sends.
 */
#include "basemode/popups/PopupBSNMatchInfo.h"

#include <cmath>

#include "basemode/BaseAttackOperations.h"
#include "basemode/popups/BsnTexts.h"
#include "basemode/popups/PopupBSNGunPicking.h"
#include "basemode/popups/PopupBSNMatchFinding.h"
#include "engine/Serialize.h"
#include "foundation/UlqDebug.h"
#include "menu/GUIEventButton.h"
#include "menu/MenuServices.h"
#include "missionapi/IHud.h"
#include "modes/PopupBuyGoldToUnlock.h"
#include "modes/PopupEnergy.h"
#include "net/HTTP.h"
#include "ui/UILabel.h"
#include "ui/UISprite.h"

namespace game {

using namespace engine;

namespace {

// Converts without undefined behaviour: casting a float outside the int range is undefined in C++,
// so the value is clamped first, in double, which holds both int limits exactly. NaN and
// infinities give 0.
int ToInt(float v) {
    if (!std::isfinite(v)) return 0;
    return static_cast<int>(
        std::clamp<double>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Runs the popup's `act` at once when the player's gold reaches `price` (enough when equal), else
// through the gem-for-gold exchange, which runs it once the missing gold has been bought.
void PayThen(PopupBSNMatchInfo* popup, int price, void (PopupBSNMatchInfo::*act)()) {
    // Gold is only compared here; nothing is deducted on the client.
    if (bsn::Gold() >= price) {
        (popup->*act)();
        return;
    }
    // The callback may run long after this call, so it holds a Ref instead of the raw pointer and
    // does nothing if the popup is gone by then.
    Ref<PopupBSNMatchInfo> self(popup);
    PopupBuyGoldToUnlock::Create(price, [self, act] {
        if (PopupBSNMatchInfo* p = self.get()) (p->*act)();
    });
}

}  // namespace

Ref<PopupBSNMatchInfo>& PopupBSNMatchInfo::instance() {
    return World::Current().Singleton<PopupBSNMatchInfo>();
}

bool& PopupBSNMatchInfo::Revenge() {
    return bsn::Flags().revenge;
}

bool& PopupBSNMatchInfo::Refinding() {
    return bsn::Flags().refinding;
}

PopupBSNMatchInfo* PopupBSNMatchInfo::Create(const BSNMapInfo& map, const std::string& playerName,
                                             int currentGold, bool revenge) {
    // Set before opening, because SetInfo reads the flag while the popup is being built. The
    // overload without `revenge` leaves the flag as it was, so a new opponent found from an attack
    // popup keeps the attack form.
    Revenge() = revenge;
    return Create(map, playerName, currentGold);
}

PopupBSNMatchInfo* PopupBSNMatchInfo::Create(const BSNMapInfo& map, const std::string& playerName,
                                             int currentGold) {
    if (IMissionPopups* popups = IMissionPopups::Get()) popups->PopupMissionVictory_DestroyPopup();
    return OpenInstance<PopupBSNMatchInfo>(instance(), "PopupBSNMatchInfo", [&](PopupBSNMatchInfo& p) {
        p.SetInfo(map, playerName, currentGold);
    });
}

void PopupBSNMatchInfo::DestroyPopup() {
    CloseInstance(instance(), false);
}

// With 1234 gold, 20 percent and a rate of 1.5, the product is 24680, 246.8 rounds up to 247, and
// 370.5 is cut to 370, shown as "247-370". The upper figure is built from the rounded lower one,
// not from the raw gold. The product is taken in long long because gold times percent can exceed
// an int.
std::pair<int, int> PopupBSNMatchInfo::PossibleGold(int defenderGold, int maxAchievedPercent,
                                                    float headshotRate) {
    const auto product = static_cast<long long>(defenderGold) * maxAchievedPercent;
    const int low = ToInt(std::ceil(static_cast<float>(product) / 100.0f));
    const int high = ToInt(std::trunc(static_cast<float>(low) * headshotRate));
    return {low, high};
}

void PopupBSNMatchInfo::SetInfo(const BSNMapInfo& map, const std::string& playerName, int currentGold) {
    const BattleSimulationConfig* cfg = bsn::Table();
    const OtherConfig* other = bsn::Other();
    // Without a table or profile data the popup still opens, with zeros for the missing costs.
    const int perAttack = cfg ? cfg->GoldPerAttack : 0;
    const int energy = other ? other->BSNTheLuc : 0;
    // The two forms have their own gold and energy labels, so each branch fills only the set
    // belonging to the buttons it shows.
    if (Revenge()) {
        bsn::SetActive(AttackBtn, false);
        bsn::SetActive(RematchBtn, false);
        bsn::SetActive(RevengeBtn, true);
        bsn::SetText(titleLabel, bsn::Text("Popup_Match_Title_Revenge"));
        bsn::SetText(revengeGold, std::to_string(perAttack));
        bsn::SetText(revengeTheLuc, std::to_string(energy));
    } else {
        bsn::SetActive(AttackBtn, true);
        bsn::SetActive(RematchBtn, true);
        bsn::SetActive(RevengeBtn, false);
        bsn::SetText(refindMatchPrice, std::to_string(cfg ? cfg->GoldPerRematch : 0));
        bsn::SetText(attackGold, std::to_string(perAttack));
        bsn::SetText(titleLabel, bsn::Text("Popup_Match_Title_Attack"));
        bsn::SetText(attackTheLuc, std::to_string(energy));
    }
    bsn::SetText(waves, std::to_string(map.WaveNuber));
    if (SprLayout) SprLayout->SetSpriteName("map_" + std::to_string(map.Layout));
    bsn::SetText(defenderName, playerName);
    const auto [low, high] = PossibleGold(currentGold, cfg ? cfg->MaxAchievedGoldPercentage : 0,
                                          cfg ? cfg->HeadshotGoldBonusRate : 0.0f);
    bsn::SetText(possibleOutcome, std::to_string(low) + "-" + std::to_string(high));
    // Kept for StartMission, which sends this map back to the server as the mission to play.
    MapDef = map;
    // A new opponent on screen ends the search that RefindMatch marked as under way.
    Refinding() = false;
    SetGunInfo();
}

// Separate from SetInfo so that the gun can be redrawn after a change without the opponent's data.
// With no profile the gun value falls back to 0, and a gun without a table row gets an empty name.
void PopupBSNMatchInfo::SetGunInfo() {
    const GamerInfo* g = bsn::Profile();
    const auto gun = static_cast<WeaponName>(g ? g->BsnEquippedGun : 0);
    if (currentGunSprite) currentGunSprite->SetSpriteName(GUIEventButton::WeaponSpriteName(EnumName(gun)));
    const BattleSimulationConfig* cfg = bsn::Table();
    const BattleSimulationGunConfig* row = cfg ? cfg->GetGunConfig(gun) : nullptr;
    bsn::SetText(currentGunName, row ? bsn::Upper(row->DisplayName) : std::string());
}

// The tutorial step advances on the tap itself, before the gold check, so it moves on even when
// the exchange opens instead of the mission.
void PopupBSNMatchInfo::OnAttackClick() {
    if (Tutorial::Showing()) Tutorial::Next();
    const BattleSimulationConfig* cfg = bsn::Table();
    PayThen(this, cfg ? cfg->GoldPerAttack : 0, &PopupBSNMatchInfo::StartMission);
}

// Runs only once PayThen has found or bought enough gold, so a player short of both sees the gold
// exchange first and the energy popup second. Energy equal to the cost is enough.
void PopupBSNMatchInfo::StartMission() {
    const OtherConfig* other = bsn::Other();
    if (bsn::Energy() < (other ? other->BSNTheLuc : 0)) {
        PopupEnergy::Create();
        return;
    }
    HTTP* http = HTTP::Existing();
    if (!http) return;
    HTTPStartMissionRequest request;
    request.Type = MISSION_TYPE::BSN;
    request.MapDef = MapDef;
    http->StartMission(std::move(request));
}

void PopupBSNMatchInfo::OnRefindMatchClick() {
    const BattleSimulationConfig* cfg = bsn::Table();
    PayThen(this, cfg ? cfg->GoldPerRematch : 0, &PopupBSNMatchInfo::RefindMatch);
}

// The flag stays true until SetInfo shows the next opponent. The waiting popup closes by itself
// after 30 scaled seconds if nothing closes it earlier.
void PopupBSNMatchInfo::RefindMatch() {
    bsn::RequestBSNAttack();
    Refinding() = true;
    PopupBSNMatchFinding::Create("Finding Match", 30, false, PopupBSNMatchFinding::PopupType::NORMAL);
}

void PopupBSNMatchInfo::SelectGun() {
    PopupBSNGunPicking::Create();
}

// While a tutorial step is showing, the back key is ignored, so the player cannot leave the step
// by closing the popup.
void PopupBSNMatchInfo::OnBackBtnClick() {
    if (Tutorial::Showing()) return;
    DestroyPopup();
}

}  // namespace game

using game::PopupBase;
using game::PopupBSNMatchInfo;
// MapDef is not registered: it comes from SetInfo at run time, not from the template.
TAVIK_REGISTER(PopupBSNMatchInfo, PopupBase) {
    using P = PopupBSNMatchInfo;
    c.Field("AttackBtn", &P::AttackBtn);
    c.Field("RematchBtn", &P::RematchBtn);
    c.Field("RevengeBtn", &P::RevengeBtn);
    c.Field("defenderName", &P::defenderName);
    c.Field("titleLabel", &P::titleLabel);
    c.Field("possibleOutcome", &P::possibleOutcome);
    c.Field("refindMatchPrice", &P::refindMatchPrice);
    c.Field("attackGold", &P::attackGold);
    c.Field("revengeGold", &P::revengeGold);
    c.Field("attackTheLuc", &P::attackTheLuc);
    c.Field("revengeTheLuc", &P::revengeTheLuc);
    c.Field("waves", &P::waves);
    c.Field("currentGunName", &P::currentGunName);
    c.Field("SprLayout", &P::SprLayout);
    c.Field("currentGunSprite", &P::currentGunSprite);
    c.Method("OnAttackClick", &P::OnAttackClick);
    c.Method("OnRefindMatchClick", &P::OnRefindMatchClick);
    c.Method("SelectGun", &P::SelectGun);
    c.Method("OnBackBtnClick", &P::OnBackBtnClick);
}
