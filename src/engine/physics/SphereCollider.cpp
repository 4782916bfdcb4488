/*
 * Supplies a sphere to the physics world and answers bounds, closest-point and mesh requests in
 * world space. A Bullet sphere cannot stretch, so a single radius is taken from the largest scale
 * axis.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/Serialize.h"
#include "engine/physics/PhysicsInternal.h"

namespace engine {

TAVIK_REGISTER(SphereCollider, Collider) {
    c.Field("center", &SphereCollider::center);
    c.Field("radius", &SphereCollider::radius);
}

using namespace physics_detail;

void SphereCollider::GetShapeKey(ShapeKey& key) const {
    key.v = {center.x, center.y, center.z, radius, 0, 0, 0, 0};
}

std::unique_ptr<ShapeHolder> SphereCollider::BuildShape(const Vector3& scale) const {
    // Radius 0.5 at scale (1,3,2) gives 1.5. The floor keeps a zero radius or scale from making an
    // empty shape. Signs are not stripped from scale here, as worldRadius does.
    float r = std::max(std::fabs(radius) * std::max({scale.x, scale.y, scale.z}), 1e-4f);
    auto h = std::make_unique<ShapeHolder>();
    h->shape = std::make_unique<btSphereShape>(r);
    h->volume = 4.0f / 3.0f * Mathf::PI * r * r * r;
    return h;
}

float SphereCollider::worldRadius() const {
    Vector3 s = AbsVec(transform()->lossyScale());
    return std::fabs(radius) * std::max({s.x, s.y, s.z});
}

Bounds SphereCollider::LocalBounds() const {
    float d = 2 * std::fabs(radius);
    return Bounds(center, Vector3(d, d, d));
}

Bounds SphereCollider::ComputeWorldBounds() const {
    Vector3 p;
    Quaternion q;
    ShapeFrame(p, q);
    float d = 2 * worldRadius();
    return Bounds(p, Vector3(d, d, d));
}

Vector3 SphereCollider::ClosestPoint(const Vector3& position) const {
    Vector3 p;
    Quaternion q;
    ShapeFrame(p, q);
    Vector3 d = position - p;
    float r = worldRadius();
    // Points inside come back unchanged, which also keeps a zero offset away from normalized().
    if (d.sqrMagnitude() <= r * r) return position;
    return p + d.normalized() * r;
}

void SphereCollider::AppendWorldTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const {
    Vector3 p;
    Quaternion q;
    ShapeFrame(p, q);
    // Reuses the capsule builder; q is left out because a rotation does not change a sphere's
    // surface.
    AppendCapsuleTriangles(
        worldRadius(), 0, 1, p, [](const Vector3& v) { return v; }, false, vertices, indices);
}

}  // namespace engine
