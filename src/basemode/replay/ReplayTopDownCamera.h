#pragma once
// The replay viewer's camera over a base map (the scene object "ReplayTopDownCamera"): it looks down
// on the map and slides along the map's depth axis (z) to keep the attacker in view. It starts
// above the attacker's depth; while the attacker stands in the top (bottom) limit volume it moves up
// (down) at moveSpeed units per real second, up to topLimitPosition (down to bottomLimitPosition),
// so it follows at full speed during the recorded slow motion.
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"

namespace game {

class ReplayCharacter;

class ReplayTopDownCamera : public engine::Behaviour {
public:
    float moveSpeed = 6;
    float topLimitPosition = 0, bottomLimitPosition = 0;
    engine::Ref<ReplayCharacter> replayCharacter;

    void Start() override;

    void OnTopLimitHit();
    void OnBottomLimitHit();
    void StopMovingCamera();
    engine::Routine MoveUp();
    engine::Routine MoveDown();
};

}  // namespace game
