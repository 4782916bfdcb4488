#pragma once
// Heads for the agent's key transform.
#include "ai/agent/CustomAIBehaviour.h"

namespace game {

class MoveToTransform : public CustomAIBehaviour {
public:
    void Initiate() override;
    void AICycle() override;
};

}  // namespace game
