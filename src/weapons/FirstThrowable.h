#pragma once
// The weapon held while the player carries a throwable prop (weapon mode THROWABLE). The throw
// itself is the player's; the weapon plays the throw, keeps time running briefly and, 0.3 s of
// game time later, puts the player back to bare hands.
#include "engine/Routine.h"
#include "weapons/FirstBaseGun.h"

namespace game {

class FirstThrowable : public FirstBaseGun, public IFirstThrowable {
public:
    engine::Ref<engine::Transform> mThrowItemRoot;  // "ThrowItemRoot"

    // ---- IFirstThrowable
    engine::Transform* ThrowItemRoot() const override { return mThrowItemRoot.get(); }

    bool CanAim() override { return false; }
    void init() override;
    bool Fire(bool updateCrossHair) override;
    void Start() override { init(); }
    engine::Routine BackToHand();
};

}  // namespace game
