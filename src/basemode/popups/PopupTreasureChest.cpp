/*
 * Sells treasure chests for battle points. SetInfo works out the stock left from the base-attack
 * table and the player's profile, and a click on open goes to the server only when both stock and
 * points suffice. The answer comes back through OpenChest, which refreshes the numbers and swaps
 * the closed chest for the reward; claiming swaps them back. RemainChest carries the stock from
 * SetInfo to the next click, so SetInfo must run again after each change of the profile.
 */
#include "basemode/popups/PopupTreasureChest.h"

#include "basemode/BaseAttackOperations.h"
#include "basemode/popups/BsnTexts.h"
#include "engine/Serialize.h"
#include "foundation/PopupYes.h"
#include "menu/MenuServices.h"
#include "net/HTTP.h"
#include "ui/UILabel.h"

namespace game {

using namespace engine;

namespace {

void Message(const char* titleKey, const char* messageKey) {
    PopupYes::Create(
        bsn::Text(titleKey), bsn::Text("BtnOk"), [] { PopupYes::DestroyPopup(); }, bsn::Text(messageKey));
}

}  // namespace

Ref<PopupTreasureChest>& PopupTreasureChest::instance() {
    return World::Current().Singleton<PopupTreasureChest>();
}

PopupTreasureChest* PopupTreasureChest::Create() {
    return OpenInstance<PopupTreasureChest>(instance(), "PopupTreasureChest",
                                            [](PopupTreasureChest& p) { p.SetInfo(); });
}

void PopupTreasureChest::DestroyPopup() {
    CloseInstance(instance(), true);
}

// There is nothing to claim until OpenChest shows a reward.
void PopupTreasureChest::Awake() {
    PopupBase::Awake();
    bsn::SetActive(btn_Claim, false);
}

void PopupTreasureChest::SetInfo() {
    const BattleSimulationConfig* cfg = bsn::Table();
    const GamerInfo* g = bsn::Profile();
    // A missing table or profile counts as 0. With a maximum of 5 and 2 opened, 3 remain; without
    // a table the result is 0 or less, which the open button treats as out of stock.
    RemainChest = (cfg ? cfg->MaxChestsPerDay : 0) - (g ? g->DailyOpenedChest : 0);
    bsn::SetText(lb_Title, bsn::Format("PopupTreasure_Title"));
    bsn::SetText(lb_Open, bsn::Format("PopupTreasure_Open"));
    bsn::SetText(lb_Cost, std::to_string(cfg ? cfg->BpCostPerChest : 0));
    bsn::SetText(lb_Remain, bsn::Format("PopupTreasure_Label", RemainChest));
}

void PopupTreasureChest::OnBtnClick_Open() {
    if (RemainChest < 1) {
        Message("PopupTreasure_OutStockTitle", "PopupTreasure_OutStockMess");
        return;
    }
    const BattleSimulationConfig* cfg = bsn::Table();
    const GamerInfo* g = bsn::Profile();
    // Having exactly the price is enough: 50 points buy a chest that costs 50.
    if ((g ? g->BattlePoint : 0) >= (cfg ? cfg->BpCostPerChest : 0)) {
        bsn::RequestBSNOpenChest(HTTPBSNOpenChestRequest{});
        return;
    }
    Message("PopupTreasure_RequireBPTitle", "PopupTreasure_RequireBPMess");
}

void PopupTreasureChest::OpenChest(int gold) {
    // The profile already counts this chest, so the labels are refreshed before the reward is
    // shown.
    SetInfo();
    bsn::SetActive(ChestIcon, false);
    bsn::SetText(lb_Reward, std::to_string(gold));
    bsn::SetActive(OpenEffect, true);
    isShowingReward = true;
    bsn::SetActive(btn_Claim, true);
    bsn::SetActive(btn_Open, false);
}

// Only resets the display for the next chest; no request is sent here.
void PopupTreasureChest::OnBtnClick_Claim() {
    bsn::SetActive(OpenEffect, false);
    bsn::SetActive(ChestIcon, true);
    isShowingReward = false;
    bsn::SetActive(btn_Open, true);
    bsn::SetActive(btn_Claim, false);
}

void PopupTreasureChest::OnBackBtnClick() {
    // The back key is ignored while the tutorial shows, unlike the cancel button, which closes at
    // once.
    if (Tutorial::Showing()) return;
    DestroyPopup();
}

}  // namespace game

using game::PopupBase;
using game::PopupTreasureChest;
TAVIK_REGISTER(PopupTreasureChest, PopupBase) {
    using P = PopupTreasureChest;
    c.Field("lb_Title", &P::lb_Title);
    c.Field("lb_Open", &P::lb_Open);
    c.Field("lb_Cost", &P::lb_Cost);
    c.Field("lb_Remain", &P::lb_Remain);
    c.Field("lb_Reward", &P::lb_Reward);
    c.Field("ChestIcon", &P::ChestIcon);
    c.Field("OpenEffect", &P::OpenEffect);
    c.Field("btn_Open", &P::btn_Open);
    c.Field("btn_Claim", &P::btn_Claim);
    c.Method("OnBtnClick_Open", &P::OnBtnClick_Open);
    c.Method("OnBtnClick_Claim", &P::OnBtnClick_Claim);
    c.Method("OnCancelButtonClick", &P::OnCancelButtonClick);
    c.Method("OnBackBtnClick", &P::OnBackBtnClick);
}
