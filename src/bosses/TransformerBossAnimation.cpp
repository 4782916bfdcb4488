/*
 * Works in two stages each frame. Update counts down to the next side step and hands triggers to
 * the animator; LateUpdate then turns the upper body, right arm and registered guns, so the
 * turning lands on top of the animated pose. Skills steer it from outside through a count of open
 * requests, the right-hand flag with its return timer, and the gun list. Awake must have hashed
 * the trigger names before a trigger is sent, and Start records the arm's rest rotation that the
 * return blend ends at.
 */
#include "bosses/TransformerBossAnimation.h"

#include <algorithm>

#include "bosses/BossCommon.h"
#include "bosses/TransformerSkillBomXang.h"
#include "engine/Serialize.h"
#include "engine/Time.h"
#include "engine/anim/Animator.h"
#include "foundation/RandomHelper.h"
#include "foundation/UlqDebug.h"
#include "missionapi/MissionApi.h"

namespace game {

using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

TAVIK_REGISTER(TransformerBossAnimation, engine::Behaviour) {
    using A = TransformerBossAnimation;
    c.Field("animator", &A::animator);
    c.Field("MoveTimeCycleMin", &A::MoveTimeCycleMin);
    c.Field("MoveTimeCycleMax", &A::MoveTimeCycleMax);
    c.Field("UpperBody", &A::UpperBody);
    c.Field("RighHand", &A::RighHand);
    c.Field("MainBody", &A::MainBody);
    c.Field("LuoiLaser", &A::LuoiLaser);
    c.Method("WalkL", &A::WalkL);
    c.Method("WalkR", &A::WalkR);
    c.Method("WalkLBack", &A::WalkLBack);
    c.Method("WalkRBack", &A::WalkRBack);
    c.Method("FireR", &A::FireR);
    c.Method("FireL", &A::FireL);
    c.Method("ReloadAnimLeftHand", &A::ReloadAnimLeftHand);
    c.Method("AnimateRightHand", &A::AnimateRightHand);
    c.Method("ChangePhase", &A::ChangePhase);
    c.Method("RequestOpen", &A::RequestOpen);
    c.Method("RequestClose", &A::RequestClose);
}

void TransformerBossAnimation::Awake() {
    hWalkL_ = engine::Animator::StringToHash("WalkL");
    hWalkLBack_ = engine::Animator::StringToHash("WalkLBack");
    hWalkR_ = engine::Animator::StringToHash("WalkR");
    hWalkRBack_ = engine::Animator::StringToHash("WalkRBack");
    hFireL_ = engine::Animator::StringToHash("FireL");
    hFireR_ = engine::Animator::StringToHash("FireR");
    hChangePhase_ = engine::Animator::StringToHash("ChangePhase");
    hOpen_ = engine::Animator::StringToHash("Open");
    hClose_ = engine::Animator::StringToHash("Close");
}

void TransformerBossAnimation::Start() {
    _MoveTime = RandomHelper::Next(MoveTimeCycleMin, MoveTimeCycleMax);
    _MainPlayerTransform = TransformOf(bosses::MainPlayer());
    // The rest rotation is kept relative to the parent, so it still fits after the body has
    // turned.
    if (RighHand) _OriginRighHand = RighHand->localRotation();
}

void TransformerBossAnimation::Trigger(int hash) {
    if (animator) animator->SetTrigger(hash);
}

// Each step records the side together with its trigger, because Update picks the next step from
// it: -1 or 1 leads to the matching step back, 0 to a new step outward.
void TransformerBossAnimation::WalkL() {
    _CurrentSide = -1;
    Trigger(hWalkL_);
}
void TransformerBossAnimation::WalkR() {
    _CurrentSide = 1;
    Trigger(hWalkR_);
}
void TransformerBossAnimation::WalkLBack() {
    _CurrentSide = 0;
    Trigger(hWalkLBack_);
}
void TransformerBossAnimation::WalkRBack() {
    _CurrentSide = 0;
    Trigger(hWalkRBack_);
}
void TransformerBossAnimation::FireR() { Trigger(hFireR_); }
// Unlike FireR, the left hand's trigger comes two seconds after the call.
void TransformerBossAnimation::FireL() { StartCoroutine(ReloadAnimLeftHand(2)); }

engine::Routine TransformerBossAnimation::ReloadAnimLeftHand(float delay) {
    co_await engine::WaitForSeconds{delay};
    UlqDebug::CLog("fire L");
    Trigger(hFireL_);
}

void TransformerBossAnimation::AnimateRightHand(bool on) {
    _ManualRotateRightHand = on;
    // Starts the one-second countdown that TurnRightHand uses to blend the arm back to rest.
    if (!on) _RerturnOriginTime = 1;
}

void TransformerBossAnimation::ChangePhase() { Trigger(hChangePhase_); }

void TransformerBossAnimation::RequestOpen() {
    // Only the change from none to one sends the trigger. Two overlapping skills bring the count
    // to 2 with one "Open"; the first close leaves 1 and the second reaches 0 and sends "Close".
    if (_CurrentRequestCount <= 0) {
        _CurrentRequestCount = 0;
        Trigger(hOpen_);
    }
    _CurrentRequestCount += 1;
}

void TransformerBossAnimation::RequestClose() {
    if (_CurrentRequestCount <= 0) {
        UlqDebug::LogWarning("TransformerBossAnimation: a close request without an open one is ignored");
        return;
    }
    _CurrentRequestCount -= 1;
    if (_CurrentRequestCount == 0) Trigger(hClose_);
}

void TransformerBossAnimation::AddRotate6NongGun(Transform* gun) {
    if (!gun) return;
    // Guns destroyed since the last call are dropped first. A gun already listed is not added
    // again, so a single removal is enough.
    std::erase_if(List6NongGun, [](const engine::Ref<Transform>& t) { return !t; });
    if (std::none_of(List6NongGun.begin(), List6NongGun.end(),
                     [gun](const engine::Ref<Transform>& t) { return t.get() == gun; }))
        List6NongGun.emplace_back(gun);
}

void TransformerBossAnimation::RemoveRotate6NongGun(Transform* gun) {
    std::erase_if(List6NongGun, [gun](const engine::Ref<Transform>& t) { return !t || t.get() == gun; });
}

void TransformerBossAnimation::Update() {
    _MoveTime -= engine::Time::deltaTime();
    if (_MoveTime > 0) return;
    // A fresh wait is drawn for each step, so the time spent at a side and the time spent in the
    // middle differ.
    _MoveTime = RandomHelper::Next(MoveTimeCycleMin, MoveTimeCycleMax);
    if (_CurrentSide == 0) {
        // The sign of the draw picks the side.
        if (RandomHelper::Next(-1.f, 1.f) < 0) {
            WalkL();
        } else {
            WalkR();
        }
    } else if (_CurrentSide == -1) {
        WalkLBack();
    } else {
        WalkRBack();
    }
}

Transform* TransformerBossAnimation::Player() {
    // Looked up again while the reference is empty, which covers a player who appears after Start
    // or is replaced.
    if (!_MainPlayerTransform) _MainPlayerTransform = TransformOf(bosses::MainPlayer());
    return _MainPlayerTransform.get();
}

void TransformerBossAnimation::LateUpdate() {
    const float dt = engine::Time::deltaTime();
    Transform* player = Player();
    if (UpperBody && RighHand && player) {
        const Vector3 p = player->position();
        TurnUpperBody(p);
        TurnRightHand(p, dt);
        for (const auto& gun : List6NongGun)
            if (gun) gun->LookAt(p);
    }
    // Comes after the turning, so the beams start from where the body stands in this frame's final
    // pose. It runs even when there is no player to turn to.
    if (LuoiLaser) LuoiLaser->UpdateLaserUnit();
}

void TransformerBossAnimation::TurnUpperBody(const Vector3& player) {
    const Vector3 at = UpperBody->position();
    // The target is taken at the body's own height, so the body turns sideways but does not tilt
    // toward a higher or lower player.
    const Vector3 target(player.x, at.y, player.z);
    const Vector3 flat = target - at;
    // The up vector is horizontal, which rolls the part a quarter turn: for a player straight
    // along +z, flat is (0,0,1) and the cross product with down points along (1,0,0).
    UpperBody->LookAt(target, Vector3::Cross(flat, Vector3::down));
}

void TransformerBossAnimation::TurnRightHand(const Vector3& player, float dt) {
    if (_ManualRotateRightHand) {
        // -1 marks that no aim is in progress. The blend weight then starts at 0 and grows by dt
        // up to 1, so the arm swings onto the player over one second instead of snapping.
        if (StartRotateRightHandTime == -1) StartRotateRightHandTime = 0;
        // Builds axes that put the hand's x axis along d, so its negative x side faces the player.
        // With d = (0,0,1), u is (1,0,0) and f is (0,1,0).
        const Vector3 d = RighHand->position() - player;
        const Vector3 u = Vector3::Cross(Vector3::up, d);
        const Vector3 f = Vector3::Cross(d, u);
        const Quaternion aimed = Quaternion::LookRotation(f, u);
        RighHand->SetRotation(Quaternion::Slerp(RighHand->rotation(), aimed, StartRotateRightHandTime));
        // Saved on each aiming frame, so the way back starts at the last aimed pose, whenever the
        // aim is switched off.
        LastRightHandQuat = RighHand->localRotation();
        StartRotateRightHandTime = std::min(1.f, StartRotateRightHandTime + dt);
    } else if (_RerturnOriginTime > 0) {
        // Resets the marker so that the next aim eases in from 0 again.
        StartRotateRightHandTime = -1;
        _RerturnOriginTime -= dt;
        if (_RerturnOriginTime <= 0) UlqDebug::CLog("Stop RighHand");
        // The weight rises as the timer falls: 0.75 s left gives 0.25. The last step can take the
        // timer below 0, and the clamp then holds the weight at 1. After that this method leaves
        // the arm to the animator.
        RighHand->SetLocalRotation(
            Quaternion::Lerp(LastRightHandQuat, _OriginRighHand, std::clamp(1 - _RerturnOriginTime, 0.f, 1.f)));
    }
}

}  // namespace game
