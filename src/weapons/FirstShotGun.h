#pragma once
// The shotgun: one volley of pooled pellets per shot on the pellet grid, more damage against
// zombies with the base-attack special.
#include "weapons/FirstBaseGun.h"

namespace game {

class FirstShotGun : public FirstBaseGun {
public:
    int numberBulletPerRound = 4;  // replaced at every shot by the unlocks' pellet count

    bool zombieHighDamageUnlocked();
    bool useZombieHighDamage() { return zombieHighDamageUnlocked(); }
    int zombieDamageMultiply() const;
    // The centre of the view (a ray of 1000 on the default layers) meets a zombie's hit box.
    bool hitAZombie() const;
    // Every pellet's damage: Damage, times the zombie factor when the special is unlocked and the
    // view's centre is on a zombie.
    float bulletDamage();

    void init() override;
    bool Fire(bool updateCrossHair) override;
    void Start() override;
};

}  // namespace game
