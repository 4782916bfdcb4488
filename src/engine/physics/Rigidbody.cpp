/*
 * Wraps a Bullet body kept in a BodySlot, and lets the rest of the engine read and push it through
 * the component. Enabling hands the body to the current World's PhysicsWorld, but it enters Bullet
 * only at a later sync. Until then pose reads fall back to the Transform, while force calls
 * trigger the sync themselves. Centre-of-mass changes and MovePosition/MoveRotation only leave
 * values and flags in the slot for the world code. Bullet's body origin is the centre of mass, not
 * the object's origin, so pose conversions here go through the slot's com.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/Serialize.h"
#include "engine/World.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

TAVIK_REGISTER(Rigidbody, Behaviour) {
    c.Field("mass", &Rigidbody::mass);
    c.Field("drag", &Rigidbody::drag);
    c.Field("angularDrag", &Rigidbody::angularDrag);
    c.Field("useGravity", &Rigidbody::useGravity);
    c.Field("isKinematic", &Rigidbody::isKinematic);
    c.Field("detectCollisions", &Rigidbody::detectCollisions);
    c.Field("maxAngularVelocity", &Rigidbody::maxAngularVelocity);
    c.Field("constraints", &Rigidbody::constraints);
    c.Method("WakeUp", &Rigidbody::WakeUp);
    c.Method("Sleep", &Rigidbody::Sleep);
}

using namespace physics_detail;

// The Bullet body exists from construction on, so velocities can be set and read while the
// component is disabled. The slot owns both the compound and the body; the body holds only a raw
// pointer to the compound.
Rigidbody::Rigidbody() : slot_(std::make_unique<BodySlot>()) {
    BodySlot& s = *slot_;
    s.compound = std::make_unique<btCompoundShape>(true, 0);
    // Mass 1 and this inertia are starting values; the designer fields are applied later through
    // ApplyBodyParams. With no motion state, the pose is read directly from the body's world
    // transform.
    btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, s.compound.get(), btVector3(0.1f, 0.1f, 0.1f));
    info.m_friction = 0.6f;
    info.m_restitution = 0;
    info.m_linearSleepingThreshold = 0.05f;
    info.m_angularSleepingThreshold = 0.05f;
    s.body = std::make_unique<btRigidBody>(info);
    s.info.kind = PhysObject::Kind::Body;
    s.info.body = this;
    // Leads from a Bullet object back to this component. The slot is heap-allocated, so the
    // address stays valid as long as the slot lives.
    s.body->setUserPointer(&s.info);
}

Rigidbody::~Rigidbody() {
    // Bullet keeps raw pointers to the bodies added to it, so the world has to let go before slot_
    // frees this one.
    if (slot_->world) slot_->world->RemoveBody(this);
}

void Rigidbody::OnEnable() {
    World::Current().GetSystem<PhysicsWorld>().impl().AddBody(this);
}

void Rigidbody::OnDisable() {
    // Goes through the world the body joined rather than World::Current(), which may be another
    // one by now.
    if (slot_->world) slot_->world->RemoveBody(this);
}

namespace {
// Only when this holds does the Bullet transform stand for the object's pose; otherwise callers
// use the Transform.
bool Live(const BodySlot& s) {
    return s.world && s.inWorld;
}
// A body enabled this frame joins Bullet at the next sync; forces given before that (right after
// Instantiate, say) bring it in at once so they are not lost.
bool Ready(BodySlot& s) {
    // A body that belongs to no world drops the force.
    if (!s.world) return false;
    if (!s.inWorld) s.world->Sync(false);
    // Fields changed since the last step (mass, kinematic) count at once.
    s.world->ApplyBodyParams(s.info.body, false);
    // Read again after the sync, since being registered does not by itself mean being in Bullet.
    return s.inWorld;
}
}  // namespace

Vector3 Rigidbody::velocity() const {
    return FromBt(slot_->body->getLinearVelocity());
}

void Rigidbody::SetVelocity(const Vector3& v) {
    // Tests the public field, so a change made this frame counts at once. The force methods test
    // the slot's copy instead, after Ready has refreshed it.
    if (isKinematic) return;
    slot_->body->setLinearVelocity(ToBt(v));
    // Bullet does not move a sleeping body, so a real velocity must wake it. Setting zero leaves a
    // sleeper asleep.
    if (v.sqrMagnitude() > 0) slot_->body->activate(true);
}

Vector3 Rigidbody::angularVelocity() const {
    return FromBt(slot_->body->getAngularVelocity());
}

void Rigidbody::SetAngularVelocity(const Vector3& w) {
    if (isKinematic) return;
    slot_->body->setAngularVelocity(ToBt(w));
    if (w.sqrMagnitude() > 0) slot_->body->activate(true);
}

Vector3 Rigidbody::centerOfMass() const {
    // A centre set by the user reads back immediately, while slot_->com, which the pose methods
    // use, is not touched by the setter.
    return slot_->comAuto ? slot_->com : slot_->comUser;
}

void Rigidbody::SetCenterOfMass(const Vector3& local) {
    slot_->comAuto = false;
    slot_->comUser = local;
    // Moving the centre moves the body's origin relative to its colliders, so the compound has to
    // be laid out anew.
    slot_->compoundDirty = true;
}

void Rigidbody::ResetCenterOfMass() {
    slot_->comAuto = true;
    slot_->compoundDirty = true;
}

Vector3 Rigidbody::worldCenterOfMass() const {
    if (Live(*slot_)) return FromBt(slot_->body->getWorldTransform().getOrigin());
    // Applies rotation but no scale, so com is an offset in world-sized units along the object's
    // axes.
    return transform()->position() + transform()->rotation() * slot_->com;
}

Vector3 Rigidbody::position() const {
    if (!Live(*slot_)) return transform()->position();
    const btTransform& f = slot_->body->getWorldTransform();
    // Takes the centre-of-mass offset back out: with com (0,1,0), no rotation and the Bullet
    // origin at (0,5,0), the object is at (0,4,0).
    return FromBt(f.getOrigin()) - FromBt(f.getRotation()) * slot_->com;
}

Quaternion Rigidbody::rotation() const {
    if (!Live(*slot_)) return transform()->rotation();
    return FromBt(slot_->body->getWorldTransform().getRotation()).normalized();
}

void Rigidbody::SetPosition(const Vector3& p) {
    // The Transform is written first because TeleportBody gets no position of its own. pose is
    // taken last, so it matches what the body was given.
    transform()->SetPosition(p);
    if (!Live(*slot_)) return;
    slot_->world->TeleportBody(this);
    slot_->pose.Take(transform());
}

void Rigidbody::SetRotation(const Quaternion& q) {
    transform()->SetRotation(q);
    if (!Live(*slot_)) return;
    slot_->world->TeleportBody(this);
    slot_->pose.Take(transform());
}

Vector3 Rigidbody::GetPointVelocity(const Vector3& worldPoint) const {
    // The lever arm starts at the centre of mass. A body at rest there, spinning at (0,2,0), gives
    // (0,0,-2) at an offset of (1,0,0).
    btVector3 rel = ToBt(worldPoint) - slot_->body->getWorldTransform().getOrigin();
    return FromBt(slot_->body->getVelocityInLocalPoint(rel));
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    BodySlot& s = *slot_;
    if (!Ready(s) || s.kinematic) return;
    btRigidBody* b = s.body.get();
    btVector3 f = ToBt(force);
    // Force and Acceleration build up until the step; the other two change the velocity now. For
    // 10 units on mass 2 and a 0.02 s step, before damping: Force adds 0.1 m/s, Acceleration 0.2,
    // Impulse 5, VelocityChange 10.
    switch (mode) {
        case ForceMode::Force:
            b->applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            b->applyCentralForce(f * s.mass);
            break;
        case ForceMode::Impulse:
            b->applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            // Bullet's force and impulse calls apply the linear factor themselves. Writing the
            // velocity directly does not, so it is multiplied in here to keep locked axes still.
            b->setLinearVelocity(b->getLinearVelocity() + f * b->getLinearFactor());
            break;
    }
    b->activate(true);
}

void Rigidbody::AddRelativeForce(const Vector3& localForce, ForceMode mode) {
    AddForce(rotation() * localForce, mode);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    BodySlot& s = *slot_;
    if (!Ready(s) || s.kinematic) return;
    btRigidBody* b = s.body.get();
    btVector3 t = ToBt(torque);
    switch (mode) {
        case ForceMode::Force:
            b->applyTorque(t);
            break;
        case ForceMode::Acceleration:
            // Inverting the world inverse inertia gives the inertia; multiplied by the wanted
            // angular acceleration, it yields a torque whose effect does not depend on mass or
            // shape.
            b->applyTorque(b->getInvInertiaTensorWorld().inverse() * t);
            break;
        case ForceMode::Impulse:
            b->applyTorqueImpulse(t);
            break;
        case ForceMode::VelocityChange:
            b->setAngularVelocity(b->getAngularVelocity() + t * b->getAngularFactor());
            break;
    }
    b->activate(true);
}

void Rigidbody::AddRelativeTorque(const Vector3& localTorque, ForceMode mode) {
    AddTorque(rotation() * localTorque, mode);
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& worldPosition, ForceMode mode) {
    BodySlot& s = *slot_;
    if (!Ready(s) || s.kinematic) return;
    btRigidBody* b = s.body.get();
    btVector3 f = ToBt(force);
    btVector3 rel = ToBt(worldPosition) - b->getWorldTransform().getOrigin();
    switch (mode) {
        case ForceMode::Force:
            b->applyForce(f, rel);
            break;
        case ForceMode::Acceleration:
            b->applyForce(f * s.mass, rel);
            break;
        case ForceMode::Impulse:
            b->applyImpulse(f, rel);
            break;
        case ForceMode::VelocityChange:
            // Scaling by mass makes the linear change exactly f; the spin it adds still depends on
            // the inertia and on rel.
            b->applyImpulse(f * s.mass, rel);
            break;
    }
    b->activate(true);
}

void Rigidbody::AddExplosionForce(float explosionForce, const Vector3& position, float radius,
                                  float upwardsModifier, ForceMode mode) {
    BodySlot& s = *slot_;
    if (!Ready(s) || s.kinematic) return;
    Vector3 com = worldCenterOfMass();
    // Distance to the nearest point of the body.
    float dist = Mathf::Infinity;
    // An explosion of 100 with radius 10 whose nearest collider point is 4 away has a fall-off of
    // 0.6 and pushes with 60.
    for (Collider* c : s.children) dist = std::min(dist, (c->ClosestPoint(position) - position).magnitude());
    // Without colliders dist would stay infinite and spoil the fall-off, so the centre of mass
    // stands in.
    if (s.children.empty()) dist = (com - position).magnitude();
    if (radius > 0 && dist > radius) return;
    float falloff = radius > 0 ? 1.0f - dist / radius : 1.0f;
    // With the blast at the origin, com (3,0,0) and upwardsModifier 4, the direction is (3,4,0),
    // normalized to (0.6,0.8,0).
    Vector3 dir = com - (position - Vector3::up * upwardsModifier);
    // A centre of mass right at the lowered blast centre has no direction to normalize, so it is
    // pushed straight up.
    dir = dir.sqrMagnitude() > 1e-12f ? dir.normalized() : Vector3::up;
    AddForce(dir * (explosionForce * falloff), mode);
}

void Rigidbody::MovePosition(const Vector3& p) {
    // Only a request: the Transform does not change here, and a second call before it is used
    // replaces the first. The flag is needed because any vector is a valid target.
    slot_->hasMovePosition = true;
    slot_->movePosition = p;
}

void Rigidbody::MoveRotation(const Quaternion& q) {
    slot_->hasMoveRotation = true;
    slot_->moveRotation = q;
}

void Rigidbody::Sleep() {
    BodySlot& s = *slot_;
    if (!Live(s) || s.kinematic) return;
    s.body->setLinearVelocity(btVector3(0, 0, 0));
    s.body->setAngularVelocity(btVector3(0, 0, 0));
    // setActivationState does not override DISABLE_DEACTIVATION, which RebuildVehicle sets, so a
    // body carrying a vehicle is stopped here but stays awake.
    s.body->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    if (Live(*slot_)) slot_->body->activate(true);
}

bool Rigidbody::IsSleeping() const {
    const BodySlot& s = *slot_;
    // Bullet's in-between state, where a body merely wants to sleep, counts as awake.
    return Live(s) && !s.kinematic && s.body->getActivationState() == ISLAND_SLEEPING;
}

}  // namespace engine
