#pragma once
// A ragdoll joint: holds this object's Rigidbody to connectedBody (or to a fixed point in the world
// when that is null) at the anchor, and limits how far it turns from the pose the two had when the
// joint started (the rest pose, usually the bind pose of a character's bones). Backed by Bullet:
// a cone-twist constraint, or a hinge when both swing limits are 0 (elbows, knees).
//
// Angles, in degrees, are rotations of this body relative to the connected one, away from the
// rest pose:
//   * twist about `axis` (this object's local axis), between lowTwistLimit and highTwistLimit: the
//     angle a of Quaternion::AngleAxis(a, axis);
//   * swing of `axis` within a cone: up to swing1Limit about `swingAxis` (made perpendicular to
//     `axis`) and up to swing2Limit about the third axis (axis x swingAxis); an elliptic cone between.
// Only the limit values of the SoftJointLimit records are used (no bounce, no contact distance).
//
// The constraint is in the physics world while the joint is enabled on an active object, its own
// Rigidbody and the connected one are in the physics world, and at least one of the two is
// dynamic (a live character's kinematic bones need no joints; they join when it turns into a
// ragdoll). It joins before the physics step, and leaves at once when either body is disabled or
// destroyed; the limb then falls free. enableCollision lets the two bodies' colliders touch each
// other (off by default, as neighbouring bones overlap). A joint whose constraint takes more than
// breakForce (or breakTorque, whichever is lower) in one physics step breaks: "OnJointBreak" is
// sent to its object with breakForce, and the joint is destroyed.
//
// Scene files: "connectedBody": {"ref": "Hips/Spine"}, "anchor", "axis", "swingAxis" as [x, y, z],
// "lowTwistLimit": {"limit": -20}, "highTwistLimit", "swing1Limit", "swing2Limit", "breakForce",
// "breakTorque", "enableCollision", "enableProjection", "projectionDistance", "projectionAngle".
#include <memory>

#include <nlohmann/json_fwd.hpp>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class Rigidbody;

struct SoftJointLimit {
    float limit = 0;  // degrees
    float bounciness = 0;
    float contactDistance = 0;
};
void to_json(nlohmann::json& j, const SoftJointLimit& l);
void from_json(const nlohmann::json& j, SoftJointLimit& l);

namespace physics_detail {
struct JointState;
}

class CharacterJoint final : public Behaviour {
public:
    CharacterJoint();
    ~CharacterJoint() override;

    Ref<Rigidbody> connectedBody;
    Vector3 anchor;
    Vector3 axis{1, 0, 0};
    Vector3 swingAxis{0, 1, 0};
    SoftJointLimit lowTwistLimit{-20};
    SoftJointLimit highTwistLimit{70};
    SoftJointLimit swing1Limit{40};
    SoftJointLimit swing2Limit{40};
    float breakForce = Mathf::Infinity;
    float breakTorque = Mathf::Infinity;
    bool enableCollision = false;
    bool enableProjection = true;
    float projectionDistance = 0.05f;  // m
    float projectionAngle = 5.0f;      // degrees

    // The constraint is in the physics world now.
    bool attached() const;
    // Both swing limits are 0: a hinge about `axis`.
    bool isHinge() const { return swing1Limit.limit == 0 && swing2Limit.limit == 0; }
    // Takes the current pose of the two bodies as the rest pose (done when the joint starts, and
    // when connectedBody changes).
    void ResetRestPose();

    void Start() override;
    void FixedUpdate() override;
    void OnDisable() override;

    physics_detail::JointState& state() const { return *state_; }

private:
    void Attach();
    void SetBreakingThreshold();
    std::unique_ptr<physics_detail::JointState> state_;
};

}  // namespace engine
