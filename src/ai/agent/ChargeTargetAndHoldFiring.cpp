/*
 * Steers with ChargeTarget's destination, standing its ground while the gun reports firing, and
 * also halts the nav agent for a time after each onFire event. Initiate subscribes, the callback
 * starts StopFor as a coroutine, and OnDestroy unsubscribes.
 */
#include "ai/agent/ChargeTargetAndHoldFiring.h"

#include "ai/agent/BaseScript.h"
#include "ai/agent/ChargeTarget.h"
#include "engine/Serialize.h"
#include "engine/nav/NavMeshAgent.h"

namespace game {

using namespace engine;

void ChargeTargetAndHoldFiring::Initiate() {
    CustomAIBehaviour::Initiate();
    behaviourName = "Charge Target And Hold Firing";
    if (IGunScript* gun = gunScript.get(); gun && !subscription_) {
        Ref<Behaviour> self(this);
        subscribedGun_ = gun;
        subscription_ = gun->onFire().Subscribe([self] {
            if (auto* b = static_cast<ChargeTargetAndHoldFiring*>(self.get())) b->StopWhenFiring();
        });
    }
}

void ChargeTargetAndHoldFiring::OnDestroy() {
    // The id belongs to the gun that issued it, so it goes back to subscribedGun_ even if
    // gunScript has changed since.
    if (IGunScript* gun = subscribedGun_.get(); gun && subscription_)
        gun->onFire().Unsubscribe(subscription_);
    subscription_ = 0;
}

void ChargeTargetAndHoldFiring::StopWhenFiring() {
    if (!gameObject()->activeInHierarchy() || destroyPending()) return;
    IGunScript* gun = gunScript.get();
    StartCoroutine(StopFor(gun ? gun->DelayFiringTime() : 0.f));
}

Routine ChargeTargetAndHoldFiring::StopFor(float duration) {
    if (NavMeshAgent* a = ActiveAgent()) a->SetIsStopped(true);
    co_await WaitForSeconds{duration};
    // The agent is fetched again because it may have gone during the wait.
    if (NavMeshAgent* a = ActiveAgent()) a->SetIsStopped(false);
}

void ChargeTargetAndHoldFiring::AICycle() {
    if (baseScript) targetVector = ChargeTarget::ChargeDestination(*baseScript, true);
}

TAVIK_REGISTER(ChargeTargetAndHoldFiring, CustomAIBehaviour) {
    c.Method("StopWhenFiring", &ChargeTargetAndHoldFiring::StopWhenFiring);
}

}  // namespace game
