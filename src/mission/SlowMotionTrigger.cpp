/*
 * Switches the player's slow time off or on at the first entry and ignores later ones.
 */
#include "mission/SlowMotionTrigger.h"

#include "engine/Serialize.h"
#include "engine/physics/BoxCollider.h"
#include "mission/MissionBoxes.h"
#include "missionapi/IPlayer.h"

namespace game {

void SlowMotionTrigger::Awake() {
    mCollider = boxes::TakeBoxCollider(gameObject());
}

void SlowMotionTrigger::OnTriggerEnter(engine::Collider* other) {
    if (isTriggered_) return;
    ITavikFPSController* player = boxes::PlayerOf(other);
    if (!player) return;
    // The setter forbids while the field allows, hence the negation: StartSlowMotion false passes
    // true.
    player->SetForceStopSlowMotion(!StartSlowMotion);
    // Set only after a player was found, so other colliders do not use up the trigger.
    isTriggered_ = true;
}

}  // namespace game

using engine::Behaviour;
using game::SlowMotionTrigger;

TAVIK_REGISTER(SlowMotionTrigger, Behaviour) {
    c.Field("StartSlowMotion", &SlowMotionTrigger::StartSlowMotion);
}
