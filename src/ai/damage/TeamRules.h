#pragma once
// Who may hurt whom in a fight, and who is paid for a kill.
//
// Teams are plain numbers: 0 is the player's team, -1 no team. A hit counts against a participant
// unless it comes from the participant's own team or one of its allied teams; a kill pays the player
// only when the killing hit came from team 0 and the victim is neither team 0 nor one of the teams
// the player's own perception record lists as allied.
#include "missionapi/IDamageModel.h"

namespace game {
struct OtherConfig;
}

namespace game::damage {

// The player's perception record (its team and allied teams), or null without a player.
ITargetScript* PlayerTargetRecord();

// `team` is one of the player's allied teams (false without a player).
bool IsAlliedToPlayer(int team);

// `team` is the player's own team or one of its allied teams (false without a player).
bool IsFriendlyToPlayer(int team);

// A hit of `shooterTeam` counts against the participant of `record` (its own and allied teams are
// spared); every hit counts against a participant without a record.
bool HitCountsAgainst(const ITargetScript* record, int shooterTeam);

// A killing hit of `sourceTeam` on a victim of `victimTeam` pays the player its kill.
bool KillPaysPlayer(int victimTeam, int sourceTeam);

// The "Other" table of the configuration, or null before the tables are read.
const OtherConfig* Other();

}  // namespace game::damage
