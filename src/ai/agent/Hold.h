#pragma once
// Holds the agent's position (crouching when the agent's shouldCrouch is set).
#include "ai/agent/CustomAIBehaviour.h"

namespace game {

class Hold : public CustomAIBehaviour {
public:
    void Initiate() override;
    void AICycle() override;
    void OnEndBehaviour() override {}
};

}  // namespace game
