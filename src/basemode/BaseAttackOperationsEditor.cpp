// The editor's side of the base mode's operations: the unit, spawn point, wave and layout
// purchases, and the save.
#include "basemode/BaseAttackOperations.h"
#include "basemode/BaseAttackOperationsSupport.h"
#include "basemode/editor/GUIContainerBase.h"
#include "basemode/editor/PopupBSNUnlock.h"
#include "basemode/editor/PopupMapChange.h"
#include "basemode/editor/PopupSoldierUpgrade.h"
#include "basemode/editor/PopupUnlockLayout.h"
#include "engine/Log.h"
#include "foundation/ConfigManager.h"

namespace game::bsn {

namespace {

GUIContainerBase* Editor() {
    return GUIContainerBase::instance().get();
}

std::string EnemyName(int type) {
    // Without a loaded table, or when the table has no row for the type, the number itself becomes
    // the name, so the event still carries a type: an unlisted type 7 is logged as "7".
    const auto& cfg = ConfigManager::instance().BsnCfg;
    const auto* e = cfg ? cfg->GetEnemyConfig(type) : nullptr;
    return e ? e->DisplayName : std::to_string(type);
}

// The layout chooser may switch layouts again.
void AllowMapChange() {
    if (PopupMapChange* chooser = PopupMapChange::instance().get()) chooser->canChangeNow = true;
}

}  // namespace

bool RequestBSNUpgradeSoldier(HTTPBSNUpgradeSoldierRequest request) {
    HTTP* http = HTTP::Existing();
    if (!http) return false;
    return http->Send<Operation::BSNUpgradeSoldier>(std::move(request), [](HTTPBSNUpgradeSoldierResponse& r) {
        Merge(r.UpdateUserInfo);
        if (GUIContainerBase* c = Editor()) c->SetIconInforAfterUnlock(r.Type, r.Level);
        // One operation serves both the first purchase and later upgrades, and the popup to close
        // is picked by which one is open, not by the level in the reply. The unlock popup is asked
        // first, and the else means at most one of the two closes per reply.
        if (PopupBSNUnlock::instance())
            PopupBSNUnlock::DestroyPopup();
        else if (PopupSoldierUpgrade::instance())
            PopupSoldierUpgrade::DestroyPopup();
        Track("BSNUpgradeSoldier", {{"Type", EnemyName(r.Type)}, {"TargetLevel", r.Level}});
    });
}

bool RequestBSNUnlockSpawnPoint(HTTPBSNUnlockSpawnPointRequest request) {
    HTTP* http = HTTP::Existing();
    if (!http) return false;
    return http->Send<Operation::BSNUnlockSpawnPoint>(std::move(request), [](HTTPBSNUnlockSpawnPointResponse& r) {
        Merge(r.UpdateUserInfo);
        GUIContainerBase* c = Editor();
        if (c) c->UnlockSpawnPoint(r.MapID, r.SlotUnlock);
        PopupBSNUnlock::DestroyPopup();
        // The editor counts layouts and slots from zero, the event from one: layout 0 with slot 2
        // is logged as Type 1, SlotID 3. When the editor is gone the layout counts as 0, so Type
        // is 1 whatever layout the slot belongs to.
        Track("BSNUnlockSlot", {{"Type", (c ? c->currentWorkingLayout : 0) + 1}, {"SlotID", r.SlotUnlock + 1}});
    });
}

bool RequestBSNUnlockWave(HTTPBSNUnlockWaveRequest request) {
    HTTP* http = HTTP::Existing();
    if (!http) return false;
    return http->Send<Operation::BSNUnlockWave>(std::move(request), [](HTTPBSNUnlockWaveResponse& r) {
        Merge(r.UpdateUserInfo);
        GUIContainerBase* c = Editor();
        // The next wave is worked out once, before SelectWave, so the event does not depend on
        // what selecting does to currentWorkingWave. From wave index 0 this gives 1 for SelectWave
        // and 2 in the event, which counts from one.
        const int wave = (c ? c->currentWorkingWave : 0) + 1;
        if (c) c->SelectWave(wave);
        PopupBSNUnlock::DestroyPopup();
        Track("BSNUnlockWave", {{"TargetLevel", wave + 1}});
    });
}

bool RequestBSNUnlockMap(HTTPBSNUnlockMapRequest request) {
    HTTP* http = HTTP::Existing();
    if (!http) return false;
    HTTP::OperationOptions o;
    // Success and failure both have to end in AllowMapChange: a path that left without it would
    // not set canChangeNow back to true.
    o.onFailure = [](std::optional<HTTP_STATUS_CODE>) {
        if (HTTP* h = HTTP::Existing()) h->CloseNetworkWait();
        AllowMapChange();
    };
    return http->Send<Operation::BSNUnlockMap>(
        std::move(request),
        [](HTTPBSNUnlockMapResponse& r) {
            Merge(r.UpdateUserInfo);
            // The reply numbers layouts from one and the chooser from zero: Layout 3 opens the
            // chooser's entry 2, while the event below keeps the 3.
            if (PopupMapChange* chooser = PopupMapChange::instance().get()) chooser->UnlockLayout(r.Layout - 1);
            PopupUnlockLayout::DestroyPopup();
            Track("BSNUnlockLayout", {{"Type", r.Layout}});
            if (HTTP* h = HTTP::Existing()) h->CloseNetworkWait();
            AllowMapChange();
        },
        std::move(o));
}

bool RequestBSNSaveMap(HTTPBSNSaveMapRequest request) {
    HTTP* http = HTTP::Existing();
    if (!http) return false;
    return http->Send<Operation::BSNSaveMap>(std::move(request), [](HTTPBSNSaveMapResponse& r) {
        HTTP* h = HTTP::Existing();
        if (!h) return;
        h->ApplyUserData(r.UpdateUserInfo);
        // For other kinds of save the merged user data is all there is to do; what follows belongs
        // to the test battle.
        if (r.Type != SaveMapType::TEST) return;
        // The run gets the saved map before LoadScene is called, so the test state is in place by
        // the time the layout's scene starts. A reply without a map still reaches this call, but
        // then finds no layout below and loads no scene.
        if (BaseModeRun* run = Run()) run->StartTestBattle(r.Map);
        h->PreviousStartMissionResponse.reset();
        const auto& cfg = ConfigManager::instance().BsnCfg;
        const auto* layout = cfg && r.Map ? cfg->GetLayoutConfig(r.Map->Layout) : nullptr;
        if (layout) h->LoadScene(layout->UnitySceneName);
        else engine::Log::Warn("BSN: no layout scene for the test run");
    });
}

}  // namespace game::bsn
