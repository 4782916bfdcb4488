/*
 * Counts the agents of chosen teams near a target on a timer and turns the count into that
 * target's priority. Awake fills in the defaults, Update runs the countdown, and UpdatePriority
 * scans, sets the priority and may have the controller refresh its enemy lists.
 */
#include "ai/agent/AdjustPriorityScript.h"

#include "engine/Serialize.h"
#include "engine/Time.h"
#include "engine/Transform.h"

namespace game {

using namespace engine;

void AdjustPriorityScript::Awake() {
    targetScript = GetComponent<ITargetScript>();
    if (teamNumbersToLookFor.empty() && targetScript) teamNumbersToLookFor = {targetScript->myTeamID()};
    // The scan compares squared distances, so a later change of the radius must go through
    // SetRadiusToIncrease to take effect.
    radiusToIncreasePrioritySqr = radiusToIncreasePriority * radiusToIncreasePriority;
}

void AdjustPriorityScript::Update() {
    curCycleTime -= Time::deltaTime();
    if (curCycleTime < 0) {
        UpdatePriority();
        curCycleTime = cycleTime;
    }
}

void AdjustPriorityScript::UpdatePriority() {
    IControllerScript* controller = IControllerScript::currentController();
    // Starting from -1 with 2 per agent, none gives -1, one gives 1 and two give 3.
    newPriority = -1;
    if (controller) {
        const Vector3 me = transform()->position();
        for (Transform* t : controller->GetCurrentAIsWithIDs(teamNumbersToLookFor))
            if (t && (t->position() - me).sqrMagnitude() < radiusToIncreasePrioritySqr)
                newPriority += amountToIncreasePerTargetFound;
    }
    if (ITargetScript* record = targetScript.get())
        record->SetTargetPriority(static_cast<float>(newPriority));
    if (newPriority >= 1 && controller) controller->UpdateAllEnemiesEnemyLists();
}

TAVIK_REGISTER(AdjustPriorityScript, Behaviour) {
    using A = AdjustPriorityScript;
    c.Field("cycleTime", &A::cycleTime);
    c.Field("teamNumbersToLookFor", &A::teamNumbersToLookFor);
    c.Field("radiusToIncreasePriority", &A::radiusToIncreasePriority);
    c.Field("amountToIncreasePerTargetFound", &A::amountToIncreasePerTargetFound);
    c.Field("showRadius", &A::showRadius);
    c.Field("alwaysShow", &A::alwaysShow);
    c.Method("SetRadiusToIncrease", &A::SetRadiusToIncrease);
}

}  // namespace game
