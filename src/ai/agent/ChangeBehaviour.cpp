/*
 * Switches an AI agent to another combat and idle behaviour on request, and can change its key
 * transform too. ChangeToNewBehaviour first asks CheckAffect whether the agent's team qualifies,
 * then hands the configured values to Apply.
 */
#include "ai/agent/ChangeBehaviour.h"

#include <algorithm>

#include "ai/agent/BaseScript.h"
#include "engine/Serialize.h"
#include "missionapi/IMission.h"
#include "missionapi/IPlayer.h"

namespace game {

using namespace engine;

void ChangeBehaviour::Start() {
    if (!myBaseScript) myBaseScript = GetComponent<BaseScript>();
}

// Without a main player the answer is false, even when enemies are included. Allies are looked up
// in the player's list: with the player in team 1 and allied to 2, an agent of team 2 passes,
// while one of team 3 depends on affectToEnemies, as does an agent without a target record.
bool ChangeBehaviour::CheckAffect(const BaseScript& agent, bool affectToEnemies) {
    IGameManager* gm = IGameManager::Instance();
    ITavikFPSController* player = gm ? gm->MainPlayer() : nullptr;
    if (!player) return false;
    ITargetScript* playerRecord = player->GetTargetScript();
    ITargetScript* record = agent.MyTargetScript();
    if (playerRecord && record) {
        const int team = record->myTeamID();
        const auto& allies = playerRecord->alliedTeamsIDs();
        if (team == playerRecord->myTeamID() || std::find(allies.begin(), allies.end(), team) != allies.end())
            return true;
    }
    return affectToEnemies;
}

void ChangeBehaviour::Apply(BaseScript& agent, AIType combat, game::IdleBehaviour idle, bool removeKey,
                            Transform* newKey) {
    // Removal comes first, so a new key wins when both are asked for. With neither, the agent
    // keeps its key.
    if (removeKey) agent.keyTransform = nullptr;
    if (newKey) agent.keyTransform = newKey;
    agent.ChangeBehaviour(combat, idle);
}

void ChangeBehaviour::ChangeToNewBehaviour() {
    BaseScript* agent = myBaseScript.get();
    if (!agent || !CheckAffect(*agent, AffectToEnemies)) return;
    Apply(*agent, CombatBehaviour, IdleBehaviour_, RemoveKeyTranform, NewKeyTranform.get());
}

TAVIK_REGISTER(ChangeBehaviour, Behaviour) {
    c.Field("CombatBehaviour", &ChangeBehaviour::CombatBehaviour);
    c.Field("IdleBehaviour", &ChangeBehaviour::IdleBehaviour_);
    c.Field("RemoveKeyTranform", &ChangeBehaviour::RemoveKeyTranform);
    c.Field("NewKeyTranform", &ChangeBehaviour::NewKeyTranform);
    c.Field("AffectToEnemies", &ChangeBehaviour::AffectToEnemies);
    c.Field("myBaseScript", &ChangeBehaviour::myBaseScript);
    c.Method("ChangeToNewBehaviour", &ChangeBehaviour::ChangeToNewBehaviour);
}

}  // namespace game
