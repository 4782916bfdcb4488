#include "ai/agent/InvestigateSound.h"

#include "ai/agent/BaseScript.h"
#include "engine/Serialize.h"
#include "engine/World.h"
#include "engine/nav/NavMeshAgent.h"

namespace game {

using namespace engine;

void InvestigateSound::Initiate() {
    CustomAIBehaviour::Initiate();
    behaviourName = "Investigate Sound";
    if (!baseScript) return;
    radiusToCallOffSearch = baseScript->radiusToCallOffSearch;
    targetVector = baseScript->lastHeardNoisePos;
    // Head for the noise at once, so that the arrival test below measures the way to it and not
    // what was left of the path the agent was walking before.
    if (NavMeshAgent* a = ActiveAgent()) a->SetDestination(targetVector);
}

void InvestigateSound::AICycle() {
    NavMeshAgent* a = ActiveAgent();
    if (!a || !baseScript || a->remainingDistance() < radiusToCallOffSearch || baseScript->IsEnaging()) {
        KillBehaviour();
        return;
    }
    targetVector = baseScript->lastHeardNoisePos;
}

void InvestigateSound::OnEndBehaviour() {
    if (!destroyPending()) Destroy(this);
}

TAVIK_REGISTER(InvestigateSound, CustomAIBehaviour) {
    c.Field("radiusToCallOffSearch", &InvestigateSound::radiusToCallOffSearch);
}

}  // namespace game
