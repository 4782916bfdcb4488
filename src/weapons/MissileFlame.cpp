/*
 * Sets the radius of a sphere collider to Size and removes the object after LifeTime seconds.
 */
#include "weapons/MissileFlame.h"

#include "engine/GameObject.h"
#include "engine/Serialize.h"
#include "engine/World.h"

using namespace engine;

namespace game {

void MissileFlame::Init() {
    // A collider assigned beforehand is kept; otherwise the children are searched, inactive ones
    // included. Finding none still starts the timer.
    if (!_sphereCollider) _sphereCollider = GetComponentInChildren<SphereCollider>(true);
    if (_sphereCollider) _sphereCollider->radius = Size;
    StartCoroutine(DestroyAfterLife());
}

Routine MissileFlame::DestroyAfterLife() {
    co_await WaitForSeconds{LifeTime};
    engine::Destroy(gameObject());
}

}  // namespace game

using game::MissileFlame;
TAVIK_REGISTER(MissileFlame, Behaviour) {
    c.Field("LifeTime", &MissileFlame::LifeTime);
    c.Field("Size", &MissileFlame::Size);
    c.Field("_sphereCollider", &MissileFlame::_sphereCollider);
}
