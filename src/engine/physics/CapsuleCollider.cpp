/*
 * Derives a capsule's Bullet shape, bounds, closest point and triangles from its fields. Axis and
 * Dimensions settle the direction and the scaled size for the shape and the world geometry alike,
 * so these agree. World bounds and closest point both reduce the capsule to WorldSegment's inner
 * segment plus a radius.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/Log.h"
#include "engine/Serialize.h"
#include "engine/physics/PhysicsInternal.h"

namespace engine {

TAVIK_REGISTER(CapsuleCollider, Collider) {
    c.Field("center", &CapsuleCollider::center);
    c.Field("radius", &CapsuleCollider::radius);
    c.Field("height", &CapsuleCollider::height);
    c.Field("direction", &CapsuleCollider::direction);
}

using namespace physics_detail;

namespace {
int Axis(int direction) {
    return direction >= 0 && direction <= 2 ? direction : 1;
}
// World radius and height from the capsule's fields and an absolute scale.
void Dimensions(float radius, float height, int axis, const Vector3& s, float& r, float& h) {
    // Radius 0.5 and height 2 along Y at scale (2, 1, 3) give r = 1.5 and h = max(2, 3) = 3, which
    // is a sphere.
    float other = axis == 0 ? std::max(s.y, s.z) : (axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y));
    r = std::fabs(radius) * other;
    h = std::max(std::fabs(height) * s[axis], 2 * r);
}
}  // namespace

void CapsuleCollider::GetShapeKey(ShapeKey& key) const {
    // Holds the raw direction, so 5 and 1 give different keys although both build a Y capsule.
    key.v = {center.x, center.y, center.z, radius, height, static_cast<float>(direction), 0, 0};
}

std::unique_ptr<ShapeHolder> CapsuleCollider::BuildShape(const Vector3& scale) const {
    if (Axis(direction) != direction)
        Log::Warn("capsule '{}': direction {} is not 0, 1 or 2; using 1", name(), direction);
    float r, h;
    Dimensions(radius, height, Axis(direction), scale, r, h);
    return MakeCapsule(r, h, Axis(direction));
}

void CapsuleCollider::WorldSegment(Vector3& a, Vector3& b, float& worldRadius) const {
    Vector3 p;
    Quaternion q;
    ShapeFrame(p, q);
    int axis = Axis(direction);
    float h;
    Dimensions(radius, height, axis, AbsVec(transform()->lossyScale()), worldRadius, h);
    Vector3 local;
    local[axis] = 1;
    // Dimensions keeps h at 2r or more, so this length is never negative. Radius 0.5 and height 2
    // put the ends 0.5 either side of the centre; a sphere has both ends at the centre.
    Vector3 d = q * local * (h * 0.5f - worldRadius);
    a = p + d;
    b = p - d;
}

Bounds CapsuleCollider::LocalBounds() const {
    Vector3 size(2 * std::fabs(radius), 2 * std::fabs(radius), 2 * std::fabs(radius));
    size[Axis(direction)] = std::max(std::fabs(height), 2 * std::fabs(radius));
    return Bounds(center, size);
}

Bounds CapsuleCollider::ComputeWorldBounds() const {
    Vector3 a, b;
    float r;
    WorldSegment(a, b, r);
    Bounds out;
    // Growing the segment's box by the radius fits the capsule tightly at any rotation.
    out.SetMinMax(Vector3::Min(a, b) - Vector3(r, r, r), Vector3::Max(a, b) + Vector3(r, r, r));
    return out;
}

Vector3 CapsuleCollider::ClosestPoint(const Vector3& position) const {
    Vector3 a, b;
    float r;
    WorldSegment(a, b, r);
    Vector3 q = ClosestOnSegment(position, a, b);
    Vector3 d = position - q;
    // Also catches a point lying on the segment itself, where d is zero and has no direction to
    // normalize.
    if (d.sqrMagnitude() <= r * r) return position;
    return q + d.normalized() * r;
}

void CapsuleCollider::AppendWorldTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const {
    Vector3 p;
    Quaternion q;
    ShapeFrame(p, q);
    int axis = Axis(direction);
    float r, h;
    Dimensions(radius, height, axis, AbsVec(transform()->lossyScale()), r, h);
    // The radius and half length are already in world units, so the callback only rotates and
    // moves each vertex; applying the scale there would count it twice.
    AppendCapsuleTriangles(
        r, h * 0.5f - r, axis, Vector3::zero, [&](const Vector3& v) { return p + q * v; }, false, vertices,
        indices);
}

}  // namespace engine
