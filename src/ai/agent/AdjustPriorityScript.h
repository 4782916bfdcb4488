#pragma once
// Raises a target's priority with the number of agents of chosen teams near it.
#include <vector>

#include "engine/Component.h"
#include "missionapi/Handle.h"
#include "missionapi/IDamageModel.h"

namespace game {

class AdjustPriorityScript : public engine::Behaviour {
public:
    float cycleTime = 2;
    float curCycleTime = 0;
    std::vector<int> teamNumbersToLookFor;
    float radiusToIncreasePriority = 5;
    float radiusToIncreasePrioritySqr = 0;
    int amountToIncreasePerTargetFound = 2;
    Handle<ITargetScript> targetScript;
    bool showRadius = false;
    bool alwaysShow = false;
    int newPriority = -1;

    void Awake() override;
    void Update() override;
    void UpdatePriority();
    void SetRadiusToIncrease(float x) { radiusToIncreasePrioritySqr = x * x; }
};

}  // namespace game
