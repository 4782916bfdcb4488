#pragma once
// A volume that wins the mission when the player enters it. The designer gives its object a
// trigger collider.
#include "engine/Component.h"

namespace game {

class WinBox : public engine::Behaviour {
public:
    void OnTriggerEnter(engine::Collider* other) override;
};

}  // namespace game
