/*
 * Offers a scene object to nearby agents at random intervals until one takes it. Start launches
 * Cycle, which rolls the odds after each wait and calls OfferToAgents; that asks the agents in
 * range one by one and stops at the first to accept. currentlyEnabled gates the offers and can be
 * switched from outside.
 */
#include "ai/agent/DynamicObjectScript.h"

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Serialize.h"
#include "engine/Transform.h"
#include "missionapi/IDamageModel.h"

namespace game {

using namespace engine;

void DynamicObjectScript::Start() {
    if (!dynamicObjectTransform) {
        Log::Warn("No Dynamic Object Transform found!  Please assign it in the inspector!");
        return;
    }
    StartCoroutine(Cycle());
}

bool DynamicObjectScript::OfferToAgents() {
    IControllerScript* controller = IControllerScript::currentController();
    if (!controller) return false;
    for (const Target& t :
         controller->GetCurrentAIsWithinRadius(teamsToAlert, lookForTeamsRadius, transform()->position())) {
        ITargetScript* record = t.targetScript.get();
        if (!record) continue;
        if (record->UseDynamicObject(dynamicObjectTransform.get(), dynamicObjectAnimationClipKey,
                                     dynamicObjectMethod, requireEngaging)) {
            // Cleared only on acceptance, so a refused offer is repeated in later cycles, and a
            // used object stays out until EnableDynamicObject is called.
            currentlyEnabled = false;
            return true;
        }
    }
    return false;
}

Routine DynamicObjectScript::Cycle() {
    co_await WaitForSeconds{timeBetweenChecks};
    // Disabling the component ends this loop at its next check, while clearing currentlyEnabled
    // only pauses the offers.
    while (enabled()) {
        // With odds of 0.1 and a check each second, an offer comes about every 10 seconds on
        // average.
        if (currentlyEnabled && Random::value() < oddsToLookEachCycle) OfferToAgents();
        co_await WaitForSeconds{timeBetweenChecks};
    }
}

TAVIK_REGISTER(DynamicObjectScript, Behaviour) {
    using D = DynamicObjectScript;
    c.Field("teamsToAlert", &D::teamsToAlert);
    c.Field("lookForTeamsRadius", &D::lookForTeamsRadius);
    c.Field("timeBetweenChecks", &D::timeBetweenChecks);
    c.Field("dynamicObjectTransform", &D::dynamicObjectTransform);
    c.Field("dynamicObjectAnimationClipKey", &D::dynamicObjectAnimationClipKey);
    c.Field("dynamicObjectMethod", &D::dynamicObjectMethod);
    c.Field("requireEngaging", &D::requireEngaging);
    c.Field("currentlyEnabled", &D::currentlyEnabled);
    c.Field("showRadius", &D::showRadius);
    c.Field("oddsToLookEachCycle", &D::oddsToLookEachCycle);
    c.Method("EnableDynamicObject", &D::EnableDynamicObject);
    c.Method("DisableDynamicObject", &D::DisableDynamicObject);
}

}  // namespace game
