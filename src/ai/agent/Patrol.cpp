/*
 * Steps an agent through the brain's patrolNodes with two kinds of AICycle: one takes the node at
 * currentPatrolIndex as the goal, the later ones measure the distance to it and, on arrival,
 * advance the index. haveAPatrolTarget tells which of the two is due. While the brain's
 * IsStoppingPatrol is set the cycle does nothing, and here only Initiate clears it;
 * IsFinishPatrolPath likewise holds until the next Initiate.
 */
#include "ai/agent/Patrol.h"

#include <algorithm>

#include "ai/agent/BaseScript.h"
#include "engine/Log.h"
#include "engine/Serialize.h"

namespace game {

using namespace engine;

void Patrol::Initiate() {
    CustomAIBehaviour::Initiate();
    behaviourName = "Patrol";
    currentPatrolIndex = 0;
    haveAPatrolTarget = false;
    IsFinishPatrolPath = false;
    if (baseScript) baseScript->IsStoppingPatrol = false;
}

void Patrol::AICycle() {
    BaseScript* brain = baseScript.get();
    if (!brain || IsFinishPatrolPath || brain->IsStoppingPatrol) return;
    if (brain->patrolNodes.empty()) {
        Log::Error(
            "No patrol nodes set!  Please set the array in the inspector, via script, or change the AI's "
            "non-engaging "
            "behavior");
        return;
    }
    const int count = static_cast<int>(brain->patrolNodes.size());
    if (!haveAPatrolTarget) {
        // Squared once per node so that the arrival test can compare squared lengths: a distance
        // of 2 is stored as 4. A changed setting takes effect at the next node.
        patrolNodeDistSquared = brain->closeEnoughToPatrolNodeDist * brain->closeEnoughToPatrolNodeDist;
        currentPatrolIndex = std::clamp(currentPatrolIndex, 0, count - 1);
        if (Transform* node = brain->patrolNodes[static_cast<size_t>(currentPatrolIndex)].get())
            targetVector = node->position();
        haveAPatrolTarget = true;
        return;
    }
    if (!myTransform || (targetVector - myTransform->position()).sqrMagnitude() >= patrolNodeDistSquared)
        return;
    haveAPatrolTarget = false;
    Transform* reached = brain->patrolNodes[static_cast<size_t>(currentPatrolIndex)].get();
    const bool listed =
        reached && std::any_of(brain->shouldStopAtNode.begin(), brain->shouldStopAtNode.end(),
                               [reached](const Ref<Transform>& t) { return t.get() == reached; });
    if (brain->shouldStopAtEveryNode || listed) brain->IsStoppingPatrol = true;
    ++currentPatrolIndex;
    if (currentPatrolIndex >= count) {
        if (brain->shouldPingPong) {
            currentPatrolIndex = 0;
        } else {
            // Set before the event runs, so a handler that calls Initiate to start over keeps its
            // reset.
            IsFinishPatrolPath = true;
            if (!brain->OnFinishPatrolEvent.empty()) brain->OnFinishPatrolEvent.Execute();
        }
    }
}

TAVIK_REGISTER(Patrol, CustomAIBehaviour) {}

}  // namespace game
