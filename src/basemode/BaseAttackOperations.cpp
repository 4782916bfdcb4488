// The battle's side of the base mode's operations: the opponent search, the gun picker, the chest.
#include "basemode/BaseAttackOperations.h"

#include "basemode/BaseAttackOperationsSupport.h"
#include "basemode/popups/PopupBSNGunPicking.h"
#include "basemode/popups/PopupBSNMatchFinding.h"
#include "basemode/popups/PopupBSNMatchInfo.h"
#include "basemode/popups/PopupTreasureChest.h"
#include "foundation/ConfigManager.h"
#include "foundation/LocalizedText.h"
#include "net/HTTP.h"

namespace game::bsn {

namespace {

void CloseSearch() {
    if (HTTP* http = HTTP::Existing()) http->CloseNetworkWait();
    PopupBSNMatchFinding::DestroyPopup();
}

// The opponent found: a refind fills the open match popup again, else a new one opens.
void ShowMatch(const BSNMapInfo& map, const std::string& playerName, int gold) {
    // An open popup is refilled only while it is refinding; in any other state a new one is
    // created, with its revenge flag false.
    PopupBSNMatchInfo* open = PopupBSNMatchInfo::instance().get();
    if (open && PopupBSNMatchInfo::Refinding()) {
        open->SetInfo(map, playerName, gold);
        return;
    }
    PopupBSNMatchInfo::Create(map, playerName, gold, false);
}

std::string GunName(int type) {
    const auto& cfg = ConfigManager::instance().BsnCfg;
    const auto* g = cfg ? cfg->GetGunConfig(static_cast<WeaponName>(type)) : nullptr;
    return g ? g->DisplayName : std::to_string(type);
}

void RefreshGunPicking() {
    if (PopupBSNGunPicking* picker = PopupBSNGunPicking::instance().get()) picker->SetInfo();
}
void DisplayGunView(bool on) {
    if (PopupBSNGunPicking* picker = PopupBSNGunPicking::instance().get()) picker->DisplayGunViewGroup(on);
}
// The gun picker hid its gun view for a request: a refused or lost one gives it back (the refresh
// lays the main button out again from the user data).
void RestoreGunPicking() {
    RefreshGunPicking();
    DisplayGunView(true);
}

// The picker's gun view hides while a gun request is out.
bool SendGunRequest(bool sent) {
    if (sent) DisplayGunView(false);
    return sent;
}

}  // namespace

bool RequestBSNAttack() {
    HTTP* http = HTTP::Existing();
    if (!http) return false;
    HTTP::OperationOptions o;
    o.onFailure = [](std::optional<HTTP_STATUS_CODE>) { CloseSearch(); };
    return http->Send<Operation::RequestBSNAttack>(
        HTTP_BSNAttackRequest{},
        [](HTTP_BSNAttackResponse& r) {
            HTTP* h = HTTP::Existing();
            if (!h) return;
            h->ApplyUserData(r.updateUserInfo);
            if (BaseModeRun* run = Run()) run->SetDefender(r.mapDef, r.potentialGold);
            if (r.mapDef) ShowMatch(*r.mapDef, r.defenderDisplayName, r.potentialGold);
            Track("StartBattle", {{"Mode", std::string("BSN")}, {"Mission", r.mapDef ? r.mapDef->Layout : 0}});
            CloseSearch();
        },
        std::move(o));
}

bool RequestBSNGunUpgrade(int gunType) {
    HTTP* http = HTTP::Existing();
    if (!http) return false;
    HTTP_BSNGunUpgradeRequest request;
    request.RequestedGunType = gunType;
    HTTP::OperationOptions o;
    o.onFailure = [](std::optional<HTTP_STATUS_CODE>) { RestoreGunPicking(); };
    return SendGunRequest(http->Send<Operation::RequestBSNGunUpgrade>(
        std::move(request),
        [](HTTP_BSNGunUpgradeResponse& r) {
            HTTP* h = HTTP::Existing();
            if (!h) return;
            h->ApplyUserData(r.updateUserInfo);
            if (!r.Success) {
                // Nothing was bought (the gun is at its top level): the picker shows its data again.
                RestoreGunPicking();
                h->ShowPopup(LocalizedText::Get("PopupGun_NotUpgradedTitle"), nullptr,
                             LocalizedText::Get("PopupGun_NotUpgradedMess"));
                return;
            }
            const int level = h->UpgradeGun(r.RequestedGunType);
            RefreshGunPicking();
            h->CloseNetworkWait();
            DisplayGunView(true);
            Track("BSNUpgradeGun", {{"Type", GunName(r.RequestedGunType)}, {"TargetLevel", level}});
        },
        std::move(o)));
}

bool RequestBSNEquippingGun(int newType) {
    HTTP* http = HTTP::Existing();
    if (!http) return false;
    HTTP_BSNGunEquipRequest request;
    request.RequestedGunType = newType;
    HTTP::OperationOptions o;
    o.onFailure = [](std::optional<HTTP_STATUS_CODE>) { RestoreGunPicking(); };
    return SendGunRequest(http->Send<Operation::RequestBSNEquippingGun>(
        std::move(request),
        [](HTTP_BSNGunEquipResponse& r) {
            HTTP* h = HTTP::Existing();
            if (!h) return;
            h->ApplyUserData(r.UpdateUserInfo);
            RefreshGunPicking();
            h->CloseNetworkWait();
            DisplayGunView(true);
        },
        std::move(o)));
}

bool RequestBSNOpenChest(HTTPBSNOpenChestRequest request) {
    HTTP* http = HTTP::Existing();
    if (!http) return false;
    return http->Send<Operation::BSNOpenChest>(std::move(request), [](HTTPBSNOpenChestResponse& r) {
        Merge(r.UpdateUserInfo);
        if (PopupTreasureChest* chest = PopupTreasureChest::instance().get()) chest->OpenChest(r.RewardGold);
        Track("OpenGoldChest");
    });
}

}  // namespace game::bsn
