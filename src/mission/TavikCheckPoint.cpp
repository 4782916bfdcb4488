/*
 * Reports itself to the game manager as the current checkpoint when the player enters its box.
 */
#include "mission/TavikCheckPoint.h"

#include "engine/Layers.h"
#include "engine/Serialize.h"
#include "engine/physics/BoxCollider.h"
#include "mission/GameManager.h"
#include "mission/MissionBoxes.h"
#include "missionapi/MissionNames.h"

namespace game {

using namespace engine;

void TavikCheckPoint::Awake() {
    mCollider = boxes::TakeBoxCollider(gameObject());
    mCollider->isTrigger = true;
    gameObject()->SetLayer(LayerMask::NameToLayer(names::kLayerTransparentFX));
}

void TavikCheckPoint::OnTriggerEnter(Collider* other) {
    // Filled before the player test, so the manager finds a pose whenever it is handed this
    // checkpoint.
    if (!RebornPostion) RebornPostion = transform();
    // With TriggerOnce false, each entry makes this checkpoint the current one again, even after a
    // later one was reached.
    if (TriggerOnce && _triggerEnter) return;
    if (!boxes::PlayerOf(other)) return;
    _triggerEnter = true;
    if (GameManager* gm = GameManager::Instance()) gm->UpdateCheckPoint(this);
}

}  // namespace game

using engine::Behaviour;
using game::TavikCheckPoint;

TAVIK_REGISTER(TavikCheckPoint, Behaviour) {
    c.Field("TriggerOnce", &TavikCheckPoint::TriggerOnce);
    c.Field("RebornPostion", &TavikCheckPoint::RebornPostion);
}
