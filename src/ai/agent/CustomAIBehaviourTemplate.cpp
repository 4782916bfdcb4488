/*
 * Registers the behaviour that does nothing under its base class, with no fields.
 */
#include "ai/agent/CustomAIBehaviourTemplate.h"

#include "engine/Serialize.h"

namespace game {

TAVIK_REGISTER(CustomAIBehaviourTemplate, CustomAIBehaviour) {}

}  // namespace game
