#pragma once
// Walks to the last noise heard until near it or engaging; an override that can be replaced.
#include "ai/agent/CustomAIBehaviour.h"

namespace game {

class InvestigateSound : public CustomAIBehaviour {
public:
    float radiusToCallOffSearch = 5;

    void Initiate() override;
    void AICycle() override;
    void OnEndBehaviour() override;
};

}  // namespace game
