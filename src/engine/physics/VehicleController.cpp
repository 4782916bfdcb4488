/*
 * Turns four driver inputs into motor torque, brake torque, steer angle and rear grip on the
 * wheels below this object. Move and FixedUpdate both end in Apply, which clamps the inputs and
 * writes the wheel fields; WorldImpl::UpdateVehicleInputs passes those on to Bullet. wheels_,
 * side_ and baseGrip_ share one index and are rebuilt together by FindWheels.
 */
#include "engine/physics/VehicleController.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Serialize.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"

namespace engine {

namespace {
// std::clamp would let a NaN through, so it is caught first. Infinity also becomes 0, not the
// nearer limit.
float Clamped(float v, float lo, float hi) { return std::isfinite(v) ? std::clamp(v, lo, hi) : 0.0f; }
constexpr float kAxleTolerance = 0.01f;  // m: wheels this close to the middle form the one axle
}  // namespace

TAVIK_REGISTER(VehicleController, Behaviour) {
    c.Field("maxMotorTorque", &VehicleController::maxMotorTorque);
    c.Field("maxBrakeTorque", &VehicleController::maxBrakeTorque);
    c.Field("handbrakeTorque", &VehicleController::handbrakeTorque);
    c.Field("maxSteerAngle", &VehicleController::maxSteerAngle);
    c.Field("topSpeed", &VehicleController::topSpeed);
    c.Field("handbrakeGrip", &VehicleController::handbrakeGrip);
    c.Field("drive", &VehicleController::drive);
}

void VehicleController::Move(float s, float t, float b, float h) {
    steering = s;
    throttle = t;
    brake = b;
    handbrake = h;
    // Also works before Start, since Apply looks for the wheels itself when it has none.
    Apply();
}

Rigidbody* VehicleController::rigidbody() const { return GetComponentInParent<Rigidbody>(); }

float VehicleController::speed() const {
    Rigidbody* rb = rigidbody();
    return rb ? Vector3::Dot(rb->velocity(), transform()->forward()) : 0.0f;
}

void VehicleController::FindWheels() {
    wheels_.clear();
    side_.clear();
    baseGrip_.clear();
    std::vector<float> along;
    for (WheelCollider* w : GetComponentsInChildren<WheelCollider>()) {
        wheels_.emplace_back(w);
        // Goes through world space, so wheels nested under other objects are still measured along
        // the vehicle's own axis.
        along.push_back(transform()->InverseTransformPoint(w->transform()->TransformPoint(w->center)).z);
        baseGrip_.push_back(w->sidewaysFriction.stiffness);
    }
    float middle = 0;
    for (float z : along) middle += z;
    if (!along.empty()) middle /= static_cast<float>(along.size());
    // Wheels at z 1.5, 1.5, -1.5, -1.5 have their middle at 0 and get 1, 1, -1, -1. Two wheels
    // both at 0.4 get 0, and so steer and take the handbrake.
    for (float z : along) side_.push_back(z > middle + kAxleTolerance ? 1 : z < middle - kAxleTolerance ? -1 : 0);
}

bool VehicleController::IsFront(const WheelCollider* w) const {
    for (size_t i = 0; i < wheels_.size(); ++i)
        if (wheels_[i].get() == w) return side_[i] >= 0;
    return false;
}

bool VehicleController::IsRear(const WheelCollider* w) const {
    for (size_t i = 0; i < wheels_.size(); ++i)
        if (wheels_[i].get() == w) return side_[i] <= 0;
    return false;
}

void VehicleController::Start() { FindWheels(); }

void VehicleController::FixedUpdate() { Apply(); }

void VehicleController::Apply() {
    // A destroyed wheel forces a full rescan, which keeps the three lists aligned. A wheel added
    // later is not noticed by this test.
    const bool lost = std::any_of(wheels_.begin(), wheels_.end(), [](const Ref<WheelCollider>& w) { return !w; });
    if (wheels_.empty() || lost) FindWheels();
    if (wheels_.empty()) return;

    const float s = Clamped(steering, -1, 1);
    const float t = Clamped(throttle, -1, 1);
    const float b = Clamped(brake, 0, 1);
    const float h = Clamped(handbrake, 0, 1);
    auto driven = [this](size_t i) {
        switch (drive) {
            case VehicleDrive::FrontWheels: return side_[i] >= 0;
            case VehicleDrive::RearWheels: return side_[i] <= 0;
            case VehicleDrive::AllWheels: return true;
        }
        // Reached when drive holds a value outside the enum; the wheel then counts as driven.
        return true;
    };
    size_t drivenCount = 0;
    for (size_t i = 0; i < wheels_.size(); ++i) drivenCount += driven(i) ? 1 : 0;
    const float v = speed();
    // Only torque that would add speed is cut: at 31 m/s with topSpeed 30, throttle 1 gives
    // nothing while throttle -1 still pulls back.
    const bool atTop = topSpeed > 0 && ((t > 0 && v >= topSpeed) || (t < 0 && v <= -topSpeed));
    // Half throttle at 2000 over four driven wheels is 250 each. The count is tested to avoid
    // dividing by zero.
    const float torque = atTop || drivenCount == 0 ? 0.0f : t * maxMotorTorque / static_cast<float>(drivenCount);
    // Blends from 1 down to handbrakeGrip: 0.4 at half handbrake gives 0.7.
    const float grip = 1.0f + (std::clamp(handbrakeGrip, 0.0f, 1.0f) - 1.0f) * h;
    for (size_t i = 0; i < wheels_.size(); ++i) {
        WheelCollider* w = wheels_[i].get();
        const bool front = side_[i] >= 0;
        const bool rear = side_[i] <= 0;
        w->steerAngle = front ? s * maxSteerAngle : 0.0f;
        w->motorTorque = driven(i) ? torque : 0.0f;
        w->brakeTorque = b * maxBrakeTorque + (rear ? h * handbrakeTorque : 0.0f);
        // Scales the stored stiffness, not the current one, or the reduction would compound at
        // every step. A rear stiffness set elsewhere after the scan is overwritten.
        if (rear) w->sidewaysFriction.stiffness = baseGrip_[i] * grip;
    }
}

}  // namespace engine
