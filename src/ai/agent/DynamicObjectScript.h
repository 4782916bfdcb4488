#pragma once
// An object agents may use (a table to tip over): every few seconds it may offer itself to the
// agents of chosen teams nearby; the first that accepts walks over and uses it, once.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"

namespace game {

class DynamicObjectScript : public engine::Behaviour {
public:
    std::vector<int> teamsToAlert;
    float lookForTeamsRadius = 20;
    float timeBetweenChecks = 1;
    engine::Ref<engine::Transform> dynamicObjectTransform;
    std::string dynamicObjectAnimationClipKey = "DynamicObject";
    std::string dynamicObjectMethod = "UseDynamicObject";
    bool requireEngaging = true;
    bool currentlyEnabled = true;
    bool showRadius = true;
    float oddsToLookEachCycle = 0.1f;

    void Start() override;
    engine::Routine Cycle();
    // One offer to the agents in range; true when one took it.
    bool OfferToAgents();
    void EnableDynamicObject() { currentlyEnabled = true; }
    void DisableDynamicObject() { currentlyEnabled = false; }
};

}  // namespace game
