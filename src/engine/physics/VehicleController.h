#pragma once
// The vehicle physics component: drives a Rigidbody on the WheelColliders under its object from
// four driver inputs, for cars, boats on wheels and enemy vehicles.
//
// Inputs, applied to the wheels by Move at once and again before every physics step (so fields
// set directly count from the next step):
//   * steering -1..1: the front wheels turn by steering x maxSteerAngle degrees (positive: right);
//   * throttle -1..1: the drive wheels share throttle x maxMotorTorque (negative drives backward);
//     no drive beyond topSpeed in the direction of travel (topSpeed 0: no limit);
//   * brake 0..1: every wheel brakes with brake x maxBrakeTorque;
//   * handbrake 0..1: the rear wheels brake with handbrake x handbrakeTorque more, and their
//     sideways grip falls toward handbrakeGrip of its own value, so the rear slides (a drift).
// Inputs outside their range are clamped; values that are not numbers count as 0.
//
// Wheels: every WheelCollider among the object's children when the component starts (or when
// the list is empty at a step). Front wheels lie ahead of the middle of all wheels along the
// vehicle's forward axis, rear wheels behind it (a single axle counts as both). `drive` picks the
// driven ones. The wheels' own fields (radius, suspension, friction) are the designer's; this
// component sets only their motor and brake torque, steer angle, and the rear sideways stiffness.
//
// Readings: speed() is the body's velocity along the vehicle's forward axis in m/s (negative
// rolling backward); rigidbody() is the body (on this object or above it).
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class Rigidbody;
class WheelCollider;

enum class VehicleDrive { FrontWheels = 0, RearWheels = 1, AllWheels = 2 };

class VehicleController : public Behaviour {
public:
    float maxMotorTorque = 2000.0f;   // N·m over all drive wheels
    float maxBrakeTorque = 3000.0f;   // N·m per wheel
    float handbrakeTorque = 5000.0f;  // N·m per rear wheel
    float maxSteerAngle = 30.0f;      // degrees
    float topSpeed = 30.0f;           // m/s
    float handbrakeGrip = 0.4f;       // share of the rear wheels' sideways stiffness at full handbrake
    VehicleDrive drive = VehicleDrive::AllWheels;

    float steering = 0;
    float throttle = 0;
    float brake = 0;
    float handbrake = 0;

    void Move(float steering, float throttle, float brake, float handbrake);

    float speed() const;
    Rigidbody* rigidbody() const;
    const std::vector<Ref<WheelCollider>>& wheels() const { return wheels_; }
    bool IsFront(const WheelCollider* w) const;
    bool IsRear(const WheelCollider* w) const;

    void Start() override;
    void FixedUpdate() override;

private:
    void FindWheels();
    void Apply();
    std::vector<Ref<WheelCollider>> wheels_;
    std::vector<int> side_;        // per wheel: 1 front, -1 rear, 0 both (a single axle)
    std::vector<float> baseGrip_;  // the sideways stiffness each wheel had when found
};

}  // namespace engine
