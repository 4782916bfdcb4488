/*
 * Finds the player behind a collider and gives a volume its box collider.
 */
#include "mission/MissionBoxes.h"

#include "engine/physics/BoxCollider.h"
#include "missionapi/IPlayer.h"

namespace game::boxes {

ITavikFPSController* PlayerOf(engine::Collider* other) {
    // An object waiting for its destruction counts as gone, so a volume doesn't react to a player
    // being removed.
    if (!other || other->destroyPending()) return nullptr;
    engine::GameObject* go = other->gameObject();
    if (!go || go->destroyPending()) return nullptr;
    return go->GetComponent<ITavikFPSController>();
}

engine::BoxCollider* TakeBoxCollider(engine::GameObject* go) {
    if (auto* box = go->GetComponent<engine::BoxCollider>()) return box;
    return go->AddComponent<engine::BoxCollider>();
}

}  // namespace game::boxes
