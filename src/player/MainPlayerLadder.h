#pragma once
// A ladder volume (a trigger): the player climbs with the vertical axis while inside it.
#include "engine/Component.h"

namespace game {

class MainPlayerLadder : public engine::Behaviour {
public:
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;
};

}  // namespace game
