/*
 * Copies the key transform's position into targetVector in AICycle, so the goal follows a
 * transform that moves; without one the last goal stays.
 */
#include "ai/agent/MoveToTransform.h"

#include "ai/agent/BaseScript.h"
#include "engine/Serialize.h"

namespace game {

void MoveToTransform::Initiate() {
    CustomAIBehaviour::Initiate();
    behaviourName = "Move to Position";
}

void MoveToTransform::AICycle() {
    if (baseScript && baseScript->keyTransform) targetVector = baseScript->keyTransform->position();
}

TAVIK_REGISTER(MoveToTransform, CustomAIBehaviour) {}

}  // namespace game
