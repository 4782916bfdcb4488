#pragma once
// Side-steps to a clear point left or right of the agent, then ends.
#include "ai/agent/CustomAIBehaviour.h"

namespace game {

class Dodge : public CustomAIBehaviour {
public:
    engine::Vector3 dodgingTarget;

    void AICycle() override;
    bool AquireDodgingTarget();
    engine::Routine SetDodge();
};

}  // namespace game
