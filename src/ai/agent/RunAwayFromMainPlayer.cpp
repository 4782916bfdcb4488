/*
 * Chooses one point away from the main player, sends the agent there and ends when the path is
 * nearly run. Initiate does all the choosing through GetPositionToMoveTo, which also calls the
 * brain's start hook; AICycle only watches for arrival, then calls the stop hook and kills the
 * behaviour. If the brain, the player or a usable point is lacking, the behaviour kills itself
 * while still in Initiate.
 */
#include "ai/agent/RunAwayFromMainPlayer.h"

#include "ai/agent/BaseScript.h"
#include "engine/Serialize.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "foundation/RandomHelper.h"

namespace game {

using namespace engine;

void RunAwayFromMainPlayer::Initiate() {
    CustomAIBehaviour::Initiate();
    behaviourName = "Run Away";
    GetPositionToMoveTo();
}

bool RunAwayFromMainPlayer::RandomPoint(const Vector3& candidate, Vector3& result) {
    NavMeshHit hit;
    if (!NavMesh::SamplePosition(candidate, hit, 2.0f, NavMesh::AllAreas)) return false;
    result = hit.position;
    return true;
}

void RunAwayFromMainPlayer::GetPositionToMoveTo() {
    BaseScript* brain = baseScript.get();
    Transform* player = BaseScript::MainPlayerTransform();
    if (!brain || !player || !myTransform) {
        KillBehaviour();
        return;
    }
    const float a = brain->angleToRunAwayFromMainPlayerMoveDirection;
    // Each attempt draws a new angle, since a candidate with no mesh within 2 units fails; after
    // 31 misses the run is given up.
    for (int attempt = 0; attempt < 31; ++attempt) {
        // Spreads the candidates to both sides of the line leading away from the player: with a =
        // 30 the direction turns by between -30 and 30 degrees.
        const float angle = RandomHelper::Next(-a, a);
        const Vector3 away = myTransform->position() - player->position();
        const Vector3 dir =
            (Quaternion::AngleAxis(angle, Vector3::up) * away).normalized() * brain->distToRunAwayFromPlayer;
        Vector3 point;
        if (!RandomPoint(myTransform->position() + dir, point)) continue;
        targetVector = point;
        brain->directionToRunAwayFromMainPlayer = dir;
        brain->StartRunAwayFromMainPlayer();
        // Start the run at once (see RunAwayFromGrenade): the arrival test measures this path.
        if (NavMeshAgent* nav = ActiveAgent()) nav->SetDestination(point);
        return;
    }
    KillBehaviour();
}

void RunAwayFromMainPlayer::AICycle() {
    NavMeshAgent* a = ActiveAgent();
    if (a && !a->pathPending() && a->remainingDistance() < 1) {
        if (baseScript) baseScript->StopRunAwayFromMainPlayer();
        KillBehaviour();
    }
}

void RunAwayFromMainPlayer::OnEndBehaviour() {
    // Covers ends other than arrival, where AICycle has not called StopRunAwayFromMainPlayer.
    if (baseScript) baseScript->isRunningAwayFromMainPlayer = false;
}

TAVIK_REGISTER(RunAwayFromMainPlayer, CustomAIBehaviour) {}

}  // namespace game
