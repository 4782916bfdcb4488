#pragma once
// The mission's server operations, asked and answered here through the server client's typed
// send, with the reaction written in place in free functions of the run (a reply can outlive the
// scene that asked for it): the mission manager, the player and the popups are found afresh when
// the reply arrives. What a run leaves behind goes into the run record (MissionRun); the HUD's
// and the side modes' popups ask for these through IMissionOperations.
//
//   PopupHoanThanh / PopupX5Bounus / the mission manager (no popups)
//     -> IMissionOperations::WinMission -> missionops::WinMission(bp, x5): the end's reports (once
//        per run), the end request (the game key, the loss total, the replay of a match or of a
//        story mission fit for matches, an endless run's kills and gems)
//     -> missionops::SendEndMission -> the run record keeps the request
//        -> HTTP::Send<Operation::EndMission>
//     -> accepted (or processed already): the loss total clears, "LevelUp" when the level rose,
//        the user data merges; chapter 6's missions 2 and 6 won: the mission-complete popup
//        closes and the story's intro opens (it leads to the menu), otherwise the menu loads; a
//        match's rank up marks its reward popup and "RankPvpUp"; a challenge draws its next
//        mission; the interstitial pacing
//     -> refused: the server client's popup, then the menu (status 4: the login scene)
#include <optional>
#include <string>

#include "net/records/MissionRecords.h"
#include "platform/Analytics.h"

namespace game::missionops {

// The run is won. Nothing (false, logged) without a start reply or a server client.
bool WinMission(int battlePoint, bool isUseMultiBP);
// The run is lost: its battle points join the loss total (once per run), the loss is reported
// (once per run) and the end goes out as a loss.
bool LoseMissionBackToMenu();

// The end's bookkeeping, shared by every end of a run (the mission's, the base attack's, the
// restart's): the run's battle points into the loss total, and the achievement reports and
// "EndBattle", each once per run.
void CountLossOnce();
void ReportEndOnce(bool win, std::optional<bool> x5);
// Sends an end request (kept in the run record as sent) and reacts to its reply as above.
bool SendEndMission(HTTPEndMissionRequest request);

// The interstitial pacing after an end reply (users who never paid, from the table's level on).
void ProcessShowVideoAds(const HTTPEndMissionRequest& lastEnd);

// The player's replay of the run; `stampEndTime`: its end time becomes the real time since the
// scene loaded first. None without a player.
std::optional<MissionReplayBinaryString> ReplayOfRun(bool stampEndTime);

// The mission's analytics events (logged once when there is no analytics wrapper).
void TrackEvent(const std::string& name, const platform::AnalyticsParams& params);

}  // namespace game::missionops
