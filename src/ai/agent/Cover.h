#pragma once
// Fighting from cover: find a spot (CoverFinderScript), walk to its hiding position, step to its
// firing position while the gun fires, stay a random time, leave early when the spot stops being
// safe, and release the spot.
#include "ai/agent/CustomAIBehaviour.h"

namespace game {

class CoverNodeScript;

class Cover : public CustomAIBehaviour {
public:
    bool foundDynamicCover = false;
    float maxTimeInCover = 10;
    float minTimeInCover = 5;

    void Initiate() override;
    void EachFrame() override;
    void OnEndBehaviour() override { LeaveCover(); }

    void SetCover(engine::Vector3 newCoverPos, engine::Vector3 newCoverFiringSpot, bool isDynamicCover,
                  CoverNodeScript* newCoverNodeScript);
    void LeaveCover();
    engine::Routine SetTimeToLeaveCover(float timeToLeave);
};

}  // namespace game
