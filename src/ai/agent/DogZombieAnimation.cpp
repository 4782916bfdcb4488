/*
 * Drives a dog's visible body, which is detached from the object that navigates. Start cuts the
 * body loose and settles the mouth hazard; after that Update runs the bite timer that keeps the
 * hazard live, and LateUpdate moves, animates and turns the body. StartMelee and PlayJumpAnimation
 * first wait on FaceTarget, which steers RotateAI through directionToFace and useCustomRotation,
 * then set their trigger and start the agent's own bite or leap routine. Without a body, agent
 * script or animator the component disables itself.
 */
#include "ai/agent/DogZombieAnimation.h"

#include "ai/agent/BaseScript.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Serialize.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/anim/Animator.h"
#include "engine/nav/NavMeshAgent.h"

namespace game {

using namespace engine;

namespace {
Quaternion YawOnly(const Quaternion& q) {
    // From the facing direction rather than the Euler angles, which a half turn can give as
    // (180, 0, 180).
    Vector3 f = q * Vector3::forward;
    // A direction straight up or down has no length left once flattened, hence the identity
    // fallback below.
    f.y = 0;
    return f.sqrMagnitude() > 1e-12f ? Quaternion::LookRotation(f) : Quaternion::identity;
}
}  // namespace

void DogZombieAnimation::Awake() {
    SetHashes();
}

// The strings must match the animator's parameter names exactly; the hashes are then reused for
// every later set.
void DogZombieAnimation::SetHashes() {
    dieHash = Animator::StringToHash("Die");
    speedHash = Animator::StringToHash("Speed");
    jumpHash = Animator::StringToHash("Jump");
    meleeHash = Animator::StringToHash("Melee");
    stunHash = Animator::StringToHash("stun");
    setHashes = true;
}

void DogZombieAnimation::Start() {
    if (Transform* body = myAIBodyTransform.get()) {
        // Measured before detaching, while localPosition is still relative to the parent.
        // LateUpdate adds this offset to the root's position without rotating it.
        bodyOffset = Vector3::Scale(body->localPosition(), transform()->localScale());
        body->SetParent(nullptr, true);
    } else {
        Log::Warn("No transform set for 'myAIBodyTransform'.  Please assign a transform in the inspector!");
        SetEnabled(false);
        return;
    }
    agent = GetComponent<NavMeshAgent>();
    myTransform = transform();
    if (!myBaseScript) {
        Log::Warn("No Base Script found!  Please add one in the inspector!");
        SetEnabled(false);
        return;
    }
    // A negative limit means "take the agent's own", and -1 is the default.
    if (maxMovementSpeed < 0) maxMovementSpeed = myBaseScript->maxSpeed_;
    if (Animator* a = animator.get()) {
        a->speed = animatorSpeed;
    } else {
        Log::Warn("No animator component found!  Please add one in the inspector!");
        SetEnabled(false);
        return;
    }
    // An assigned volume wins, then one found under the head, and only then is the prefab
    // instantiated there.
    if (!MouthDeathBox && HeadTranform)
        MouthDeathBox = HeadTranform->gameObject()->GetComponentInChildren<IDeathBox>(true);
    if (IDeathBox* box = MouthDeathBox.get()) {
        mouthObject_ = GameObjectOf(box);
    } else if (HeadTranform) {
        if (GameObject* templ = Resources::Load<GameObject>(kMouthDeathBoxPrefab)) {
            GameObject* mouth = Instantiate(templ, HeadTranform.get());
            mouth->transform()->SetLocalScale(Vector3::one);
            mouth->transform()->SetLocalPosition(Vector3::zero);
            mouthObject_ = mouth;
            MouthDeathBox = mouth->GetComponent<IDeathBox>();
            if (!MouthDeathBox)
                Log::Warn("DogZombieAnimation: the mouth hazard '{}' carries no death volume",
                          kMouthDeathBoxPrefab);
        } else {
            Log::Warn("DogZombieAnimation: no mouth hazard template '{}'; the dog bites without one",
                      kMouthDeathBoxPrefab);
        }
    }
    // Has to follow the choice of mouthObject_, which SetMouth acts on, so that the hazard starts
    // switched off.
    SetMouth(false);
    // Whatever the two ranges held before, they are 2.5 and 5 from here on.
    minRangeToJump = 2.5f;
    RangeToJump = 5;
}

// Touches the object only when its state differs, so Update can call this every frame.
void DogZombieAnimation::SetMouth(bool on) {
    if (GameObject* mouth = mouthObject_.get(); mouth && mouth->activeSelf() != on) mouth->SetActive(on);
}

void DogZombieAnimation::Update() {
    if (activeMouthDeathboxRemain > 0) {
        // The hazard is still on in the frame that takes the timer to zero or below, and goes off
        // in the next, so even a tiny time gives it one frame.
        activeMouthDeathboxRemain -= Time::deltaTime();
        SetMouth(true);
    } else {
        SetMouth(false);
    }
}

// Since the body no longer has the root as its parent, it follows only through this copy of the
// position.
void DogZombieAnimation::LateUpdate() {
    Transform* body = myAIBodyTransform.get();
    Transform* self = myTransform.get();
    if (!body || !self || !myBaseScript) return;
    body->SetPosition(self->position() + bodyOffset);
    AnimateAI();
    RotateAI();
}

// Picks the navigation speed together with the animation: engaging gives maxSpeed_ and 1,
// wandering idleSpeed_ and 0.3, standing still 0 and 0. Engaging counts even when the desired
// velocity is zero.
void DogZombieAnimation::AnimateAI() {
    BaseScript* brain = myBaseScript.get();
    Animator* a = animator.get();
    if (!brain || !a) return;
    NavMeshAgent* nav = agent.get();
    const Vector3 v = nav ? nav->desiredVelocity() : Vector3::zero;
    const bool engaging = brain->IsEnaging();
    if (v != Vector3::zero || engaging) {
        if (nav) nav->speed = engaging ? brain->maxSpeed_ : brain->idleSpeed_;
        a->SetFloat(speedHash, engaging ? 1.0f : 0.3f);
    } else {
        if (nav) nav->speed = 0;
        a->SetFloat(speedHash, 0);
    }
}

void DogZombieAnimation::RotateAI() {
    BaseScript* brain = myBaseScript.get();
    Transform* body = myAIBodyTransform.get();
    Transform* self = myTransform.get();
    if (!brain || !body || !self) return;
    const float dt = Time::deltaTime();
    // A requested facing overrides the walking direction unless the agent is stunned. With a zero
    // direction the body keeps its present rotation.
    if (useCustomRotation && !brain->isStunning) {
        if (directionToFace.sqrMagnitude() > 0) {
            newRotation = YawOnly(Quaternion::LookRotation(directionToFace));
            // Covers a share of the remaining turn: at turnSpeed 8 and 60 frames a second, about
            // 0.13 of it per frame, so the turn slows as it nears its end.
            body->SetRotation(Quaternion::Lerp(body->rotation(), newRotation, turnSpeed * dt));
        }
        return;
    }
    newRotation = YawOnly(Quaternion::LookRotation(self->forward()));
    if (!brain->engaging || !brain->targetTransform || brain->isStunning) {
        body->SetRotation(Quaternion::Lerp(body->rotation(), newRotation, turnSpeed * dt));
    } else {
        body->SetRotation(Quaternion::Slerp(body->rotation(), newRotation, dt * turnSpeed));
    }
}

// Waits until the body points within maxAngleDeviation of the target, or the target or body is
// lost. The direction is taken anew each frame, so a moving target is followed. useCustomRotation
// is left on, and the caller has to clear it.
Routine DogZombieAnimation::FaceTarget(bool requirePlaying) {
    auto refresh = [this]() {
        Transform* body = myAIBodyTransform.get();
        Transform* target = myBaseScript ? myBaseScript->targetTransform.get() : nullptr;
        if (!body || !target) return false;
        directionToFace = target->position() - body->position();
        directionToFace.y = 0;
        return true;
    };
    refresh();
    useCustomRotation = true;
    // refresh must stand before the angle test, because it is what proves that the body still
    // exists.
    while ((!requirePlaying || isPlaying) && refresh() &&
           Vector3::Angle(directionToFace, myAIBodyTransform->forward()) > maxAngleDeviation)
        co_await NextFrame{};
}

// With a length of 3 seconds, the agent's bite routine starts 0.15 seconds after the trigger, the
// mouth is live for 1.2 seconds from that point, and the last wait of 2.85 seconds fills up the 3.
Routine DogZombieAnimation::StartMelee() {
    co_await FaceTarget(true);
    if (isPlaying && myAIBodyTransform) {
        if (Animator* a = animator.get()) a->SetTrigger(meleeHash);
        co_await WaitForSeconds{0.15f};
        activeMouthDeathboxRemain = meleeAnimationLength * 0.4f;
        if (BaseScript* brain = myBaseScript.get()) brain->StartCoroutine(brain->DogMelee());
        co_await WaitForSeconds{meleeAnimationLength - 0.15f};
    }
    // Reached also when the bite was skipped, so the agent is told that the melee is over in both
    // cases.
    useCustomRotation = false;
    if (BaseScript* brain = myBaseScript.get()) brain->StopMelee();
}

// Passes false to FaceTarget, so isPlaying doesn't cut this turn short. Custom facing is released
// before DogJumping takes over.
Routine DogZombieAnimation::PlayJumpAnimation() {
    co_await FaceTarget(false);
    if (Animator* a = animator.get()) a->SetTrigger(jumpHash);
    co_await WaitForSeconds{0.15f};
    useCustomRotation = false;
    if (BaseScript* brain = myBaseScript.get()) brain->StartCoroutine(brain->DogJumping());
}

void DogZombieAnimation::PlayDieAnimation() {
    if (Animator* a = animator.get()) a->SetTrigger(dieHash);
}

void DogZombieAnimation::PlayStunAnimation(bool value) {
    if (Animator* a = animator.get()) a->SetBool(stunHash, value);
}

// The hashes, the facing state and the mouth timer are worked out at run time and are not
// registered.
TAVIK_REGISTER(DogZombieAnimation, Behaviour) {
    using D = DogZombieAnimation;
    c.Field("myBaseScript", &D::myBaseScript);
    c.Field("HeadTranform", &D::HeadTranform);
    c.Field("LegTranform", &D::LegTranform);
    c.Field("myAIBodyTransform", &D::myAIBodyTransform);
    c.Field("animator", &D::animator);
    c.Field("JumpSpeed", &D::JumpSpeed);
    c.Field("JumpCooldown", &D::JumpCooldown);
    c.Field("minRangeToJump", &D::minRangeToJump);
    c.Field("RangeToJump", &D::RangeToJump);
    c.Field("maxMovementSpeed", &D::maxMovementSpeed);
    c.Field("animatorSpeed", &D::animatorSpeed);
    c.Field("maxAngleDeviation", &D::maxAngleDeviation);
    c.Field("turnSpeed", &D::turnSpeed);
    c.Field("meleeAnimationLength", &D::meleeAnimationLength);
    c.Field("MouthDeathBox", &D::MouthDeathBox);
    c.Method("StartMelee", &D::StartMelee);
    c.Method("PlayJumpAnimation", &D::PlayJumpAnimation);
    c.Method("ActiveMouthDeathBox", &D::ActiveMouthDeathBox);
    c.Method("PlayDieAnimation", &D::PlayDieAnimation);
    c.Method("PlayStunAnimation", &D::PlayStunAnimation);
}

}  // namespace game
