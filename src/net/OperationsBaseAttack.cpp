// Base-attack and revenge operations.
#include "engine/Log.h"
#include "foundation/ConfigManager.h"
#include "foundation/LocalizedText.h"
#include "net/HTTP.h"

namespace game {

using namespace engine;

namespace {
// Falls back to the number as text when the configuration is not loaded or has no row for the
// type, so the analytics still gets a value: an unknown type 7 gives "7".
std::string EnemyName(int type) {
    const auto& cfg = ConfigManager::instance().BsnCfg;
    const auto* e = cfg ? cfg->GetEnemyConfig(type) : nullptr;
    return e ? e->DisplayName : std::to_string(type);
}
// The gun picker hid its main button and gun view for a request: a refused or lost one gives them
// back (the refresh lays the main button out again from the user data).
void RestoreGunPicking(IBaseAttackScreens* s) {
    if (!s) return;
    s->RefreshGunPicking();
    s->DisplayGunView(true);
}
std::string GunName(int type) {
    const auto& cfg = ConfigManager::instance().BsnCfg;
    const auto* g = cfg ? cfg->GetGunConfig(static_cast<WeaponName>(type)) : nullptr;
    return g ? g->DisplayName : std::to_string(type);
}
}  // namespace

// Gives the level the user data holds for a gun, and adds the gun at level 1 when it has no entry
// yet. An existing level is returned as it stands, so the reply's user data has to be merged
// before this call.
int HTTP::UpgradeGun(int type) {
    auto& list = userInfo.BSNGunInfoList;
    if (list)
        for (const auto& gun : *list)
            if (gun.Type == type) return gun.Level;
    // The list itself may be absent from the user data; it has to exist before the push below.
    if (!list) list.emplace();
    BSNGunInfo gun;
    gun.GID = userInfo.GID;
    gun.Type = type;
    gun.Level = 1;
    list->push_back(gun);
    return 1;
}

// The gun view is hidden while the request is out. Three ways give it back: the failure callback,
// a reply whose Success is false, and the normal reply.
void HTTP::RequestBSNGunUpgrade(int gunType) {
    HTTP_BSNGunUpgradeRequest request;
    request.RequestedGunType = gunType;
    OperationOptions o;
    o.onFailure = [this](std::optional<HTTP_STATUS_CODE>) { RestoreGunPicking(baseAttackScreens()); };
    const bool sent = Send<Operation::RequestBSNGunUpgrade>(std::move(request), [this](HTTP_BSNGunUpgradeResponse& r) {
        // Merged first, because both UpgradeGun and the picker's refresh read the user data.
        ApplyUserData(r.updateUserInfo);
        // Success is separate from the reply's status: a reply can get as far as this handler and
        // still say that no upgrade took place.
        if (!r.Success) {
            // Nothing was bought (the gun is at its top level): the picker shows its data again.
            RestoreGunPicking(baseAttackScreens());
            ShowPopup(LocalizedText::Get("PopupGun_NotUpgradedTitle"), nullptr,
                      LocalizedText::Get("PopupGun_NotUpgradedMess"));
            return;
        }
        const int level = UpgradeGun(r.RequestedGunType);
        if (auto* s = baseAttackScreens()) {
            s->RefreshGunPicking();
            CloseNetworkWait();
            s->DisplayGunView(true);
            s->TrackEvent("BSNUpgradeGun", {{"Type", GunName(r.RequestedGunType)}, {"TargetLevel", level}});
        }
    }, std::move(o));
    // Hidden only when the request went out, since it is the reply or the failure that shows the
    // view again.
    if (sent && baseAttackScreens()) baseAttackScreens()->DisplayGunView(false);
}

// Follows the same hide and restore pattern as the gun upgrade. The handler changes no gun itself:
// the newly equipped one reaches the picker through the merged user data.
void HTTP::RequestBSNEquippingGun(int newType) {
    HTTP_BSNGunEquipRequest request;
    request.RequestedGunType = newType;
    OperationOptions o;
    o.onFailure = [this](std::optional<HTTP_STATUS_CODE>) { RestoreGunPicking(baseAttackScreens()); };
    const bool sent = Send<Operation::RequestBSNEquippingGun>(std::move(request), [this](HTTP_BSNGunEquipResponse& r) {
        ApplyUserData(r.UpdateUserInfo);
        if (auto* s = baseAttackScreens()) {
            s->RefreshGunPicking();
            CloseNetworkWait();
            s->DisplayGunView(true);
        }
    }, std::move(o));
    if (sent && baseAttackScreens()) baseAttackScreens()->DisplayGunView(false);
}

void HTTP::RequestGetCuuThuList(HTTPGetCuuThuListRequest request) {
    Send<Operation::RequestGetCuuThuList>(std::move(request), [this](HTTPGetCuuThuListResponse& r) {
        ApplyUserData(r.UpdateUserInfo);
        BSNCuuThuList = r.CuuThuList;
        // Runs after the new list is stored and before the rows are rebuilt from it.
        CheckBSNAttacked();
        if (auto* s = baseAttackScreens()) {
            s->RebuildRevengeRows();
            s->TrackEvent("BSNWatchRevengeList", {});
        }
    });
}

void HTTP::RequestGetCuuThuBase(HTTPGetCuuThuBaseRequest request) {
    Send<Operation::RequestGetCuuThuBase>(std::move(request), [this](HTTPGetCuuThuBaseResponse& r) {
        ApplyUserData(r.UpdateUserInfo);
        // Kept beyond the popup: the end of a base attack takes the defender's id, enemy weights
        // and gold from MapDefData and DefUserGold. Both are overwritten even if the reply has no
        // base, in which case no match is shown.
        MapDefData = r.TargetBase;
        DefUserGold = r.TargetUserGold;
        if (auto* s = baseAttackScreens()) {
            if (r.TargetBase) s->ShowMatch(*r.TargetBase, r.TargetName, r.TargetUserGold, true, false);
            s->TrackEvent("BSNRevenge", {});
        }
    });
}

void HTTP::RequestGetCuuThuReplay(HTTPGetCuuThuReplayRequest request) {
    Send<Operation::RequestGetCuuThuReplay>(std::move(request), [this](HTTPGetCuuThuReplayResponse& r) {
        ApplyUserData(r.UpdateUserInfo);
        if (auto* s = baseAttackScreens()) {
            // A reply without a replay still opens the viewer, with an empty one.
            s->OpenReplay(r.Replay.value_or(MissionReplayBinaryString{}));
            s->TrackEvent("BSNWatchReplay", {});
        }
    });
}

void HTTP::RequestRemoveCuuThu(HTTPRemoveCuuThuRequest request) {
    Send<Operation::RequestRemoveCuuThu>(std::move(request), [this](HTTPRemoveCuuThuResponse& r) {
        ApplyUserData(r.UpdateUserInfo);
        // The reply carries the list that remains, so it replaces the local one whole and no row
        // is searched for or erased here.
        BSNCuuThuList = r.CuuThuList;
        if (baseAttackScreens()) baseAttackScreens()->RebuildRevengeRows();
    });
}

void HTTP::RequestBSNOpenChest(HTTPBSNOpenChestRequest request) {
    Send<Operation::BSNOpenChest>(std::move(request), [this](HTTPBSNOpenChestResponse& r) {
        ApplyUserData(r.UpdateUserInfo);
        if (auto* s = baseAttackScreens()) {
            s->OpenChest(r.RewardGold);
            s->TrackEvent("OpenGoldChest", {});
        }
    });
}

void HTTP::RequestBSNUpgradeSoldier(HTTPBSNUpgradeSoldierRequest request) {
    Send<Operation::BSNUpgradeSoldier>(std::move(request), [this](HTTPBSNUpgradeSoldierResponse& r) {
        ApplyUserData(r.UpdateUserInfo);
        if (auto* s = baseAttackScreens()) {
            s->UnitIconAfterUnlock(r.Type, r.Level);
            s->CloseUnlockOrUpgradePopup();
            s->TrackEvent("BSNUpgradeSoldier", {{"Type", EnemyName(r.Type)}, {"TargetLevel", r.Level}});
        }
    });
}

void HTTP::RequestBSNUnlockSpawnPoint(HTTPBSNUnlockSpawnPointRequest request) {
    Send<Operation::BSNUnlockSpawnPoint>(std::move(request), [this](HTTPBSNUnlockSpawnPointResponse& r) {
        ApplyUserData(r.UpdateUserInfo);
        if (auto* s = baseAttackScreens()) {
            s->UnlockSpawnPoint(r.MapID, r.SlotUnlock);
            s->CloseUnlockPopup();
            // The screens count layouts and slots from 0 and the analytics from 1: layout 0 with
            // slot 2 is tracked as Type 1, SlotID 3.
            s->TrackEvent("BSNUnlockSlot", {{"Type", s->WorkingLayout() + 1}, {"SlotID", r.SlotUnlock + 1}});
        }
    });
}

void HTTP::RequestBSNUnlockWave(HTTPBSNUnlockWaveRequest request) {
    Send<Operation::BSNUnlockWave>(std::move(request), [this](HTTPBSNUnlockWaveResponse& r) {
        ApplyUserData(r.UpdateUserInfo);
        if (auto* s = baseAttackScreens()) {
            // Taken once before SelectWave, which moves the working wave; reading it again
            // afterwards would count one too many. With working wave 1, wave 2 is selected and
            // tracked as TargetLevel 3.
            const int wave = s->WorkingWave() + 1;
            s->SelectWave(wave);
            s->CloseUnlockPopup();
            s->TrackEvent("BSNUnlockWave", {{"TargetLevel", wave + 1}});
        }
    });
}

void HTTP::RequestBSNUnlockMap(HTTPBSNUnlockMapRequest request) {
    OperationOptions o;
    // Map changes have to be allowed again on this path too, or a failed unlock would leave the
    // editor waiting.
    o.onFailure = [this](std::optional<HTTP_STATUS_CODE>) {
        CloseNetworkWait();
        if (baseAttackScreens()) baseAttackScreens()->AllowMapChange();
    };
    Send<Operation::BSNUnlockMap>(std::move(request), [this](HTTPBSNUnlockMapResponse& r) {
        ApplyUserData(r.UpdateUserInfo);
        if (auto* s = baseAttackScreens()) {
            // The reply counts layouts from 1 and the icons from 0: Layout 2 unlocks icon 1, while
            // the analytics gets 2 unchanged.
            s->UnlockLayoutIcon(r.Layout - 1);
            s->CloseLayoutUnlockPopup();
            s->TrackEvent("BSNUnlockLayout", {{"Type", r.Layout}});
            CloseNetworkWait();
            s->AllowMapChange();
        }
    }, std::move(o));
}

void HTTP::RequestBSNSaveMap(HTTPBSNSaveMapRequest request) {
    Send<Operation::BSNSaveMap>(std::move(request), [this](HTTPBSNSaveMapResponse& r) {
        ApplyUserData(r.UpdateUserInfo);
        // Only a test save goes on to start a run; for other kinds the merge above is all there is
        // to do.
        if (r.Type != SaveMapType::TEST) return;
        MapDefData = r.Map;
        TestMapStatus = TestMapType::ISTESTING;
        TestMapID = r.Map ? r.Map->ID : -1;
        // A test run has no started mission behind it. With this empty, WinBsnMission returns
        // early, so a won test sends no end report for an older mission's key.
        PreviousStartMissionResponse.reset();
        const auto& cfg = ConfigManager::instance().BsnCfg;
        // The scene comes from the layout's configuration row, so it needs the configuration, the
        // map and a row for the map's layout.
        const auto* layout = cfg && r.Map ? cfg->GetLayoutConfig(r.Map->Layout) : nullptr;
        if (layout && sceneLoader()) sceneLoader()->LoadScene(layout->UnitySceneName);
        else Log::Warn("net: no layout scene for the test run");
    });
}

}  // namespace game
