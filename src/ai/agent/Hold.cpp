/*
 * Answers each AI cycle with the agent's own position, so that it stays where it is, and sets
 * alwaysCrouch if the agent should crouch.
 */
#include "ai/agent/Hold.h"

#include "ai/agent/AnimationScript.h"
#include "ai/agent/BaseScript.h"
#include "engine/Serialize.h"

namespace game {

void Hold::Initiate() {
    CustomAIBehaviour::Initiate();
    behaviourName = "Hold";
}

void Hold::AICycle() {
    if (!baseScript) return;
    if (baseScript->shouldCrouch && animationScript) animationScript->alwaysCrouch = true;
    if (myTransform) targetVector = myTransform->position();
}

TAVIK_REGISTER(Hold, CustomAIBehaviour) {}

}  // namespace game
