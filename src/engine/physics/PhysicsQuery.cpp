// Ray casts, sphere casts and overlaps. The broadphase finds candidate objects; every collider
// (each child of a compound body on its own) is then tested with Bullet's single-object queries,
// so layer masks and the trigger rule apply per collider and each hit names its collider.
#include <algorithm>
#include <bit>
#include <cmath>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace physics_detail {

namespace {

// Adapts Bullet's broadphase ray callback to a callable: each proxy's client object is handed to
// f. The constructor also fills the inverse direction, signs and length that the tree walk needs,
// and RayCandidates reads them directly. f is held by reference, so it must outlive the visitor.
template <class F>
struct RayVisitor final : btBroadphaseRayCallback {
    F& f;
    RayVisitor(const btVector3& from, const btVector3& to, F& fn) : f(fn) {
        btVector3 dir = (to - from).normalized();
        for (int i = 0; i < 3; ++i) {
            // A zero component gets a large finite inverse instead of a division by zero. For a
            // ray straight down, (0,-1,0), the y inverse is -1 with sign 1, while x and z get the
            // large value with sign 0.
            m_rayDirectionInverse[i] = dir[i] == 0 ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        // dir is a unit vector, so this dot product is the ray's length: from (0,0,0) to (0,0,7)
        // gives 7.
        m_lambda_max = dir.dot(to - from);
    }
    bool process(const btBroadphaseProxy* proxy) override {
        f(static_cast<btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
};

// The box-query counterpart of RayVisitor: passes the client object of each proxy that meets the
// query box to f, also held by reference.
template <class F>
struct AabbVisitor final : btBroadphaseAabbCallback {
    F& f;
    explicit AabbVisitor(F& fn) : f(fn) {}
    bool process(const btBroadphaseProxy* proxy) override {
        f(static_cast<btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
};

// Nearest hit of a ray on one shape.
struct ShapeRayResult final : btCollisionWorld::RayResultCallback {
    // World pose of the tested shape. It must be set before the cast, because local normals are
    // rotated with it.
    btTransform xf;
    bool hit = false;
    btVector3 normal{0, 1, 0};
    int triangle = -1;
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // Only farther hits are refused, so a later hit at an equal fraction replaces the earlier
        // one. The returned fraction tells Bullet how far it still has to look.
        if (r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        hit = true;
        normal = normalInWorldSpace ? r.m_hitNormalLocal : xf.getBasis() * r.m_hitNormalLocal;
        // Shape info comes with triangle hits; without it the index stays -1.
        triangle = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return r.m_hitFraction;
    }
};

// Nearest hit of a sweep on one shape; with `dir` set, hits whose normal does not face the motion
// (touching surfaces being left or slid along) are skipped.
struct ShapeSweepResult final : btCollisionWorld::ConvexResultCallback {
    btTransform xf;
    bool hit = false;
    btVector3 normal{0, 1, 0};
    btVector3 point{0, 0, 0};
    int triangle = -1;
    btVector3 dir{0, 0, 0};
    bool facingOnly = false;
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        // Each refusal in this method returns the unchanged closest fraction, so a skipped hit
        // does not shorten the sweep and a farther surface can still be found.
        if (r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal : xf.getBasis() * r.m_hitNormalLocal;
        // A near-zero normal has no usable direction, and normalizing it would divide by almost
        // nothing.
        if (n.length2() < 1e-12f) return m_closestHitFraction;
        n.normalize();
        // Sliding along a floor gives a dot product of 0, which is above -0.001, so the hit is
        // skipped; a head-on wall gives -1 and is kept. dir must be a unit vector for this
        // threshold to hold.
        if (facingOnly && n.dot(dir) > -1e-3f) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        hit = true;
        normal = n;
        // Taken as a world point despite the field's name: it reaches RaycastHit with no further
        // transform.
        point = r.m_hitPointLocal;
        triangle = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return r.m_hitFraction;
    }
};

// Deepest contact between a probe shape and one collider.
struct DeepestContact final : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* probe = nullptr;
    bool hit = false;
    float depth = 0;
    btVector3 normal{0, 1, 0};
    btVector3 point{0, 0, 0};
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        float d = cp.getDistance();
        // Distances are negative in overlap, so the smallest value is the deepest. Exact touching
        // (0) still counts as a hit. With contacts of -0.02, -0.05 and -0.03, the second is kept.
        if (d > 0 || (hit && d >= depth)) return 0;
        hit = true;
        depth = d;
        // The normal on B points toward A; make it push the probe out.
        bool probeIsA = w0->getCollisionObject() == probe;
        normal = probeIsA ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
        // Picks the contact point on the collider's surface, not the probe's, whichever side
        // Bullet put the probe on.
        point = probeIsA ? cp.getPositionWorldOnB() : cp.getPositionWorldOnA();
        return 0;
    }
};

// Deepest contact of `probe` with one collider: the whole object `o`, or one child shape `target` of
// its compound at `xf`.
DeepestContact ContactWithCollider(btCollisionWorld& world, btCollisionObject& probe, btCollisionObject* o,
                                   const btCollisionShape* target, const btTransform& xf) {
    // contactPairTest works on whole objects, so a compound's child is given a temporary object
    // with its own shape and pose. The result keeps no pointer to it, so it may die on return.
    btCollisionObject child;
    btCollisionObject* other = o;
    if (target != o->getCollisionShape()) {
        child.setCollisionShape(const_cast<btCollisionShape*>(target));
        child.setWorldTransform(xf);
        other = &child;
    }
    DeepestContact dc;
    dc.probe = &probe;
    world.contactPairTest(&probe, other, dc);
    return dc;
}

// Exact ray tests for the primitive shapes, in the shape's local space along unit d. None reports
// a shape the ray starts inside.
bool RayBox(const btVector3& o, const btVector3& d, const btVector3& he, float& t, btVector3& n) {
    float tmin = -BT_LARGE_FLOAT, tmax = BT_LARGE_FLOAT;
    int axis = -1;
    for (int k = 0; k < 3; ++k) {
        if (std::fabs(d[k]) < 1e-12f) {
            // A ray parallel to this pair of faces never crosses them: it misses if it starts
            // outside them, otherwise the axis sets no limit.
            if (o[k] < -he[k] || o[k] > he[k]) return false;
            continue;
        }
        float inv = 1.0f / d[k];
        float t1 = (-he[k] - o[k]) * inv, t2 = (he[k] - o[k]) * inv;
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > tmin) {
            tmin = t1;
            axis = k;
        }
        tmax = std::min(tmax, t2);
    }
    // A negative entry means the origin is inside the box or the box is behind the ray. An origin
    // exactly on the entry face gives 0 and is reported.
    if (axis < 0 || tmin > tmax || tmin < 0) return false;
    t = tmin;
    n = btVector3(0, 0, 0);
    n[axis] = d[axis] > 0 ? -1.0f : 1.0f;
    return true;
}

// Solves the quadratic for a unit d, so its leading coefficient is 1. From (-5,0,0) along +x with
// radius 1: b is -5, c is 24, disc is 1, and t is 5 - 1 = 4.
bool RaySphere(const btVector3& o, const btVector3& d, float r, float& t, btVector3& n) {
    float b = o.dot(d), c = o.dot(o) - r * r;
    if (c <= 0) return false;  // inside
    float disc = b * b - c;
    // With the origin outside, a positive b means the ray is moving away from the centre and
    // cannot hit.
    if (disc < 0 || b > 0) return false;
    t = -b - std::sqrt(disc);
    if (t < 0) return false;
    n = (o + d * t) / r;
    return true;
}

// A capsule is the union of a tube and two end spheres, so its surface is first met at the nearest
// entry into any of the three. The segment from a to b is its core.
bool RayCapsule(const btVector3& o, const btVector3& d, float r, float halfHeight, int upAxis, float& t,
                btVector3& n) {
    btVector3 up(0, 0, 0);
    up[upAxis] = 1;
    const btVector3 a = -up * halfHeight, b = up * halfHeight;
    // Inside (or on) the capsule: not reported.
    float s = std::clamp(o.dot(up), -halfHeight, halfHeight);
    // The nearest point of the core segment decides whether the origin is inside. Once this has
    // passed, the origin lies outside both cap spheres too.
    if ((o - up * s).length2() <= r * r) return false;
    bool hit = false;
    float best = BT_LARGE_FLOAT;
    // The tube.
    btVector3 ba = b - a, oa = o - a;
    float baba = ba.dot(ba), bard = ba.dot(d), baoa = ba.dot(oa), rdoa = d.dot(oa), oaoa = oa.dot(oa);
    float qa = baba - bard * bard, qb = baba * rdoa - baoa * bard,
          qc = baba * oaoa - baoa * baoa - r * r * baba;
    // qa falls to zero when the ray runs along the axis, or when halfHeight is 0 and the tube
    // vanishes. The caps alone then decide, and the division below is avoided.
    if (qa > 1e-10f) {
        float h = qb * qb - qa * qc;
        if (h >= 0) {
            float tt = (-qb - std::sqrt(h)) / qa;
            // y is the hit's position along the core, scaled by the core's length. With halfHeight
            // 1, baba is 4, so a hit halfway up gives y = 2 and y / baba = 0.5. Values outside 0
            // to baba belong to the caps.
            float y = baoa + tt * bard;
            if (tt >= 0 && y > 0 && y < baba) {
                best = tt;
                n = (oa + d * tt - ba * (y / baba)) / r;
                hit = true;
            }
        }
    }
    // The two caps.
    for (const btVector3& centre : {a, b}) {
        float tt;
        btVector3 nn;
        // Whole spheres are tested, but a cap point buried in the tube lies behind the ray's
        // earlier entry, so the comparison with best discards it.
        if (RaySphere(o - centre, d, r, tt, nn) && tt < best) {
            best = tt;
            n = nn;
            hit = true;
        }
    }
    t = best;
    return hit;
}

// The primitive shapes are tested exactly here; meshes and hulls go to Bullet's rayTestSingle.
bool TestPrimitive(const btCollisionShape* shape, const btTransform& xf, const btVector3& origin,
                   const btVector3& dir, float& t, btVector3& normal, bool& handled) {
    handled = true;
    // The pose is a rotation and a translation, which keep lengths, so the t found in local space
    // is also the world distance.
    const btTransform inv = xf.inverse();
    const btVector3 o = inv * origin, d = inv.getBasis() * dir;
    btVector3 n;
    bool hit = false;
    switch (shape->getShapeType()) {
        case BOX_SHAPE_PROXYTYPE:
            // Half extents with margin give the box's full size, as Bullet keeps the margin apart
            // from the stored extents.
            hit = RayBox(o, d, static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin(), t, n);
            break;
        case SPHERE_SHAPE_PROXYTYPE:
            hit = RaySphere(o, d, static_cast<const btSphereShape*>(shape)->getRadius(), t, n);
            break;
        case CAPSULE_SHAPE_PROXYTYPE: {
            auto* cap = static_cast<const btCapsuleShape*>(shape);
            hit = RayCapsule(o, d, cap->getRadius(), cap->getHalfHeight(), cap->getUpAxis(), t, n);
            break;
        }
        default:
            handled = false;
            return false;
    }
    if (hit) normal = xf.getBasis() * n;
    return hit;
}

// Tests one collider's shape, exactly for primitives and through Bullet otherwise. dir must be a
// unit vector. A hit exactly at limit counts, and out is written only on success.
bool TestRay(Collider* c, const btCollisionShape* shape, const btTransform& xf, btCollisionObject* obj,
             const btVector3& origin, const btVector3& dir, float limit, QueryHit& out) {
    float tp = 0;
    btVector3 np(0, 1, 0);
    bool handled = false;
    const bool primitiveHit = TestPrimitive(shape, xf, origin, dir, tp, np, handled);
    if (handled) {
        if (!primitiveHit || tp > limit) return false;
        out.collider = c;
        out.distance = tp;
        out.point = origin + dir * tp;
        out.normal = np.normalized();
        out.triangle = -1;
        return true;
    }
    btVector3 mn, mx;
    shape->getAabb(xf, mn, mx);
    // Start a little outside the box: Bullet's convex ray casts need some room to converge.
    const btVector3 pad(0.1f, 0.1f, 0.1f);
    float t0, t1;
    if (!RaySlab(origin, dir, mn - pad, mx + pad, limit, t0, t1)) return false;
    // Cast only across the collider's box: short rays keep Bullet's convex casts precise.
    if (t1 - t0 < 1e-4f) t1 = t0 + 1e-4f;
    btVector3 from = origin + dir * t0, to = origin + dir * t1;
    ShapeRayResult cb;
    cb.xf = xf;
    // Bullet's sub-simplex cast, over the short clipped segment, lands within a fraction of a
    // millimetre (its GJK cast misses some grazing hits). Back faces of mesh triangles are not hit
    // (rays from inside a closed mesh pass out of it).
    cb.m_flags = btTriangleRaycastCallback::kF_UseSubSimplexConvexCastRaytest |
                 btTriangleRaycastCallback::kF_FilterBackfaces;
    btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from),
                                    btTransform(btQuaternion::getIdentity(), to), obj, shape, xf, cb);
    if (!cb.hit) return false;
    // The fraction refers to the clipped segment, not the whole ray. With t0 = 9.9, t1 = 12.1 and
    // a fraction of 0.5, the distance is 9.9 + 1.1 = 11.
    float d = t0 + cb.m_closestHitFraction * (t1 - t0);
    // The segment may have been stretched past limit above, so the result is checked again.
    if (d > limit) return false;
    out.collider = c;
    out.distance = d;
    out.point = origin + dir * d;
    out.normal = cb.normal.length2() > 1e-12f ? cb.normal.normalized() : -dir;
    out.triangle = cb.triangle;
    return true;
}

}  // namespace

// The single filter for rays, sweeps and overlaps, applied per collider: exclude drops one
// collider, excludeBody drops every collider attached to that body.
bool WorldImpl::Filter::Accept(const Collider* c) const {
    const ColliderSlot& s = c->slot();
    if (c == exclude) return false;
    if (excludeBody && s.body == excludeBody) return false;
    // Live values: a layer or trigger flag changed since the last sync counts at once.
    if (!(mask & (1u << (c->gameObject()->layer() & 31)))) return false;
    // Controller and wheel colliders are treated as solid even if their trigger flag is set.
    const bool trigger = c->isTrigger && !s.controller && !s.wheel;
    return trigger ? triggers : solids;
}

// Cuts a query to the part that can reach the world's bounds, so an infinite ray becomes a finite
// segment. Returns 0 when there is nothing to hit, which callers treat as a miss. If the grown
// bounds end at x = 101, a ray from 0 along +x gets at most 101.
float WorldImpl::ClipDistance(const btVector3& origin, const btVector3& dir, float maxDistance,
                              float pad) const {
    // Written as a negated comparison so that NaN is refused along with zero and negative lengths.
    if (!(maxDistance > 0)) return 0;
    btVector3 mn, mx;
    broadphase->getBroadphaseAabb(mn, mx);
    // pad makes room for a swept shape's own size; without it, a sweep passing just outside the
    // bounds could be dropped though its surface reaches inside.
    btVector3 grow(pad + 1, pad + 1, pad + 1);
    float limit = std::isfinite(maxDistance) ? maxDistance : 1e30f;
    float t0, t1;
    if (!RaySlab(origin, dir, mn - grow, mx + grow, limit, t0, t1)) return 0;
    return std::min(limit, t1);
}

// Feeds candidates to visit in one of two ways. With autoSync the trees are walked first and the
// accepted colliders counted, which settles the cases of none and one; for more, several may
// produce the full answer and return true. Otherwise the broadphase visits the objects in its own
// order.
template <class F, class Several>
void WorldImpl::RayCandidates(const btVector3& from, const btVector3& to, const btVector3& aabbMin,
                              const btVector3& aabbMax, const Filter& f, F& visit, Several&& several) {
    RayVisitor<F> cb(from, to, visit);
    if (autoSync) {
        // The objects on the query's layers whose boxes the ray meets.
        struct Leaves final : btDbvt::ICollide {
            std::vector<btCollisionObject*>& out;
            explicit Leaves(std::vector<btCollisionObject*>& o) : out(o) {}
            void Process(const btDbvtNode* leaf) override {
                out.push_back(static_cast<btCollisionObject*>(leaf->data));
            }
        } leaves(treeHits);
        // treeHits is a member reused between queries, so leftovers must go before the walk.
        treeHits.clear();
        auto walk = [&](const btDbvt& tree) {
            if (tree.m_root)
                tree.rayTestInternal(tree.m_root, from, to, cb.m_rayDirectionInverse, cb.m_signs, cb.m_lambda_max,
                                     aabbMin, aabbMax, treeStack, leaves);
        };
        // m &= m - 1 clears the lowest set bit, so only the mask's layers are walked, in rising
        // order: mask 10 (binary 1010) visits layers 1 and 3.
        for (uint32_t m = f.mask; m; m &= m - 1) walk(layerTrees[static_cast<size_t>(std::countr_zero(m))]);
        // This tree is walked whatever the mask is, so its objects are sorted out by Accept alone.
        walk(bodyTree);
        int takers = 0;
        for (btCollisionObject* o : treeHits)
            ForEachCollider(o, [&](Collider* c, const btCollisionShape*, const btTransform&, btCollisionObject*) {
                // Counts colliders, not objects: a compound with two accepted children counts as
                // two.
                takers += f.Accept(c) ? 1 : 0;
            });
        // None or one: the answer cannot depend on the order the broadphase would visit them in.
        if (takers == 0) return;
        if (takers == 1) {
            // The list is moved to a local, so treeHits is free for reuse while visit runs. It may
            // still hold objects with no accepted collider; visit filters again.
            const std::vector<btCollisionObject*> found = std::move(treeHits);
            treeHits.clear();
            for (btCollisionObject* o : found) visit(o);
            return;
        }
        if (several(treeHits)) return;
    }
    // Several (a swept shape's hit, and a mesh's, depend on what was found nearer before), or a
    // world whose trees may lag a layer changed in code: the broadphase, which holds every object.
    broadphase->rayTest(from, to, cb, aabbMin, aabbMax);
}

// Casts a ray and leaves in out either the nearest hit or, with all set, each hit sorted by
// distance. dir must be a unit vector. Two callbacks are handed to RayCandidates: visit tests one
// object at a time, several tries to settle the whole list at once.
bool WorldImpl::RayQuery(const btVector3& origin, const btVector3& dir, float maxDistance, const Filter& f,
                         bool all, std::vector<QueryHit>& out) {
    out.clear();
    const float len = ClipDistance(origin, dir, maxDistance, 0);
    if (len <= 0) return false;
    float best = len;
    bool any = false;
    QueryHit bestHit;
    auto visit = [&](btCollisionObject* obj) {
        ForEachCollider(obj, [&](Collider* c, const btCollisionShape* shape, const btTransform& xf,
                                 btCollisionObject* o) {
            if (!f.Accept(c)) return;
            QueryHit h;
            // For the nearest hit, the limit shrinks with each find, so farther colliders are
            // rejected early. With all set it must stay at len.
            if (!TestRay(c, shape, xf, o, origin, dir, all ? len : best, h)) return;
            if (all) {
                out.push_back(h);
            } else if (!any || h.distance < best) {
                best = h.distance;
                bestHit = h;
                any = true;
            }
        });
    };
    // Several colliders the ray may hit: when every one is a plain shape (whose hit does not
    // depend on what was found nearer) and no two are hit at the same distance, the answer is the
    // same in whatever order they are looked at.
    auto several = [&](const std::vector<btCollisionObject*>& found) {
        // hits is another name for the caller's out, so a successful run has already written the
        // result.
        std::vector<QueryHit>& hits = out;
        bool plain = true;
        for (btCollisionObject* obj : found)
            ForEachCollider(obj, [&](Collider* c, const btCollisionShape* shape, const btTransform& xf,
                                     btCollisionObject* o) {
                if (!plain || !f.Accept(c)) return;
                const int type = shape->getShapeType();
                if (type != BOX_SHAPE_PROXYTYPE && type != SPHERE_SHAPE_PROXYTYPE && type != CAPSULE_SHAPE_PROXYTYPE) {
                    plain = false;
                    return;
                }
                QueryHit h;
                if (!TestRay(c, shape, xf, o, origin, dir, len, h)) return;
                if (!std::isfinite(h.distance)) plain = false;
                hits.push_back(h);
            });
        std::stable_sort(hits.begin(), hits.end(),
                         [](const QueryHit& a, const QueryHit& b) { return a.distance < b.distance; });
        bool unique = plain;
        // For the nearest hit only the first two distances matter. With 2, 5 and 5, a nearest
        // query is settled, but an all query is not, as the order of the last two would be
        // arbitrary.
        for (size_t i = 1; unique && i < hits.size() && (all || i == 1); ++i)
            unique = hits[i].distance != hits[i - 1].distance;
        if (!unique) {
            // Partial results must be removed here, because the broadphase pass appends to the
            // same vector.
            hits.clear();
            return false;
        }
        if (!all && hits.size() > 1) hits.resize(1);
        return true;
    };
    btVector3 to = origin + dir * len;
    bool decided = false;
    RayCandidates(origin, to, btVector3(0, 0, 0), btVector3(0, 0, 0), f, visit,
                  [&](const std::vector<btCollisionObject*>& found) { return decided = several(found); });
    // When several has decided, out is final; bestHit was never filled in that case.
    if (decided) return !out.empty();
    if (!all) {
        if (any) out.push_back(bestHit);
    } else {
        std::stable_sort(out.begin(), out.end(),
                         [](const QueryHit& a, const QueryHit& b) { return a.distance < b.distance; });
    }
    return !out.empty();
}

// Tests one given collider with no filter, layer or trigger check. dir is only checked for being
// non-zero, so the caller must pass a unit vector for the distance to be in world units.
bool WorldImpl::RayCollider(const Collider* c, const btVector3& origin, const btVector3& dir,
                            float maxDistance, QueryHit& hit) const {
    const ColliderSlot& s = c->slot();
    if (!(maxDistance > 0) || dir.length2() < 1e-12f) return false;
    float limit = std::isfinite(maxDistance) ? maxDistance : 1e30f;
    if (s.place == Place::Own && s.object) {
        return TestRay(const_cast<Collider*>(c), s.object->getCollisionShape(), s.object->getWorldTransform(),
                       s.object.get(), origin, dir, limit, hit);
    }
    if (s.place == Place::Child && s.body && s.childIndex >= 0) {
        BodySlot& b = s.body->slot();
        // Guards against a child index beyond the compound's current shapes.
        if (s.childIndex >= b.compound->getNumChildShapes()) return false;
        // A child's pose is stored relative to the compound, so the body's world transform is
        // applied on the left.
        btTransform xf = b.body->getWorldTransform() * b.compound->getChildTransform(s.childIndex);
        return TestRay(const_cast<Collider*>(c), b.compound->getChildShape(s.childIndex), xf, b.body.get(),
                       origin, dir, limit, hit);
    }
    return false;
}

// Moves a convex shape along dir without turning it. Each candidate is first reduced to a ray
// against an enlarged box, then Bullet sweeps the shape over that short stretch only.
bool WorldImpl::SweepQuery(const btConvexShape& shape, const btQuaternion& rotation, const btVector3& origin,
                           const btVector3& dir, float maxDistance, const Filter& f, bool all,
                           bool facingOnly, bool skipInitialOverlaps, std::vector<QueryHit>& out) {
    out.clear();
    btVector3 cmn, cmx;
    shape.getAabb(btTransform(rotation), cmn, cmx);
    const float len = ClipDistance(origin, dir, maxDistance, std::max(cmx.length(), cmn.length()));
    if (len <= 0) return false;
    float best = len;
    bool any = false;
    QueryHit bestHit;
    const btVector3 pad(0.01f, 0.01f, 0.01f);
    auto visit = [&](btCollisionObject* obj) {
        ForEachCollider(obj, [&](Collider* c, const btCollisionShape* target, const btTransform& xf,
                                 btCollisionObject* o) {
            if (!f.Accept(c)) return;
            const float limit = all ? len : best;
            btVector3 mn, mx;
            target->getAabb(xf, mn, mx);
            float t0, t1;
            // Growing the target's box by the shape's box lets the shape's origin be treated as a
            // ray. A target from x = 10 to 12 and a sphere of radius 1 give 9 to 13, plus the
            // small pad.
            if (!RaySlab(origin, dir, mn - cmx - pad, mx - cmn + pad, limit, t0, t1)) return;
            if (t1 - t0 < 1e-4f) t1 = t0 + 1e-4f;
            ShapeSweepResult cb;
            cb.xf = xf;
            cb.dir = dir;
            cb.facingOnly = facingOnly;
            btCollisionWorld::objectQuerySingle(&shape, btTransform(rotation, origin + dir * t0),
                                                btTransform(rotation, origin + dir * t1), o, target, xf, cb,
                                                0);
            if (!cb.hit) return;
            float d = t0 + cb.m_closestHitFraction * (t1 - t0);
            if (d > limit) return;
            // A hit at almost zero distance may be a true overlap or a surface just ahead, so a
            // contact test at the start pose tells them apart. Only an actual contact drops the
            // collider.
            if (skipInitialOverlaps && d <= 1e-5f) {
                // Starting inside (or touching) this collider: not reported, as with rays.
                btCollisionObject probe;
                probe.setCollisionShape(const_cast<btConvexShape*>(&shape));
                probe.setWorldTransform(btTransform(rotation, origin));
                if (ContactWithCollider(*dynamics, probe, o, target, xf).hit) return;
            }
            QueryHit h{c, d, cb.point, cb.normal, cb.triangle};
            if (all) {
                out.push_back(h);
            } else if (!any || d < best) {
                best = d;
                bestHit = h;
                any = true;
            }
        });
    };
    btVector3 to = origin + dir * len;
    // The callback always declines, so sweeps with more than one accepted collider go through the
    // broadphase order.
    RayCandidates(origin, to, cmn, cmx, f, visit, [](const std::vector<btCollisionObject*>&) { return false; });
    if (!all) {
        if (any) out.push_back(bestHit);
    } else {
        std::stable_sort(out.begin(), out.end(),
                         [](const QueryHit& a, const QueryHit& b) { return a.distance < b.distance; });
    }
    return !out.empty();
}

// Finds colliders touching a shape at a fixed pose. Each hit's distance holds the contact depth
// (zero or negative), not a length along a ray, and the hits are left in broadphase order.
void WorldImpl::OverlapQuery(const btCollisionShape& shape, const btTransform& pose, const Filter& f,
                             std::vector<QueryHit>& out, bool firstOnly) {
    out.clear();
    btVector3 mn, mx;
    shape.getAabb(pose, mn, mx);
    btCollisionObject probe;
    probe.setCollisionShape(const_cast<btCollisionShape*>(&shape));
    probe.setWorldTransform(pose);
    auto visit = [&](btCollisionObject* obj) {
        // The visitor keeps the broadphase walk going, so after the first hit this check makes the
        // remaining objects cost almost nothing. The one inside does the same for a compound's
        // other children.
        if (firstOnly && !out.empty()) return;
        ForEachCollider(obj, [&](Collider* c, const btCollisionShape* target, const btTransform& xf,
                                 btCollisionObject* o) {
            if (firstOnly && !out.empty()) return;
            if (!f.Accept(c)) return;
            btVector3 a0, a1;
            target->getAabb(xf, a0, a1);
            // The broadphase matched the whole object's box; this rejects single children that lie
            // elsewhere before the costly contact test.
            if (!TestAabbAgainstAabb2(mn, mx, a0, a1)) return;
            DeepestContact dc = ContactWithCollider(*dynamics, probe, o, target, xf);
            if (dc.hit) out.push_back(QueryHit{c, dc.depth, dc.point, dc.normal, -1});
        });
    };
    AabbVisitor<decltype(visit)> cb(visit);
    broadphase->aabbTest(mn, mx, cb);
}

RaycastHit WorldImpl::ToHit(const QueryHit& h) const {
    RaycastHit r;
    r.point = FromBt(h.point);
    r.normal = FromBt(h.normal);
    r.distance = h.distance;
    r.collider = h.collider;
    r.rigidbody = h.collider ? h.collider->slot().body : nullptr;
    // The attached body's transform wins over the collider's, so a hit on a child of a compound
    // names the body's object. Without a collider all three pointers are null.
    r.transform = r.rigidbody ? r.rigidbody->transform() : (h.collider ? h.collider->transform() : nullptr);
    r.triangleIndex = h.triangle;
    return r;
}

}  // namespace physics_detail

// ------------------------------------------------------------------ PhysicsWorld queries

using namespace physics_detail;

namespace {
// Yields the unit vector that the query code relies on. Zero, tiny, NaN and infinite directions
// are refused; (0,0,5) becomes (0,0,1).
bool ValidDirection(const Vector3& d, btVector3& out) {
    float m = d.magnitude();
    if (!(m > 1e-8f) || !std::isfinite(m)) return false;
    out = ToBt(d / m);
    return true;
}
}  // namespace

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit* hit,
                           float maxDistance, uint32_t layerMask, QueryTriggerInteraction qti) {
    btVector3 dir;
    if (!ValidDirection(direction, dir)) return false;
    // Must come before the query, so that pending changes are seen by it.
    impl_->SyncIfAuto(layerMask);
    const WorldImpl::Filter f = impl_->QueryFilter(layerMask, qti);
    std::vector<QueryHit> hits;
    if (!impl_->RayQuery(ToBt(origin), dir, maxDistance, f, false, hits)) return false;
    // hit may be null when only a yes or no is wanted, and it is left untouched on a miss.
    if (hit) *hit = impl_->ToHit(hits.front());
    return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction,
                                                 float maxDistance, uint32_t layerMask,
                                                 QueryTriggerInteraction qti) {
    std::vector<RaycastHit> out;
    btVector3 dir;
    if (!ValidDirection(direction, dir)) return out;
    impl_->SyncIfAuto(layerMask);
    const WorldImpl::Filter f = impl_->QueryFilter(layerMask, qti);
    std::vector<QueryHit> hits;
    // The return value is not needed: on a miss hits is empty and so is the result.
    impl_->RayQuery(ToBt(origin), dir, maxDistance, f, true, hits);
    for (auto& h : hits) out.push_back(impl_->ToHit(h));
    return out;
}

// The distance is how far the sphere's centre travels, while the point lies on the surface: radius
// 1 toward a wall 10 away gives a distance of 9. Radii of zero, below zero or NaN report nothing.
bool PhysicsWorld::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit* hit,
                              float maxDistance, uint32_t layerMask, QueryTriggerInteraction qti) {
    btVector3 dir;
    if (!ValidDirection(direction, dir) || !(radius > 0)) return false;
    impl_->SyncIfAuto(layerMask);
    const WorldImpl::Filter f = impl_->QueryFilter(layerMask, qti);
    btSphereShape sphere(radius);
    std::vector<QueryHit> hits;
    // The flags ask for the nearest hit only, skip surfaces not facing the motion, and leave out
    // colliders the sphere already touches at the start.
    if (!impl_->SweepQuery(sphere, btQuaternion::getIdentity(), ToBt(origin), dir, maxDistance, f, false,
                           true, true, hits))
        return false;
    if (hit) *hit = impl_->ToHit(hits.front());
    return true;
}

std::vector<RaycastHit> PhysicsWorld::SphereCastAll(const Vector3& origin, float radius,
                                                    const Vector3& direction, float maxDistance,
                                                    uint32_t layerMask, QueryTriggerInteraction qti) {
    std::vector<RaycastHit> out;
    btVector3 dir;
    if (!ValidDirection(direction, dir) || !(radius > 0)) return out;
    impl_->SyncIfAuto(layerMask);
    const WorldImpl::Filter f = impl_->QueryFilter(layerMask, qti);
    btSphereShape sphere(radius);
    std::vector<QueryHit> hits;
    // Same sweep as SphereCast, but with all set, so hits arrive sorted from nearest to farthest.
    impl_->SweepQuery(sphere, btQuaternion::getIdentity(), ToBt(origin), dir, maxDistance, f, true, true,
                      true, hits);
    for (auto& h : hits) out.push_back(impl_->ToHit(h));
    return out;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vector3& center, float radius, uint32_t layerMask,
                                                   QueryTriggerInteraction qti) {
    std::vector<Collider*> out;
    if (!(radius >= 0) || !std::isfinite(radius)) return out;
    impl_->SyncIfAuto(layerMask);
    const WorldImpl::Filter f = impl_->QueryFilter(layerMask, qti);
    // A radius of 0 is allowed and acts as a tiny sphere, which makes this a point test.
    btSphereShape sphere(std::max(radius, 1e-5f));
    std::vector<QueryHit> hits;
    impl_->OverlapQuery(sphere, btTransform(btQuaternion::getIdentity(), ToBt(center)), f, hits, false);
    out.reserve(hits.size());
    for (auto& h : hits) out.push_back(h.collider);
    return out;
}

bool PhysicsWorld::CheckSphere(const Vector3& center, float radius, uint32_t layerMask,
                               QueryTriggerInteraction qti) {
    if (!(radius >= 0) || !std::isfinite(radius)) return false;
    impl_->SyncIfAuto(layerMask);
    const WorldImpl::Filter f = impl_->QueryFilter(layerMask, qti);
    btSphereShape sphere(std::max(radius, 1e-5f));
    std::vector<QueryHit> hits;
    // firstOnly stops the contact tests after one hit, since only its existence matters here.
    impl_->OverlapQuery(sphere, btTransform(btQuaternion::getIdentity(), ToBt(center)), f, hits, true);
    return !hits.empty();
}

}  // namespace engine
