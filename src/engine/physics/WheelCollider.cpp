/*
 * Runs the wheels of a body as one Bullet btRaycastVehicle. A wheel has no collision shape: it
 * finds the ground by a ray, which VehicleRaycaster sends through the world's own query.
 * RebuildVehicle creates the vehicle, UpdateVehicleInputs copies the wheel fields into it, and
 * ReadVehicleState writes contact, rpm and pose back to the wheels. Bullet's wheel indices follow
 * the order of Vehicle::wheels, so both must be built from the same list.
 */
#include "engine/physics/WheelCollider.h"

#include <nlohmann/json.hpp>

#include "engine/Serialize.h"
#include "engine/physics/PhysicsInternal.h"

namespace engine {

void to_json(nlohmann::json& j, const JointSpring& s) {
    j = nlohmann::json{{"spring", s.spring}, {"damper", s.damper}, {"targetPosition", s.targetPosition}};
}
void from_json(const nlohmann::json& j, JointSpring& s) {
    // A missing key takes the struct's default, not the value s held before. The json library
    // throws if j is not an object.
    JointSpring d;
    s.spring = j.value("spring", d.spring);
    s.damper = j.value("damper", d.damper);
    s.targetPosition = j.value("targetPosition", d.targetPosition);
}
void to_json(nlohmann::json& j, const WheelFrictionCurve& c) {
    j = nlohmann::json{{"extremumSlip", c.extremumSlip},
                       {"extremumValue", c.extremumValue},
                       {"asymptoteSlip", c.asymptoteSlip},
                       {"asymptoteValue", c.asymptoteValue},
                       {"stiffness", c.stiffness}};
}
void from_json(const nlohmann::json& j, WheelFrictionCurve& c) {
    // Same rule as for JointSpring: absent keys reset to the defaults.
    WheelFrictionCurve d;
    c.extremumSlip = j.value("extremumSlip", d.extremumSlip);
    c.extremumValue = j.value("extremumValue", d.extremumValue);
    c.asymptoteSlip = j.value("asymptoteSlip", d.asymptoteSlip);
    c.asymptoteValue = j.value("asymptoteValue", d.asymptoteValue);
    c.stiffness = j.value("stiffness", d.stiffness);
}

TAVIK_REGISTER(WheelCollider, Collider) {
    c.Field("center", &WheelCollider::center);
    c.Field("radius", &WheelCollider::radius);
    c.Field("suspensionDistance", &WheelCollider::suspensionDistance);
    c.Field("mass", &WheelCollider::mass);
    c.Field("suspensionSpring", &WheelCollider::suspensionSpring);
    c.Field("forwardFriction", &WheelCollider::forwardFriction);
    c.Field("sidewaysFriction", &WheelCollider::sidewaysFriction);
    c.Field("motorTorque", &WheelCollider::motorTorque);
    c.Field("brakeTorque", &WheelCollider::brakeTorque);
    c.Field("steerAngle", &WheelCollider::steerAngle);
}

using namespace physics_detail;

void WheelCollider::GetShapeKey(ShapeKey& key) const {
    // The centre is built into the vehicle only by RebuildVehicle. Torques, steering and friction
    // are left out, as UpdateVehicleInputs copies them on every call.
    key.v = {center.x, center.y, center.z, radius, suspensionDistance, 0, 0, 0};
}

std::unique_ptr<ShapeHolder> WheelCollider::BuildShape(const Vector3&) const {
    // Callers must accept null: a wheel adds no solid shape to its body.
    return nullptr;
}

void WheelCollider::GetWorldPose(Vector3& position, Quaternion& rotation) const {
    // The stored pose includes suspension travel, steering and spin. Before the first one arrives,
    // the wheel is reported at its attachment point.
    if (hasPose_) {
        position = posePosition_;
        rotation = poseRotation_;
        return;
    }
    position = transform()->TransformPoint(center);
    rotation = transform()->rotation();
}

Vector3 WheelCollider::ClosestPoint(const Vector3& position) const {
    Vector3 p;
    Quaternion q;
    GetWorldPose(p, q);
    Vector3 d = position - p;
    // Treats the wheel as a ball of its unscaled radius, so points beside a thin wheel can count
    // as inside.
    if (d.magnitude() <= radius) return position;
    return p + d.normalized() * radius;
}

void WheelCollider::SetWheelState(bool grounded, float rpm, const Vector3& position,
                                  const Quaternion& rotation) {
    grounded_ = grounded;
    rpm_ = rpm;
    posePosition_ = position;
    poseRotation_ = rotation;
    hasPose_ = true;
}

// ------------------------------------------------------------------ the raycast vehicle

namespace physics_detail {

void* VehicleRaycaster::castRay(const btVector3& from, const btVector3& to,
                                btVehicleRaycasterResult& result) {
    btVector3 d = to - from;
    float len = d.length();
    // A ray without length has no direction, and the division below would fail. Null tells Bullet
    // that nothing was hit.
    if (len < 1e-6f) return nullptr;
    d /= len;
    WorldImpl::Filter f;
    // ignore holds one bit per layer: if only layer 3 is ignored, its value 8 inverts to every
    // layer but 3. The & 31 keeps the index within 32 layers.
    f.mask = ~w_->ignore[chassis_->slot().layer & 31];
    f.triggers = false;
    // The ray starts at the chassis, so without this it could hit the vehicle's own colliders.
    f.excludeBody = chassis_;
    std::vector<QueryHit> hits;
    if (!w_->RayQuery(from, d, len, f, false, hits)) return nullptr;
    const QueryHit& h = hits.front();
    result.m_hitPointInWorld = h.point;
    result.m_hitNormalInWorld = h.normal;
    // Bullet expects a share of the ray: a hit at 0.3 m on a 0.6 m ray is 0.5.
    result.m_distFraction = h.distance / len;
    Rigidbody* rb = h.collider->slot().body;
    // Bullet reads null as a miss, so ground without a Rigidbody has to return the shared fixed
    // body.
    return rb ? static_cast<void*>(rb->slot().body.get())
              : static_cast<void*>(&btTypedConstraint::getFixedBody());
}

void WorldImpl::RemoveVehicle(Rigidbody* rb) {
    BodySlot& s = rb->slot();
    if (!s.vehicle) return;
    // Bullet holds a raw pointer to the action, so it must be removed before the vehicle is freed.
    if (s.vehicle->inWorld) dynamics->removeAction(s.vehicle->vehicle.get());
    s.vehicle.reset();
    // Only the forced call can leave the DISABLE_DEACTIVATION state; without it the body could
    // never sleep again.
    if (s.inWorld && !s.kinematic) s.body->forceActivationState(ACTIVE_TAG);
    s.wheelsDirty = true;
}

void WorldImpl::RebuildVehicle(Rigidbody* rb) {
    BodySlot& s = rb->slot();
    RemoveVehicle(rb);
    // Cleared after RemoveVehicle, which sets it, and before the early return, so a body that
    // cannot have a vehicle is not left marked dirty.
    s.wheelsDirty = false;
    if (s.wheels.empty() || s.kinematic || !s.inWorld) return;
    auto v = std::make_unique<Vehicle>();
    v->raycaster = std::make_unique<VehicleRaycaster>(this, rb);
    v->vehicle = std::make_unique<btRaycastVehicle>(v->tuning, s.body.get(), v->raycaster.get());
    // Right is x, up is y and forward is z.
    v->vehicle->setCoordinateSystem(0, 1, 2);
    // This frame has its origin at the centre of mass, so the attachment points below are relative
    // to that, not to the object's origin.
    const btTransform frame = s.body->getWorldTransform();
    for (WheelCollider* wheel : s.wheels) {
        Vector3 p;
        Quaternion q;
        wheel->ShapeFrame(p, q);
        // The wheel's centre is the top of its suspension; it hangs up to suspensionDistance below.
        btVector3 point = frame.inverse() * ToBt(p);
        // Suspension points down. The axle is -x so that up cross axle gives (0,0,1), the forward
        // axis chosen above. The floors keep lengths above zero.
        v->vehicle->addWheel(point, btVector3(0, -1, 0), btVector3(-1, 0, 0),
                             std::max(wheel->suspensionDistance, 0.01f), std::max(wheel->radius, 0.01f),
                             v->tuning, false);
    }
    v->wheels = s.wheels;
    dynamics->addAction(v->vehicle.get());
    v->inWorld = true;
    // Setting an engine force does not wake a Bullet body, so a parked vehicle that fell asleep
    // would ignore the throttle.
    s.body->forceActivationState(DISABLE_DEACTIVATION);
    s.vehicle = std::move(v);
    // Must follow the move into s.vehicle, which it dereferences. The step length only affects the
    // brake values, until the next call with another dt.
    UpdateVehicleInputs(rb, 1.0f / 60.0f);
}

void WorldImpl::UpdateVehicleInputs(Rigidbody* rb, float dt) {
    BodySlot& s = rb->slot();
    Vehicle& v = *s.vehicle;
    // The floor keeps the divisions below finite. A spring of 35000 on a mass of 1400 becomes a
    // stiffness of 25.
    const float mass = std::max(s.mass, 1e-3f);
    for (size_t i = 0; i < v.wheels.size(); ++i) {
        WheelCollider* wheel = v.wheels[i];
        const int k = static_cast<int>(i);
        btWheelInfo& info = v.vehicle->getWheelInfo(k);
        const float radius = std::max(wheel->radius, 0.01f);
        // Bullet's suspension works per unit of chassis mass.
        info.m_suspensionStiffness = wheel->suspensionSpring.spring / mass;
        info.m_wheelsDampingCompression = wheel->suspensionSpring.damper / mass;
        info.m_wheelsDampingRelaxation = wheel->suspensionSpring.damper / mass;
        // Bullet has one grip value per wheel, and only the sideways stiffness feeds it. The
        // handbrake acts through this line: stiffness 1 reduced to 0.4 gives 0.48.
        info.m_frictionSlip = std::max(0.0f, wheel->sidewaysFriction.stiffness) * 1.2f;
        info.m_rollInfluence = 0.1f;
        info.m_suspensionRestLength1 = std::max(wheel->suspensionDistance, 0.01f);
        // Bullet takes the travel in centimetres: 0.3 m becomes 30.
        info.m_maxSuspensionTravelCm = std::max(wheel->suspensionDistance, 0.01f) * 100.0f;
        info.m_maxSuspensionForce = 1e9f;
        info.m_wheelsRadius = radius;
        // Torque over radius is the force at the tread: 250 N·m on a 0.5 m wheel is 500 N.
        v.vehicle->applyEngineForce(wheel->motorTorque / radius, k);
        // Bullet's brake is an impulse limit per step, hence the dt: 3000 N·m at radius 0.5 over
        // 0.02 s is 120. Passing another dt than the step's would change the braking strength.
        v.vehicle->setBrake(std::max(0.0f, wheel->brakeTorque) / radius * dt, k);
        v.vehicle->setSteeringValue(wheel->steerAngle * Mathf::Deg2Rad, k);
    }
}

void WorldImpl::ReadVehicleState(Rigidbody* rb, float dt) {
    BodySlot& s = rb->slot();
    Vehicle& v = *s.vehicle;
    for (size_t i = 0; i < v.wheels.size(); ++i) {
        const int k = static_cast<int>(i);
        // Read the contact before updateWheelTransform, which clears it.
        const btWheelInfo& info = v.vehicle->getWheelInfo(k);
        const bool contact = info.m_raycastInfo.m_isInContact;
        // False asks for the body's actual transform rather than an interpolated one.
        v.vehicle->updateWheelTransform(k, false);
        // m_deltaRotation is the angle in radians turned in the last step: 0.2 over 0.02 s is 10
        // rad/s, about 95.5 rpm. A zero dt reports 0.
        float rpm = dt > 0 ? info.m_deltaRotation / dt * 60.0f / (2 * Mathf::PI) : 0;
        v.wheels[i]->SetWheelState(contact, rpm, FromBt(info.m_worldTransform.getOrigin()),
                                   FromBt(info.m_worldTransform.getRotation()).normalized());
    }
}

}  // namespace physics_detail
}  // namespace engine
