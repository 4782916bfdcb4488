#pragma once
// Charges the target: heads for a point beside it (0.7 for melee enemies, else diameterAroundTarget), or
// wanders around the key transform or the agent without one.
#include "ai/agent/CustomAIBehaviour.h"

namespace game {

class ChargeTarget : public CustomAIBehaviour {
public:
    void Initiate() override;
    void AICycle() override;

    // The charge destination by the agent's key transform and target (also used by the hold-fire
    // variant).
    static engine::Vector3 ChargeDestination(BaseScript& brain, bool standWhileFiring);
};

}  // namespace game
