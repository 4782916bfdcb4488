/*
 * Overwrites the height of its object's world position once, keeping x and z, then leaves the
 * removal to a coroutine.
 */
#include "hud/DieIndicator.h"

#include "engine/Serialize.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "foundation/Utils.h"

using namespace engine;

namespace game {

void DieIndicator::Start() {
    const Vector3 p = transform()->position();
    transform()->SetPosition({p.x, yOffset, p.z});
    StartCoroutine(DestroyAfterLife());
}

Routine DieIndicator::DestroyAfterLife() {
    // Waiting in real time lets the marker expire even while the game's time scale is zero.
    co_await Utils::WaitForRealSeconds(lifeTime);
    Destroy(gameObject());
}

}  // namespace game

using engine::Behaviour;
using game::DieIndicator;
TAVIK_REGISTER(DieIndicator, Behaviour) {
    c.Field("yOffset", &DieIndicator::yOffset);
    c.Field("lifeTime", &DieIndicator::lifeTime);
}
