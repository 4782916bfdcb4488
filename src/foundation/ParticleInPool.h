#pragma once
// A pooled particle effect: plays its particle system from the start each time it is activated and
// deactivates itself (back to its pool) once MaxLifeTime seconds of scaled time have passed.
#include "engine/GameObject.h"

namespace game {

class ParticleInPool : public engine::Behaviour {
public:
    float MaxLifeTime = 0.5f;

    void Start() override;
    void OnEnable() override;
    void Update() override;

    float RemainingLifeTime() const { return LifeTime; }

private:
    float LifeTime = 0;
};

}  // namespace game
