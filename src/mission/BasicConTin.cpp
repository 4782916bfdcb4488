/*
 * Turns each kind of damage into the player's death: the bullet and explosion handlers ignore
 * their info and call the bare-amount handler, which ignores the amount and tells the game
 * manager, if there is one.
 */
#include "mission/BasicConTin.h"

#include "engine/Serialize.h"
#include "missionapi/DamageRecords.h"
#include "missionapi/IMission.h"

namespace game {

void BasicConTin::Damage(float) {
    if (IGameManager* gm = IGameManager::Instance()) gm->OnMainPlayDie(nullptr, false);
}
void BasicConTin::DamageByBullet(BulletInfo*) {
    Damage(0);
}
void BasicConTin::DamageByExplosion(ExplosionInfo*) {
    Damage(0);
}

}  // namespace game

using engine::Behaviour;
using game::BasicConTin;

TAVIK_REGISTER(BasicConTin, Behaviour) {
    // Bullets send the most "Damage" messages: their overload first.
    c.Method("Damage", &BasicConTin::DamageByBullet);
    c.Method("Damage", &BasicConTin::DamageByExplosion);
    c.Method("Damage", &BasicConTin::Damage);
}
