#pragma once
// The pistol: one pistol, or two fired in turn (right first). Pooled player bullets, recorded in
// the replay; time runs at normal speed for 0.05 s after a shot.
#include "weapons/FirstBaseGun.h"

namespace game {

class FirstPistolGun : public FirstBaseGun {
public:
    bool IsDual = false;
    engine::Ref<engine::GameObject> BulletSpawn2;
    engine::Ref<engine::Transform> FlashSpawn2;
    engine::Ref<engine::Transform> LaserTransform2, ScopeTransform2;
    engine::Ref<engine::GameObject> LaserParticle2, LaserLineRenderer2;
    int AnimFiringLeftHash = 0;
    bool isUseRightGun = true;

    void init() override;
    bool Fire(bool updateCrossHair) override;
    void Start() override;
    void Update() override;
};

}  // namespace game
