/*
 * Fires volleys at the player for FireTime seconds after DoAction. Update runs the clock and calls
 * FireStep, which lets the shared volley helper decide whether a shot is due, then plays the
 * effects and launches the projectile. Meanwhile the body animation aims the right arm or the gun;
 * DoAction switches that on and Update switches it off when the time is up.
 */
#include "bosses/TransformerSkillFire.h"

#include "bosses/BossCommon.h"
#include "bosses/TransformerBossAnimation.h"
#include "engine/Serialize.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/audio/AudioSource.h"
#include "foundation/RandomHelper.h"
#include "missionapi/MissionApi.h"

namespace game {

using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

TAVIK_REGISTER(TransformerSkillFire, TransformerSkillBase) {
    using S = TransformerSkillFire;
    c.Field("FireTime", &S::FireTime);
    c.Field("BulletPrefab", &S::BulletPrefab);
    c.Field("BulletSpawner", &S::BulletSpawner);
    c.Field("SpawnPosition", &S::SpawnPosition);
    c.Field("GunTransform", &S::GunTransform);
    c.Field("FireRate", &S::FireRate);
    c.Field("MinBulletPerVolley", &S::MinBulletPerVolley);
    c.Field("MaxBulletPerVolley", &S::MaxBulletPerVolley);
    c.Field("MinTimeVolley", &S::MinTimeVolley);
    c.Field("MaxExtraTimeVolley", &S::MaxExtraTimeVolley);
    c.Field("FireInaccuracy", &S::FireInaccuracy);
    c.Field("muzzleFlash", &S::muzzleFlash);
    c.Field("muzzleFlashSpawn", &S::muzzleFlashSpawn);
    c.Field("mAudioClip_Sung", &S::mAudioClip_Sung);
    c.Field("RighHandSkill", &S::RighHandSkill);
    c.Field("LeftHandSkill", &S::LeftHandSkill);
    c.Field("LookAtTargetWhileFiring", &S::LookAtTargetWhileFiring);
    c.Field("TransformerBossAnimation", &S::TransformerBossAnimation);
}

void TransformerSkillFire::init() {
    TransformerSkillBase::init();
    // Without a gun of its own, the skill turns its own transform.
    if (!GunTransform) GunTransform = transform();
    if (muzzleFlashSpawn) {
        mAudioSource_Sung = bosses::AddSource(muzzleFlashSpawn->gameObject());
    } else {
        LogMissingOnce("TransformerSkillFire.muzzleFlashSpawn", "a gun skill without a muzzle fires silently");
    }
}

void TransformerSkillFire::DoAction() {
    TransformerSkillBase::DoAction();
    // Calling DoAction again while firing sets the clock back to the full time.
    mFiringTimeRemain = FireTime;
    if (RighHandSkill && TransformerBossAnimation) TransformerBossAnimation->_ManualRotateRightHand = true;
    if (LookAtTargetWhileFiring) {
        if (TransformerBossAnimation) {
            // From now on the body's LateUpdate turns the gun to the player on every frame, not
            // only when a shot is fired.
            TransformerBossAnimation->AddRotate6NongGun(GunTransform);
        } else {
            LogMissingOnce("TransformerSkillFire.TransformerBossAnimation", "no body animation: the gun does not track");
        }
    }
}

void TransformerSkillFire::Update() {
    if (mFiringTimeRemain > 0) {
        mFiringTimeRemain -= engine::Time::deltaTime();
        // The frame that crosses zero releases the arm and gun but still takes a last FireStep.
        // With 0.01 s left and a 0.02 s frame, the clock goes to -0.01, and the next frame
        // deactivates the skill.
        if (mFiringTimeRemain <= 0) {
            if (RighHandSkill && TransformerBossAnimation) {
                // These two writes do the same as AnimateRightHand(false): the arm returns to rest
                // over one second.
                TransformerBossAnimation->_ManualRotateRightHand = false;
                TransformerBossAnimation->_RerturnOriginTime = 1;
            }
            if (LookAtTargetWhileFiring && TransformerBossAnimation)
                TransformerBossAnimation->RemoveRotate6NongGun(GunTransform);
        }
        FireStep();
    } else if (Active) {
        // The stop callbacks run once, when the firing has ended.
        DeActive();
    }
}

void TransformerSkillFire::FireStep() {
    const float dt = engine::Time::deltaTime();
    const bosses::VolleySettings gun{MinBulletPerVolley, MaxBulletPerVolley, MinTimeVolley, MaxExtraTimeVolley,
                                     FireRate};
    // The cooldown, volley timer and rounds left are members because they carry the volley from
    // frame to frame. They are not reset in DoAction, so a new run goes on from where the last one
    // stopped.
    if (!bosses::VolleyStep(dt, true, gun, FireCd, VolleyTimer, CurrentBulletPerVolley)) return;
    bosses::SpawnMuzzleFlash(muzzleFlash, muzzleFlashSpawn, Vector3(-90, 0, 0), 0.3f);
    bosses::PlayClip(mAudioSource_Sung, mAudioClip_Sung);
    // The start callbacks run again with each shot, besides their run in DoAction, so they must
    // bear being repeated.
    bosses::RunIfAny(StartSkillEventDelegates);
    // No rounds left means this shot ends the volley, and the left hand's animation follows two
    // seconds later.
    if (LeftHandSkill && CurrentBulletPerVolley <= 0) {
        if (TransformerBossAnimation) {
            // The coroutine is started on the body animation, not on this skill.
            TransformerBossAnimation->StartCoroutine(TransformerBossAnimation->ReloadAnimLeftHand(2));
        } else {
            LogMissingOnce("TransformerSkillFire.TransformerBossAnimation", "no body animation: no reload animation");
        }
    }
    FireWithoutBaseOnTargetMoving();
    if (IGameManager* gm = IGameManager::Instance()) gm->ShouldHighMusic();
}

void TransformerSkillFire::FireWithoutBaseOnTargetMoving() {
    if (!SpawnPosition.empty()) {
        // Each shot draws its own muzzle. An empty entry leaves the previous spawner in use.
        const auto pick = SpawnPosition[static_cast<size_t>(RandomHelper::Next(0, static_cast<int>(SpawnPosition.size())))];
        if (pick) BulletSpawner = pick;
    }
    if (!BulletSpawner || !BulletPrefab) return;
    Transform* target = bosses::PlayerAimPoint();
    // The gun is turned before the spawner's position is read, so a spawner attached to it is
    // taken at its new place.
    if (GunTransform && target) GunTransform->LookAt(target->position());
    const Vector3 s = BulletSpawner->position();
    // Without a target the shot leaves straight along the spawner's forward direction.
    const Quaternion base =
        target ? Quaternion::LookRotation(target->position() - s) : Quaternion::LookRotation(BulletSpawner->forward());
    const float a = RandomHelper::Next(-FireInaccuracy, FireInaccuracy);
    const float b = RandomHelper::Next(-FireInaccuracy, FireInaccuracy);
    // The spread is applied in the shot's own axes, as pitch and yaw without roll. A
    // FireInaccuracy of 2 turns each by between -2 and 2 degrees.
    engine::GameObject* shot = engine::Instantiate(BulletPrefab, s, base * Quaternion::Euler(a, b, 0));
    bosses::ArmBossProjectile(shot, 100, nullptr, true);
}

}  // namespace game
