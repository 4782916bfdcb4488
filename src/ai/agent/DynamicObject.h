#pragma once
// Using a scene object (a table to tip over, a switch): walk to it, face it, play its animation,
// send its message at the animation's effect point, then end. An override that may not be replaced.
#include <string>

#include "ai/agent/CustomAIBehaviour.h"

namespace game {

class DynamicObject : public CustomAIBehaviour {
public:
    std::string dynamicObjectAnimation;
    std::string methodToCall;
    engine::Ref<engine::Transform> movementTargetTransform;

    void AICycle() override { MoveToDynamicObject(); }
    void EachFrame() override {}

    void StartDynamicObject(engine::Transform* newMovementObjectTransform,
                            const std::string& newAnimationToUse, const std::string& newMethodToCall,
                            bool requireEngaging);
    void MoveToDynamicObject();
    void UseDynamicObject();
    // The animation's effect point: sends `methodToCall` to the object.
    void AffectDynamicObject();
    void EndDynamicObjectUsage();
};

}  // namespace game
