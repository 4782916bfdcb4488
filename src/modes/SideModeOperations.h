#pragma once
// The side modes' server operations, asked and answered here through the server client's typed
// send, with the reaction written in place in a free function of the run (a reply can outlive the
// popup that asked for it): the popups are found afresh through their class-level instances.
//
//   PopupFarmInfo / PopupCycleInfo / PopupPVPInfo / PopupChallengeInfo / PopupWeeklyEventInfo /
//   PopupEndlessInfo -> sidemodes::StartMission(type, idx) -> HTTP::Send<Operation::StartMission>
//     -> accepted: the run's start (HTTP::AcceptStartReply), then by the mode: a farm start with
//        its popup open stops the popup's rolling strip at the started yard (the popup loads it);
//        a match opens the pre-match popup over the closed match popup; every other mode loads
//        its scene (HTTP::EnterMissionScene); the farm cycle popup closes
//     -> refused or lost: the server client's popup (a refusal's user data merged first), then the
//        farm and farm cycle popups close
#include "foundation/GameEnums.h"
#include "net/records/MissionRecords.h"

namespace game::sidemodes {

// Sends the start-mission request of a mode (the client fills the user id and token); nothing
// (false) without a client.
bool StartMission(MISSION_TYPE type, int missionIdx = 0);

// Draws the day's challenge mission. The user data merges (a refusal's too); accepted: the open
// challenge popup shows the drawn mission.
bool RandomMission(HTTPRandomMissionRequest request);
// Takes the challenge's streak reward (the reply's user data is not merged: the next draw brings
// it); accepted: the next challenge mission is drawn.
bool RequestGetChallengeReward();

}  // namespace game::sidemodes
