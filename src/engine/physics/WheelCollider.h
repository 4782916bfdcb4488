#pragma once
// A wheel of a raycast vehicle. The wheels under one Rigidbody (the chassis) make one Bullet
// btRaycastVehicle: each wheel casts a ray down its suspension from its centre, a spring-damper
// holds the chassis up, and tyre friction is Bullet's simple impulse model (no slip curves: only
// the stiffness values scale the friction). motorTorque and brakeTorque are turned into a drive
// force and a brake impulse at the wheel's radius; steerAngle turns the wheel about the chassis'
// up axis (positive = to the right). A wheel without a body, or under a kinematic body, does nothing.
#include <nlohmann/json_fwd.hpp>

#include "engine/physics/Collider.h"

namespace engine {

struct JointSpring {
    float spring = 35000.0f;      // N/m
    float damper = 4500.0f;       // N·s/m
    float targetPosition = 0.5f;  // 0 = fully extended rest, 1 = fully compressed
};

struct WheelFrictionCurve {
    float extremumSlip = 0.4f;
    float extremumValue = 1.0f;
    float asymptoteSlip = 0.8f;
    float asymptoteValue = 0.5f;
    float stiffness = 1.0f;
};

void to_json(nlohmann::json& j, const JointSpring& s);
void from_json(const nlohmann::json& j, JointSpring& s);
void to_json(nlohmann::json& j, const WheelFrictionCurve& c);
void from_json(const nlohmann::json& j, WheelFrictionCurve& c);

class WheelCollider final : public Collider {
public:
    Vector3 center;
    float radius = 0.5f;
    float suspensionDistance = 0.3f;
    float mass = 20.0f;
    JointSpring suspensionSpring;
    WheelFrictionCurve forwardFriction;
    WheelFrictionCurve sidewaysFriction;
    float motorTorque = 0;  // N·m, positive drives forward
    float brakeTorque = 0;  // N·m
    float steerAngle = 0;   // degrees

    float rpm() const { return rpm_; }
    bool isGrounded() const { return grounded_; }
    // Where the wheel is drawn: centre (on the suspension) and rotation (steer and spin).
    void GetWorldPose(Vector3& position, Quaternion& rotation) const;

    Vector3 ClosestPoint(const Vector3& position) const override;
    // Wheels add nothing to walkable geometry.
    void AppendWorldTriangles(std::vector<Vector3>&, std::vector<int>&) const override {}
    void GetShapeKey(ShapeKey& key) const override;
    std::unique_ptr<physics_detail::ShapeHolder> BuildShape(const Vector3& scale) const override;
    Vector3 ShapeCenter() const override { return center; }
    Bounds LocalBounds() const override {
        return Bounds(center, Vector3(2 * radius, 2 * radius, 2 * radius));
    }

    // ---- set by the vehicle after each step
    void SetWheelState(bool grounded, float rpm, const Vector3& position, const Quaternion& rotation);
    bool hasPose() const { return hasPose_; }

private:
    bool grounded_ = false;
    bool hasPose_ = false;
    float rpm_ = 0;
    Vector3 posePosition_;
    Quaternion poseRotation_;
};

}  // namespace engine
