/*
 * Passes trigger entries on its own object to the owning boss, and ignores them while no owner is
 * set.
 */
#include "bosses/InformSpiderBossCollision.h"

#include "bosses/AISpiderBoss.h"
#include "engine/Serialize.h"

namespace game {

TAVIK_REGISTER(InformSpiderBossCollision, engine::Behaviour) {
    c.Field("owner", &InformSpiderBossCollision::owner);
}

void InformSpiderBossCollision::OnTriggerEnter(engine::Collider* other) {
    if (owner) owner->CheckCollisionToStopDashing(other);
}

}  // namespace game
