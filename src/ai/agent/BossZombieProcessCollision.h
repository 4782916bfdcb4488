#pragma once
// On a hit-box collider of the zombie boss: the tongue destroys the gun racks of the arena (objects
// tagged "InteractItems"), and a dash into one through a stopping box stops and stuns the boss.
#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class GameObject;
}

namespace game {

class BaseScript;

class BossZombieProcessCollision : public engine::Behaviour {
public:
    static constexpr const char* kTagInteractItems = "InteractItems";

    engine::Ref<BaseScript> myAIBaseScript;
    bool isStopDashHitBox = false;
    bool IsActiveWhenDash = true;
    bool IsActiveWhenTheLuoi = true;

    void Start() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnCollisionEnter(const engine::Collision& c) override;

    // The reaction to an object that entered.
    void ProcessEnter(engine::GameObject* other);
};

}  // namespace game
