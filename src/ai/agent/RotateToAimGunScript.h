#pragma once
// Bends the model's spine bone after the animation pose so that the muzzle points at the target,
// within per-axis limits and with smoothing; eases back to the pose without a target, or sweeps
// left and right for an agent standing watch.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "missionapi/IAgent.h"

namespace game {

class BaseScript;

class RotateToAimGunScript : public engine::Behaviour, public IRotateToAimGunScript {
public:
    engine::Ref<engine::Transform> spineBone;
    engine::Ref<engine::Transform> bulletSpawnTransform_;  // "bulletSpawnTransform"
    engine::Ref<engine::Transform> targetTransform;
    bool shouldDebug = false;
    engine::Vector3 maximumRotationAngles{90, 90, 90};
    float rotationSpeed = 5;
    engine::Quaternion spineRotationLastFrame;
    engine::Vector3 tempSpineLocalEulerAngles;
    bool isEnabled = false;
    float minDistToAim = 3;
    engine::Quaternion targetRot;
    engine::Ref<BaseScript> baseScript;
    int rotateWhileWatchingdirection = 1;
    float ratio = 0.5f;
    bool NeedInit = true;

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;

    void Activate();
    void Deactivate() { isEnabled = false; }
    void SetTargetTransform(engine::Transform* x) { targetTransform = x; }
    static float ClampEulerAngles(float r, float lim);

    // IRotateToAimGunScript
    engine::Transform* bulletSpawnTransform() const override { return bulletSpawnTransform_.get(); }
    void SetBulletSpawnTransform(engine::Transform* t) override { bulletSpawnTransform_ = t; }
};

}  // namespace game
