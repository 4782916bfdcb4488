#pragma once
// The flame a homing missile leaves: sizes its sphere and ends after LifeTime seconds. What the
// flame does inside its sphere is up to the template's other components.
#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/physics/SphereCollider.h"

namespace game {

class MissileFlame : public engine::Behaviour {
public:
    float LifeTime = 5;
    float Size = 2;
    engine::Ref<engine::SphereCollider> _sphereCollider;

    void Init();
    void Start() override { Init(); }

private:
    engine::Routine DestroyAfterLife();
};

}  // namespace game
