/*
 * Sends the side modes' requests and routes each reply to the popup or scene that continues the
 * flow. Every function returns false when there is no client, otherwise what Send returns; the
 * outcome itself arrives later in the callbacks, which look up client and popups afresh because
 * either may have gone meanwhile.
 */
#include "modes/SideModeOperations.h"

#include "missionapi/Directory.h"
#include "modes/PopupChallengeInfo.h"
#include "modes/PopupCycleInfo.h"
#include "modes/PopupFarmInfo.h"
#include "modes/PopupPVPInfo.h"
#include "modes/PopupPVPPreMatch.h"
#include "modes/SideModeHelpers.h"
#include "net/HTTP.h"

namespace game::sidemodes {

bool StartMission(MISSION_TYPE type, int missionIdx) {
    HTTP* http = Client();
    if (!http) {
        LogMissingOnce("HTTP", "no server client: a side mode's start is not sent");
        return false;
    }
    HTTPStartMissionRequest request;
    request.Type = type;
    request.MissionIdx = missionIdx;
    HTTP::OperationOptions o;
    o.applyUserDataOnRefusal = true;
    // Closes the farm and cycle popups only; the player-versus-player popup stays open for another
    // try.
    o.onFailure = [](std::optional<HTTP_STATUS_CODE>) {
        PopupFarmInfo::DestroyPopup();
        PopupCycleInfo::DestroyPopup();
    };
    return http->Send<Operation::StartMission>(
        std::move(request),
        [](HTTPStartMissionResponse& r) {
            HTTP* h = HTTP::Existing();
            if (!h) return;
            // The reply is accepted before any branch opens a popup or scene.
            h->AcceptStartReply(r);
            // A farm reply goes to the rolling picture, which leads into the scene itself. If the
            // farm popup was closed meanwhile, the reply falls through to the last branch and the
            // scene is entered directly.
            PopupFarmInfo* farm = PopupFarmInfo::instance().get();
            if (r.Type == MISSION_TYPE::FARM && farm) {
                farm->StopRollingAnimAtMission(r.SceneName);
            } else if (r.Type == MISSION_TYPE::PVP) {
                PopupPVPPreMatch::Create(r.SceneName);
                PopupPVPInfo::DestroyPopup();
            } else {
                h->EnterMissionScene(r);
            }
            PopupCycleInfo::DestroyPopup();
        },
        std::move(o));
}

bool RandomMission(HTTPRandomMissionRequest request) {
    HTTP* http = Client();
    if (!http) return false;
    HTTP::OperationOptions o;
    o.applyUserDataOnRefusal = true;
    return http->Send<Operation::RandomMission>(
        std::move(request),
        [](HTTPRandomMissionResponse& r) {
            // User data goes in first so that SetInfo refills the popup from the updated state.
            if (HTTP* h = HTTP::Existing()) h->ApplyUserData(r.UpdateUserInfo);
            if (PopupChallengeInfo* p = PopupChallengeInfo::instance().get()) p->SetInfo();
        },
        std::move(o));
}

bool RequestGetChallengeReward() {
    HTTP* http = Client();
    if (!http) return false;
    return http->Send<Operation::GetChallengeReward>(
        HTTPGetChallengeRewardRequest{}, [](HTTPGetChallengeRewardResponse&) { PopupChallengeInfo::Init(); });
}

}  // namespace game::sidemodes
