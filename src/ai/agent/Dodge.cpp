/*
 * Each AI cycle picks a random side, tests the way there with one line cast, and either starts the
 * timed side-step or ends the behaviour. SetDodge borrows the navigation agent's speed,
 * acceleration and stopping distance, waits out the move, then puts them back and ends the
 * behaviour. While it runs, the agent's isDodging flag makes further cycles return early.
 */
#include "ai/agent/Dodge.h"

#include "ai/agent/BaseScript.h"
#include "engine/Random.h"
#include "engine/Serialize.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Physics.h"

namespace game {

using namespace engine;

void Dodge::AICycle() {
    if (!baseScript || baseScript->isDodging) return;
    if (AquireDodgingTarget()) {
        StartCoroutine(SetDodge());
    } else {
        KillBehaviour();
    }
}

bool Dodge::AquireDodgingTarget() {
    if (!myTransform || !baseScript) return false;
    const Vector3 side = Random::value() < 0.5f ? myTransform->right() : -myTransform->right();
    const Vector3 from = myTransform->position();
    // Speed times time gives the length: 4 units a second for 0.5 seconds puts the point 2 units
    // to the side.
    const Vector3 candidate = from + side * baseScript->dodgingSpeed * baseScript->dodgingTime;
    if (Physics::Linecast(from + baseScript->dodgeClearHeightCheckPos, candidate, layerMask)) return false;
    dodgingTarget = candidate;
    targetVector = candidate;
    return true;
}

Routine Dodge::SetDodge() {
    NavMeshAgent* a = ActiveAgent();
    BaseScript* brain = baseScript.get();
    if (!a || !brain) {
        KillBehaviour();
        co_return;
    }
    const float stopping = a->stoppingDistance;
    a->speed = brain->dodgingSpeed;
    a->stoppingDistance = 0;
    a->acceleration = 10000;
    brain->isDodging = true;
    a->SetDestination(dodgingTarget);
    Ref<NavMeshAgent> nav(a);
    // A destroyed navigation agent also ends the wait, as it would never get a path.
    const WaitUntil pathFound{[nav] { return !nav || nav->hasPath(); }};
    co_await pathFound;
    co_await WaitForSeconds{brain->dodgingTime};
    if (nav) {
        nav->acceleration = brain->origAcceleration;
        nav->stoppingDistance = stopping;
        nav->speed = brain->maxSpeed_;
    }
    brain->isDodging = false;
    KillBehaviour();
}

TAVIK_REGISTER(Dodge, CustomAIBehaviour) {}

}  // namespace game
