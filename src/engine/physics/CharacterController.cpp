#include "engine/physics/CharacterController.h"

#include <cmath>

#include "engine/Log.h"
#include "engine/Serialize.h"
#include "engine/Time.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

TAVIK_REGISTER(CharacterController, Collider) {
    c.Field("radius", &CharacterController::radius);
    c.Field("height", &CharacterController::height);
    c.Field("center", &CharacterController::center);
    c.Field("slopeLimit", &CharacterController::slopeLimit);
    c.Field("stepOffset", &CharacterController::stepOffset);
    c.Field("skinWidth", &CharacterController::skinWidth);
    c.Field("minMoveDistance", &CharacterController::minMoveDistance);
}

using namespace physics_detail;

float CharacterController::worldRadius() const {
    Vector3 s = AbsVec(transform()->lossyScale());
    return std::max(std::fabs(radius) * std::max(s.x, s.z), 1e-3f);
}

float CharacterController::worldHeight() const {
    return std::max(std::fabs(height) * std::fabs(transform()->lossyScale().y), 2 * worldRadius());
}

void CharacterController::GetShapeKey(ShapeKey& key) const {
    key.v = {radius, height, center.x, center.y, center.z, 0, 0, 0};
}

std::unique_ptr<ShapeHolder> CharacterController::BuildShape(const Vector3&) const {
    return MakeCapsule(worldRadius(), worldHeight(), 1);
}

Bounds CharacterController::LocalBounds() const {
    float d = 2 * std::fabs(radius);
    return Bounds(center, Vector3(d, std::max(std::fabs(height), d), d));
}

Bounds CharacterController::ComputeWorldBounds() const {
    Vector3 p;
    Quaternion q;
    ShapeFrame(p, q);
    float d = 2 * worldRadius();
    return Bounds(p, Vector3(d, worldHeight(), d));
}

Vector3 CharacterController::ClosestPoint(const Vector3& position) const {
    Vector3 p;
    Quaternion q;
    ShapeFrame(p, q);
    float r = worldRadius(), half = worldHeight() * 0.5f - r;
    Vector3 s = ClosestOnSegment(position, p + Vector3::up * half, p - Vector3::up * half);
    Vector3 d = position - s;
    if (d.sqrMagnitude() <= r * r) return position;
    return s + d.normalized() * r;
}

void CharacterController::AppendWorldTriangles(std::vector<Vector3>& vertices,
                                               std::vector<int>& indices) const {
    Vector3 p;
    Quaternion q;
    ShapeFrame(p, q);
    float r = worldRadius();
    AppendCapsuleTriangles(
        r, worldHeight() * 0.5f - r, 1, p, [](const Vector3& v) { return v; }, false, vertices, indices);
}

namespace {

struct MoveHit {
    bool hit = false;
    bool walkable = false;  // the surface touched is walkable ground
    float move = 0;         // how far to go along the direction
    Vector3 normal;
    Vector3 point;
    Collider* collider = nullptr;
};

struct MoveState {
    Vector3 c;  // capsule centre
    CollisionFlags flags = CollisionFlags::None;
    bool grounded = false;
    bool steepLanding = false;  // the fall came down on a face too steep to stand on
    std::vector<MoveHit> hits;
};

}  // namespace

CollisionFlags CharacterController::Move(const Vector3& motion) {
    ColliderSlot& s = slot();
    WorldImpl* w = s.world;
    if (!w || !isActiveAndEnabled()) {
        Log::Warn("Move called on the inactive character controller '{}'", name());
        return CollisionFlags::None;
    }
    if (!std::isfinite(motion.x) || !std::isfinite(motion.y) || !std::isfinite(motion.z)) {
        Log::Error("character controller '{}': Move with a non-finite motion", name());
        return CollisionFlags::None;
    }
    w->SyncIfAuto();
    if (s.place != Place::Own) w->Sync(false);
    if (motion.sqrMagnitude() < minMoveDistance * minMoveDistance) {
        velocity_ = Vector3::zero;
        return flags_;
    }

    const float R = worldRadius(), H = worldHeight();
    const float skin = std::max(skinWidth, 1e-4f);
    const float cosLimit = std::cos(Mathf::Clamp(slopeLimit, 0.0f, 90.0f) * Mathf::Deg2Rad);
    btCapsuleShape shape(R, H - 2 * R);
    WorldImpl::Filter f;
    f.mask = ~w->ignore[s.layer];
    f.triggers = false;
    f.exclude = this;
    auto walkable = [&](const Vector3& n) { return n.y >= cosLimit - 1e-4f && n.y > 1e-3f; };

    Vector3 start;
    Quaternion unused;
    ShapeFrame(start, unused);

    // Out of anything that moved into the capsule.
    std::vector<QueryHit> contacts;
    for (int i = 0; i < 4; ++i) {
        w->OverlapQuery(shape, btTransform(btQuaternion::getIdentity(), ToBt(start)), f, contacts, false);
        const QueryHit* deepest = nullptr;
        for (auto& h : contacts)
            if (!deepest || h.distance < deepest->distance) deepest = &h;
        if (!deepest || deepest->distance > -1e-4f) break;
        start = start + FromBt(deepest->normal) * (-deepest->distance + 1e-4f);
    }

    const float foot0 = start.y - H * 0.5f;  // where the feet were before the move
    std::vector<QueryHit> out, probe;
    // Whether a contact stands on walkable ground. On an edge (a stair's nose) the contact normal is
    // tilted although the face beyond is flat, so a short ray just past the contact reads the face.
    auto standsOn = [&](const Vector3& point, const Vector3& n, const Vector3& centre) {
        if (walkable(n)) return true;
        // Only an edge within a step of where the feet were counts.
        if (n.y <= 1e-3f || point.y - foot0 > stepOffset + 1e-3f) return false;
        Vector3 outward(point.x - centre.x, 0, point.z - centre.z);
        if (outward.sqrMagnitude() < 1e-8f) return false;
        Vector3 o = point + outward.normalized() * 0.02f + Vector3::up * 0.05f;
        if (!w->RayQuery(ToBt(o), btVector3(0, -1, 0), 0.1f, f, false, probe)) return false;
        return walkable(FromBt(probe.front().normal)) && std::fabs(probe.front().point.y() - point.y) < 0.03f;
    };
    // A sweep of `dist` along unit `dir`; a hit means the capsule ends within the skin of a surface.
    auto sweep = [&](const Vector3& from, const Vector3& dir, float dist) {
        MoveHit m;
        m.move = dist;
        if (!w->SweepQuery(shape, btQuaternion::getIdentity(), ToBt(from), ToBt(dir), dist + skin, f, false,
                           true, false, out))
            return m;
        const QueryHit& h = out.front();
        Vector3 n = FromBt(h.normal);
        float facing = std::max(-Vector3::Dot(dir, n), 1e-3f);
        float mv = h.distance - skin / facing;
        if (mv >= dist) return m;
        m.hit = true;
        // Only the fall backs off to restore the skin (so the feet keep their height above the
        // ground); sideways the capsule never moves back.
        m.move = std::max(mv, (facing > 0.5f && dir.y < -0.5f) ? -skin : 0.0f);
        m.normal = n;
        m.point = FromBt(h.point);
        m.collider = h.collider;
        m.walkable = standsOn(m.point, n, from + dir * std::max(m.move, 0.0f));
        return m;
    };

    const Vector3 side(motion.x, 0, motion.z);
    const float up = std::max(motion.y, 0.0f), down = std::max(-motion.y, 0.0f);
    const float half = H * 0.5f - R;

    auto run = [&](float stepUp) {
        MoveState st;
        st.c = start;
        auto note = [&](const MoveHit& h) {
            st.hits.push_back(h);
            if (h.walkable) {
                st.flags = st.flags | CollisionFlags::Below;
            } else if (h.normal.y < -1e-3f && h.point.y > st.c.y + half - 1e-3f) {
                st.flags = st.flags | CollisionFlags::Above;
            } else {
                st.flags = st.flags | CollisionFlags::Sides;
            }
        };
        // Up: the rise, then the step offset.
        float stepApplied = 0;
        if (up + stepUp > 0) {
            MoveHit h = sweep(st.c, Vector3::up, up + stepUp);
            float mv = h.hit ? std::max(h.move, 0.0f) : up + stepUp;
            st.c.y += mv;
            if (h.hit) note(h);
            stepApplied = Mathf::Clamp(mv - up, 0.0f, stepUp);
        }
        // Sides: slide along what is hit; slopes too steep to walk act as walls.
        Vector3 rem = side;
        for (int i = 0; i < 4; ++i) {
            float len = rem.magnitude();
            if (len < 1e-6f) break;
            Vector3 dir = rem / len;
            MoveHit h = sweep(st.c, dir, len);
            if (!h.hit) {
                st.c = st.c + rem;
                break;
            }
            st.c = st.c + dir * h.move;
            note(h);
            // Non-walkable faces and anything higher than a step above the feet act as walls
            // (an edge met at the knees must not be climbed as a ramp).
            Vector3 n = h.normal;
            if (!walkable(n) || h.point.y - foot0 > stepOffset + 1e-3f) {
                n.y = 0;
                if (n.sqrMagnitude() < 1e-8f) break;
                n = n.normalized();
            }
            rem = dir * (len - std::max(h.move, 0.0f));
            rem = rem - n * Vector3::Dot(rem, n);
            if (Vector3::Dot(rem, side) <= 1e-8f) break;
        }
        // Down: the fall, undoing the step, plus a snap onto walkable ground while grounded.
        const float fall = down + stepApplied;
        const float snap = (grounded_ && motion.y <= 0 && stepOffset > 0) ? stepOffset : 0.0f;
        if (fall + snap > 0) {
            MoveHit h = sweep(st.c, Vector3::down, fall + snap);
            if (h.hit && h.walkable) {
                st.c.y -= h.move;
                note(h);
                st.grounded = true;
            } else if (h.hit && h.move < fall) {
                // A steep face: slide down along it with what is left of the fall.
                float done = std::max(h.move, 0.0f);
                st.c.y -= done;
                note(h);
                st.steepLanding = true;
                Vector3 slide(0, -(fall - done), 0);
                Vector3 n = h.normal;
                slide = slide - n * Vector3::Dot(slide, n);
                for (int i = 0; i < 3; ++i) {
                    float len = slide.magnitude();
                    if (len < 1e-6f) break;
                    Vector3 dir = slide / len;
                    MoveHit h2 = sweep(st.c, dir, len);
                    if (!h2.hit) {
                        st.c = st.c + slide;
                        break;
                    }
                    st.c = st.c + dir * h2.move;
                    note(h2);
                    if (h2.walkable) {
                        st.grounded = true;
                        break;
                    }
                    slide = dir * (len - std::max(h2.move, 0.0f));
                    slide = slide - h2.normal * Vector3::Dot(slide, h2.normal);
                    if (slide.y >= 0) break;
                }
            } else {
                st.c.y -= fall;
            }
        }
        if (!st.grounded) st.flags = static_cast<CollisionFlags>(static_cast<int>(st.flags) & ~4);
        return st;
    };

    const bool tryStep = grounded_ && stepOffset > 0 && side.sqrMagnitude() > 1e-12f;
    MoveState st = run(tryStep ? stepOffset : 0.0f);
    // A step that does not end on walkable ground, comes down on a steep face (an edge it cannot
    // stand on) or climbs more than the step offset was not a step.
    if (tryStep && (!st.grounded || st.steepLanding || st.c.y - start.y > stepOffset + 1e-3f)) st = run(0.0f);

    Transform* t = transform();
    t->SetPosition(st.c - Vector3::Scale(center, t->lossyScale()));
    w->UpdateOwnPose(this);
    s.pose.Take(t);
    float dt = Time::deltaTime();
    velocity_ = dt > 0 ? (st.c - start) / dt : Vector3::zero;
    grounded_ = st.grounded;
    flags_ = st.flags;
    const CollisionFlags result = st.flags;  // the callbacks below may destroy this controller

    // One callback per collider touched, to the receivers on this object.
    std::vector<std::pair<Ref<Collider>, MoveHit>> touched;
    for (auto& h : st.hits) {
        bool seen = false;
        for (auto& [c, m] : touched) seen = seen || c.get() == h.collider;
        if (!seen) touched.emplace_back(Ref<Collider>(h.collider), h);
    }
    if (!touched.empty()) {
        std::vector<Ref<Component>> receivers;
        for (auto& comp : gameObject()->components())
            if (dynamic_cast<ControllerHitReceiver*>(comp.get())) receivers.emplace_back(comp.get());
        Ref<CharacterController> self(this);
        for (auto& [col, m] : touched) {
            if (!col || !self) continue;
            ControllerColliderHit hit;
            hit.point = m.point;
            hit.normal = m.normal;
            hit.collider = col.get();
            hit.rigidbody = col->attachedRigidbody();
            hit.gameObject = col->gameObject();
            hit.transform = col->transform();
            hit.moveDirection = motion.normalized();
            hit.moveLength = motion.magnitude();
            hit.controller = this;
            for (auto& r : receivers) {
                auto* rc = dynamic_cast<ControllerHitReceiver*>(r.get());
                if (!rc || r->destroyPending() || !col) continue;
                try {
                    rc->OnControllerColliderHit(hit);
                } catch (const std::exception& e) {
                    Log::Error("OnControllerColliderHit failed: {}", e.what());
                }
            }
        }
    }
    return result;
}

bool CharacterController::SimpleMove(const Vector3& speed) {
    float dt = Time::deltaTime();
    if (grounded_) fallSpeed_ = 0;
    float g = slot().world ? slot().world->gravity.y : -9.81f;
    fallSpeed_ += g * dt;
    Move(Vector3(speed.x * dt, fallSpeed_ * dt, speed.z * dt));
    return grounded_;
}

}  // namespace engine
