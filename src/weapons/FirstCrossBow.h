#pragma once
// The crossbow: one bolt per shot; the bolt on the bow is hidden until it has reloaded.
#include "engine/Routine.h"
#include "weapons/FirstBaseGun.h"

namespace game {

class FirstCrossBow : public FirstBaseGun {
public:
    engine::Ref<engine::GameObject> ArrowBullet;

    void init() override;
    bool Fire(bool updateCrossHair) override;
    void Start() override { init(); }
    engine::Routine ShowArrow();
};

}  // namespace game
