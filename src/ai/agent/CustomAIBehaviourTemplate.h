#pragma once
// The empty starting point for designer-written behaviours.
#include "ai/agent/CustomAIBehaviour.h"

namespace game {

class CustomAIBehaviourTemplate : public CustomAIBehaviour {
public:
    void Initiate() override { CustomAIBehaviour::Initiate(); }
    void AICycle() override {}
    void EachFrame() override {}
    void OnEndBehaviour() override {}
};

}  // namespace game
