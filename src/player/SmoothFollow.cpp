/*
 * Eases a camera toward a point fixed in its target's local space and turns it to face the target.
 * The move comes first in each physics step, so the turn is worked out from the new position. The
 * frame update only watches for the quit key.
 */
#include "player/SmoothFollow.h"

#include "engine/Application.h"
#include "engine/Input.h"
#include "engine/Serialize.h"
#include "engine/Time.h"
#include "engine/Transform.h"

namespace game {

using namespace engine;

TAVIK_REGISTER(SmoothFollow, Behaviour) {
    c.Field("target", &SmoothFollow::target);
    c.Field("distance", &SmoothFollow::distance);
    c.Field("height", &SmoothFollow::height);
    c.Field("damping", &SmoothFollow::damping);
    c.Field("smoothRotation", &SmoothFollow::smoothRotation);
    c.Field("rotationDamping", &SmoothFollow::rotationDamping);
}

TAVIK_REGISTER(FlyCamera, Behaviour) {}

void SmoothFollow::FixedUpdate() {
    if (!target) return;
    // Local to the target, so the point swings round as the target turns.
    const Vector3 wanted = target->TransformPoint(Vector3(0, height, -distance));
    // Covers a share of the remaining gap: damping 5 with a step of 0.02 s moves a tenth of the
    // way.
    transform()->SetPosition(Vector3::Lerp(transform()->position(), wanted, damping * Time::deltaTime()));
    const Vector3 look = target->position() - transform()->position();
    // At the target's exact position there is no direction to look in, so the rotation stays.
    if (look.sqrMagnitude() <= 0) return;
    const Quaternion wantedRotation = Quaternion::LookRotation(look, target->up());
    if (smoothRotation) {
        transform()->SetRotation(Quaternion::Slerp(transform()->rotation(), wantedRotation, rotationDamping * Time::deltaTime()));
    } else {
        transform()->SetRotation(wantedRotation);
    }
}

void SmoothFollow::Update() {
    if (Input::GetKey(KeyCode::Escape)) Application::Quit();
}

}  // namespace game
