/*
 * Swings its object between random orientations around the starting one and pushes rigid bodies
 * that enter its trigger. The push follows the forward axis at the moment of entry, so the current
 * swing decides where a body is thrown.
 */
#include "bosses/ForceField.h"

#include <algorithm>

#include "engine/Random.h"
#include "engine/Serialize.h"
#include "engine/Time.h"
#include "engine/physics/Physics.h"
#include "foundation/RandomHelper.h"

namespace game {

using engine::Vector3;

TAVIK_REGISTER(ForceField, engine::Behaviour) {
    c.Field("RandomEuler", &ForceField::RandomEuler);
    c.Field("SmoothTime", &ForceField::SmoothTime);
    c.Field("RotateTime", &ForceField::RotateTime);
    c.Field("Force", &ForceField::Force);
}

void ForceField::Start() {
    StartEuler = transform()->eulerAngles();
    OldEuler = StartEuler;
}

void ForceField::OnTriggerEnter(engine::Collider* other) {
    if (!other) return;
    auto* body = other->gameObject()->GetComponent<engine::Rigidbody>();
    if (!body) return;
    const Vector3 e = other->bounds().extents;
    // The random offset makes the impulse spin the body as well as move it. Extents of (1, 1, 1)
    // give a radius of 1.98.
    const Vector3 point =
        other->transform()->position() + engine::Random::insideUnitSphere() * (0.66f * (e.x + e.y + e.z));
    body->AddForceAtPosition(transform()->forward() * Force, point, engine::ForceMode::Impulse);
}

void ForceField::Update() {
    const float dt = engine::Time::deltaTime();
    // This timer also runs during a swing, so RotateTime counts from one start to the next.
    RotateTimer += dt;
    if (RotateTimer > RotateTime) {
        RotateTimer = 0;
        IsRotating = true;
        // One factor scales all three axes: (10, 20, 0) with -0.5 offsets by (-5, -10, 0).
        // Starting from StartEuler each time keeps swings from drifting away.
        TargetEuler = StartEuler + RandomEuler * RandomHelper::Next(-1.f, 1.f);
    }
    if (!IsRotating) return;
    SmoothTimer += dt;
    const float t = SmoothTime > 0 ? std::clamp(SmoothTimer / SmoothTime, 0.f, 1.f) : 1.f;
    const Vector3 angles(OldEuler.x + (TargetEuler.x - OldEuler.x) * t, OldEuler.y + (TargetEuler.y - OldEuler.y) * t,
                         OldEuler.z + (TargetEuler.z - OldEuler.z) * t);
    transform()->SetEulerAngles(angles);
    if (SmoothTimer >= SmoothTime) {
        IsRotating = false;
        OldEuler = angles;
        SmoothTimer = 0;
    }
}

}  // namespace game
