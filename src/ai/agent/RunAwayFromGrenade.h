#pragma once
// Runs to a random mesh point around a grenade and gives up after a while; an override that may not be
// replaced.
#include "ai/agent/CustomAIBehaviour.h"

namespace game {

class RunAwayFromGrenade : public CustomAIBehaviour {
public:
    float timeToGiveUp = 3;

    void Initiate() override;
    void AICycle() override;
};

}  // namespace game
