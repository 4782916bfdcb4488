#pragma once
// The rocket launcher: launches one rocket per shot and hides the warhead on the launcher until it
// has reloaded.
#include "engine/Routine.h"
#include "weapons/FirstBaseGun.h"

namespace game {

class FirstRPG7 : public FirstBaseGun {
public:
    engine::Ref<engine::GameObject> RPGBullet;  // the warhead model on the launcher
    float FireSpeedAnim = 1;                    // the fire rate over the ladder's first step

    void init() override;
    bool Fire(bool updateCrossHair) override;
    void Start() override { init(); }
    engine::Routine DelayFire();
};

}  // namespace game
