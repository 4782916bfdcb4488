#pragma once
// A volume that, on the player's first entry, forbids the player's slow time (StartSlowMotion
// false) or allows it again (true). Leaving it does nothing. It takes its object's box collider, or
// adds one; the designer makes it a trigger.
#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class BoxCollider;
}

namespace game {

class SlowMotionTrigger : public engine::Behaviour {
public:
    bool StartSlowMotion = false;

    bool isTriggered() const { return isTriggered_; }

    void Awake() override;
    void OnTriggerEnter(engine::Collider* other) override;

private:
    engine::Ref<engine::BoxCollider> mCollider;
    bool isTriggered_ = false;
};

}  // namespace game
