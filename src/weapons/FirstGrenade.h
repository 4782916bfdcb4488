#pragma once
// The grenade weapon: throws a live hand grenade from the player's throwing point.
#include "engine/Routine.h"
#include "weapons/FirstBaseGun.h"

namespace game {

class FirstGrenade : public FirstBaseGun {
public:
    engine::Ref<engine::GameObject> GrenadePrefab;  // with a grenade component and a physics body

    void init() override;
    bool Fire(bool updateCrossHair) override;
    void Start() override { init(); }
    // Only the cool-down runs (no run animation, no laser).
    void Update() override;
};

}  // namespace game
