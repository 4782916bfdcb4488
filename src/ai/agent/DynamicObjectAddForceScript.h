#pragma once
// The effect of a used scene object: pushes its body and, a second later, activates the cover node
// behind it. Reached by the message the agent sends at the use's effect point ("UseDynamicObject").
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"

namespace engine {
class Rigidbody;
}

namespace game {

class CoverNodeScript;

class DynamicObjectAddForceScript : public engine::Behaviour {
public:
    engine::Ref<engine::Rigidbody> rigidBodyToAddForceTo;
    float forceToAdd = 100;
    bool shouldResetKinematic = false;
    float timeUntilIsKinematicAgain = 2;
    engine::Vector3 relativeVectorToAddForceIn{0, 0, 1};  // x right, y up, z forward
    bool showVector = false;
    engine::Ref<CoverNodeScript> coverNodeToActivate;

    void Awake() override;
    engine::Routine UseDynamicObject();
    engine::Vector3 GetVectorToAddForceIn() const;
};

}  // namespace game
