/*
 * Asks the server for an opponent and works through the whole reply in one callback. The file
 * keeps no state of its own: the user data, the defender's map and the gold go onto the HTTP
 * object, where the battle finds them later.
 */
#include "basemode/BaseAttackOperations.h"

#include "basemode/popups/PopupBSNMatchFinding.h"
#include "basemode/popups/PopupBSNMatchInfo.h"
#include "net/HTTP.h"
#include "net/services/TavikAnalytics.h"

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

}  // namespace

bool RequestBSNAttack() {
    HTTP* http = HTTP::Existing();
    if (!http) return false;
    HTTP::OperationOptions o;
    o.onFailure = [](std::optional<HTTP_STATUS_CODE>) { CloseSearch(); };
    return http->Send<Operation::RequestBSNAttack>(
        HTTP_BSNAttackRequest{},
        [](HTTP_BSNAttackResponse& r) {
            // Looked up again, because the reply arrives later and the client that sent the
            // request may be gone by then.
            HTTP* h = HTTP::Existing();
            if (!h) return;
            h->ApplyUserData(r.updateUserInfo);
            // Assigned even when the reply has no map, so the previous opponent's map does not
            // linger; the popup is then skipped and the event reports Mission 0.
            h->MapDefData = r.mapDef;
            if (r.mapDef) ShowMatch(*r.mapDef, r.defenderDisplayName, r.potentialGold);
            h->DefUserGold = r.potentialGold;
            if (TavikAnalytics* analytics = TavikAnalytics::Instance())
                analytics->TavikTrackingEvent("StartBattle", {{"Mode", std::string("BSN")},
                                                              {"Mission", r.mapDef ? r.mapDef->Layout : 0}});
            CloseSearch();
        },
        std::move(o));
}

}  // namespace game::bsn
