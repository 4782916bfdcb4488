#pragma once
// Moves its object along its own forward axis at a steady speed.
#include "engine/Component.h"

namespace game {

class ChargeMainPlayer : public engine::Behaviour {
public:
    float Speed = 100;

    void Update() override;
};

}  // namespace game
