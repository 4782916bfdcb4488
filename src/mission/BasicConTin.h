#pragma once
// An object whose damage counts as the player's death (a hostage, say): any "Damage" message it
// receives (a bullet's, an explosion's or a bare amount) opens the mode's death popup, as a death
// without a reborn point.
#include "engine/Component.h"

namespace game {

struct BulletInfo;
struct ExplosionInfo;

class BasicConTin : public engine::Behaviour {
public:
    void Damage(float val);
    void DamageByBullet(BulletInfo* info);
    void DamageByExplosion(ExplosionInfo* info);
};

}  // namespace game
