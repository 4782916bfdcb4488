/*
 * Takes an agent to a scene object and has it use the object. StartDynamicObject stores the job
 * and sets the first destination; each AI cycle then runs MoveToDynamicObject, which refreshes the
 * target until the agent has arrived and then calls UseDynamicObject. That starts the animation,
 * with AffectDynamicObject sending the object its message and EndDynamicObjectUsage restoring the
 * agent and ending the behaviour. The agent's usingDynamicObject flag separates the walk from the
 * use.
 */
#include "ai/agent/DynamicObject.h"

#include "ai/agent/AnimationScript.h"
#include "ai/agent/BaseScript.h"
#include "engine/Serialize.h"
#include "engine/nav/NavMeshAgent.h"
#include "foundation/UlqDebug.h"

namespace game {

using namespace engine;

void DynamicObject::StartDynamicObject(Transform* newMovementObjectTransform,
                                       const std::string& newAnimationToUse,
                                       const std::string& newMethodToCall, bool /*requireEngaging*/) {
    movementTargetTransform = newMovementObjectTransform;
    dynamicObjectAnimation = newAnimationToUse;
    methodToCall = newMethodToCall;
    if (NavMeshAgent* a = agent_.get()) {
        // The arrival test wants a remaining distance of 0, which a larger stopping distance could
        // keep the agent from reaching.
        a->stoppingDistance = 0;
        // Head for the object at once: the arrival test must measure the way to it, not the end of
        // the path the agent was on (an agent standing at its destination would use the object
        // where it stands).
        if (a->isActiveAndEnabled() && movementTargetTransform) {
            targetVector = movementTargetTransform->position();
            a->SetDestination(targetVector);
        }
    }
    if (baseScript) baseScript->usingDynamicObject = false;
}

void DynamicObject::MoveToDynamicObject() {
    // The object may be destroyed during the walk; the behaviour then has nothing left to do.
    if (!movementTargetTransform) {
        KillBehaviour();
        return;
    }
    BaseScript* brain = baseScript.get();
    if (!brain) return;
    NavMeshAgent* a = agent_.get();
    // An infinite distance means the length is not known, a partial path ends short of the object,
    // and while a path is pending the other values may not describe the new one.
    const bool arrived = a && a->remainingDistance() != Mathf::Infinity &&
                         a->pathStatus() == NavMeshPathStatus::PathComplete && a->remainingDistance() <= 0 &&
                         !a->pathPending();
    if (arrived && !brain->usingDynamicObject) {
        UseDynamicObject();
    } else if (!brain->usingDynamicObject) {
        // Read again each cycle, so an object that moves is followed.
        targetVector = movementTargetTransform->position();
    }
}

void DynamicObject::UseDynamicObject() {
    BaseScript* brain = baseScript.get();
    if (!brain) return;
    if (NavMeshAgent* a = agent_.get()) a->speed = 0;
    if (IGunScript* gun = gunScript.get()) gun->SetCanCurrentlyFire(false);
    // Set before the animation starts, so that the next AI cycle neither starts the use again nor
    // sets a new target.
    brain->usingDynamicObject = true;
    if (AnimationScript* driver = brain->ActiveAnimationScript()) {
        driver->StartCoroutine(
            driver->DynamicObjectAnimation(dynamicObjectAnimation, movementTargetTransform->forward(), this));
        return;
    }
    // Without a driver nothing would ever end the use: act and end at once.
    UlqDebug::LogWarning("DynamicObject: no animation driver; the object is used without its animation");
    AffectDynamicObject();
    EndDynamicObjectUsage();
}

// An empty method name sends nothing, and an object without a matching receiver is accepted.
void DynamicObject::AffectDynamicObject() {
    if (movementTargetTransform && !methodToCall.empty())
        movementTargetTransform->gameObject()->SendMessage(methodToCall,
                                                           SendMessageOptions::DontRequireReceiver);
}

void DynamicObject::EndDynamicObjectUsage() {
    BaseScript* brain = baseScript.get();
    // Speed, stopping distance and fire permission are given back only if a use had begun; the
    // behaviour ends either way.
    if (brain && brain->usingDynamicObject) {
        brain->SetProperSpeed();
        brain->SetOrigStoppingDistance();
        brain->usingDynamicObject = false;
        if (IGunScript* gun = gunScript.get()) gun->SetCanCurrentlyFire(true);
        movementTargetTransform = nullptr;
    }
    KillBehaviour();
}

TAVIK_REGISTER(DynamicObject, CustomAIBehaviour) {
    c.Field("dynamicObjectAnimation", &DynamicObject::dynamicObjectAnimation);
    c.Field("methodToCall", &DynamicObject::methodToCall);
    c.Field("movementTargetTransform", &DynamicObject::movementTargetTransform);
    c.Method("AffectDynamicObject", &DynamicObject::AffectDynamicObject);
    c.Method("EndDynamicObjectUsage", &DynamicObject::EndDynamicObjectUsage);
}

}  // namespace game
