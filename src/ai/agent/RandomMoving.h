#pragma once
// Moves to random points around the key transform or the agent's first position, on chosen axes.
#include "ai/agent/CustomAIBehaviour.h"

namespace game {

class RandomMoving : public CustomAIBehaviour {
public:
    bool haveCurrentWanderPoint = false;

    void Initiate() override;
    void AICycle() override;
    void EachFrame() override {}
};

}  // namespace game
