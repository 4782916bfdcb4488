#pragma once
// Keeps its object at least a set distance from another object along each of its own axes.
#include "engine/Component.h"
#include "engine/Object.h"

namespace game {

class KeepDistanceWithOtherObj : public engine::Behaviour {
public:
    float DisantaceX = 0, DisantaceY = 0, DisantaceZ = 0;  // 0 or less switches the axis off
    engine::Ref<engine::Transform> OtherObject;

    void Update() override;
};

}  // namespace game
