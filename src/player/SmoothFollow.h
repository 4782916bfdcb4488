#pragma once
// A follow camera: each physics step it eases toward a point behind and above its target, turning
// to look at it; Escape quits. FlyCamera carries no behaviour (scenes that hold one load).
#include "engine/Component.h"
#include "engine/Object.h"

namespace game {

class SmoothFollow : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> target;
    float distance = 3;
    float height = 3;
    float damping = 5;
    bool smoothRotation = true;
    float rotationDamping = 10;

    void FixedUpdate() override;
    void Update() override;
};

class FlyCamera : public engine::Behaviour {};

}  // namespace game
