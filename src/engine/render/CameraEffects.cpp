/*
 * Moves the camera for head bob, landing dips and field-of-view kicks. The bob is advanced by its
 * caller, while the dip and the kicks are coroutines that write a value, wait a frame, then step
 * their clock by the scaled frame time. FOVKick::Setup must come before a kick and while the view
 * is at rest, as both kicks measure from the value it stores.
 */
#include "engine/render/CameraEffects.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <stdexcept>

#include "engine/Time.h"

namespace engine {

// ---------------------------------------------------------------- head bob

KeyCurve CurveControlledBob::DefaultCurve() {
    return KeyCurve({{0.0f, 0.0f, 0, 0}, {0.5f, 1.0f, 0, 0}, {1.0f, 0.0f, 0, 0}, {1.5f, -1.0f, 0, 0}, {2.0f, 0.0f, 0, 0}});
}

void CurveControlledBob::Setup(float bobBaseInterval) {
    // DoHeadBob divides by the interval, so it must stay above zero.
    interval_ = bobBaseInterval > 0.0f ? bobBaseInterval : 1.0f;
    cycleX_ = 0;
    cycleY_ = 0;
}

Vector3 CurveControlledBob::DoHeadBob(float speed) { return DoHeadBob(speed, Time::deltaTime()); }

Vector3 CurveControlledBob::DoHeadBob(float speed, float deltaTime) {
    Vector3 offset(Bobcurve.Evaluate(cycleX_) * HorizontalBobRange, Bobcurve.Evaluate(cycleY_) * VerticalBobRange, 0);
    float end = Bobcurve.endTime();
    // The step is in curve time: speed 5, deltaTime 0.02 and interval 5 add 0.02. The default
    // curve lasts 2, so it repeats after 10 units of travel, two intervals.
    float step = speed * deltaTime / interval_;
    cycleX_ += step;
    cycleY_ += step * VerticaltoHorizontalRatio;
    if (end > 0.0f) {
        cycleX_ = Mathf::Repeat(cycleX_, end);
        cycleY_ = Mathf::Repeat(cycleY_, end);
    }
    return offset;
}

// ---------------------------------------------------------------- landing dip

Routine LerpControlledBob::DoBobCycle() {
    float t = 0;
    while (t < BobDuration) {
        offset_ = Mathf::Lerp(0.0f, BobAmount, t / BobDuration);
        co_await NextFrame{};
        t += Time::deltaTime();
    }
    t = 0;
    while (t < BobDuration) {
        offset_ = Mathf::Lerp(BobAmount, 0.0f, t / BobDuration);
        co_await NextFrame{};
        t += Time::deltaTime();
    }
    // The loop stops without writing the end value, so the exact rest offset is set here.
    offset_ = 0;
}

// ---------------------------------------------------------------- field-of-view kick

void FOVKick::Setup(Camera* camera) {
    camera_ = camera;
    if (camera) originalFov_ = camera->fieldOfView;
}

float FOVKick::Progress() const {
    Camera* cam = camera_.get();
    if (!cam || FOVIncrease == 0.0f) return 0.0f;
    // With a rest view of 60 and an increase of 3, a view of 61.5 gives 0.5.
    return Mathf::Clamp01((cam->fieldOfView - originalFov_) / FOVIncrease);
}

Routine FOVKick::FOVKickUp() {
    if (!camera_ || TimeToIncrease <= 0.0f) {
        if (Camera* cam = camera_.get()) cam->fieldOfView = originalFov_ + IncreaseCurve.Evaluate(1.0f) * FOVIncrease;
        co_return;
    }
    float t = Progress() * TimeToIncrease;
    while (t < TimeToIncrease) {
        // Fetched again after each wait, since the camera may be destroyed between frames.
        Camera* cam = camera_.get();
        if (!cam) co_return;
        cam->fieldOfView = originalFov_ + IncreaseCurve.Evaluate(t / TimeToIncrease) * FOVIncrease;
        co_await NextFrame{};
        t += Time::deltaTime();
    }
    if (Camera* cam = camera_.get()) cam->fieldOfView = originalFov_ + IncreaseCurve.Evaluate(1.0f) * FOVIncrease;
}

Routine FOVKick::FOVKickDown() {
    if (!camera_ || TimeToDecrease <= 0.0f) {
        if (Camera* cam = camera_.get()) cam->fieldOfView = originalFov_;
        co_return;
    }
    float t = Progress() * TimeToDecrease;
    while (t > 0.0f) {
        Camera* cam = camera_.get();
        if (!cam) co_return;
        // Runs the widening curve backwards: t falls towards 0, so the view closes along the path
        // it opened.
        cam->fieldOfView = originalFov_ + IncreaseCurve.Evaluate(t / TimeToDecrease) * FOVIncrease;
        co_await NextFrame{};
        t -= Time::deltaTime();
    }
    if (Camera* cam = camera_.get()) cam->fieldOfView = originalFov_;
}

}  // namespace engine
