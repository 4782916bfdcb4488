/*
 * Moves an agent over the navigation mesh along a planned path. EnsurePlaced ties the agent to a
 * polygon of the current mesh and repeats that, with the path, when the mesh generation changes;
 * calls that move or plan depend on it. Plan fills the Detour corridor, and RefreshCorners derives
 * the corners, the remaining distance and the steering target from it. Step follows those corners
 * at a limited speed, then turns the object and writes its Transform. The position kept in Impl
 * lies on the mesh, and the Transform sits baseOffset above it.
 */
#include "engine/nav/NavMeshAgent.h"

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/DetourPathCorridor.h>

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Serialize.h"
#include "engine/World.h"
#include "engine/nav/NavCorners.h"
#include "engine/nav/NavigationWorld.h"

namespace engine {

TAVIK_REGISTER(NavMeshAgent, Behaviour) {
    c.Field("speed", &NavMeshAgent::speed);
    c.Field("acceleration", &NavMeshAgent::acceleration);
    c.Field("angularSpeed", &NavMeshAgent::angularSpeed);
    c.Field("stoppingDistance", &NavMeshAgent::stoppingDistance);
    c.Field("radius", &NavMeshAgent::radius);
    c.Field("height", &NavMeshAgent::height);
    c.Field("autoBraking", &NavMeshAgent::autoBraking);
    c.Field("updatePosition", &NavMeshAgent::updatePosition);
    c.Field("updateRotation", &NavMeshAgent::updateRotation);
    c.Field("baseOffset", &NavMeshAgent::baseOffset);
    c.Field("areaMask", &NavMeshAgent::areaMask);
    c.Method("SetDestination", &NavMeshAgent::SetDestination);
    c.Method("ResetPath", &NavMeshAgent::ResetPath);
    c.Method("Warp", &NavMeshAgent::Warp);
}

namespace {
// Sizes both the corridor and the buffer findPath writes, so a found path fits into the corridor.
constexpr int kMaxPath = 1024;
constexpr int kMaxCorners = 32;
// Distance to the stopping point that counts as arrived.
constexpr float kArrive = 1e-3f;
// Transform changes up to this size are taken for rounding, not for a move by game code.
constexpr float kMovedExternally = 1e-3f;

void ToArr(const Vector3& v, float* a) {
    a[0] = v.x;
    a[1] = v.y;
    a[2] = v.z;
}
Vector3 FromArr(const float* a) {
    return {a[0], a[1], a[2]};
}
}  // namespace

struct NavMeshAgent::Impl {
    dtPathCorridor corridor;
    dtQueryFilter filter;
    bool placed = false;
    // Mesh generation the corridor's polygons belong to; a different one makes them useless.
    uint64_t generation = 0;
    Vector3 pos;  // on the mesh surface
    // The infinite x makes any Transform differ from it until the first write.
    Vector3 lastWritten{Mathf::Infinity, 0, 0};
    float corners[kMaxCorners * 3] = {};
    unsigned char cornerFlags[kMaxCorners] = {};
    dtPolyRef cornerPolys[kMaxCorners] = {};
    int cornerCount = 0;
    float remaining = Mathf::Infinity;
    dtPolyRef pathBuf[kMaxPath] = {};
    // The corridor's corners, its portals kept from step to step.
    nav_detail::CorridorCorners cornersOf;
};

NavMeshAgent::NavMeshAgent() : impl_(std::make_unique<Impl>()) {
    impl_->corridor.init(kMaxPath);
}
// Defined here because unique_ptr needs the complete Impl to delete it.
NavMeshAgent::~NavMeshAgent() = default;

NavigationWorld* NavMeshAgent::nav() const {
    if (!World::HasCurrent()) return nullptr;
    return World::Current().FindSystem<NavigationWorld>();
}

// Snaps the agent to the nearest allowed polygon and shrinks the corridor to it. On failure the
// old placement stays. hasPath_ is left alone, so a caller with a path has to plan again.
bool NavMeshAgent::PlaceAt(const Vector3& point) {
    NavigationWorld* n = nav();
    dtNavMeshQuery* q = n ? n->query() : nullptr;
    if (!q || !std::isfinite(point.x) || !std::isfinite(point.y) || !std::isfinite(point.z)) return false;
    NavigationWorld::FillFilter(impl_->filter, areaMask);
    Vector3 at;
    const dtPolyRef ref = n->NearestPoly(point, n->placeExtents(), impl_->filter, &at);
    if (!ref) return false;
    float nearest[3];
    ToArr(at, nearest);
    impl_->corridor.reset(ref, nearest);
    impl_->pos = at;
    impl_->placed = true;
    impl_->generation = n->generation();
    impl_->cornerCount = 0;
    return true;
}

bool NavMeshAgent::EnsurePlaced() {
    NavigationWorld* n = nav();
    if (!n) return false;
    n->query();  // builds a stale mesh (which changes the generation)
    // Compared only after query(), which may have raised the generation just now.
    if (impl_->placed && impl_->generation == n->generation()) return true;
    const bool hadPath = hasPath_;
    // An agent that does not drive its Transform goes on from its own position; otherwise, or when
    // not placed yet, the Transform decides.
    const Vector3 from =
        impl_->placed && !updatePosition ? impl_->pos : transform()->position() - Vector3::up * baseOffset;
    // Cleared before placing, so a failure leaves no path on a mesh that is gone; Plan sets it
    // again on success.
    hasPath_ = false;
    impl_->placed = false;
    impl_->remaining = Mathf::Infinity;
    if (!PlaceAt(from)) {
        // Warns once per stretch off the mesh, and not at all while there is no mesh.
        if (!warnedOffMesh_ && n->hasMesh()) {
            Log::Warn("NavMeshAgent '{}' is not close enough to the navigation mesh at {}", name(),
                      from.ToString(2));
            warnedOffMesh_ = true;
        }
        return false;
    }
    warnedOffMesh_ = false;
    if (hadPath) Plan(requested_);
    return true;
}

// Finds a corridor from the agent to the mesh point nearest the target. Needs a placed agent. A
// failed search returns before the corridor or hasPath_ is touched, so an earlier path goes on.
bool NavMeshAgent::Plan(const Vector3& target) {
    NavigationWorld* n = nav();
    dtNavMeshQuery* q = n ? n->query() : nullptr;
    if (!q || !impl_->placed) return false;
    NavigationWorld::FillFilter(impl_->filter, areaMask);
    float endPos[3], sp[3];
    Vector3 end;
    const dtPolyRef endRef = n->NearestPoly(target, n->pathExtents(), impl_->filter, &end);
    if (!endRef) return false;
    ToArr(end, endPos);
    ToArr(impl_->pos, sp);
    int count = 0;
    dtStatus st = q->findPath(impl_->corridor.getFirstPoly(), endRef, sp, endPos, &impl_->filter,
                              impl_->pathBuf, &count, kMaxPath);
    if (dtStatusFailed(st) || count == 0) return false;
    // The second test also covers a route cut off by the buffer's size, whose last polygon is not
    // the target's.
    const bool partial = dtStatusDetail(st, DT_PARTIAL_RESULT) || impl_->pathBuf[count - 1] != endRef;
    if (partial) {
        float c[3];
        // The corridor's target has to lie in its last polygon, so a partial path ends at that
        // polygon's point nearest the goal.
        if (dtStatusSucceed(q->closestPointOnPoly(impl_->pathBuf[count - 1], endPos, c, nullptr))) {
            endPos[0] = c[0];
            endPos[1] = c[1];
            endPos[2] = c[2];
        }
    }
    impl_->corridor.setCorridor(endPos, impl_->pathBuf, count);
    // The point as asked for, not the snapped one, so that planning again on a new mesh aims at
    // the true goal.
    requested_ = target;
    hasPath_ = true;
    pathStatus_ = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
    RefreshCorners();
    return true;
}

// Must follow each change of path or position, as Step steers by these values without checking
// them.
void NavMeshAgent::RefreshCorners() {
    NavigationWorld* n = nav();
    dtNavMeshQuery* q = n ? n->query() : nullptr;
    if (!q || !hasPath_) {
        impl_->cornerCount = 0;
        impl_->remaining = Mathf::Infinity;
        return;
    }
    impl_->cornerCount = impl_->cornersOf.Find(impl_->corridor, *q, n->generation(), impl_->corners,
                                               impl_->cornerFlags, impl_->cornerPolys, kMaxCorners);
    float d = 0;
    Vector3 prev = impl_->pos;
    for (int i = 0; i < impl_->cornerCount; ++i) {
        Vector3 c = FromArr(&impl_->corners[i * 3]);
        d += Vector3::Distance(prev, c);
        prev = c;
    }
    const Vector3 end = FromArr(impl_->corridor.getTarget());
    // With more corners than the buffer holds, or a path cut at an off-mesh link, the rest is
    // counted as one straight line, so the distance may come out short.
    if (impl_->cornerCount == 0 || !(impl_->cornerFlags[impl_->cornerCount - 1] & DT_STRAIGHTPATH_END))
        d += Vector3::Distance(prev, end);
    impl_->remaining = d;
    steeringTarget_ = impl_->cornerCount > 0 ? FromArr(impl_->corners) : end;
}

bool NavMeshAgent::SetDestination(const Vector3& target) {
    if (!isActiveAndEnabled() || !EnsurePlaced()) {
        Log::Warn("NavMeshAgent '{}': SetDestination needs an active agent placed on the navigation mesh",
                  name());
        return false;
    }
    if (!Plan(target)) {
        Log::Debug("NavMeshAgent '{}': no path to {}", name(), target.ToString(2));
        return false;
    }
    return true;
}

Vector3 NavMeshAgent::destination() const {
    // The target on the mesh, which can differ from the point passed to SetDestination.
    if (hasPath_) return FromArr(impl_->corridor.getTarget());
    return nextPosition();
}

float NavMeshAgent::remainingDistance() const {
    return hasPath_ ? impl_->remaining : Mathf::Infinity;
}

void NavMeshAgent::SetVelocity(const Vector3& v) {
    velocity_ = v;
    // On a path Step takes only the speed and overwrites velocity_; without one, velocity_ itself
    // carries the agent on.
    if (hasPath_) currentSpeed_ = v.magnitude();
}

void NavMeshAgent::ResetPath() {
    hasPath_ = false;
    impl_->cornerCount = 0;
    impl_->remaining = Mathf::Infinity;
    // Keeps the position and its polygon, so the agent can still be moved without a path.
    // velocity_ is kept as well and runs out in Step.
    if (impl_->placed) impl_->corridor.reset(impl_->corridor.getFirstPoly(), impl_->corridor.getPos());
    pathStatus_ = NavMeshPathStatus::PathComplete;
    currentSpeed_ = 0;
    desiredVelocity_ = Vector3::zero;
}

bool NavMeshAgent::Warp(const Vector3& position) {
    if (nav() == nullptr) World::Current().GetSystem<NavigationWorld>();
    // Happens before placing, so the path is lost even when the warp fails.
    ResetPath();
    velocity_ = Vector3::zero;
    if (!PlaceAt(position)) {
        Log::Debug("NavMeshAgent '{}': no mesh near {} to warp to", name(), position.ToString(2));
        return false;
    }
    // Written even when updatePosition is off, unlike in WriteTransform.
    transform()->SetPosition(impl_->pos + Vector3::up * baseOffset);
    // Recorded so that Step does not take the warp for a move by game code.
    impl_->lastWritten = transform()->position();
    return true;
}

void NavMeshAgent::Move(const Vector3& offset) {
    if (!EnsurePlaced()) return;
    NavigationWorld* n = nav();
    float p[3];
    ToArr(impl_->pos + offset, p);
    // Slides along the mesh and stops at its borders, so the agent may cover less than the offset;
    // the position is read back for that reason.
    impl_->corridor.movePosition(p, n->query(), &impl_->filter);
    impl_->pos = FromArr(impl_->corridor.getPos());
    if (hasPath_) RefreshCorners();
    WriteTransform();
}

bool NavMeshAgent::isOnNavMesh() const {
    if (!isActiveAndEnabled()) return false;
    // Asking may place the agent anew and even plan its path again, hence the cast.
    return const_cast<NavMeshAgent*>(this)->EnsurePlaced();
}

Vector3 NavMeshAgent::nextPosition() const {
    if (impl_->placed) return impl_->pos + Vector3::up * baseOffset;
    return transform()->position();
}

void NavMeshAgent::SetNextPosition(const Vector3& p) {
    // Comes first because placing can change pos, from which the offset is measured.
    if (!EnsurePlaced()) return;
    Move(p - Vector3::up * baseOffset - impl_->pos);
}

NavMeshPath NavMeshAgent::path() const {
    NavMeshPath out;
    if (!hasPath_) return out;
    // Starts with the agent's position, followed by the corners still ahead.
    out.corners.push_back(impl_->pos);
    for (int i = 0; i < impl_->cornerCount; ++i) out.corners.push_back(FromArr(&impl_->corners[i * 3]));
    out.status = pathStatus_;
    return out;
}

bool NavMeshAgent::SetPath(const NavMeshPath& p) {
    if (p.corners.empty() || p.status == NavMeshPathStatus::PathInvalid) return false;
    if (!EnsurePlaced()) return false;
    // Only the last corner is used; the way there is planned afresh and may differ from the given
    // corners.
    return Plan(p.corners.back());
}

void NavMeshAgent::WriteTransform() {
    if (!updatePosition) return;
    transform()->SetPosition(impl_->pos + Vector3::up * baseOffset);
    impl_->lastWritten = transform()->position();
}

// Faces the way the agent really moved. Height is dropped to keep it upright, and a near-zero
// velocity keeps the old heading, since it has no direction to look in.
void NavMeshAgent::Turn(float dt) {
    if (!updateRotation || angularSpeed <= 0) return;
    Vector3 dir(velocity_.x, 0, velocity_.z);
    if (dir.sqrMagnitude() < 1e-8f) return;
    Quaternion want = Quaternion::LookRotation(dir.normalized());
    transform()->SetRotation(Quaternion::RotateTowards(transform()->rotation(), want, angularSpeed * dt));
}

void NavMeshAgent::Step(float dt) {
    if (!EnsurePlaced()) {
        velocity_ = desiredVelocity_ = Vector3::zero;
        return;
    }
    NavigationWorld* n = nav();
    dtNavMeshQuery* q = n->query();
    NavigationWorld::FillFilter(impl_->filter, areaMask);

    // Game code moved the Transform: the agent follows it.
    if (updatePosition) {
        Vector3 tp = transform()->position();
        // Both tests are needed: a Transform away from the last write but already at the agent's
        // position calls for no correction.
        if (Vector3::Distance(tp, impl_->lastWritten) > kMovedExternally &&
            Vector3::Distance(tp, impl_->pos + Vector3::up * baseOffset) > kMovedExternally) {
            Vector3 target = tp - Vector3::up * baseOffset;
            // A small shift is walked along the surface and keeps the path. A larger one is a
            // jump: place again, then plan again, dropping the path if that fails.
            if (Vector3::Distance(target, impl_->pos) < 1.0f) {
                float p[3];
                ToArr(target, p);
                impl_->corridor.movePosition(p, q, &impl_->filter);
                impl_->pos = FromArr(impl_->corridor.getPos());
            } else if (PlaceAt(target) && hasPath_ && !Plan(requested_)) {
                ResetPath();
            }
            if (hasPath_) RefreshCorners();
            impl_->lastWritten = tp;
        }
    }
    // A move by game code is followed even in a frame of no time; the rest divides by dt.
    if (dt <= 0) return;

    const Vector3 start = impl_->pos;
    if (hasPath_) {
        // Corners are current: every change of position or path refreshes them.
        const float toStop = impl_->remaining - stoppingDistance;
        // Highest speed from which the agent can still stop in time, the root of 2 times
        // acceleration times distance: with 8 and 1 left that is 4. At or past the stopping point
        // it is 0.
        const float brake = autoBraking
                                ? std::sqrt(2.0f * std::max(acceleration, 0.0f) * std::max(toStop, 0.0f))
                                : Mathf::Infinity;
        const float want = std::min(isStopped_ ? 0.0f : std::max(speed, 0.0f), brake);
        const float accel = std::max(acceleration, 0.0f);
        if (currentSpeed_ < want) {
            currentSpeed_ = std::min(want, currentSpeed_ + accel * dt);
        } else if (currentSpeed_ > want) {
            currentSpeed_ = std::max(want, currentSpeed_ - accel * dt);
        }
        // Braking overrides the acceleration limit: the speed drops to this at once if slowing
        // down gradually was not enough.
        currentSpeed_ = std::min(currentSpeed_, brake);
        Vector3 dir = steeringTarget_ - impl_->pos;
        desiredVelocity_ = toStop > kArrive ? dir.normalized() * want : Vector3::zero;

        // At speed 5 and dt 0.1 the step is 0.5, but only 0.3 if the stopping point is that near.
        float step = toStop > kArrive ? std::min(currentSpeed_ * dt, toStop) : 0.0f;
        // Walk the corners: straight legs along the surface, never past the stopping point.
        for (int i = 0; i < impl_->cornerCount && step > 1e-6f; ++i) {
            const Vector3 c = FromArr(&impl_->corners[i * 3]);
            const float seg = Vector3::Distance(impl_->pos, c);
            // Dividing is possible here because seg is greater than step, which is above zero.
            Vector3 next = seg <= step ? c : Vector3::LerpUnclamped(impl_->pos, c, step / seg);
            step -= std::min(seg, step);
            float p[3];
            ToArr(next, p);
            impl_->corridor.movePosition(p, q, &impl_->filter);
            // The corridor may hold the agent back, so the next leg starts from where it really
            // is.
            impl_->pos = FromArr(impl_->corridor.getPos());
        }
        RefreshCorners();
        // Arriving ends the motion but not the path: hasPath_ stays set.
        if (impl_->remaining - stoppingDistance <= kArrive) {
            currentSpeed_ = 0;
            desiredVelocity_ = Vector3::zero;
        }
        // Measured from the distance covered, so an agent held at an edge shows its true velocity.
        velocity_ = (impl_->pos - start) / dt;
    } else {
        desiredVelocity_ = Vector3::zero;
        // Without a path a leftover or set velocity carries the agent along the surface, and
        // acceleration wears it down to zero.
        if (velocity_.sqrMagnitude() > 1e-10f) {
            float p[3];
            ToArr(impl_->pos + velocity_ * dt, p);
            impl_->corridor.movePosition(p, q, &impl_->filter);
            impl_->pos = FromArr(impl_->corridor.getPos());
            velocity_ = Vector3::MoveTowards(velocity_, Vector3::zero, std::max(acceleration, 0.0f) * dt);
        }
    }
    Turn(dt);
    WriteTransform();
}

void NavMeshAgent::OnEnable() {
    World::Current().GetSystem<NavigationWorld>().AddAgent(this);
    // Forces a new placement from the Transform, which may have moved while the agent was
    // disabled.
    impl_->placed = false;
    EnsurePlaced();
    if (impl_->placed) WriteTransform();
}

void NavMeshAgent::OnDisable() {
    // There may be no World or navigation system any more, so it is looked up rather than
    // required.
    if (NavigationWorld* n = nav()) n->RemoveAgent(this);
    hasPath_ = false;
    impl_->placed = false;
    impl_->remaining = Mathf::Infinity;
    velocity_ = desiredVelocity_ = Vector3::zero;
    currentSpeed_ = 0;
}

}  // namespace engine
