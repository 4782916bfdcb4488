#pragma once
// Bare hands: punch the player's melee target, dashing to it first when it is beyond reach; a
// stealth pose. No lock-on; the hands are equipped with rounds that never run out.
#include "weapons/FirstBaseGun.h"

namespace game {

class FirstHand : public FirstBaseGun, public IFirstHand {
public:
    // Beyond this distance to the target's aim height the punch starts a dash.
    static constexpr float kReach = 0.4f;

    // ---- IFirstHand
    void SetStealthMode(bool on) override;

    bool CanAim() override { return false; }
    void init() override;
    bool Fire(bool updateCrossHair) override;
    void Start() override;
};

}  // namespace game
