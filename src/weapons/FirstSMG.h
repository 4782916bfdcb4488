#pragma once
// The submachine gun: three bullets per trigger pull over two thirds of the cool-down (the second
// and third cost one round each), critical bullets with the base-attack special, and a grenade
// launcher as secondary fire.
#include "engine/Routine.h"
#include "weapons/FirstBaseGun.h"

namespace game {

class FirstSMG : public FirstBaseGun {
public:
    engine::Ref<engine::Transform> GreLancherSpawn;
    int phongLuuHash = 0;

    bool bsnCriticalShotUnlocked();
    // Drawn per bullet: the special is unlocked and its chance in percent meets a draw of 1 … 100.
    bool useCriticalShot();
    int criticalDamageMultiply() const;

    void init() override;
    bool Fire(bool updateCrossHair) override;
    bool FireSecondary() override;
    void Start() override;
    void Update() override;

    // The burst and one of its bullets.
    engine::Routine ProcessFiring();
    void FireOnShot();
};

}  // namespace game
