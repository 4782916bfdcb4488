#pragma once
// The animation driver of dog zombies (its presence makes an agent a dog): a detached visible body,
// the parameters "Melee", "Jump" (triggers), "Die" (trigger), "Speed" (float), "stun" (bool), the
// turn before a bite or a leap, and the hazard volume in the mouth, live for the instant of a bite.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "missionapi/Handle.h"
#include "missionapi/IAgent.h"
#include "missionapi/ILevel.h"

namespace engine {
class Animator;
class NavMeshAgent;
}  // namespace engine

namespace game {

class BaseScript;

class DogZombieAnimation : public engine::Behaviour, public IDogZombieAnimation {
public:
    static constexpr const char* kMouthDeathBoxPrefab = "Prefabs/LinhTinh/DogMouthDeathBox";

    engine::Ref<BaseScript> myBaseScript;
    engine::Ref<engine::Transform> HeadTranform;
    engine::Ref<engine::Transform> LegTranform;
    engine::Ref<engine::Transform> myAIBodyTransform;
    engine::Ref<engine::Animator> animator;
    float JumpSpeed = 8;
    float JumpCooldown = 7;
    float minRangeToJump = 2.5f;
    float RangeToJump = 5;
    engine::Ref<engine::Transform> myTransform;
    engine::Ref<engine::NavMeshAgent> agent;
    engine::Vector3 bodyOffset;
    float maxMovementSpeed = -1;
    float animatorSpeed = 1;
    int dieHash = 0, speedHash = 0, jumpHash = 0, meleeHash = 0, stunHash = 0;
    float maxAngleDeviation = 10;
    bool useCustomRotation = false;
    engine::Vector3 directionToFace;
    engine::Quaternion newRotation;
    float turnSpeed = 8;
    float meleeAnimationLength = 3;
    Handle<IDeathBox> MouthDeathBox;
    bool setHashes = false;
    bool isPlaying = true;
    float activeMouthDeathboxRemain = 0;

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnApplicationQuit() override { isPlaying = false; }

    void SetHashes();
    engine::Routine StartMelee();
    engine::Routine PlayJumpAnimation();
    void ActiveMouthDeathBox(float t) { activeMouthDeathboxRemain = t; }
    void PlayStunAnimation(bool value);
    void AnimateAI();
    void RotateAI();
    // The object switched on and off as the mouth hazard (the volume's object), or null.
    engine::GameObject* MouthObject() const { return mouthObject_.get(); }

    // IDogZombieAnimation
    void PlayDieAnimation() override;

private:
    engine::Routine FaceTarget(bool requirePlaying);
    void SetMouth(bool on);
    engine::Ref<engine::GameObject> mouthObject_;
};

}  // namespace game
