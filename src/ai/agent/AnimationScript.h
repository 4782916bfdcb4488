#pragma once
// The animation driver of a humanoid agent. The agent's own transform is the invisible navigation
// body; the visible body (`myAIBodyTransform`, holding the animated model) is detached at start and,
// after every frame's updates, placed at the agent's position plus a fixed offset and turned toward
// where it should face. The driver feeds the animator its locomotion values, crouches the agent in
// cover, and plays the one-shot animations of the agent's actions, turning toward the target first.
//
// Animator parameters: "Crouching", "Engaging" (bool), "Reloading", "Melee", "Fire" (trigger),
// "Horizontal", "Forwards", "Speed" (float), "die_random" (int), "stun", "Falling", "Lying",
// "parachute", "dash" (bool), "dash_pre", "born", "attack" (trigger).
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/anim/Animator.h"
#include "engine/nav/NavMeshAgent.h"
#include "missionapi/Handle.h"
#include "missionapi/IAgent.h"
#include "missionapi/IDamageModel.h"

namespace engine {
class Animator;
class NavMeshAgent;
}  // namespace engine

namespace game {

class BaseScript;
class DynamicObject;
class RotateToAimGunScript;

class AnimationScript : public engine::Behaviour, public IAnimationScript {
public:
    engine::Ref<engine::NavMeshAgent> agent;
    bool AlwayRaiseWeapon = false;
    bool alwaysCrouch = false;
    float animationDampTime = 0.15f;
    engine::Ref<engine::Animator> animator_;  // "animator"
    float animatorSpeed = 1;
    engine::Vector3 bodyOffset;
    int crouchingHash = 0, engagingHash = 0, reloadingHash = 0, meleeHash = 0, fireHash = 0,
        sidewaysMoveHash = 0, forwardsMoveHash = 0, dieRandomHash = 0, stunHash = 0, fallHash = 0,
        lyingHash = 0, speedHash = 0, parachuteHash = 0, dash_preHash = 0, dashHash = 0, bornHash = 0,
        attackHash = 0;
    float currentVelocityRatio = 0;
    engine::Vector3 directionToFace;
    Handle<IGunScript> gunScript;
    bool isPlaying = true;
    float maxAngleDeviation = 10;
    float maxMovementSpeed = -1;
    float meleeAnimationLength = 0.8f;
    float minAngleToRotateBase = 65;
    float minDistToCrouch = 1;
    engine::Ref<engine::Transform> myAIBodyTransform;
    engine::Ref<BaseScript> myBaseScript;
    engine::Ref<engine::Transform> myTransform;
    engine::Quaternion newRotation;
    engine::Ref<RotateToAimGunScript> rotateGunScript_;  // "rotateGunScript"
    bool setHashes = false;
    float turnSpeed = 4;
    bool useCustomRotation = false;
    float CrouchTime = 2;
    bool isCanStandup = true;
    float StandTime = 2;
    bool isCanCrouch = true;

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnApplicationQuit() override { isPlaying = false; }

    void SetHashes();
    void SetEngaging();
    void SetDisengage();
    void SetStun(bool on);
    void SetFall(bool on);
    void SetLying(bool on);
    void SetDash(bool on);
    bool IsCrouching() const;
    int GetCrouchingHash() const { return crouchingHash; }

    engine::Routine StartMelee();
    engine::Routine StartDash();
    engine::Routine StartTheLuoi();
    engine::Routine StartRockFall();
    engine::Routine StartSpawnZombie();
    void StartRunAwayFromPlayer();
    engine::Routine DynamicObjectAnimation(std::string transitionName, engine::Vector3 dir,
                                           DynamicObject* dynamicObjectScript);
    engine::Routine WaitForAnimationToFinish();
    engine::Routine SetStandUpCooldown();
    engine::Routine SetCrouchCooldown();

    void AnimateAI();
    void RotateAI();

    // IAnimationScript
    engine::Animator* animator() const override { return animator_.get(); }
    IRotateToAimGunScript* rotateGunScript() const override;
    void PlayDie() override;
    void PlayReloadAnimation() override;
    void PlayFiringAnimation() override;
    void SetParachute(bool on) override;

private:
    // `v` divided by the top locomotion speed; 0 while that speed is 0.
    float PerTopSpeed(float v) const;
    // Turns the body toward the target about the vertical axis (the boss's wind-ups).
    void TurnBodyTowardTarget();
    void SetForwardsAndSideways(float forwards, float sideways);
    void ActivateAim(bool on);
};

}  // namespace game
