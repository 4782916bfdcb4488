/*
 * Casts one ray per frame and runs a callback list for as long as it hits; the offset, length,
 * mask and callbacks are registered as fields so that scenes can set them.
 */
#include "player/PreventMissCollision.h"

#include "engine/Serialize.h"
#include "engine/Transform.h"
#include "engine/physics/Physics.h"

namespace game {

using namespace engine;

TAVIK_REGISTER(PreventMissCollision, Behaviour) {
    c.Field("RayBack", &PreventMissCollision::RayBack);
    c.Field("RayDistance", &PreventMissCollision::RayDistance);
    c.Field("layerMask", &PreventMissCollision::layerMask);
    c.Field("OnCollision", &PreventMissCollision::OnCollision);
}

void PreventMissCollision::Update() {
    const Vector3 fwd = transform()->forward();
    // The stretch behind the object counts toward the length: RayBack 1 with RayDistance 3 reaches
    // 2 units ahead.
    if (Physics::Raycast(transform()->position() - fwd * RayBack, fwd, RayDistance, layerMask)) OnCollision.Execute();
}

}  // namespace game
