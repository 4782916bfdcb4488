/*
 * Places its object at a camera-relative point in LateUpdate and leaves the rotation alone;
 * without a camera it stays put.
 */
#include "weapons/FixRotation.h"

#include "engine/Serialize.h"
#include "engine/Transform.h"
#include "weapons/WeaponCommon.h"

using namespace engine;

namespace game {

void FixRotation::Start() {
    virtualParent = weapons::PlayerCamera(weapons::MainPlayer());
}

void FixRotation::LateUpdate() {
    Transform* cam = virtualParent.get();
    if (!cam) return;
    // The dot product is 1 facing along the view, 0 sideways and -1 facing back, which lowers the
    // point by 0, 0.1 and 0.2.
    const float f = Vector3::Dot(transform()->forward(), cam->forward());
    transform()->SetPosition(
        cam->TransformPoint(Vector3(KeepPos.x, KeepPos.y + (f - 1.0f) * 0.1f, KeepPos.z)));
}

void FixRotation::Disable() {
    if (!virtualParent) virtualParent = weapons::PlayerCamera(weapons::MainPlayer());
    if (virtualParent) transform()->SetParent(virtualParent.get(), true);
}

}  // namespace game

using game::FixRotation;
TAVIK_REGISTER(FixRotation, Behaviour) {
    c.Field("KeepPos", &FixRotation::KeepPos);
    c.Method("Disable", &FixRotation::Disable);
}
