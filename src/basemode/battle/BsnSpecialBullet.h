#pragma once
// The stop-enemy special of a base-attack assault rifle, carried by the bullet it armed: the unit
// the bullet hits is stunned for stunDuration seconds of game time. The component leaves its
// bullet when the bullet goes back to its pool, so a reused bullet never carries a special.
//
//   marker = AddComponentByName<IBsnSpecialBullet>(bullet, names::kClassBsnSpecialBullet);
//   marker->Init(true, row.StopEnemy->EffectTime);
//   // on a hit in a base attack, before the damage: marker->StunEnemy(hitBox);
#include "engine/Component.h"
#include "missionapi/IModes.h"

namespace game {

class BsnSpecialBullet : public engine::Behaviour, public IBsnSpecialBullet {
public:
    bool stunEnemy = false;
    float stunDuration = 0;

    void OnDisable() override;

    // ---- IBsnSpecialBullet
    void Init(bool stun, float duration) override;
    // Armed, and the box is active and feeds the health of an agent with a brain: that agent's stun
    // runs (on the agent itself, so it outlives the bullet). Otherwise nothing.
    void StunEnemy(IHitBox* hitBox) override;
};

}  // namespace game
