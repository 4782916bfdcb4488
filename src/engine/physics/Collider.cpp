/*
 * Gives every collider its link to the physics world and its default spatial queries, and supplies
 * the geometry helpers that concrete shapes build on. Enabling hands the collider to the world
 * system, while disabling or destroying takes it out again. slot_ holds the shared registration
 * state, and a null world in it means there is nothing to remove or raycast. The helpers turn
 * sizes or mesh data into Bullet shapes with a volume, append capsule triangles, and find closest
 * points.
 */
#include "engine/physics/Collider.h"

#include <cmath>

#include "engine/Serialize.h"
#include "engine/World.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

TAVIK_REGISTER(Collider, Behaviour) {
    c.Field("isTrigger", &Collider::isTrigger);
}

using namespace physics_detail;

Collider::Collider() : slot_(std::make_unique<ColliderSlot>()) {}

// The derived part is already destroyed here, so virtual calls made during this removal cannot
// reach a subclass's overrides.
Collider::~Collider() {
    if (slot_->world) slot_->world->RemoveCollider(this, false);
}

void Collider::OnEnable() {
    World::Current().GetSystem<PhysicsWorld>().impl().AddCollider(this);
}

void Collider::OnDisable() {
    if (slot_->world) slot_->world->RemoveCollider(this, true);
}

// The centre is scaled before it is rotated. A collider that does not follow rotation keeps its
// offset along the world axes: centre (0, 1, 0) at scale 2 and position (5, 0, 0) gives (5, 2, 0)
// however the object is turned.
void Collider::ShapeFrame(Vector3& position, Quaternion& rotation) const {
    const Transform* t = transform();
    rotation = FollowsRotation() ? t->rotation() : Quaternion::identity;
    position = t->position() + rotation * Vector3::Scale(ShapeCenter(), t->lossyScale());
}

// A disabled collider yields a default Bounds, so ClosestPointOnBounds then measures against that,
// whereas ClosestPoint still computes the real box.
Bounds Collider::bounds() const {
    if (!isActiveAndEnabled()) return Bounds();
    return ComputeWorldBounds();
}

Bounds Collider::ComputeWorldBounds() const {
    Bounds local = LocalBounds();
    Matrix4x4 m = transform()->localToWorldMatrix();
    Vector3 mn = local.min(), mx = local.max();
    // Seeded with the first corner, because growing from a default box could wrongly take in the
    // world origin.
    Bounds out(m.MultiplyPoint3x4(mn), Vector3::zero);
    for (int i = 1; i < 8; ++i) {
        // The bits of i pick min or max per axis, so i = 5 is (max x, min y, max z). All eight
        // corners are needed since rotation can make any of them extreme; the result may be looser
        // than the shape itself.
        Vector3 p((i & 1) ? mx.x : mn.x, (i & 2) ? mx.y : mn.y, (i & 4) ? mx.z : mn.z);
        out.Encapsulate(m.MultiplyPoint3x4(p));
    }
    return out;
}

Rigidbody* Collider::attachedRigidbody() const {
    // The slot's body is used only once the collider has been placed; before that the hierarchy is
    // searched instead.
    if (slot_->world && !slot_->needsHome && slot_->place != Place::None) return slot_->body;
    if (dynamic_cast<const CharacterController*>(this)) return nullptr;
    for (const Transform* t = transform(); t; t = t->parent()) {
        auto* rb = t->gameObject()->GetComponent<Rigidbody>();
        // A disabled body does not end the search, so an active one further up can still own this
        // collider.
        if (rb && rb->isActiveAndEnabled()) return rb;
    }
    return nullptr;
}

Vector3 Collider::ClosestPoint(const Vector3& position) const {
    return ComputeWorldBounds().ClosestPoint(position);
}

Vector3 Collider::ClosestPointOnBounds(const Vector3& position) const {
    return bounds().ClosestPoint(position);
}

// The direction is normalized, so maxDistance is in world units whatever the ray's length. hit is
// left untouched on a miss.
bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
    WorldImpl* w = slot_->world;
    if (!w) return false;
    w->SyncIfAuto();
    QueryHit h;
    if (!w->RayCollider(this, ToBt(ray.origin), ToBt(ray.direction.normalized()), maxDistance, h))
        return false;
    hit = w->ToHit(h);
    return true;
}

// ------------------------------------------------------------------ shared geometry helpers

namespace physics_detail {

// Clips the range 0 to tmax against the box's three pairs of planes, leaving entry in t0 and exit
// in t1, in multiples of d. With o.x = -3, d.x = 2 and x from -1 to 1, the range becomes 1 to 2.
// An origin inside the box gives t0 = 0.
bool RaySlab(const btVector3& o, const btVector3& d, const btVector3& mn, const btVector3& mx, float tmax,
             float& t0, float& t1) {
    t0 = 0;
    t1 = tmax;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to this pair of planes never crosses them, and dividing would blow up, so
        // only the origin's position counts.
        if (std::fabs(d[i]) < 1e-12f) {
            if (o[i] < mn[i] || o[i] > mx[i]) return false;
            continue;
        }
        float inv = 1.0f / d[i];
        float a = (mn[i] - o[i]) * inv, b = (mx[i] - o[i]) * inv;
        if (a > b) std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
        if (t0 > t1) return false;
    }
    return true;
}

std::unique_ptr<ShapeHolder> MakeCapsule(float radius, float height, int axis) {
    auto h = std::make_unique<ShapeHolder>();
    radius = std::max(radius, 1e-4f);
    // height includes both caps, while Bullet wants the distance between the cap centres: radius
    // 0.5 and height 2 give 1. A height below the diameter collapses to a sphere.
    float segment = std::max(0.0f, height - 2 * radius);
    switch (axis) {
        case 0:
            h->shape = std::make_unique<btCapsuleShapeX>(radius, segment);
            break;
        case 2:
            h->shape = std::make_unique<btCapsuleShapeZ>(radius, segment);
            break;
        default:
            h->shape = std::make_unique<btCapsuleShape>(radius, segment);
            break;
    }
    h->volume = Mathf::PI * radius * radius * (segment + 4.0f / 3.0f * radius);
    return h;
}

// Scale is baked into the vertices, so the shape itself stays unscaled. Returns null when there is
// nothing to build from, which callers must handle.
std::unique_ptr<ShapeHolder> MakeMesh(const std::vector<Vector3>& vertices, const std::vector<int>& indices,
                                      const Vector3& scale, bool convex) {
    const int nv = static_cast<int>(vertices.size());
    auto h = std::make_unique<ShapeHolder>();
    h->vertices.reserve(vertices.size() * 3);
    Vector3 mn(Mathf::Infinity, Mathf::Infinity, Mathf::Infinity), mx = -mn;
    for (const Vector3& v : vertices) {
        Vector3 s = Vector3::Scale(v, scale);
        h->vertices.insert(h->vertices.end(), {s.x, s.y, s.z});
        mn = Vector3::Min(mn, s);
        mx = Vector3::Max(mx, s);
    }
    // Triangles with an index out of range are dropped, as are one or two leftover indices at the
    // end.
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        int a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a < 0 || b < 0 || c < 0 || a >= nv || b >= nv || c >= nv) continue;
        h->indices.insert(h->indices.end(), {a, b, c});
    }
    if (nv == 0 || (!convex && h->indices.empty())) return nullptr;
    Vector3 size = mx - mn;
    // This is the bounding box's volume, not the mesh's. The floor on each side keeps a flat mesh
    // above zero: 2 x 0 x 3 counts as 0.006.
    h->volume = std::max(size.x, 1e-3f) * std::max(size.y, 1e-3f) * std::max(size.z, 1e-3f);
    if (convex) {
        auto hull = std::make_unique<btConvexHullShape>(h->vertices.data(), nv,
                                                        static_cast<int>(3 * sizeof(btScalar)));
        hull->optimizeConvexHull();
        hull->setMargin(0.01f);
        h->shape = std::move(hull);
        return h;
    }
    // Bullet keeps pointers into these arrays instead of copying them, so the holder must outlive
    // the shape and its vectors must not change afterwards.
    h->meshInterface = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(h->indices.size() / 3), h->indices.data(), static_cast<int>(3 * sizeof(int)), nv,
        h->vertices.data(), static_cast<int>(3 * sizeof(btScalar)));
    h->shape = std::make_unique<btBvhTriangleMeshShape>(h->meshInterface.get(), true);
    return h;
}

namespace {
// Unit vectors of the capsule's local frame for an axis: `up` along the axis.
void AxisFrame(int axis, Vector3& up, Vector3& u, Vector3& v) {
    switch (axis) {
        case 0:
            up = Vector3(1, 0, 0);
            u = Vector3(0, 1, 0);
            v = Vector3(0, 0, 1);
            break;
        case 2:
            up = Vector3(0, 0, 1);
            u = Vector3(1, 0, 0);
            v = Vector3(0, 1, 0);
            break;
        default:
            up = Vector3(0, 1, 0);
            u = Vector3(0, 0, 1);
            v = Vector3(1, 0, 0);
            break;
    }
}
}  // namespace

// Appends 10 rings of 12 vertices and 216 triangles, offset by what the lists already hold. flip
// reverses the winding, which a mirroring map needs to keep faces outward.
void AppendCapsuleTriangles(float radius, float halfSegment, int axis, const Vector3& center,
                            const std::function<Vector3(const Vector3&)>& map, bool flip,
                            std::vector<Vector3>& vertices, std::vector<int>& indices) {
    constexpr int kSeg = 12;   // around the axis
    constexpr int kRings = 4;  // per hemisphere, from pole to equator
    Vector3 up, u, v;
    AxisFrame(axis, up, u, v);
    const int base = static_cast<int>(vertices.size());
    // Rings from the top pole to the bottom pole; each hemisphere's equator ring is kept separately
    // so the tube between them is a plain band.
    std::vector<std::pair<float, float>> rings;  // (axial offset, ring radius)
    for (int i = 0; i <= kRings; ++i) {
        // The angle runs from a quarter turn at the pole to 0 at the equator. With radius and
        // halfSegment 0.5, the rings go from offset 1 and radius 0 to offset 0.5 and radius 0.5.
        float a = Mathf::PI * 0.5f * (1.0f - static_cast<float>(i) / kRings);
        rings.emplace_back(halfSegment + radius * std::sin(a), radius * std::cos(a));
    }
    for (int i = 0; i <= kRings; ++i) {
        float a = Mathf::PI * 0.5f * static_cast<float>(i) / kRings;
        rings.emplace_back(-halfSegment - radius * std::sin(a), radius * std::cos(a));
    }
    for (auto [h, r] : rings)
        for (int s = 0; s < kSeg; ++s) {
            float t = 2 * Mathf::PI * static_cast<float>(s) / kSeg;
            vertices.push_back(map(center + up * h + (u * std::cos(t) + v * std::sin(t)) * r));
        }
    auto tri = [&](int a, int b, int c) {
        if (flip) std::swap(b, c);
        indices.insert(indices.end(), {base + a, base + b, base + c});
    };
    const int nr = static_cast<int>(rings.size());
    for (int i = 0; i + 1 < nr; ++i)
        for (int s = 0; s < kSeg; ++s) {
            // Wraps the last segment back to the first vertex of the ring, closing the band.
            int s1 = (s + 1) % kSeg;
            int a = i * kSeg + s, b = i * kSeg + s1, c = (i + 1) * kSeg + s, d = (i + 1) * kSeg + s1;
            // u x v == up for every axis frame, so the ring index runs counter-clockwise about
            // +up; going down the rings, (a, c, b) and (b, c, d) face outward.
            tri(a, c, b);
            tri(b, c, d);
        }
}

Vector3 ClosestOnSegment(const Vector3& p, const Vector3& a, const Vector3& b) {
    Vector3 ab = b - a;
    float len2 = ab.sqrMagnitude();
    // A segment of almost no length would divide by zero, so its start stands for the whole.
    if (len2 < 1e-12f) return a;
    float t = Mathf::Clamp01(Vector3::Dot(p - a, ab) / len2);
    return a + ab * t;
}

// Nearest point of a triangle (Ericson, Real-Time Collision Detection, 5.1.5).
Vector3 ClosestOnTriangle(const Vector3& p, const Vector3& a, const Vector3& b, const Vector3& c) {
    Vector3 ab = b - a, ac = c - a, ap = p - a;
    float d1 = Vector3::Dot(ab, ap), d2 = Vector3::Dot(ac, ap);
    if (d1 <= 0 && d2 <= 0) return a;
    Vector3 bp = p - b;
    float d3 = Vector3::Dot(ab, bp), d4 = Vector3::Dot(ac, bp);
    if (d3 >= 0 && d4 <= d3) return b;
    float vc = d1 * d4 - d3 * d2;
    // Beyond edge ab and between its ends, p projects onto the edge. For a (0, 0, 0), b (4, 0, 0),
    // c (0, 4, 0) and p (1, -2, 0), d1 = 4 and d3 = -12 give 0.25, so the point is (1, 0, 0).
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
    Vector3 cp = p - c;
    float d5 = Vector3::Dot(ab, cp), d6 = Vector3::Dot(ac, cp);
    if (d6 >= 0 && d5 <= d6) return c;
    float vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
    float va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0)
        return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    // With the corners and edges ruled out, va, vb and vc are the weights of a, b and c, and
    // dividing by their sum gives p's projection onto the triangle's plane.
    float denom = 1.0f / (va + vb + vc);
    return a + ab * (vb * denom) + ac * (vc * denom);
}

}  // namespace physics_detail
}  // namespace engine
