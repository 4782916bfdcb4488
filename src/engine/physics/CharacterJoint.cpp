#include "engine/physics/CharacterJoint.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Serialize.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

void to_json(nlohmann::json& j, const SoftJointLimit& l) {
    j = nlohmann::json{{"limit", l.limit}, {"bounciness", l.bounciness}, {"contactDistance", l.contactDistance}};
}

void from_json(const nlohmann::json& j, SoftJointLimit& l) {
    SoftJointLimit d;
    l.limit = j.value("limit", d.limit);
    l.bounciness = j.value("bounciness", d.bounciness);
    l.contactDistance = j.value("contactDistance", d.contactDistance);
}

namespace physics_detail {

struct JointState {
    std::unique_ptr<btTypedConstraint> constraint;
    WorldImpl* world = nullptr;  // while attached
    bool attached = false;
    // The rest pose: the joint's frame (x = twist axis, z = swing axis) relative to each body's
    // transform frame (position and rotation, no scale); relative to the world without a body.
    bool hasRest = false;
    bool restHadBody = false;
    Ref<Rigidbody> restConnected;
    btTransform inOwn = btTransform::getIdentity();
    btTransform inConnected = btTransform::getIdentity();
    // Centres of mass the attached constraint was built with.
    Vector3 ownCom, connectedCom;
    bool warnedNoBody = false;
    // What the projection after a step needs (set when attached): the bodies, the joint's frames in
    // each body's Bullet frame (x = twist axis, without the constraint's own turns), the limits in
    // radians, and the settings.
    btRigidBody* a = nullptr;
    btRigidBody* b = nullptr;
    btTransform frameA = btTransform::getIdentity();
    btTransform frameB = btTransform::getIdentity();
    float low = 0, high = 0, swing1 = 0, swing2 = 0;
    bool project = false;
    float projectDistance = 0, projectAngle = 0;
    int depth = 0;

    void Detach();
};

namespace {
// The joints whose constraint is in a physics world (main thread only).
std::vector<JointState*>& Attached() {
    static std::vector<JointState*> list;
    return list;
}

btTransform Frame(const Transform* t) { return MakeTransform(t->position(), t->rotation()); }

btTransform Shift(const Vector3& com) { return btTransform(btQuaternion::getIdentity(), ToBt(-com)); }

// The joint frame in world space: origin at the anchor, x along the twist axis, z along the swing
// axis made perpendicular to it, y = z x x.
btTransform JointFrame(const Transform* t, const Vector3& anchor, const Vector3& axis, const Vector3& swingAxis) {
    btVector3 x = ToBt(t->TransformDirection(axis));
    if (x.length2() < 1e-12f) x = ToBt(t->right());
    x.normalize();
    btVector3 z = ToBt(t->TransformDirection(swingAxis));
    z -= x * x.dot(z);
    if (z.length2() < 1e-10f) {
        btVector3 y;
        btPlaneSpace1(x, z, y);
    }
    z.normalize();
    const btVector3 y = z.cross(x);
    const btMatrix3x3 basis(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
    return btTransform(basis, ToBt(t->TransformPoint(anchor)));
}

float Radians(float degrees, float most) { return std::clamp(degrees, -most, most) * Mathf::Deg2Rad; }

constexpr float kMostDegrees = 177.0f;
// Chains of light limbs need more solver passes than the world's default to keep their limits when
// they hit the ground.
constexpr int kSolverIterations = 40;
// How hard a limit that is passed pushes back (Bullet's default is 0.3).
constexpr float kLimitBias = 0.6f;
}  // namespace

void JointState::Detach() {
    if (!attached) return;
    if (world && constraint) world->dynamics->removeConstraint(constraint.get());
    attached = false;
    world = nullptr;
    std::erase(Attached(), this);
}

namespace {

float Clamp1(float v) { return std::clamp(v, -1.0f, 1.0f); }

// Puts a body that the last step carried past its joint's limits (or off its anchor) back.
void Project(JointState& s) {
    btRigidBody& A = *s.a;
    btRigidBody& B = *s.b;
    if (B.getInvMass() == 0) return;
    const btTransform ja = A.getWorldTransform() * s.frameA;
    const btTransform jb = B.getWorldTransform() * s.frameB;
    btQuaternion r = ja.getRotation().inverse() * jb.getRotation();
    if (r.w() < 0) r = -r;
    // r = swing * twist, the twist about the frames' x.
    float twist = 2 * std::atan2(r.x(), r.w());
    btQuaternion swing = r * btQuaternion(btVector3(1, 0, 0), twist).inverse();
    if (swing.w() < 0) swing = -swing;
    const float swingAngle = 2 * std::acos(Clamp1(swing.w()));
    btVector3 swingAxis(swing.x(), swing.y(), swing.z());
    float sy = 0, sz = 0;  // the swing as turns about y (swing2) and z (swing1)
    if (swingAngle > 1e-6f && swingAxis.length2() > 1e-12f) {
        swingAxis.normalize();
        sy = swingAxis.y() * swingAngle;
        sz = swingAxis.z() * swingAngle;
    }
    const float twistIn = std::clamp(twist, s.low, s.high);
    float syIn = s.swing2 > 0 ? sy : 0, szIn = s.swing1 > 0 ? sz : 0;
    if (s.swing1 > 0 && s.swing2 > 0) {
        const float e = (sz / s.swing1) * (sz / s.swing1) + (sy / s.swing2) * (sy / s.swing2);
        if (e > 1) {
            const float k = 1 / std::sqrt(e);
            syIn *= k;
            szIn *= k;
        }
    }
    btVector3 swingIn(0, syIn, szIn);
    const float swingInAngle = swingIn.length();
    const btQuaternion swingQ =
        swingInAngle > 1e-6f ? btQuaternion(swingIn / swingInAngle, swingInAngle) : btQuaternion::getIdentity();
    const btQuaternion within = swingQ * btQuaternion(btVector3(1, 0, 0), twistIn);
    const float off = within.angleShortestPath(r);
    const btVector3 anchor = ja.getOrigin();
    const bool turn = off > s.projectAngle;
    const bool move = (jb.getOrigin() - anchor).length() > s.projectDistance;
    if (!turn && !move) return;

    const btQuaternion jbRotation = turn ? ja.getRotation() * within : jb.getRotation();
    const btQuaternion rotation = jbRotation * s.frameB.getRotation().inverse();
    const btVector3 jbOrigin = move ? anchor : jb.getOrigin();
    btTransform pose(rotation, btVector3(0, 0, 0));
    pose.setOrigin(jbOrigin - pose.getBasis() * s.frameB.getOrigin());
    B.setWorldTransform(pose);
    B.setInterpolationWorldTransform(pose);
    const btVector3 w = turn ? A.getAngularVelocity() : B.getAngularVelocity();
    const btVector3 atAnchor = A.getVelocityInLocalPoint(anchor - A.getCenterOfMassPosition());
    B.setAngularVelocity(w);
    B.setLinearVelocity(atAnchor - w.cross(anchor - pose.getOrigin()));
    B.activate(true);
}

}  // namespace

void ProjectJoints(WorldImpl& w) {
    std::vector<JointState*> list;
    for (JointState* s : Attached())
        if (s->world == &w && s->project) list.push_back(s);
    if (list.empty()) return;
    // Limbs nearer the root first: a child's joint then starts from its parent's corrected pose.
    std::stable_sort(list.begin(), list.end(), [](const JointState* x, const JointState* y) { return x->depth < y->depth; });
    for (JointState* s : list) Project(*s);
}

void DetachJoints(WorldImpl& w, btRigidBody* body) {
    const std::vector<JointState*> list = Attached();
    for (JointState* s : list) {
        if (s->world != &w || !s->constraint) continue;
        if (&s->constraint->getRigidBodyA() == body || &s->constraint->getRigidBodyB() == body) s->Detach();
    }
}

}  // namespace physics_detail

using namespace physics_detail;

TAVIK_REGISTER(CharacterJoint, Behaviour) {
    c.Field("connectedBody", &CharacterJoint::connectedBody);
    c.Field("anchor", &CharacterJoint::anchor);
    c.Field("axis", &CharacterJoint::axis);
    c.Field("swingAxis", &CharacterJoint::swingAxis);
    c.Field("lowTwistLimit", &CharacterJoint::lowTwistLimit);
    c.Field("highTwistLimit", &CharacterJoint::highTwistLimit);
    c.Field("swing1Limit", &CharacterJoint::swing1Limit);
    c.Field("swing2Limit", &CharacterJoint::swing2Limit);
    c.Field("breakForce", &CharacterJoint::breakForce);
    c.Field("breakTorque", &CharacterJoint::breakTorque);
    c.Field("enableCollision", &CharacterJoint::enableCollision);
    c.Field("enableProjection", &CharacterJoint::enableProjection);
    c.Field("projectionDistance", &CharacterJoint::projectionDistance);
    c.Field("projectionAngle", &CharacterJoint::projectionAngle);
}

CharacterJoint::CharacterJoint() : state_(std::make_unique<JointState>()) {}

CharacterJoint::~CharacterJoint() { state_->Detach(); }

bool CharacterJoint::attached() const { return state_->attached; }

void CharacterJoint::ResetRestPose() {
    JointState& s = *state_;
    s.Detach();
    s.hasRest = true;
    Rigidbody* other = connectedBody.get();
    s.restHadBody = other != nullptr;
    s.restConnected = other;
    const btTransform joint = JointFrame(transform(), anchor, axis, swingAxis);
    s.inOwn = Frame(transform()).inverse() * joint;
    s.inConnected = other ? Frame(other->transform()).inverse() * joint : joint;
}

void CharacterJoint::Start() { ResetRestPose(); }

void CharacterJoint::OnDisable() { state_->Detach(); }

void CharacterJoint::FixedUpdate() {
    JointState& s = *state_;
    Rigidbody* other = connectedBody.get();
    if (!s.hasRest || (other && other != s.restConnected.get())) ResetRestPose();
    if (s.attached) {
        if (!s.constraint->isEnabled()) {  // the last step broke it
            s.Detach();
            Log::Debug("CharacterJoint '{}' broke", name());
            gameObject()->SendMessage("OnJointBreak", breakForce, SendMessageOptions::DontRequireReceiver);
            Destroy(this);
            return;
        }
        SetBreakingThreshold();
        Rigidbody* own = GetComponent<Rigidbody>();
        // A centre of mass that moved (colliders added or changed) needs the frames built again.
        const bool moved = !own || !(own->slot().com == s.ownCom) || (other && !(other->slot().com == s.connectedCom));
        if (!moved) return;
        s.Detach();
    }
    Attach();
}

void CharacterJoint::SetBreakingThreshold() {
    // Bullet breaks a constraint on the impulse of one step.
    const float breakAt = std::min(breakForce, breakTorque);
    state_->constraint->setBreakingImpulseThreshold(
        std::isfinite(breakAt) ? std::max(0.0f, breakAt) * Time::fixedDeltaTime() : SIMD_INFINITY);
}

void CharacterJoint::Attach() {
    JointState& s = *state_;
    Rigidbody* own = GetComponent<Rigidbody>();
    if (!own) {
        if (!s.warnedNoBody) Log::Warn("CharacterJoint '{}' needs a Rigidbody on its object", name());
        s.warnedNoBody = true;
        return;
    }
    Rigidbody* other = connectedBody.get();
    if (s.restHadBody && !other) return;  // the connected body is gone: the limb hangs free
    if (other == own) {
        if (!s.warnedNoBody) Log::Warn("CharacterJoint '{}' is connected to its own body", name());
        s.warnedNoBody = true;
        return;
    }
    BodySlot& os = own->slot();
    WorldImpl* world = os.world;
    if (!world || (other && other->slot().world != world)) return;
    if (own->isKinematic && (!other || other->isKinematic)) return;
    // Bring the bodies up to date first (a body enabled or a collider added this frame changes its
    // place in the world and its centre of mass); once per step, however many joints attach in it.
    static WorldImpl* syncedWorld = nullptr;
    static int64_t syncedStep = -1;
    if (syncedWorld != world || syncedStep != world->steps) {
        world->Sync();
        syncedWorld = world;
        syncedStep = world->steps;
    }
    if (!os.inWorld || (other && !other->slot().inWorld)) return;

    btRigidBody& rbB = *os.body;
    btRigidBody& rbA = other ? *other->slot().body : btTypedConstraint::getFixedBody();
    s.ownCom = os.com;
    s.connectedCom = other ? other->slot().com : Vector3::zero;
    const btTransform frameB = Shift(s.ownCom) * s.inOwn;
    const btTransform frameA = other ? Shift(s.connectedCom) * s.inConnected : s.inConnected;
    const float low = std::min(lowTwistLimit.limit, highTwistLimit.limit);
    const float high = std::max(lowTwistLimit.limit, highTwistLimit.limit);
    if (isHinge()) {
        // The hinge turns about its frames' z: take the twist axis there (x, y, z -> z, x, y).
        const btTransform toZ(btMatrix3x3(0, 0, 1, 1, 0, 0, 0, 1, 0));
        auto hinge = std::make_unique<btHingeConstraint>(rbA, rbB, frameA * toZ, frameB * toZ, false);
        // Bullet's hinge angle is the connected body's turn relative to this one: the other sign.
        hinge->setLimit(-Radians(high, kMostDegrees), -Radians(low, kMostDegrees), 0.9f, kLimitBias);
        s.constraint = std::move(hinge);
    } else {
        // The cone-twist limit is symmetric: turn this body's frame to the middle of the range.
        const float mid = (low + high) * 0.5f;
        const btTransform centre(btQuaternion(btVector3(1, 0, 0), -mid * Mathf::Deg2Rad));
        auto cone = std::make_unique<btConeTwistConstraint>(rbA, rbB, frameA, frameB * centre);
        cone->setLimit(Radians(std::abs(swing1Limit.limit), kMostDegrees),
                       Radians(std::abs(swing2Limit.limit), kMostDegrees),
                       Radians((high - low) * 0.5f, kMostDegrees), 1.0f, kLimitBias);
        s.constraint = std::move(cone);
    }
    s.constraint->setOverrideNumSolverIterations(kSolverIterations);
    s.a = &rbA;
    s.b = &rbB;
    s.frameA = frameA;
    s.frameB = frameB;
    s.low = Radians(low, kMostDegrees);
    s.high = Radians(high, kMostDegrees);
    s.swing1 = Radians(std::abs(swing1Limit.limit), kMostDegrees);
    s.swing2 = Radians(std::abs(swing2Limit.limit), kMostDegrees);
    s.project = enableProjection;
    s.projectDistance = std::max(0.0f, projectionDistance);
    s.projectAngle = std::max(0.0f, projectionAngle) * Mathf::Deg2Rad;
    s.depth = 0;
    for (const Transform* t = transform(); t; t = t->parent()) ++s.depth;
    SetBreakingThreshold();
    world->dynamics->addConstraint(s.constraint.get(), !enableCollision);
    s.world = world;
    s.attached = true;
    Attached().push_back(&s);
    rbB.activate(true);
    if (other) rbA.activate(true);
}

}  // namespace engine
