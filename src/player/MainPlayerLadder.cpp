/*
 * Switches the player's ladder state on when its collider enters the volume and off when it
 * leaves.
 */
#include "player/MainPlayerLadder.h"

#include "engine/GameObject.h"
#include "engine/Serialize.h"
#include "engine/physics/Collider.h"
#include "player/TavikFPSController.h"

namespace game {

TAVIK_REGISTER(MainPlayerLadder, engine::Behaviour) {}

namespace {
// Null for a collider whose own object carries no player controller, so other bodies passing
// through the volume change nothing.
TavikFPSController* PlayerOf(engine::Collider* other) {
    engine::GameObject* go = other ? other->gameObject() : nullptr;
    return go ? go->GetComponent<TavikFPSController>() : nullptr;
}
}  // namespace

void MainPlayerLadder::OnTriggerEnter(engine::Collider* other) {
    if (TavikFPSController* p = PlayerOf(other)) p->SetOnLadder(true);
}

void MainPlayerLadder::OnTriggerExit(engine::Collider* other) {
    if (TavikFPSController* p = PlayerOf(other)) p->SetOnLadder(false);
}

}  // namespace game
