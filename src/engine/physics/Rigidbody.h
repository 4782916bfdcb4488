#pragma once
// A body moved by the physics world. It drives its Transform after every step; moving the
// Transform (or SetPosition) teleports it. Kinematic bodies are moved by the game (MovePosition /
// MoveRotation or the Transform) and push dynamic bodies without being pushed. The colliders of the
// body's object and of its children (down to the next Rigidbody) form its shape.
#include <memory>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

namespace physics_detail {
struct BodySlot;
class WorldImpl;
}  // namespace physics_detail

class Rigidbody final : public Behaviour {
public:
    Rigidbody();
    ~Rigidbody() override;

    // Designer fields, read before every step.
    float mass = 1.0f;
    float drag = 0.0f;          // linear damping: v *= 1 / (1 + drag * dt)
    float angularDrag = 0.05f;  // the same for the angular velocity
    bool useGravity = true;
    bool isKinematic = false;
    bool detectCollisions = true;
    float maxAngularVelocity = 7.0f;  // radians per second
    RigidbodyConstraints constraints = RigidbodyConstraints::None;

    Vector3 velocity() const;
    void SetVelocity(const Vector3& v);
    Vector3 angularVelocity() const;  // radians per second, world axes
    void SetAngularVelocity(const Vector3& w);
    // Local point (in the object's space) the body turns about. By default the volume-weighted
    // centre of its colliders; setting it fixes it until ResetCenterOfMass.
    Vector3 centerOfMass() const;
    void SetCenterOfMass(const Vector3& local);
    void ResetCenterOfMass();
    Vector3 worldCenterOfMass() const;

    Vector3 position() const;
    void SetPosition(const Vector3& p);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& q);
    // Velocity of the body at a world point (linear plus angular part).
    Vector3 GetPointVelocity(const Vector3& worldPoint) const;

    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const Vector3& localForce, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(const Vector3& localTorque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vector3& force, const Vector3& worldPosition,
                            ForceMode mode = ForceMode::Force);
    // A push away from `position`, applied at the body's centre of mass: full strength at the
    // explosion, falling linearly to zero at `radius` (measured to the nearest point of the body's
    // colliders; radius 0 means no fall-off). The direction is taken from a centre moved down by
    // `upwardsModifier`, which lifts what it pushes. Bodies beyond the radius are untouched.
    void AddExplosionForce(float explosionForce, const Vector3& position, float radius,
                           float upwardsModifier = 0, ForceMode mode = ForceMode::Force);

    // Kinematic bodies move there during the next step (sweeping what they push); dynamic bodies
    // are teleported there at the next step.
    void MovePosition(const Vector3& position);
    void MoveRotation(const Quaternion& rotation);

    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    void OnEnable() override;
    void OnDisable() override;

    physics_detail::BodySlot& slot() const { return *slot_; }

private:
    std::unique_ptr<physics_detail::BodySlot> slot_;
};

}  // namespace engine
