#pragma once
// Runs a short way from the player, then stops and ends; an override that may not be replaced.
#include "ai/agent/CustomAIBehaviour.h"

namespace game {

class RunAwayFromMainPlayer : public CustomAIBehaviour {
public:
    void Initiate() override;
    void AICycle() override;
    void OnEndBehaviour() override;
    void GetPositionToMoveTo();
    // The mesh point nearest the candidate within 2, or false.
    static bool RandomPoint(const engine::Vector3& candidate, engine::Vector3& result);
};

}  // namespace game
