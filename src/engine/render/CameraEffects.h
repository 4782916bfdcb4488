#pragma once
// Small helpers the player's camera code calls each frame: a key-framed curve, the head bob that
// follows a curve while walking, a one-off dip (landing), and the field-of-view kick (running).
// They are plain objects kept inside the player's behaviour; the kicks and the dip are routines that
// the behaviour starts with StartCoroutine.
#include <nlohmann/json_fwd.hpp>

#include <vector>

#include "engine/KeyCurve.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/render/Camera.h"

namespace engine {

// Head bob: the offset of the camera from its rest position while moving.
class CurveControlledBob {
public:
    float HorizontalBobRange = 0.33f;
    float VerticalBobRange = 0.33f;
    // One full bob over the curve's time (the default: 0 -> 1 -> 0 -> -1 -> 0 over 2 s).
    KeyCurve Bobcurve = DefaultCurve();
    // How many vertical cycles per horizontal one.
    float VerticaltoHorizontalRatio = 1.0f;

    static KeyCurve DefaultCurve();

    // bobBaseInterval: the distance (speed x time) of one cycle of the curve; restarts the cycle.
    void Setup(float bobBaseInterval);
    // The offset (x sideways, y up) at the current point of the cycle, then moves along the cycle
    // by speed x deltaTime (the frame's scaled time unless given).
    Vector3 DoHeadBob(float speed);
    Vector3 DoHeadBob(float speed, float deltaTime);

    float cyclePositionX() const { return cycleX_; }
    float cyclePositionY() const { return cycleY_; }

private:
    float cycleX_ = 0;
    float cycleY_ = 0;
    float interval_ = 1;
};

// A dip and return of the camera (for example on landing): Offset() goes from 0 to BobAmount over
// BobDuration and back over the same time while DoBobCycle runs.
class LerpControlledBob {
public:
    float BobDuration = 0.15f;
    float BobAmount = 0.1f;

    float Offset() const { return offset_; }
    Routine DoBobCycle();

private:
    float offset_ = 0;
};

// Field-of-view kick: widens the camera's view by FOVIncrease over TimeToIncrease (following
// IncreaseCurve, 0..1 over 0..1) and narrows it back over TimeToDecrease.
class FOVKick {
public:
    float FOVIncrease = 3.0f;
    float TimeToIncrease = 1.0f;
    float TimeToDecrease = 1.0f;
    KeyCurve IncreaseCurve = KeyCurve::Linear(0, 0, 1, 1);

    // Remembers the camera and its current field of view as the rest value.
    void Setup(Camera* camera);
    float originalFov() const { return originalFov_; }
    Camera* camera() const { return camera_.get(); }

    // Each starts from the current field of view (a kick down during a kick up goes back from where
    // the view is). They end early when the camera is gone. Scaled time.
    Routine FOVKickUp();
    Routine FOVKickDown();

private:
    float Progress() const;  // 0..1: how far the view is widened
    Ref<Camera> camera_;
    float originalFov_ = 60.0f;
};

}  // namespace engine
