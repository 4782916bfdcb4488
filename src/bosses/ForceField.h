#pragma once
// A physics volume that swings about and throws the rigid bodies that enter it (shown while the
// transformer's debris skill runs). Angles blend as plain numbers in degrees.
#include "engine/Component.h"
#include "engine/Math.h"

namespace game {

class ForceField : public engine::Behaviour {
public:
    engine::Vector3 RandomEuler;  // the largest swing on each axis, degrees
    float SmoothTime = 0.5f;      // one swing, seconds
    float RotateTime = 2;         // between swings, seconds
    float Force = 30;
    engine::Vector3 StartEuler, TargetEuler, OldEuler;
    float SmoothTimer = 0, RotateTimer = 0;
    bool IsRotating = false;

    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider* other) override;
};

}  // namespace game
