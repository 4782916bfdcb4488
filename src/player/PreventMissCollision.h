#pragma once
// A forward ray probe: each frame a ray from RayBack behind the object along its forward,
// RayDistance long, against layerMask; every frame it hits something, OnCollision runs.
#include <cstdint>

#include "engine/Component.h"
#include "engine/Events.h"

namespace game {

class PreventMissCollision : public engine::Behaviour {
public:
    float RayBack = 0;
    float RayDistance = 1;
    uint32_t layerMask = 0xFFFFFFFFu;
    engine::CallbackList OnCollision;

    void Update() override;
};

}  // namespace game
