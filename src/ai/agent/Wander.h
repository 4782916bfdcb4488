#pragma once
// Wanders to random points around the key transform or the agent.
#include "ai/agent/CustomAIBehaviour.h"

namespace game {

class Wander : public CustomAIBehaviour {
public:
    bool haveCurrentWanderPoint = false;

    void Initiate() override;
    void AICycle() override;
    void EachFrame() override {}
};

}  // namespace game
