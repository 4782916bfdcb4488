/*
 * Pushes its object along local forward every frame; scaling by deltaTime makes Speed units per
 * second, whatever the frame rate.
 */
#include "ai/agent/ChargeMainPlayer.h"

#include "engine/Serialize.h"
#include "engine/Time.h"
#include "engine/Transform.h"

namespace game {

using namespace engine;

void ChargeMainPlayer::Update() {
    transform()->Translate(Vector3::forward * (Speed * Time::deltaTime()), Space::Self);
}

TAVIK_REGISTER(ChargeMainPlayer, Behaviour) {
    c.Field("Speed", &ChargeMainPlayer::Speed);
}

}  // namespace game
