#pragma once
// Heads for the target when there is one, else holds.
#include "ai/agent/CustomAIBehaviour.h"

namespace game {

class Search : public CustomAIBehaviour {
public:
    float radiusToCallOffSearch = 5;

    void Initiate() override;
    void AICycle() override;
};

}  // namespace game
