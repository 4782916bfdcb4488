/*
 * Answers team questions by comparing plain team numbers with a perception record's own team and
 * allied list. The player's record is looked up again on each call, so a changed player or
 * alliance counts at once.
 */
#include "ai/damage/TeamRules.h"

#include <algorithm>

#include "foundation/ConfigManager.h"
#include "missionapi/IPlayer.h"
#include "missionapi/MissionNames.h"

namespace game::damage {

namespace {
bool Contains(const std::vector<int>& v, int x) {
    return std::find(v.begin(), v.end(), x) != v.end();
}
}  // namespace

ITargetScript* PlayerTargetRecord() {
    ITavikFPSController* player = FindMainPlayer();
    return player ? player->GetTargetScript() : nullptr;
}

bool IsAlliedToPlayer(int team) {
    ITargetScript* record = PlayerTargetRecord();
    return record && Contains(record->alliedTeamsIDs(), team);
}

bool IsFriendlyToPlayer(int team) {
    ITargetScript* record = PlayerTargetRecord();
    return record && (record->myTeamID() == team || Contains(record->alliedTeamsIDs(), team));
}

bool HitCountsAgainst(const ITargetScript* record, int shooterTeam) {
    if (!record) return true;
    return shooterTeam != record->myTeamID() && !Contains(record->alliedTeamsIDs(), shooterTeam);
}

bool KillPaysPlayer(int victimTeam, int sourceTeam) {
    // IsAlliedToPlayer looks at the allied list alone, so the player's own team needs its own
    // test. Without a player it returns false, which leaves the two number checks to decide.
    return sourceTeam == names::kPlayerTeam && victimTeam != names::kPlayerTeam &&
           !IsAlliedToPlayer(victimTeam);
}

const OtherConfig* Other() {
    return ConfigManager::instance().OtherCfg().get();
}

}  // namespace game::damage
