/*
 * Ties a behaviour component to the BaseScript found beside it. On Start, ApplyBehaviour has
 * Initiate copy the brain's references, then puts this object in the brain's combat or idle slot.
 * KillBehaviour ends it, and the remaining methods give null-checked access to the navigation
 * agent and the target.
 */
#include "ai/agent/CustomAIBehaviour.h"

#include "ai/agent/AnimationScript.h"
#include "ai/agent/BaseScript.h"
#include "ai/agent/CoverFinderScript.h"
#include "ai/agent/RotateToAimGunScript.h"
#include "ai/agent/SoundScript.h"
#include "engine/Serialize.h"
#include "engine/World.h"
#include "engine/nav/NavMeshAgent.h"

namespace game {

using namespace engine;

void CustomAIBehaviour::Initiate() {
    BaseScript* brain = GetComponent<BaseScript>();
    if (!brain) return;
    baseScript = brain;
    gunScript = brain->gunScript_;
    soundScript = brain->audioScript;
    rotateToAimGunScript = brain->headLookScript;
    animationScript = brain->animationScript_;
    coverFinderScript = brain->coverFinderScript;
    // A brain whose myTransform is not set yet is covered by its own transform.
    myTransform = brain->myTransform ? brain->myTransform.get() : brain->transform();
    agent_ = brain->agent;
    if (IControllerScript* controller = IControllerScript::currentController())
        layerMask = controller->GetLayerMask();
}

void CustomAIBehaviour::KillBehaviour() {
    if (killed_) return;
    // Set before the hook runs, so a KillBehaviour call made from inside OnEndBehaviour returns at
    // once and the ending happens once.
    killed_ = true;
    OnEndBehaviour();
    Destroy(this);
}

void CustomAIBehaviour::ApplyBehaviour() {
    if (behaveLevel == BehaviourLevel::None) return;
    Initiate();
    BaseScript* brain = baseScript.get();
    // Initiate returns early when it finds no brain, so the reference has to be checked again
    // here.
    if (!brain) return;
    if (behaveLevel == BehaviourLevel::Combat) {
        brain->combatBehaviour = this;
    } else {
        // Any level other than None and Combat lands in the idle slot.
        brain->idleBehaviour = this;
    }
    // The slot is filled first, so this behaviour is already in place when SetBehaviour runs.
    if (brain->canOverrideBehaviour) brain->SetBehaviour();
}

void CustomAIBehaviour::Start() {
    ApplyBehaviour();
}

void CustomAIBehaviour::SetAgent(NavMeshAgent* navAgent) {
    agent_ = navAgent;
}

// A disabled agent counts as none, which leaves callers a single null check.
NavMeshAgent* CustomAIBehaviour::ActiveAgent() const {
    NavMeshAgent* a = agent_.get();
    return a && a->isActiveAndEnabled() ? a : nullptr;
}

bool CustomAIBehaviour::TargetPosition(Vector3& out) const {
    // On failure the caller's vector is left untouched.
    if (!baseScript || !baseScript->targetTransform) return false;
    out = baseScript->targetTransform->position();
    return true;
}

TAVIK_REGISTER(CustomAIBehaviour, Behaviour) {
    c.Field("agent", &CustomAIBehaviour::agent_);
    c.Field("behaveLevel", &CustomAIBehaviour::behaveLevel);
    c.Field("behaviourName", &CustomAIBehaviour::behaviourName);
    c.Method("KillBehaviour", &CustomAIBehaviour::KillBehaviour);
}

}  // namespace game
