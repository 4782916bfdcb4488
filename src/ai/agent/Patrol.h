#pragma once
// Walks the agent's patrol nodes in order, once or ping-pong, pausing where told.
#include "ai/agent/CustomAIBehaviour.h"

namespace game {

class Patrol : public CustomAIBehaviour {
public:
    int currentPatrolIndex = 0;
    bool haveAPatrolTarget = false;
    float patrolNodeDistSquared = 0;
    bool IsFinishPatrolPath = false;

    void Initiate() override;
    void AICycle() override;
};

}  // namespace game
