#pragma once
// The assault rifle: single shots whose bullets may pass through obstacles (by unlock) and, with
// the base-attack special, stun the enemy they hit. Time runs at normal speed for one cool-down.
#include "weapons/FirstBaseGun.h"

namespace game {

class FirstAssaultRifle : public FirstBaseGun {
public:
    // The base-attack special of this gun is unlocked at its purchased level.
    bool bsnStopEnemyUnlocked();
    bool stunEnemy() { return bsnStopEnemyUnlocked(); }
    // Seconds of the special's stun (the base-attack row's StopEnemy.EffectTime; 0 without).
    float stunDuration() const;

    void init() override;
    bool Fire(bool updateCrossHair) override;
    void Start() override;
};

}  // namespace game
