/*
 * Turns a centre and size into a Bullet box, a closest point and triangles. BuildShape works from
 * the scale it is given, while the closest point and the triangles read the live transform at each
 * call.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/Serialize.h"
#include "engine/physics/PhysicsInternal.h"

namespace engine {

TAVIK_REGISTER(BoxCollider, Collider) {
    c.Field("center", &BoxCollider::center);
    c.Field("size", &BoxCollider::size);
}

using namespace physics_detail;

void BoxCollider::GetShapeKey(ShapeKey& key) const {
    key.v = {center.x, center.y, center.z, size.x, size.y, size.z, 0, 0};
}

std::unique_ptr<ShapeHolder> BoxCollider::BuildShape(const Vector3& scale) const {
    Vector3 he = Vector3::Scale(AbsVec(size), scale) * 0.5f;
    // Keeps a flat box from having zero volume: size (2, 0, -4) at scale 1 gives half extents (1,
    // 0.0001, 2). The scale must come in non-negative, since only size is made absolute and a
    // negative product would collapse to this minimum.
    he = Vector3::Max(he, Vector3(1e-4f, 1e-4f, 1e-4f));
    auto h = std::make_unique<ShapeHolder>();
    auto box = std::make_unique<btBoxShape>(ToBt(he));
    // Bullet rounds box corners by the margin; keep it small so queries see sharp boxes.
    box->setMargin(std::min(0.02f, 0.2f * std::min({he.x, he.y, he.z})));
    h->shape = std::move(box);
    h->volume = 8 * he.x * he.y * he.z;
    return h;
}

Vector3 BoxCollider::ClosestPoint(const Vector3& position) const {
    const Transform* t = transform();
    Vector3 local = t->InverseTransformPoint(position);
    Vector3 half = AbsVec(size) * 0.5f;
    Vector3 clamped = Vector3::Min(Vector3::Max(local, center - half), center + half);
    // An inside point is returned as given, without the rounding of a trip through local space.
    if (clamped == local) return position;
    return t->TransformPoint(clamped);
}

void BoxCollider::AppendWorldTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const {
    const Transform* t = transform();
    Matrix4x4 m = t->localToWorldMatrix();
    Vector3 half = size * 0.5f;
    // Taken before the corners are added, so the indices stay right when the caller's list already
    // holds vertices.
    const int base = static_cast<int>(vertices.size());
    for (int i = 0; i < 8; ++i) {
        Vector3 p(center.x + ((i & 1) ? half.x : -half.x), center.y + ((i & 2) ? half.y : -half.y),
                  center.z + ((i & 4) ? half.z : -half.z));
        vertices.push_back(m.MultiplyPoint3x4(p));
    }
    // Corner i has x from bit 0, y from bit 1, z from bit 2; each face wound outward.
    static const int kTris[36] = {1, 3, 7, 1, 7, 5, 0, 6, 2, 0, 4, 6, 2, 6, 7, 2, 7, 3,
                                  0, 1, 5, 0, 5, 4, 4, 5, 7, 4, 7, 6, 0, 2, 3, 0, 3, 1};
    // Size keeps its sign here, so an odd number of negative products mirrors the corners;
    // swapping two indices per triangle then keeps the faces outward.
    Vector3 s = Vector3::Scale(t->lossyScale(), size);
    bool flip = (s.x < 0) != ((s.y < 0) != (s.z < 0));
    for (int i = 0; i < 36; i += 3) {
        indices.push_back(base + kTris[i]);
        indices.push_back(base + kTris[flip ? i + 2 : i + 1]);
        indices.push_back(base + kTris[flip ? i + 1 : i + 2]);
    }
}

}  // namespace engine
