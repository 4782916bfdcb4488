/*
 * Every frame, measures the other object in this object's local space and moves this object away
 * along each axis where it is too close.
 */
#include "ai/agent/KeepDistanceWithOtherObj.h"

#include "engine/Serialize.h"
#include "engine/Transform.h"

namespace game {

using namespace engine;

void KeepDistanceWithOtherObj::Update() {
    Transform* other = OtherObject.get();
    if (!other) return;
    const Vector3 p = transform()->InverseTransformPoint(other->position());
    // With d 3 and the other object 1 ahead, the result is -2, which leaves it 3 ahead; at 1
    // behind it is +2.
    auto push = [](float d, float along) {
        if (d <= 0 || Mathf::Abs(along) >= d) return 0.f;
        const float amount = d - Mathf::Abs(along);
        return along > 0 ? -amount : amount;
    };
    const Vector3 move(push(DisantaceX, p.x), push(DisantaceY, p.y), push(DisantaceZ, p.z));
    if (move != Vector3::zero) transform()->Translate(move, Space::Self);
}

TAVIK_REGISTER(KeepDistanceWithOtherObj, Behaviour) {
    using K = KeepDistanceWithOtherObj;
    c.Field("DisantaceX", &K::DisantaceX);
    c.Field("DisantaceY", &K::DisantaceY);
    c.Field("DisantaceZ", &K::DisantaceZ);
    c.Field("OtherObject", &K::OtherObject);
}

}  // namespace game
