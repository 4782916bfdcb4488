/*
 * Turns the spine bone in LateUpdate, starting from the rotation the bone has by then, in one of
 * three ways: aiming the muzzle at the target, sweeping around the pose for a watching agent, or
 * easing toward the pose. spineRotationLastFrame carries the smoothed world rotation from frame to
 * frame and must be seeded from the bone first, which Update does once under NeedInit and Activate
 * does again. Activate and Deactivate switch only the aiming branch.
 */
#include "ai/agent/RotateToAimGunScript.h"

#include "ai/agent/BaseScript.h"
#include "ai/agent/CustomAIBehaviour.h"
#include "engine/Serialize.h"
#include "engine/Time.h"
#include "engine/Transform.h"

namespace game {

using namespace engine;

void RotateToAimGunScript::Awake() {
    baseScript = GetComponent<BaseScript>();
    // Caps each limit at 60 degrees, so a value of 90 becomes 60 while 45 stays. A limit changed
    // after Awake is not capped.
    maximumRotationAngles.x = Mathf::Min(maximumRotationAngles.x, 60.f);
    maximumRotationAngles.y = Mathf::Min(maximumRotationAngles.y, 60.f);
    maximumRotationAngles.z = Mathf::Min(maximumRotationAngles.z, 60.f);
    if (!spineBone) SetEnabled(false);
}

void RotateToAimGunScript::Start() {
    // Seeds the smoothed rotation at once; NeedInit then makes later Update calls return early.
    Update();
}

void RotateToAimGunScript::Update() {
    if (!NeedInit) return;
    NeedInit = false;
    if (spineBone) spineRotationLastFrame = spineBone->rotation();
}

void RotateToAimGunScript::Activate() {
    if (spineBone) spineRotationLastFrame = spineBone->rotation();
    isEnabled = true;
}

float RotateToAimGunScript::ClampEulerAngles(float r, float lim) {
    // Maps the upper half of the circle to negative angles before clamping: 350 becomes -10 and
    // passes a limit of 60, where clamping 350 directly would give 60, a bend to the other side.
    if (r > 180) r -= 360;
    return Mathf::Clamp(r, -lim, lim);
}

void RotateToAimGunScript::LateUpdate() {
    Transform* spine = spineBone.get();
    Transform* muzzle = bulletSpawnTransform_.get();
    BaseScript* brain = baseScript.get();
    if (!spine || !muzzle || (brain && brain->isStunning)) return;
    const float dt = Time::deltaTime();
    Transform* target = targetTransform.get();
    if (isEnabled && target &&
        (target->position() - spine->position()).sqrMagnitude() > minDistToAim * minDistToAim) {
        const Vector3 toTarget = target->position() - muzzle->position();
        // Multiplying from the left applies the correction in world space, the space in which both
        // directions are given.
        spine->SetRotation(Quaternion::FromToRotation(muzzle->forward(), toTarget) * spine->rotation());
        // The limits apply to local angles, so the full turn is written to the bone, read back in
        // local form, clamped and written again; only then does targetRot take the world rotation
        // to smooth toward.
        const Vector3 e = spine->localEulerAngles();
        tempSpineLocalEulerAngles = Vector3(ClampEulerAngles(e.x, maximumRotationAngles.x),
                                            ClampEulerAngles(e.y, maximumRotationAngles.y),
                                            ClampEulerAngles(e.z, maximumRotationAngles.z));
        spine->SetLocalEulerAngles(tempSpineLocalEulerAngles);
        targetRot = spine->rotation();
        // With rotationSpeed 5 and a frame of 0.02 s the factor is 0.1, a tenth of the remaining
        // turn.
        spineRotationLastFrame = Quaternion::Slerp(spineRotationLastFrame, targetRot, dt * rotationSpeed);
        spine->SetRotation(spineRotationLastFrame);
        return;
    }
    CustomAIBehaviour* current = brain ? brain->currentBehaviour.get() : nullptr;
    if (current && current->behaviourName == "Watch" && brain->RotateAroundWhileWatching) {
        const float half = brain->AngelRotation;
        const Quaternion pose = spine->rotation();
        // The two ends of the sweep, half to each side of the current pose. RotationSpeed is in
        // degrees per second: at 30 with a half-angle of 45, ratio changes by 30 / 90 per second
        // and crosses the whole arc in 3 seconds.
        const Quaternion a = Quaternion::AngleAxis(half, Vector3::up) * pose;
        const Quaternion b = Quaternion::AngleAxis(-half, Vector3::up) * pose;
        // A zero half-angle has no sweep to run through (and would divide by zero).
        if (half != 0)
            ratio +=
                static_cast<float>(rotateWhileWatchingdirection) * dt * brain->RotationSpeed / (2 * half);
        spine->SetRotation(Quaternion::Slerp(a, b, Mathf::Clamp01(ratio)));
        if (!(ratio > 0 && ratio < 1)) {
            rotateWhileWatchingdirection = -rotateWhileWatchingdirection;
            // Puts ratio back inside the range; left at 1.02, a smaller step in the next frame
            // could keep it outside and flip the direction again.
            ratio = ratio >= 1 ? 0.99f : 0.01f;
        }
        return;
    }
    targetRot = spine->rotation();
    spineRotationLastFrame = Quaternion::Slerp(spineRotationLastFrame, targetRot, dt * rotationSpeed);
    spine->SetRotation(spineRotationLastFrame);
}

TAVIK_REGISTER(RotateToAimGunScript, Behaviour) {
    using R = RotateToAimGunScript;
    c.Field("spineBone", &R::spineBone);
    c.Field("bulletSpawnTransform", &R::bulletSpawnTransform_);
    c.Field("targetTransform", &R::targetTransform);
    c.Field("shouldDebug", &R::shouldDebug);
    c.Field("maximumRotationAngles", &R::maximumRotationAngles);
    c.Field("rotationSpeed", &R::rotationSpeed);
    c.Field("minDistToAim", &R::minDistToAim);
    c.Field("rotateWhileWatchingdirection", &R::rotateWhileWatchingdirection);
    c.Field("ratio", &R::ratio);
    c.Method("Activate", &R::Activate);
    c.Method("Deactivate", &R::Deactivate);
}

}  // namespace game
