/*
 * Flies an enemy helicopter along named animation clips, fires volleys at the player and carries
 * out its one-time destruction. Update drives a frame: it starts a new path when the clip player
 * is idle, runs one step of Fire, then optionally lets DistanceCheck change the clip's speed. Fire
 * keeps the volley's state between frames and picks one of two aiming methods, which both spawn
 * and arm a projectile. Damage ends in Destroy, and the IsDestroyed flag set there stops Update
 * and later hits.
 */
#include "bosses/AIHelicopter.h"

#include "bosses/AIHelicopterPathManager.h"
#include "bosses/BossCommon.h"
#include "engine/Resources.h"
#include "engine/Serialize.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Physics.h"
#include "foundation/RandomHelper.h"
#include "foundation/UlqDebug.h"
#include "missionapi/MissionApi.h"

namespace game {

using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

TAVIK_REGISTER(AIHelicopter, engine::Behaviour) {
    using H = AIHelicopter;
    c.Field("layerMask", &H::layerMask);
    c.Field("BulletSpawner", &H::BulletSpawner);
    c.Field("BulletDamage", &H::BulletDamage);
    c.Field("IsFollowPathManager", &H::IsFollowPathManager);
    c.Field("AutoPlayNextAnim", &H::AutoPlayNextAnim);
    c.Field("ListPath", &H::ListPath);
    c.Field("Sung1", &H::Sung1);
    c.Field("Sung2", &H::Sung2);
    c.Field("muzzleFlash", &H::muzzleFlash);
    c.Field("muzzleFlashSpawn", &H::muzzleFlashSpawn);
    c.Field("Health", &H::Health);
    c.Field("IsNeedCheckDistance", &H::IsNeedCheckDistance);
    c.Field("MinDistanceToSpeedUp", &H::MinDistanceToSpeedUp);
    c.Field("MaxDistanceToSlowDown", &H::MaxDistanceToSlowDown);
    c.Field("DiePrefabs", &H::DiePrefabs);
    c.Field("mAudioClip_Sung", &H::mAudioClip_Sung);
    c.Field("BulletPrefab", &H::BulletPrefab);
    c.Field("FireRate", &H::FireRate);
    c.Field("MinBulletPerVolley", &H::MinBulletPerVolley);
    c.Field("MaxBulletPerVolley", &H::MaxBulletPerVolley);
    c.Field("MinTimeVolley", &H::MinTimeVolley);
    c.Field("MaxExtraTimeVolley", &H::MaxExtraTimeVolley);
    c.Field("IsFireBaseOnTargetMoving", &H::IsFireBaseOnTargetMoving);
    c.Field("FireInaccuracy", &H::FireInaccuracy);
    c.Field("OnHellicopterDieTrigger", &H::OnHellicopterDieTrigger);
    c.Field("isDrone", &H::isDrone);
    c.Field("DestroyMessage", &H::DestroyMessage);
    c.Method("Damage", &H::Damage);
    c.Method("Destroy", &H::Destroy);
    c.Method("Fire", &H::Fire);
    c.Method("StartPath", &H::StartPath);
    c.Method("StartPath0", &H::StartPath0);
    c.Method("StartPath1", &H::StartPath1);
    c.Method("StartPath2", &H::StartPath2);
    c.Method("StartPath3", &H::StartPath3);
    c.Method("StartPath4", &H::StartPath4);
    c.Method("StartPath5", &H::StartPath5);
    c.Method("TurnOnFireBaseOnTargetMoving", &H::TurnOnFireBaseOnTargetMoving);
    c.Method("TurnOffFireBaseOnTargetMoving", &H::TurnOffFireBaseOnTargetMoving);
}

void AIHelicopter::Start() {
    // The upper bound is exclusive, hence the + 1: with the defaults 10 and 12 the draw is 10, 11
    // or 12.
    CurrentBulletPerVolley = RandomHelper::Next(MinBulletPerVolley, MaxBulletPerVolley + 1);
    if (IGameManager* gm = IGameManager::Instance()) {
        gm->AddHelicopter(this);
    } else {
        LogMissingOnce("GameManager", "no mission manager: helicopters are not registered");
    }
    Transform* barrel = Sung1 ? Sung1.get() : Sung2.get();
    if (barrel) {
        mAudioSource_Sung = bosses::AddPositionalSource(barrel->gameObject(), 2, 50);
        // A gun with a sound source and no clip of its own uses the default gun-shot clip.
        if (!mAudioClip_Sung) mAudioClip_Sung = engine::Resources::Load<engine::AudioClip>(kDefaultGunShot);
    }
}

void AIHelicopter::Update() {
    if (IsDestroyed) return;
    if (engine::Animation* anim = ClipPlayer()) {
        if (IsFollowPathManager) {
            // GetPath takes the name out of the shared cycle, so it is asked only when the clip
            // player is idle; asking on every frame would use up paths that are not flown.
            if (!anim->isPlaying()) {
                if (AIHelicopterPathManager* paths = AIHelicopterPathManager::Instance()) {
                    PlayPath(paths->GetPath());
                } else {
                    LogMissingOnce("AIHelicopterPathManager", "no helicopter path manager: helicopters hold still");
                }
            }
        } else if (AutoPlayNextAnim && !ListPath.empty() && !anim->isPlaying()) {
            const int k = RandomHelper::Next(0, static_cast<int>(ListPath.size()));
            PlayPath(ListPath[static_cast<size_t>(k)]);
        }
    }
    Fire();
    if (IsNeedCheckDistance) DistanceCheck();
}

engine::Animation* AIHelicopter::ClipPlayer() const { return GetComponent<engine::Animation>(); }

bool AIHelicopter::PlayPath(const std::string& name) {
    engine::Animation* anim = ClipPlayer();
    if (!anim || name.empty()) return false;
    return anim->Play(name);
}

void AIHelicopter::StartPath(int idx) {
    // Checked while idx is still signed, as a negative value cast to size_t would become a huge
    // index. With three paths, StartPath3 logs a warning and the current clip goes on.
    if (idx < 0 || idx >= static_cast<int>(ListPath.size())) {
        UlqDebug::LogWarning(fmt::format("AIHelicopter '{}': no path {} (the list has {})", name(), idx, ListPath.size()));
        return;
    }
    PlayPath(ListPath[static_cast<size_t>(idx)]);
}

void AIHelicopter::ChangeAnimSpeed(float speed) {
    engine::Animation* anim = ClipPlayer();
    if (!anim) return;
    engine::AnimationState* last = nullptr;
    for (const auto& def : anim->clips) {
        engine::AnimationState* s = anim->GetState(def.name);
        if (s && s->enabled) last = s;
    }
    if (last) last->speed = speed;
}

bool AIHelicopter::CheckTarget() const {
    Transform* player = TransformOf(bosses::MainPlayer());
    if (!BulletSpawner || !player) return false;
    return !engine::Physics::Linecast(BulletSpawner->position(), player->position() + Vector3(0, 1, 0), layerMask);
}

void AIHelicopter::Fire() {
    const float dt = engine::Time::deltaTime();
    // The call that uses up the delay still returns. With 0.2 s and frames of 0.125 s it goes 0.2,
    // 0.075, -0.05, and the third call is the first to reach the volley step.
    if (InitTime > 0) {
        InitTime -= dt;
        return;
    }
    const bosses::VolleySettings gun{MinBulletPerVolley, MaxBulletPerVolley, MinTimeVolley, MaxExtraTimeVolley,
                                     FireRate};
    // True means one shot is due, so the flash, the sound and the bullet below come once per shot,
    // not once per volley. CheckTarget is evaluated before the call, so its line cast is made even
    // while the gun is cooling down.
    if (!bosses::VolleyStep(dt, CheckTarget(), gun, FireCd, VolleyTimer, CurrentBulletPerVolley)) return;
    bosses::SpawnMuzzleFlash(muzzleFlash, muzzleFlashSpawn, Vector3(-90, 0, 0), 0.3f);
    bosses::PlayClip(mAudioSource_Sung, mAudioClip_Sung);
    if (IsFireBaseOnTargetMoving) {
        FireBaseOnTargetMoving(0);
    } else {
        FireWithoutBaseOnTargetMoving();
    }
    if (IGameManager* gm = IGameManager::Instance()) gm->ShouldHighMusic();
}

namespace {
// The second barrel takes the first one's local yaw.
void FollowFirstBarrel(Transform* sung1, Transform* sung2) {
    if (!sung1 || !sung2) return;
    // Has to run after the first barrel has turned, or it would copy the yaw of the previous shot.
    // Pitch and roll stay: (10, 5, 0) with a first yaw of 40 becomes (10, 40, 0).
    const Vector3 own = sung2->localEulerAngles();
    sung2->SetLocalEulerAngles(Vector3(own.x, sung1->localEulerAngles().y, own.z));
}
}  // namespace

void AIHelicopter::FireBaseOnTargetMoving(int /*idx*/) {
    Transform* aim = bosses::PlayerAimPoint();
    ITavikFPSController* player = bosses::MainPlayer();
    if (!BulletSpawner || !aim || !BulletPrefab) return;
    const Vector3 s = BulletSpawner->position();
    const Vector3 t = aim->position();
    const float flight = bosses::LeadFlightTime(Vector3::Distance(s, t));
    const Vector3 move = player ? player->GetMoveDir() : Vector3::zero;
    // The lead uses the flight time to the player's present place and ignores vertical movement. A
    // move of (4, 1, -2) with a flight of 0.5 shifts the aim by (2, 0, -1).
    Vector3 a = t + Vector3(move.x, 0, move.z) * flight;
    // The scatter is a distance, not an angle, so it matters less from afar: 3 units to the side
    // is about 17 degrees at 10 units and about 6 at 30. FireInaccuracy plays no part here.
    a.x += RandomHelper::Next(-3.f, 3.f);
    a.z += RandomHelper::Next(-3.f, 3.f);
    if (Sung1) {
        Sung1->LookAt(a);
        FollowFirstBarrel(Sung1, Sung2);
    }
    BulletSpawner->LookAt(a);
    engine::GameObject* shot = engine::Instantiate(BulletPrefab, s, BulletSpawner->rotation());
    bosses::ArmBossProjectile(shot, BulletDamage, transform(), false);
}

void AIHelicopter::FireWithoutBaseOnTargetMoving() {
    if (!BulletSpawner || !BulletPrefab) return;
    Transform* aim = bosses::PlayerAimPoint();
    const Vector3 s = BulletSpawner->position();
    if (Sung1 && aim) {
        Sung1->LookAt(aim->position());
        FollowFirstBarrel(Sung1, Sung2);
    }
    // Without an aim point the shot goes along the spawner's own forward direction, where the
    // leading variant would not fire.
    const Quaternion base = aim ? Quaternion::LookRotation(aim->position() - s) : Quaternion::LookRotation(BulletSpawner->forward());
    const float a = RandomHelper::Next(-FireInaccuracy, FireInaccuracy);
    const float b = RandomHelper::Next(-FireInaccuracy, FireInaccuracy);
    // The spread is multiplied on the right, so it tilts the shot about its own axes. Being an
    // angle, it widens with distance: 3 degrees is about 1.6 units at 30.
    engine::GameObject* shot = engine::Instantiate(BulletPrefab, s, base * Quaternion::Euler(a, b, 0));
    bosses::ArmBossProjectile(shot, BulletDamage, transform(), true);
}

void AIHelicopter::DistanceCheck() {
    // This counts up to CheckTime and the excess is dropped: with 0.2 and frames of 0.15 the check
    // comes on every second frame.
    m_CheckTimeRemain += engine::Time::deltaTime();
    if (m_CheckTimeRemain < CheckTime) return;
    m_CheckTimeRemain = 0;
    if (!m_MainPlayerTransform) m_MainPlayerTransform = TransformOf(bosses::MainPlayer());
    if (!m_MainPlayerTransform) return;
    // Signed and along world z only, so with the default limits a helicopter behind the player has
    // a negative d and speeds up. There d = 15 gives speed 2, d = 50 gives 0.5, and d = 30 leaves
    // the speed as it was.
    const float d = transform()->position().z - m_MainPlayerTransform->position().z;
    if (d < MinDistanceToSpeedUp) {
        ChangeAnimSpeed(2);
    } else if (d > MaxDistanceToSlowDown) {
        ChangeAnimSpeed(0.5f);
    }
}

void AIHelicopter::Damage(float damage) {
    if (IsDestroyed) return;
    Health -= damage;
    // Exactly zero is still alive: from 10, two hits of 5 leave 0 and the next one destroys it.
    if (Health < 0) Destroy(true);
}

void AIHelicopter::Destroy(bool removeFromList) {
    if (IsDestroyed || destroyPending()) return;
    IsDestroyed = true;  // before the callbacks, so that one of them cannot destroy it again
    if (DiePrefabs) {
        engine::GameObject* wreck =
            engine::Instantiate(DiePrefabs, transform()->position(), transform()->rotation());
        engine::Destroy(wreck, 5);
    }
    IGameManager* gm = IGameManager::Instance();
    // Taken off the list before the callbacks and the kill report, which therefore run after the
    // removal; with removeFromList false the entry is left alone.
    if (removeFromList && gm) gm->RemoveHelicopter(this);
    bosses::RunIfAny(OnHellicopterDieTrigger);
    if (gm) {
        gm->OnHellicopterDestroy(isDrone, DestroyMessage);
    } else {
        LogMissingOnce("GameManager", "no mission manager: the helicopter's kill is not reported");
    }
    engine::Destroy(gameObject());
}

}  // namespace game
