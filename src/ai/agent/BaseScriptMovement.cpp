// The brain's movement: navigation set-up, speeds, the walk to the behaviour's destination,
// teleporting, the two flights (from a grenade, from the player) and the dog's jump and lunge.
#include "ai/agent/AnimationScript.h"
#include "ai/agent/BaseScript.h"
#include "ai/agent/ChargeTarget.h"
#include "ai/agent/ChargeTargetAndHoldFiring.h"
#include "ai/agent/CustomAIBehaviour.h"
#include "ai/agent/DogZombieAnimation.h"
#include "ai/agent/RotateToAimGunScript.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Physics.h"
#include "foundation/UlqDebug.h"
#include "missionapi/MissionNames.h"

namespace game {

using namespace engine;

NavMeshAgent* BaseScript::ActiveAgent() const {
    NavMeshAgent* a = agent.get();
    return a && a->isActiveAndEnabled() ? a : nullptr;
}

void BaseScript::InitNavMeshAgent() {
    NavMeshAgent* a = GetComponent<NavMeshAgent>();
    if (!a || !a->enabled()) {
        agent = nullptr;
        return;
    }
    agent = a;
    origAcceleration = a->acceleration;
    a->speed = idleSpeed_;
    a->stoppingDistance = dogAnimationScript ? 0.2f : 0.5f;
    origAgentStoppingDist = a->stoppingDistance;
}

void BaseScript::SetProperSpeed() {
    NavMeshAgent* a = ActiveAgent();
    if (!a) return;
    a->acceleration = 40;
    a->speed = engaging ? maxSpeed_ : idleSpeed_;
}

void BaseScript::SetAlertSpeed() {
    if (NavMeshAgent* a = ActiveAgent()) a->speed = alertSpeed_;
}

void BaseScript::SetSpeed(float x) {
    if (NavMeshAgent* a = ActiveAgent()) a->speed = x;
}

void BaseScript::SetOrigStoppingDistance() {
    if (NavMeshAgent* a = ActiveAgent()) a->stoppingDistance = origAgentStoppingDist;
}

void BaseScript::MoveAI() {
    NavMeshAgent* a = ActiveAgent();
    CustomAIBehaviour* current = currentBehaviour.get();
    if (!enabled() || !current || current->destroyPending() || !a) return;
    Vector3 destination = current->targetVector;
    const bool chasing =
        dynamic_cast<ChargeTarget*>(current) || dynamic_cast<ChargeTargetAndHoldFiring*>(current);
    Transform* player = chasing ? MainPlayerTransform() : nullptr;
    NavMeshHit hit;
    if (player && !NavMesh::SamplePosition(destination, hit, 0.5f, NavMesh::AllAreas)) {
        // A target point above the mesh (a player on a ledge or in the air): the first mesh point
        // found below it that is not above the player.
        for (int i = 0; i < 29; ++i) {
            const Vector3 probe = destination - Vector3(0, 0.2f * static_cast<float>(i), 0);
            if (NavMesh::SamplePosition(probe, hit, 2.0f, NavMesh::AllAreas) &&
                hit.position.y <= player->position().y) {
                destination = hit.position;
                break;
            }
        }
    }
    a->SetDestination(destination);
}

void BaseScript::TeleportAIToPosition(Vector3 position) {
    if (NavMeshAgent* a = ActiveAgent()) {
        // Stopped where it stands and placed: the agent walks on from the new place when its next
        // destination comes (a stop left set would hold it there for good).
        a->ResetPath();
        a->SetVelocity(Vector3::zero);
        if (a->Warp(position)) return;
    }
    transform()->SetPosition(position);
}

void BaseScript::ResetStateAfterTeleport() {
    isMeleeing = false;
    isStunning = false;
}

void BaseScript::WarnOfGrenade(Transform* grenade, float distance) {
    if (!canOverrideBehaviour || !shouldRunFromGrenades) return;
    transformToRunFrom = grenade;
    distToRunFromGrenades = distance;
    SetOverrideBehaviour(GetNewBehaviour(AIBehaviour::RunFromGrenade), true);
}

void BaseScript::RunAwayFromMainPlayer() {
    if (!canOverrideBehaviour) return;
    isRunningAwayFromMainPlayer = true;
    SetOverrideBehaviour(GetNewBehaviour(AIBehaviour::RunAwayFromMainPlayer), true);
}

void BaseScript::StartRunAwayFromMainPlayer() {
    NavMeshAgent* a = ActiveAgent();
    if (!a) return;
    canFire = false;
    a->speed = maxSpeed_;
    if (RotateToAimGunScript* aim = headLookScript.get()) aim->Deactivate();
    if (AnimationScript* driver = animationScript_.get()) driver->StartRunAwayFromPlayer();
}

void BaseScript::StopRunAwayFromMainPlayer() {
    canFire = true;
    if (RotateToAimGunScript* aim = headLookScript.get()) aim->Activate();
    if (AnimationScript* driver = animationScript_.get()) driver->useCustomRotation = false;
    SetProperSpeed();
}

// ---- dog moves

bool BaseScript::isInRangeToJump() const {
    Transform* target = targetTransform.get();
    DogZombieAnimation* dog = dogAnimationScript.get();
    if (!target || !dog) return false;
    const float d = (target->position() - transform()->position()).sqrMagnitude();
    return d <= dog->RangeToJump * dog->RangeToJump && d >= dog->minRangeToJump * dog->minRangeToJump;
}

void BaseScript::DogJump() {
    if (isDogJumpCooldown) return;
    UlqDebug::Log("Start Dog Jump");
    AIStatus = "Start Jump";
    isCastingSkill = true;
    m_Jumping = true;
    PlayMeleeSound();
    if (DogZombieAnimation* dog = ActiveDogAnimation()) {
        dog->StartCoroutine(dog->PlayJumpAnimation());
        return;
    }
    LogStuckOnce("no dog animation driver for the jump");
    StartCoroutine(StopDogJump());
}

namespace {
// One step of a dog's jump or lunge: warped ahead by the step, then moved by it once more. False
// when the warp finds no mesh there.
bool DogStep(NavMeshAgent* a, Transform* self, const Vector3& dir, float speed) {
    const Vector3 step = dir * (speed * Time::deltaTime());
    if (!a->Warp(self->position() + step)) {
        UlqDebug::Log("Outside Navmesh - Stop Jumping");
        return false;
    }
    a->Move(step);
    return true;
}
}  // namespace

// The dog's leap along `dir`, one step a frame: the mouth hazard opens 0.1 s in, and the leap ends
// after `length` seconds, on a stun, or where a step leaves the navigation mesh. With
// `keepLongerBite` the bite's own hazard time (set by the driver) is kept when it is the longer one.
Routine BaseScript::DogLunge(Ref<NavMeshAgent> nav, Ref<DogZombieAnimation> driver, Vector3 dir, float speed,
                             float length, bool keepLongerBite) {
    if (!nav || !DogStep(nav.get(), transform(), dir, speed)) co_return;
    co_await NextFrame{};
    float elapsed = 0;
    bool mouthOn = false;
    for (;;) {
        elapsed += Time::deltaTime();
        if (!mouthOn && elapsed >= 0.1f) {
            mouthOn = true;
            if (driver)
                driver->ActiveMouthDeathBox(keepLongerBite ? Mathf::Max(0.4f, driver->activeMouthDeathboxRemain)
                                                           : 0.4f);
        }
        if (elapsed >= length) {
            UlqDebug::Log("On Ground");
            break;
        }
        if (isStunning) {
            UlqDebug::Log("Stuning");
            break;
        }
        if (!nav || !DogStep(nav.get(), transform(), dir, speed)) break;
        co_await NextFrame{};
    }
}

Routine BaseScript::DogJumping() {
    NavMeshAgent* a = ActiveAgent();
    Transform* target = targetTransform.get();
    DogZombieAnimation* dog = dogAnimationScript.get();
    if (!a || !target || !dog) {
        UlqDebug::Log("Cant Jumping ......");
        // Leave the jump state rather than hold the dog in it for good.
        LogStuckOnce("the dog's jump lacks its navigation agent, target or driver");
        StartCoroutine(StopDogJump());
        co_return;
    }
    a->ResetPath();
    AIStatus = "Jumping";
    UlqDebug::Log("Dog jump Start");
    isDogJumpCooldown = true;
    const float speed = dog->JumpSpeed;
    a->speed = speed;
    const Vector3 start = transform()->position();
    const Vector3 end = target->position();
    const Vector3 dir = (end - start).normalized();
    co_await DogLunge(Ref<NavMeshAgent>(a), Ref<DogZombieAnimation>(dog), dir, speed, 0.5f, false);
    StartCoroutine(StopDogJump());
}

Routine BaseScript::StopDogJump() {
    if (!m_Jumping) co_return;
    AIStatus = "";
    if (NavMeshAgent* a = ActiveAgent()) {
        a->speed = idleSpeed_;
        a->ResetPath();
    }
    m_Jumping = false;
    isCastingSkill = false;
    const float cooldown = dogAnimationScript ? dogAnimationScript->JumpCooldown : 0.f;
    co_await WaitForSeconds{cooldown};
    isDogJumpCooldown = false;
}

Routine BaseScript::DogMelee() {
    NavMeshAgent* a = ActiveAgent();
    Transform* target = targetTransform.get();
    DogZombieAnimation* dog = dogAnimationScript.get();
    if (!a || !target || !dog) co_return;
    a->ResetPath();
    UlqDebug::Log("Dog Melee Start");
    isDogJumpCooldown = true;
    const float speed = 2;
    a->speed = speed;
    const Vector3 start = transform()->position();
    const Vector3 dir = (target->position() - start).normalized();
    co_await DogLunge(Ref<NavMeshAgent>(a), Ref<DogZombieAnimation>(dog), dir, speed, 0.4f, true);
    StopDogMelee();
}

void BaseScript::StopDogMelee() {
    AIStatus = "";
    if (NavMeshAgent* a = ActiveAgent()) {
        a->speed = idleSpeed_;
        a->ResetPath();
    }
}

bool BaseScript::IsGrounded() const {
    DogZombieAnimation* dog = dogAnimationScript.get();
    Transform* leg = dog ? dog->LegTranform.get() : nullptr;
    return leg && Physics::Raycast(leg->position(), Vector3::down, 0.3f, Physics::AllLayers);
}

bool BaseScript::IsCollisionWithMainCharater(float dis) const {
    DogZombieAnimation* dog = dogAnimationScript.get();
    Transform* head = dog ? dog->HeadTranform.get() : nullptr;
    if (!head) return false;
    const Vector3 origin = head->position() - Vector3(0, 0.35f, 0);
    for (float angle : {0.f, 15.f, -15.f, 7.5f, -7.5f}) {
        RaycastHit hit;
        const Vector3 dir = Quaternion::AngleAxis(angle, Vector3::up) * head->forward();
        if (Physics::Raycast(origin, dir, hit, dis, Physics::AllLayers) && hit.collider &&
            hit.collider->gameObject()->CompareTag(names::kTagMainCharacter))
            return true;
    }
    return false;
}

}  // namespace game
