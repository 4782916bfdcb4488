#include "ai/agent/RunAwayFromGrenade.h"

#include "ai/agent/BaseScript.h"
#include "engine/Random.h"
#include "engine/Serialize.h"
#include "engine/Time.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"

namespace game {

using namespace engine;

void RunAwayFromGrenade::Initiate() {
    CustomAIBehaviour::Initiate();
    behaviourName = "Run Grenade";
    BaseScript* brain = baseScript.get();
    if (!brain || !brain->transformToRunFrom) return;
    const Vector3 g = brain->transformToRunFrom->position();
    const float d = brain->distToRunFromGrenades;
    const float r1 = Random::value();
    const float r2 = Random::value();
    NavMeshHit hit;
    NavMesh::SamplePosition(Vector3(g.x + (r1 - 0.5f) * d, g.y, g.z + (r2 - 0.5f) * d), hit, d,
                            NavMesh::AllAreas);
    targetVector = hit.position;
    // Start the run at once: the arrival test must measure the way to this point, not the end of
    // the path the agent stood at (in cover it stands at its destination, which would end the run
    // before it began).
    if (NavMeshAgent* a = ActiveAgent(); a && hit.hit) a->SetDestination(targetVector);
}

void RunAwayFromGrenade::AICycle() {
    NavMeshAgent* a = ActiveAgent();
    const bool arrived = a && !a->pathPending() && a->remainingDistance() < 1;
    if (timeToGiveUp < 0 || !baseScript || !baseScript->transformToRunFrom || arrived) KillBehaviour();
    timeToGiveUp -= Time::deltaTime();
}

TAVIK_REGISTER(RunAwayFromGrenade, CustomAIBehaviour) {
    c.Field("timeToGiveUp", &RunAwayFromGrenade::timeToGiveUp);
}

}  // namespace game
