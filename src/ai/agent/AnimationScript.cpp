/*
 * Drives an agent's animator and its visible body, which Start detaches so that it can face
 * another way than the agent moves. LateUpdate puts the body back on the agent each frame, then
 * AnimateAI sets the movement and crouch parameters and RotateAI turns the body. The attack
 * coroutines steer that turn through directionToFace and useCustomRotation, rest the gun aiming
 * where needed, and mostly end by starting the follow-up routine on the BaseScript. The animator
 * hashes must be filled before a parameter is set.
 */
#include "ai/agent/AnimationScript.h"

#include "ai/agent/BaseScript.h"
#include "ai/agent/CustomAIBehaviour.h"
#include "ai/agent/DynamicObject.h"
#include "ai/agent/MoveToTransform.h"
#include "ai/agent/Patrol.h"
#include "ai/agent/RotateToAimGunScript.h"
#include "ai/agent/Wander.h"
#include "engine/Log.h"
#include "engine/Serialize.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/anim/Animator.h"
#include "engine/nav/NavMeshAgent.h"
#include "foundation/RandomHelper.h"
#include "missionapi/ILevel.h"
#include "missionapi/IMission.h"

namespace game {

using namespace engine;

namespace {
// Keeps only the turn about the vertical axis.
Quaternion YawOnly(const Quaternion& q) {
    // From the facing direction rather than the Euler angles, which a half turn can give as
    // (180, 0, 180).
    Vector3 f = q * Vector3::forward;
    // A direction pointing straight up or down has no heading left once flattened, so it gives the
    // identity rotation instead of a look rotation from a near-zero vector.
    f.y = 0;
    return f.sqrMagnitude() > 1e-12f ? Quaternion::LookRotation(f) : Quaternion::identity;
}
Vector3 Flat(Vector3 v) {
    v.y = 0;
    return v;
}
}  // namespace

void AnimationScript::Awake() {
    SetHashes();
    if (AlwayRaiseWeapon) SetEngaging();
}

// The setHashes flag lets SetEngaging fill the hashes itself when it is called before Awake has
// run.
void AnimationScript::SetHashes() {
    crouchingHash = Animator::StringToHash("Crouching");
    engagingHash = Animator::StringToHash("Engaging");
    reloadingHash = Animator::StringToHash("Reloading");
    meleeHash = Animator::StringToHash("Melee");
    fireHash = Animator::StringToHash("Fire");
    sidewaysMoveHash = Animator::StringToHash("Horizontal");
    forwardsMoveHash = Animator::StringToHash("Forwards");
    dieRandomHash = Animator::StringToHash("die_random");
    stunHash = Animator::StringToHash("stun");
    fallHash = Animator::StringToHash("Falling");
    lyingHash = Animator::StringToHash("Lying");
    speedHash = Animator::StringToHash("Speed");
    parachuteHash = Animator::StringToHash("parachute");
    dash_preHash = Animator::StringToHash("dash_pre");
    dashHash = Animator::StringToHash("dash");
    bornHash = Animator::StringToHash("born");
    attackHash = Animator::StringToHash("attack");
    setHashes = true;
}

void AnimationScript::Start() {
    if (Transform* body = myAIBodyTransform.get()) {
        // The offset must be read before the body is detached: without a parent, its local
        // position would be its place in the world. The agent's own scale is applied here because
        // the parent no longer does it afterwards.
        bodyOffset = Vector3::Scale(body->localPosition(), transform()->localScale());
        body->SetParent(nullptr, true);
        IGameManager* gm = IGameManager::Instance();
        if (gm && gm->MissionType() == MISSION_TYPE::WEEKLY_EVENT &&
            gm->WeeklyEventType() == WEEKLY_EVENT::PLASTIC_ARMY) {
            ITargetScript* record = myBaseScript ? myBaseScript->MyTargetScript() : nullptr;
            if (record && record->myTeamID() != 2) body->SetLocalScale(Vector3(0.5f, 0.5f, 0.5f));
        }
    } else {
        Log::Warn("No transform set for 'myAIBodyTransform'.  Please assign a transform in the inspector!");
        SetEnabled(false);
        return;
    }
    agent = GetComponent<NavMeshAgent>();
    // Squared in place, because AnimateAI compares it with a squared distance: a set value of 1.5
    // becomes 2.25. Running Start twice would square it twice.
    minDistToCrouch = minDistToCrouch * minDistToCrouch;
    myTransform = transform();
    if (!myBaseScript) {
        Log::Warn("No Base Script found!  Please add one in the inspector!");
        SetEnabled(false);
        return;
    }
    // A negative top speed means none was set, so the BaseScript's value is used. PerTopSpeed
    // divides by it.
    if (maxMovementSpeed < 0) maxMovementSpeed = myBaseScript->maxSpeed_;
    if (Animator* a = animator_.get()) {
        a->speed = animatorSpeed;
    } else {
        Log::Warn("No animator component found!  Please add one in the inspector!");
        SetEnabled(false);
        return;
    }
    isCanStandup = true;
}

IRotateToAimGunScript* AnimationScript::rotateGunScript() const {
    return rotateGunScript_.get();
}

void AnimationScript::SetEngaging() {
    if (!setHashes) SetHashes();
    if (Animator* a = animator_.get()) a->SetBool(engagingHash, true);
}

// With AlwayRaiseWeapon set the engaging flag from Awake stays on, even when
// StartRunAwayFromPlayer asks to lower the weapon.
void AnimationScript::SetDisengage() {
    if (AlwayRaiseWeapon) return;
    if (Animator* a = animator_.get()) a->SetBool(engagingHash, false);
}

void AnimationScript::PlayReloadAnimation() {
    if (Animator* a = animator_.get()) a->SetTrigger(reloadingHash);
}

void AnimationScript::PlayFiringAnimation() {
    if (Animator* a = animator_.get()) a->SetTrigger(fireHash);
}

void AnimationScript::PlayDie() {
    if (Animator* a = animator_.get()) a->SetInteger(dieRandomHash, RandomHelper::Next(1, 4));
}

void AnimationScript::SetStun(bool on) {
    if (Animator* a = animator_.get()) a->SetBool(stunHash, on);
}
void AnimationScript::SetParachute(bool on) {
    if (Animator* a = animator_.get()) a->SetBool(parachuteHash, on);
}
void AnimationScript::SetFall(bool on) {
    if (Animator* a = animator_.get()) a->SetBool(fallHash, on);
}
void AnimationScript::SetLying(bool on) {
    if (Animator* a = animator_.get()) a->SetBool(lyingHash, on);
}
void AnimationScript::SetDash(bool on) {
    if (Animator* a = animator_.get()) a->SetBool(dashHash, on);
}

bool AnimationScript::IsCrouching() const {
    Animator* a = animator_.get();
    return a && a->GetBool(crouchingHash);
}

// Keeps the sign and does not clamp: with a top speed of 6, a speed of -3 gives -0.5 and 9 gives
// 1.5.
float AnimationScript::PerTopSpeed(float v) const {
    // A top speed of 0 (an agent that never moves) gives no locomotion rather than a division by 0.
    return maxMovementSpeed != 0 ? v / maxMovementSpeed : 0.f;
}

// The damping time makes the animator glide towards these values rather than jump. RotateAI may
// call this again after AnimateAI in the same frame to replace the targets.
void AnimationScript::SetForwardsAndSideways(float forwards, float sideways) {
    Animator* a = animator_.get();
    if (!a) return;
    const float dt = Time::deltaTime();
    a->SetFloat(forwardsMoveHash, forwards, animationDampTime, dt);
    a->SetFloat(sidewaysMoveHash, sideways, animationDampTime, dt);
}

void AnimationScript::ActivateAim(bool on) {
    if (RotateToAimGunScript* aim = rotateGunScript_.get()) {
        if (on) {
            aim->Activate();
        } else {
            aim->Deactivate();
        }
    }
}

// AnimateAI runs first and so measures movement against the body's facing from before this frame's
// turn; RotateAI comes second so that it can overrule the movement values. A stunned agent is
// neither animated nor turned here, and its body follows the agent only while it is lying.
void AnimationScript::LateUpdate() {
    Transform* body = myAIBodyTransform.get();
    Transform* self = myTransform.get();
    BaseScript* brain = myBaseScript.get();
    if (!body || !self || !brain) return;
    if (!brain->isStunning) {
        body->SetPosition(self->position() + bodyOffset);
        AnimateAI();
        RotateAI();
    } else if (brain->isLying) {
        body->SetPosition(self->position() + bodyOffset);
    }
}

void AnimationScript::AnimateAI() {
    Animator* a = animator_.get();
    Transform* body = myAIBodyTransform.get();
    BaseScript* brain = myBaseScript.get();
    if (!a || !body || !brain) return;
    NavMeshAgent* nav = agent.get();
    const Vector3 v = nav ? nav->desiredVelocity() : Vector3::zero;
    // The wanted velocity is split along the body's own axes, since the body may face away from
    // the path. With a top speed of 4, moving at 4 straight to the body's right gives 0 forwards
    // and 1 sideways.
    SetForwardsAndSideways(PerTopSpeed(Vector3::Dot(body->forward(), v)),
                           PerTopSpeed(Vector3::Dot(body->right(), v)));
    // This one is the plain speed, not a share of the top speed.
    a->SetFloat(speedHash, v.magnitude());
    if (brain->alwaysCrouch || alwaysCrouch) {
        a->SetBool(crouchingHash, true);
        return;
    }
    IGunScript* gun = gunScript.get();
    const bool firingFromCover = gun && gun->IsFiring() && brain->shouldFireFromCover;
    // minDistToCrouch already holds the square, made by Start.
    const bool nearCover =
        (myTransform->position() - brain->currentCoverNodePos).sqrMagnitude() < minDistToCrouch;
    const bool crouching = a->GetBool(crouchingHash);
    // An agent that is already crouched fails this test and falls to the second branch, which
    // stands it up once its cooldown is over, even in cover. So an agent staying in cover
    // alternates: with CrouchTime 2 and StandTime 3 it crouches for about 2 seconds, stands for
    // about 3, and crouches again.
    if (brain->inCover_ && !firingFromCover && nearCover && currentVelocityRatio < 0.3f && isCanCrouch &&
        !crouching) {
        a->SetBool(crouchingHash, true);
        StartCoroutine(SetStandUpCooldown());
    } else if (isCanStandup && crouching) {
        a->SetBool(crouchingHash, false);
        StartCoroutine(SetCrouchCooldown());
    }
}

// Holds the agent down for CrouchTime seconds after it crouches, so that the pose cannot flip back
// on the next frame.
Routine AnimationScript::SetStandUpCooldown() {
    isCanStandup = false;
    co_await WaitForSeconds{CrouchTime};
    isCanStandup = true;
}

// The counterpart for standing: no new crouch for StandTime seconds. The alwaysCrouch path in
// AnimateAI does not look at this flag.
Routine AnimationScript::SetCrouchCooldown() {
    isCanCrouch = false;
    co_await WaitForSeconds{StandTime};
    isCanCrouch = true;
}

// Picks one source for the heading, in order: the direction set by a coroutine, the target, then
// the agent's own movement. When none applies the body keeps its rotation. Nothing turns here
// during a skill, so skill routines have to call TurnBodyTowardTarget themselves.
void AnimationScript::RotateAI() {
    Transform* body = myAIBodyTransform.get();
    Transform* self = myTransform.get();
    BaseScript* brain = myBaseScript.get();
    if (!body || !self || !brain || brain->isCastingSkill) return;
    const float dt = Time::deltaTime();
    if (useCustomRotation && !brain->isStunning) {
        // A direction without a horizontal part is skipped, as YawOnly would turn the body to the
        // identity heading. The return below still applies, so custom rotation keeps the target
        // from taking over.
        if (Flat(directionToFace).sqrMagnitude() > 0) {
            newRotation = YawOnly(Quaternion::LookRotation(directionToFace));
            // The factor is a share of the remaining turn: turnSpeed 5 at a frame of 0.02 seconds
            // covers a tenth of it, so the turn slows as it nears the goal.
            body->SetRotation(Quaternion::Lerp(body->rotation(), newRotation, turnSpeed * dt));
        }
        return;
    }
    const bool facesTarget =
        brain->engaging || (brain->myIdleBehaviour_ == IdleBehaviour::Watch && brain->FireWhileWatching);
    Transform* target = brain->targetTransform.get();
    if (facesTarget && target && !brain->isStunning) {
        if (brain->MyAgentType_ == AgentType::SOLIDER || brain->MyAgentType_ == AgentType::EVELYN) {
            const Vector3 toTarget = target->position() - body->position();
            const float angle = Vector3::Angle(self->forward(), toTarget);
            // The angle lies between the agent's heading and the target. With minAngleToRotateBase
            // at 60, a target at 90 degrees makes the body face it and move sideways; at 30 the
            // body keeps the agent's heading, and at 150 it faces the opposite way and walks
            // backwards.
            if (minAngleToRotateBase < angle && angle < 180 - minAngleToRotateBase) {
                newRotation = YawOnly(Quaternion::LookRotation(toTarget));
            } else {
                NavMeshAgent* nav = agent.get();
                const float speed = nav ? nav->desiredVelocity().magnitude() : 0.f;
                const bool forward = angle < 90;
                newRotation = YawOnly(Quaternion::LookRotation(forward ? self->forward() : -self->forward()));
                // Replaces the values AnimateAI has just set: the body is being lined up with the
                // path, so the movement is purely forwards or, with a negative speed, backwards.
                SetForwardsAndSideways(PerTopSpeed(forward ? speed : -speed), 0);
            }
        } else {
            // Other agent types keep the body on the agent's heading even with a target.
            newRotation = YawOnly(Quaternion::LookRotation(self->forward()));
        }
        body->SetRotation(Quaternion::Slerp(body->rotation(), newRotation, dt * turnSpeed));
        return;
    }
    CustomAIBehaviour* current = brain->currentBehaviour.get();
    // A cast of a null behaviour gives null, so an agent without a current behaviour simply does
    // not turn. MoveToTransform counts only while there is a key transform to go to.
    const bool follows = dynamic_cast<Patrol*>(current) || dynamic_cast<Wander*>(current) ||
                         (dynamic_cast<MoveToTransform*>(current) && brain->keyTransform);
    if (follows) {
        newRotation = YawOnly(Quaternion::LookRotation(self->forward()));
        body->SetRotation(Quaternion::Lerp(body->rotation(), newRotation, turnSpeed * dt));
    }
}

// Does its own turn, apart from RotateAI, and also refreshes directionToFace, which the waiting
// loop in StartRockFall and the final direction in StartDash read. A target exactly above or below
// leaves the rotation alone.
void AnimationScript::TurnBodyTowardTarget() {
    Transform* body = myAIBodyTransform.get();
    Transform* target = myBaseScript ? myBaseScript->targetTransform.get() : nullptr;
    if (!body || !target) return;
    directionToFace = Flat(target->position() - body->position());
    if (directionToFace.sqrMagnitude() <= 0) return;
    newRotation = YawOnly(Quaternion::LookRotation(directionToFace));
    body->SetRotation(Quaternion::Lerp(body->rotation(), newRotation, turnSpeed * Time::deltaTime()));
}

// The melee animation starts at once, while RotateAI turns the body through useCustomRotation.
// After the turn and the animation time, the aim, the speed and isMeleeing are restored.
Routine AnimationScript::StartMelee() {
    if (Animator* a = animator_.get()) a->SetTrigger(meleeHash);
    ActivateAim(false);
    auto faceTarget = [this]() {
        Transform* body = myAIBodyTransform.get();
        Transform* target = myBaseScript ? myBaseScript->targetTransform.get() : nullptr;
        if (body && target) directionToFace = Flat(target->position() - body->position());
    };
    // The direction is set before custom rotation is switched on, so that RotateAI and the loop
    // test do not use one left by an earlier action.
    faceTarget();
    useCustomRotation = true;
    // The body, the BaseScript and the target are tested again after each wait, as they may go
    // away meanwhile. Losing one ends the turn but not the routine, so the clean-up below still
    // runs.
    while (isPlaying && myAIBodyTransform && myBaseScript && myBaseScript->targetTransform &&
           Vector3::Angle(directionToFace, myAIBodyTransform->forward()) > maxAngleDeviation) {
        faceTarget();
        co_await NextFrame{};
    }
    if (isPlaying && myAIBodyTransform) co_await WaitForSeconds{meleeAnimationLength};
    useCustomRotation = false;
    ActivateAim(true);
    if (BaseScript* brain = myBaseScript.get()) {
        brain->SetProperSpeed();
        brain->isMeleeing = false;
    }
}

// Unlike StartMelee, this triggers the animation only once the body faces the target. It then
// waits one second and starts RockFalling on the BaseScript.
Routine AnimationScript::StartRockFall() {
    ActivateAim(false);
    auto faceTarget = [this]() {
        Transform* body = myAIBodyTransform.get();
        Transform* target = myBaseScript ? myBaseScript->targetTransform.get() : nullptr;
        if (body && target) directionToFace = Flat(target->position() - body->position());
    };
    faceTarget();
    useCustomRotation = true;
    while (isPlaying && myAIBodyTransform && myBaseScript && myBaseScript->targetTransform &&
           Vector3::Angle(directionToFace, myAIBodyTransform->forward()) > maxAngleDeviation) {
        // The per-frame turn rests while a skill is cast, so this wind-up turns the body itself
        // (else a boss not already facing its target would wait here for good).
        TurnBodyTowardTarget();
        co_await NextFrame{};
    }
    if (isPlaying && myAIBodyTransform) {
        if (Animator* a = animator_.get()) a->SetTrigger(meleeHash);
        co_await WaitForSeconds{1.0f};
    }
    useCustomRotation = false;
    ActivateAim(true);
    if (BaseScript* brain = myBaseScript.get()) brain->StartCoroutine(brain->RockFalling());
}

Routine AnimationScript::StartDash() {
    float remaining = 2;
    if (!isPlaying || !myAIBodyTransform) {
        co_await NextFrame{};
    } else {
        if (Animator* a = animator_.get()) a->SetTrigger(dash_preHash);
        // The wind-up follows the target for about 2 seconds and ends once the count falls below
        // 0: with frames of 0.5 seconds the loop runs five times.
        while (remaining >= 0) {
            remaining -= Time::deltaTime();
            TurnBodyTowardTarget();
            co_await NextFrame{};
        }
    }
    co_await NextFrame{};
    SetDash(true);
    BaseScript* brain = myBaseScript.get();
    if (!brain) co_return;
    Transform* target = brain->targetTransform.get();
    if (Transform* body = myAIBodyTransform.get(); body && target)
        directionToFace = Flat(target->position() - body->position());
    // The flat direction is not normalized, so its length is the horizontal distance to the
    // target. Without a target the last direction and a zero position are passed.
    brain->StartCoroutine(brain->Dashing(directionToFace, target ? target->position() : Vector3::zero));
}

// A 5 second attack that keeps turning towards the target. The death box is switched on after
// about 1 second and off after about 4, so it is live for about 3.
Routine AnimationScript::StartTheLuoi() {
    if (Animator* a = animator_.get()) a->SetTrigger(attackHash);
    float remaining = 5;
    bool hazardOn = false, hazardOff = false;
    while (remaining >= 0) {
        remaining -= Time::deltaTime();
        TurnBodyTowardTarget();
        BaseScript* brain = myBaseScript.get();
        ITurnOffDeathBox* hazard = brain ? brain->GetComponent<ITurnOffDeathBox>() : nullptr;
        // Each flag lets its step run once. On is tested before off, so one very long frame that
        // passes both marks still enables and then disables the box in the right order.
        if (!hazardOn && remaining < 4) {
            hazardOn = true;
            if (brain) brain->CheckSendTheLuoiTrigger();
            if (hazard) hazard->EnableDeathBox();
        }
        if (!hazardOff && remaining < 1) {
            hazardOff = true;
            if (hazard) hazard->DisableDeathBox();
        }
        co_await NextFrame{};
    }
    if (BaseScript* brain = myBaseScript.get()) brain->StartCoroutine(brain->StopTheLuoi());
}

Routine AnimationScript::StartSpawnZombie() {
    // The count is read once, so a change during the routine has no effect. Each spawn takes 0.35
    // seconds, so 4 of them take about 1.4; with 0 the routine goes straight to StopSpawnZombie.
    const int count = myBaseScript ? myBaseScript->NumberOfZombie : 0;
    for (int i = 0; i < count; ++i) {
        if (Animator* a = animator_.get()) a->SetTrigger(bornHash);
        if (BaseScript* brain = myBaseScript.get()) brain->SpawningZombie();
        co_await WaitForSeconds{0.35f};
    }
    if (BaseScript* brain = myBaseScript.get()) brain->StartCoroutine(brain->StopSpawnZombie());
}

// Takes the escape direction once and does not follow later changes. Custom rotation is left on,
// so RotateAI holds this heading until something else clears it.
void AnimationScript::StartRunAwayFromPlayer() {
    SetDisengage();
    if (myBaseScript) {
        directionToFace = myBaseScript->directionToRunAwayFromMainPlayer.normalized();
        directionToFace.y = 0;
    }
    useCustomRotation = true;
}

Routine AnimationScript::DynamicObjectAnimation(std::string transitionName, Vector3 dir,
                                                DynamicObject* dynamicObjectScript) {
    // Held through a Ref because the object may be gone after the waits below; each use tests it
    // again.
    Ref<DynamicObject> behaviour(dynamicObjectScript);
    directionToFace = Flat(dir);
    useCustomRotation = true;
    while (myAIBodyTransform &&
           Vector3::Angle(directionToFace, myAIBodyTransform->forward()) > maxAngleDeviation)
        co_await NextFrame{};
    co_await WaitForSeconds{0.25f};
    // Remembers whether the aim was on, so that an aim already off beforehand is not switched on
    // at the end.
    bool reactivate = false;
    if (RotateToAimGunScript* aim = rotateGunScript_.get(); aim && aim->isEnabled) {
        aim->Deactivate();
        reactivate = true;
    }
    if (behaviour) behaviour->AffectDynamicObject();
    // The wait is entered only if the trigger exists: without it no transition might ever start,
    // and WaitForAnimationToFinish would not return.
    if (Animator* a = animator_.get(); a && a->HasParameter(transitionName)) {
        a->SetTrigger(transitionName);
        co_await WaitForAnimationToFinish();
    }
    if (reactivate) ActivateAim(true);
    if (behaviour) behaviour->EndDynamicObjectUsage();
    useCustomRotation = false;
}

// Watches the animator's second layer (index 1) and lets a transition already running end, then
// waits for the next one to start and to end.
Routine AnimationScript::WaitForAnimationToFinish() {
    Ref<Animator> a(animator_.get());
    // Without a second layer there is no transition to wait for (the wait below would never end).
    if (!a || a->layerCount() < 2) co_return;
    // Named awaiters: a temporary holding a capturing lambda does not survive the suspension.
    const WaitWhile inTransition{[a] { return a && a->IsInTransition(1); }};
    // A vanished animator counts as started here and as not in transition above, so all three
    // waits finish instead of hanging.
    const WaitUntil transitionStarts{[a] { return !a || a->IsInTransition(1); }};
    co_await inTransition;
    co_await transitionStarts;
    co_await inTransition;
}

// The registered names are separate from the C++ ones: "animator" stands for animator_ and
// "rotateGunScript" for rotateGunScript_. Working state such as useCustomRotation and
// directionToFace is not registered.
TAVIK_REGISTER(AnimationScript, Behaviour) {
    using A = AnimationScript;
    c.Field("AlwayRaiseWeapon", &A::AlwayRaiseWeapon);
    c.Field("alwaysCrouch", &A::alwaysCrouch);
    c.Field("animationDampTime", &A::animationDampTime);
    c.Field("animator", &A::animator_);
    c.Field("animatorSpeed", &A::animatorSpeed);
    c.Field("currentVelocityRatio", &A::currentVelocityRatio);
    c.Field("gunScript", &A::gunScript);
    c.Field("maxAngleDeviation", &A::maxAngleDeviation);
    c.Field("maxMovementSpeed", &A::maxMovementSpeed);
    c.Field("meleeAnimationLength", &A::meleeAnimationLength);
    c.Field("minAngleToRotateBase", &A::minAngleToRotateBase);
    c.Field("minDistToCrouch", &A::minDistToCrouch);
    c.Field("myAIBodyTransform", &A::myAIBodyTransform);
    c.Field("myBaseScript", &A::myBaseScript);
    c.Field("rotateGunScript", &A::rotateGunScript_);
    c.Field("turnSpeed", &A::turnSpeed);
    c.Field("CrouchTime", &A::CrouchTime);
    c.Field("StandTime", &A::StandTime);
    c.Method("SetEngaging", &A::SetEngaging);
    c.Method("SetDisengage", &A::SetDisengage);
    c.Method("PlayDie", &A::PlayDie);
    c.Method("StartMelee", &A::StartMelee);
    c.Method("StartDash", &A::StartDash);
    c.Method("StartTheLuoi", &A::StartTheLuoi);
    c.Method("StartRockFall", &A::StartRockFall);
    c.Method("StartSpawnZombie", &A::StartSpawnZombie);
}

}  // namespace game
