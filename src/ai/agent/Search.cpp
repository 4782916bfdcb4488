/*
 * Sets the goal to the target's position, or to the agent's own when there is no target, which
 * leaves it nowhere to go. Initiate copies the call-off radius from the brain over any value
 * loaded into the field.
 */
#include "ai/agent/Search.h"

#include "ai/agent/BaseScript.h"
#include "engine/Serialize.h"

namespace game {

void Search::Initiate() {
    CustomAIBehaviour::Initiate();
    behaviourName = "Search";
    if (baseScript) radiusToCallOffSearch = baseScript->radiusToCallOffSearch;
}

void Search::AICycle() {
    if (!ActiveAgent() || !baseScript) return;
    if (baseScript->targetTransform) {
        targetVector = baseScript->targetTransform->position();
    } else if (myTransform) {
        targetVector = myTransform->position();
    }
}

TAVIK_REGISTER(Search, CustomAIBehaviour) {
    c.Field("radiusToCallOffSearch", &Search::radiusToCallOffSearch);
}

}  // namespace game
