/*
 * Applies a behaviour switch to agents whose hit boxes enter a trigger box. Awake makes sure there
 * is a collider and keeps it off while a delay is pending, Update counts the delay down and turns
 * the collider on, and OnTriggerEnter traces the hit box to its agent and hands the configured
 * values to ChangeBehaviour.
 */
#include "ai/agent/ChangeBehaviourBox.h"

#include "ai/agent/BaseScript.h"
#include "ai/agent/ChangeBehaviour.h"
#include "engine/Serialize.h"
#include "engine/Time.h"
#include "engine/physics/BoxCollider.h"
#include "missionapi/IDamageModel.h"

namespace game {

using namespace engine;

void ChangeBehaviourBox::Awake() {
    if (!mCollider) mCollider = GetComponent<BoxCollider>();
    if (!mCollider) {
        mCollider = gameObject()->AddComponent<BoxCollider>();
        // Only a collider made here is forced to be a trigger; an assigned or found one keeps its
        // own setting.
        mCollider->isTrigger = true;
    }
    if (DelayTime > 0) mCollider->SetEnabled(false);
}

void ChangeBehaviourBox::Update() {
    BoxCollider* box = mCollider.get();
    if (!box) return;
    DelayTime -= Time::deltaTime();
    // A DelayTime of 2 with frames of 0.5 s opens the box in the fourth Update.
    if (DelayTime <= 0 && !box->enabled()) box->SetEnabled(true);
}

void ChangeBehaviourBox::OnTriggerEnter(Collider* other) {
    if (!other) return;
    IHitBox* hitBox = other->gameObject()->GetComponent<IHitBox>();
    IHealthScript* health = hitBox ? hitBox->myScript() : nullptr;
    auto* agent = health ? dynamic_cast<BaseScript*>(health->myAIBaseScript()) : nullptr;
    if (!agent || !ChangeBehaviour::CheckAffect(*agent, AffectToEnemies)) return;
    ChangeBehaviour::Apply(*agent, CombatBehaviour, IdleBehaviour_, RemoveKeyTranform, NewKeyTranform.get());
}

TAVIK_REGISTER(ChangeBehaviourBox, Behaviour) {
    using B = ChangeBehaviourBox;
    c.Field("CombatBehaviour", &B::CombatBehaviour);
    c.Field("IdleBehaviour", &B::IdleBehaviour_);
    c.Field("RemoveKeyTranform", &B::RemoveKeyTranform);
    c.Field("NewKeyTranform", &B::NewKeyTranform);
    c.Field("AffectToEnemies", &B::AffectToEnemies);
    c.Field("mCollider", &B::mCollider);
    c.Field("DelayTime", &B::DelayTime);
    c.Field("alliedTeamsIDs", &B::alliedTeamsIDs);
    c.Method("SetEnable", &B::SetEnable);
    c.Method("SetDisable", &B::SetDisable);
}

}  // namespace game
