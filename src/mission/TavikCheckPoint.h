#pragma once
// A checkpoint: the volume whose entry makes it the place where a revived player comes back. It
// makes its own box collider a trigger on the layer "TransparentFX" when it is created.
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Transform.h"

namespace engine {
class BoxCollider;
}

namespace game {

class TavikCheckPoint : public engine::Behaviour {
public:
    // Registers only on the first entry.
    bool TriggerOnce = true;
    // Where the player comes back; the checkpoint's own position and rotation when left empty.
    engine::Ref<engine::Transform> RebornPostion;

    bool TriggerEntered() const { return _triggerEnter; }

    void Awake() override;
    void OnTriggerEnter(engine::Collider* other) override;

private:
    engine::Ref<engine::BoxCollider> mCollider;
    bool _triggerEnter = false;
};

}  // namespace game
