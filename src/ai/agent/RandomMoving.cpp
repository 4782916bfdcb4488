/*
 * Gives the agent a random goal, waits until the path there is nearly done, then lets a later
 * AICycle draw another. haveCurrentWanderPoint separates the two phases: while it is set, AICycle
 * only tests for arrival. The goal is offset from the key transform, or from OriginalPosition
 * without one, along the axes the brain allows.
 */
#include "ai/agent/RandomMoving.h"

#include "ai/agent/BaseScript.h"
#include "engine/Random.h"
#include "engine/Serialize.h"
#include "engine/nav/NavMeshAgent.h"

namespace game {

using namespace engine;

void RandomMoving::Initiate() {
    CustomAIBehaviour::Initiate();
    behaviourName = "Random Move";
}

void RandomMoving::AICycle() {
    BaseScript* brain = baseScript.get();
    if (!brain || !myTransform) return;
    if (haveCurrentWanderPoint) {
        NavMeshAgent* a = ActiveAgent();
        if (a && !a->pathPending() && a->remainingDistance() < brain->distToChooseNewPosition)
            haveCurrentWanderPoint = false;
        return;
    }
    const float d = brain->diameterAroundPosition;
    Transform* key = brain->keyTransform.get();
    const Vector3 origin = key ? key->position() : brain->OriginalPosition;
    // Both flags set, or neither, ends in the two-axis branches, so clearing both does not hold
    // the agent still.
    const bool onlyX = brain->MoveWithXAxis && !brain->MoveWithZAxis;
    const bool onlyZ = brain->MoveWithZAxis && !brain->MoveWithXAxis;
    Vector3 p = origin;
    if (brain->IsRandomLocal && key) {
        if (onlyX) {
            // Subtracting 0.5 centres the offset on the origin: with d = 10 a draw of 0.8 moves 3
            // along the axis, a draw of 0.2 moves 3 the other way.
            p = origin + key->right() * ((Random::value() - 0.5f) * d);
        } else if (onlyZ) {
            p = origin + key->forward() * ((Random::value() - 0.5f) * d);
        } else {
            const float r1 = Random::value();
            const float r2 = Random::value();
            p = origin + myTransform->right() * ((r1 - 0.5f) * d) +
                myTransform->forward() * ((r2 - 0.5f) * d);
        }
    } else if (onlyX) {
        p.x += (Random::value() - 0.5f) * d;
    } else if (onlyZ) {
        p.z += (Random::value() - 0.5f) * d;
    } else {
        const float r1 = Random::value();
        const float r2 = Random::value();
        p.x += (r1 - 0.5f) * d;
        p.z += (r2 - 0.5f) * d;
    }
    targetVector = p;
    haveCurrentWanderPoint = true;
}

TAVIK_REGISTER(RandomMoving, CustomAIBehaviour) {}

}  // namespace game
