#pragma once
// On an extra collider of the spider boss: colliders entering its trigger go to the boss's
// wall-hit test.
#include "engine/Component.h"
#include "engine/Object.h"

namespace game {

class AISpiderBoss;

class InformSpiderBossCollision : public engine::Behaviour {
public:
    engine::Ref<AISpiderBoss> owner;
    void OnTriggerEnter(engine::Collider* other) override;
};

}  // namespace game
