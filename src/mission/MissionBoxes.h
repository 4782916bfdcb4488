#pragma once
// What the mission's volumes share: the player is recognised by its controller on the entering
// collider's own object, and a volume that sets its collider up itself takes the object's box
// collider (adding one when there is none).
#include "engine/GameObject.h"

namespace engine {
class BoxCollider;
class Collider;
}  // namespace engine

namespace game {

class ITavikFPSController;

namespace boxes {

// The player controller on the collider's own object; null for anything else (enemies, bullets,
// a collider that is gone).
ITavikFPSController* PlayerOf(engine::Collider* other);
// The object's box collider, or a new one.
engine::BoxCollider* TakeBoxCollider(engine::GameObject* go);

}  // namespace boxes
}  // namespace game
