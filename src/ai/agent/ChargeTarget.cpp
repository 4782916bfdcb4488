/*
 * Picks the point a charging agent heads for and stores it in targetVector on each AICycle. The
 * choice is a static function of the agent, so other behaviours can share it; a key transform
 * outranks the target, and without either the agent roams around its own position.
 */
#include "ai/agent/ChargeTarget.h"

#include "ai/agent/BaseScript.h"
#include "engine/Serialize.h"
#include "foundation/Utils.h"

namespace game {

using namespace engine;

void ChargeTarget::Initiate() {
    CustomAIBehaviour::Initiate();
    behaviourName = "Charge Target";
}

Vector3 ChargeTarget::ChargeDestination(BaseScript& brain, bool standWhileFiring) {
    Transform* self = brain.myTransform ? brain.myTransform.get() : brain.transform();
    if (brain.keyTransform)
        return Utils::FindDestinationWithinRadius(brain.keyTransform->position(),
                                                  brain.diameterAroundTarget_);
    if (brain.targetTransform) {
        if (standWhileFiring) {
            IGunScript* gun = brain.gunScript_.get();
            if (gun && gun->IsFiring()) return self->position();
        }
        const Vector3 t = brain.targetTransform->position();
        const Vector3 me = self->position();
        // Taking the target's height keeps the offset level: target (0, 0, 0), agent (10, 3, 0)
        // and radius 0.7 give (0.7, 0, 0).
        const Vector3 m(me.x, t.y, me.z);
        const float r = brain.isMeleeEnemy ? 0.7f : brain.diameterAroundTarget_;
        return t + (m - t).normalized() * r;
    }
    return Utils::FindDestinationWithinRadius(self->position(), brain.diameterAroundTarget_);
}

void ChargeTarget::AICycle() {
    if (baseScript) targetVector = ChargeDestination(*baseScript, false);
}

TAVIK_REGISTER(ChargeTarget, CustomAIBehaviour) {}

}  // namespace game
