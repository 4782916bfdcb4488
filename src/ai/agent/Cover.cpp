/*
 * Runs an agent's stay in cover. EachFrame searches until the agent holds a spot, then picks the
 * hiding or firing position as targetVector and starts the timer on arrival; SetTimeToLeaveCover
 * counts down and checks the spot once a second, and LeaveCover gives it back. A spot is held
 * either through the agent's currentCoverNodeScript or through foundDynamicCover, and that pair
 * decides whether EachFrame searches again.
 */
#include "ai/agent/Cover.h"

#include "ai/agent/BaseScript.h"
#include "ai/agent/CoverFinderScript.h"
#include "ai/agent/CoverNodeScript.h"
#include "ai/agent/SoundScript.h"
#include "engine/Random.h"
#include "engine/Serialize.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Physics.h"

namespace game {

using namespace engine;

void Cover::Initiate() {
    CustomAIBehaviour::Initiate();
    behaviourName = "Cover";
    if (baseScript) {
        maxTimeInCover = baseScript->maxTimeInCover;
        minTimeInCover = baseScript->minTimeInCover;
    }
}

void Cover::EachFrame() {
    BaseScript* brain = baseScript.get();
    if (!brain) return;
    CoverFinderScript* finder = coverFinderScript.get();
    if (!finder) {
        if (brain->targetTransform) targetVector = brain->targetTransform->position();
        return;
    }
    IGunScript* gun = gunScript.get();
    targetVector = gun && gun->IsFiring() && brain->shouldFireFromCover ? brain->currentCoverNodeFiringPos
                                                                        : brain->currentCoverNodePos;
    if (!brain->currentCoverNodeScript && !foundDynamicCover) {
        CoverData data = finder->FindStaticCover(brain->targetTransform.get(), brain->keyTransform.get());
        if (data.foundCover) {
            SetCover(data.hidingPosition, data.firingPosition, data.isDynamicCover,
                     data.coverNodeScript.get());
            if (soundScript) soundScript->PlayCoverAudio();
        } else if (brain->targetTransform) {
            targetVector = brain->targetTransform->position();
        }
        return;
    }
    NavMeshAgent* a = agent_.get();
    if (!a) return;
    // inCover_ keeps this to one timer per arrival; LeaveCover clears it so that the next spot
    // starts its own.
    if (!brain->inCover_ && a->remainingDistance() <= 0.5f) {
        brain->inCover_ = true;
        StartCoroutine(SetTimeToLeaveCover(Random::Range(minTimeInCover, maxTimeInCover)));
    }
}

void Cover::SetCover(Vector3 newCoverPos, Vector3 newCoverFiringSpot, bool isDynamicCover,
                     CoverNodeScript* newCoverNodeScript) {
    BaseScript* brain = baseScript.get();
    NavMeshAgent* a = agent_.get();
    if (!brain || !a) return;
    brain->currentCoverNodePos = newCoverPos;
    brain->currentCoverNodeFiringPos = newCoverFiringSpot;
    // Arrival is tested at 0.5, so a larger stopping distance could halt the agent before it
    // counts as being in cover.
    a->stoppingDistance = 0;
    if (isDynamicCover) {
        foundDynamicCover = true;
        brain->foundDynamicCover = true;
        if (IControllerScript* controller = IControllerScript::currentController())
            controller->AddACoverSpot(brain->currentCoverNodeFiringPos);
    } else {
        brain->currentCoverNodeScript = newCoverNodeScript;
        if (newCoverNodeScript) newCoverNodeScript->setOccupied(true);
    }
    // Head for the spot at once, so that the arrival test measures the way to it and not what was
    // left of the agent's previous path.
    targetVector = newCoverPos;
    if (a->isActiveAndEnabled()) a->SetDestination(newCoverPos);
}

void Cover::LeaveCover() {
    BaseScript* brain = baseScript.get();
    if (!brain) return;
    // With neither kind of spot held, both branches are skipped and only the state is reset, as
    // when OnEndBehaviour follows an earlier leave.
    if (CoverNodeScript* node = brain->currentCoverNodeScript.get()) {
        node->setOccupied(false);
        brain->currentCoverNodeScript = nullptr;
    } else if (foundDynamicCover) {
        // The firing position must still be the one SetCover registered, since it identifies the
        // spot to the controller.
        if (IControllerScript* controller = IControllerScript::currentController())
            controller->RemoveACoverSpot(brain->currentCoverNodeFiringPos);
    }
    brain->inCover_ = false;
    brain->SetOrigStoppingDistance();
    foundDynamicCover = false;
    brain->foundDynamicCover = false;
    if (!brain->shouldFireFromCover && coverFinderScript) coverFinderScript->ResetLastCoverPos();
}

Routine Cover::SetTimeToLeaveCover(float timeToLeave) {
    while (timeToLeave > 0) {
        BaseScript* brain = baseScript.get();
        // The spot may already be given up, by OnEndBehaviour or by the checks below on the
        // previous pass; the timer then ends here.
        if (!brain || (!brain->currentCoverNodeScript && !foundDynamicCover)) {
            LeaveCover();
            co_return;
        }
        // Each pass lasts a second, but one spent out of cover costs only 0.25: a draw of 6 gives
        // six passes in cover, or 24 out of it.
        timeToLeave -= brain->inCover_ ? 1.0f : 0.25f;
        if (Transform* target = brain->targetTransform.get()) {
            const Vector3 t = target->position();
            if (CoverNodeScript* node = brain->currentCoverNodeScript.get()) {
                if (!node->CheckForSafety(t)) LeaveCover();
            } else if (foundDynamicCover && !Physics::Linecast(brain->currentCoverNodePos, t, layerMask)) {
                LeaveCover();
            }
        }
        co_await WaitForSeconds{1.0f};
    }
    LeaveCover();
}

TAVIK_REGISTER(Cover, CustomAIBehaviour) {
    c.Field("foundDynamicCover", &Cover::foundDynamicCover);
    c.Field("maxTimeInCover", &Cover::maxTimeInCover);
    c.Field("minTimeInCover", &Cover::minTimeInCover);
}

}  // namespace game
