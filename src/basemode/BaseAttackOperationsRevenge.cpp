// The revenge side of the base mode's operations: the revenge list, a revenge's base and replay.
#include "basemode/BaseAttackOperations.h"
#include "basemode/BaseAttackOperationsSupport.h"
#include "basemode/popups/PopupBSNMatchInfo.h"
#include "basemode/replay/PopupBSNCuuThu.h"
#include "basemode/replay/PopupBSNReplay.h"
#include "foundation/ConfigManager.h"
#include "foundation/LocalizedText.h"
#include "foundation/PopupYes.h"
#include "foundation/RecordChecks.h"
#include "foundation/UlqDebug.h"

namespace game::bsn {

namespace {

// A reply that comes when the list is no longer open only stored the list.
void RebuildRevengeRows() {
    if (PopupBSNCuuThu* open = PopupBSNCuuThu::instance().get()) open->Init();
}

}  // namespace

void ShowRevengeMatch(const BSNMapInfo& map, const std::string& playerName, int gold) {
    // The defender's map is another player's record: one no base can be is not offered for a battle.
    const auto& bsn = ConfigManager::instance().BsnCfg;
    // CheckBaseMap hands back a reason when it refuses the map and an empty optional when the map
    // passes, so entering this branch means refusal. With no table loaded there is nothing to
    // check against; the optional is empty and the match popup opens.
    if (auto why = bsn ? CheckBaseMap(map, *bsn) : std::optional<std::string>{}) {
        UlqDebug::LogWarning("BSN: the defender's base is refused: " + *why);
        if (BaseModeRun* run = Run()) run->SetMapDefData(std::nullopt);
        // A match popup left open from earlier closes too, since the run no longer holds a
        // defender's map to fight on.
        PopupBSNMatchInfo::DestroyPopup();
        PopupYes::Create(LocalizedText::Get("PopupBSNMatch_RefusedTitle"), std::nullopt, nullptr,
                         LocalizedText::Get("PopupBSNMatch_RefusedMess"));
        return;
    }
    PopupBSNMatchInfo::Create(map, playerName, gold, true);
}

bool RequestGetCuuThuList(HTTPGetCuuThuListRequest request) {
    HTTP* http = HTTP::Existing();
    if (!http) return false;
    return http->Send<Operation::RequestGetCuuThuList>(std::move(request), [](HTTPGetCuuThuListResponse& r) {
        HTTP* h = HTTP::Existing();
        if (!h) return;
        h->ApplyUserData(r.UpdateUserInfo);
        // The list is stored before the rows are rebuilt because Init takes no argument: the open
        // popup is not handed the new list. CheckBSNAttacked likewise follows ApplyUserData, so it
        // runs on the merged data.
        if (BaseModeRun* run = Run()) run->SetBSNCuuThuList(r.CuuThuList);
        h->CheckBSNAttacked();
        RebuildRevengeRows();
        Track("BSNWatchRevengeList");
    });
}

bool RequestGetCuuThuBase(HTTPGetCuuThuBaseRequest request) {
    HTTP* http = HTTP::Existing();
    if (!http) return false;
    return http->Send<Operation::RequestGetCuuThuBase>(std::move(request), [](HTTPGetCuuThuBaseResponse& r) {
        HTTP* h = HTTP::Existing();
        if (!h) return;
        h->ApplyUserData(r.UpdateUserInfo);
        // SetDefender has to come before ShowRevengeMatch, which drops the run's map when it
        // refuses the base; in the other order the refused map would be put back. A reply without
        // a base still goes through here, but opens no popup.
        if (BaseModeRun* run = Run()) run->SetDefender(r.TargetBase, r.TargetUserGold);
        if (r.TargetBase) ShowRevengeMatch(*r.TargetBase, r.TargetName, r.TargetUserGold);
        Track("BSNRevenge");
    });
}

bool RequestGetCuuThuReplay(HTTPGetCuuThuReplayRequest request) {
    HTTP* http = HTTP::Existing();
    if (!http) return false;
    return http->Send<Operation::RequestGetCuuThuReplay>(std::move(request), [](HTTPGetCuuThuReplayResponse& r) {
        Merge(r.UpdateUserInfo);
        // A reply without a replay opens the viewer on an empty record instead of leaving the
        // request without a visible answer.
        PopupBSNReplay::Create(r.Replay.value_or(MissionReplayBinaryString{}));
        Track("BSNWatchReplay");
    });
}

bool RequestRemoveCuuThu(HTTPRemoveCuuThuRequest request) {
    HTTP* http = HTTP::Existing();
    if (!http) return false;
    return http->Send<Operation::RequestRemoveCuuThu>(std::move(request), [](HTTPRemoveCuuThuResponse& r) {
        Merge(r.UpdateUserInfo);
        // The whole list is replaced by the reply's rather than one entry being erased here, so
        // the rows follow the server even if other entries changed meanwhile.
        if (BaseModeRun* run = Run()) run->SetBSNCuuThuList(r.CuuThuList);
        RebuildRevengeRows();
    });
}

}  // namespace game::bsn
