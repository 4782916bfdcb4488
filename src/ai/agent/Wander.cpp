/*
 * Alternates between choosing a random goal and waiting until the path to it is shorter than
 * distToChooseNewWanderPoint; haveCurrentWanderPoint tells which phase is on. Goals are centred on
 * the key transform or, without one, on the agent's present position, so the area then drifts
 * along with the agent.
 */
#include "ai/agent/Wander.h"

#include "ai/agent/BaseScript.h"
#include "engine/Random.h"
#include "engine/Serialize.h"
#include "engine/nav/NavMeshAgent.h"

namespace game {

using namespace engine;

void Wander::Initiate() {
    CustomAIBehaviour::Initiate();
    behaviourName = "Wander";
}

void Wander::AICycle() {
    BaseScript* brain = baseScript.get();
    if (!brain || !myTransform) return;
    if (haveCurrentWanderPoint) {
        NavMeshAgent* a = agent_.get();
        if (a && !a->pathPending() && a->remainingDistance() < brain->distToChooseNewWanderPoint)
            haveCurrentWanderPoint = false;
        return;
    }
    const Vector3 origin = brain->keyTransform ? brain->keyTransform->position() : myTransform->position();
    // Separate statements fix the order of the two draws. With wanderDiameter 20, draws of 0.75
    // and 0.5 shift the goal by 5 in x and 0 in z.
    const float r1 = Random::value();
    const float r2 = Random::value();
    targetVector = Vector3(origin.x + (r1 - 0.5f) * brain->wanderDiameter, origin.y,
                           origin.z + (r2 - 0.5f) * brain->wanderDiameter);
    haveCurrentWanderPoint = true;
}

TAVIK_REGISTER(Wander, CustomAIBehaviour) {}

}  // namespace game
