/*
 * Runs a flying boss as a small state machine that Update steps once a frame. While it moves or
 * stops, two independent weapons fire and draw on one shared CurrentEnergy, which hits on the
 * shield lower as well. Energy is tested at the end of the frame, so a shot that empties it starts
 * the overheat at once. The way back passes through a shield coroutine and a delayed call of
 * ChangeToMoving. Damage works on Health alone and leads to Destroy, whose IsDestroyed flag then
 * stops Update. Start has to run before any damage, because it records the full health that the
 * bar is measured against.
 */
#include "bosses/AIDroneBoss.h"

#include "bosses/BossCommon.h"
#include "engine/Serialize.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Physics.h"
#include "foundation/LocalizedText.h"
#include "foundation/RandomHelper.h"
#include "foundation/UlqDebug.h"
#include "missionapi/MissionApi.h"

namespace game {

using engine::Quaternion;
using engine::Transform;
using engine::Vector3;
using State = AIDroneBoss::AIDroneBossState;

// Binds text names to members. Update passes the name ChangeToMoving to Invoke as a string, so a
// rename has to be made in both places. Running values such as CurrentState and the timers are not
// bound and start from the defaults in the class.
TAVIK_REGISTER(AIDroneBoss, engine::Behaviour) {
    using D = AIDroneBoss;
    c.Field("BossAnimator", &D::BossAnimator);
    c.Field("HPBar", &D::HPBar);
    c.Field("Shield", &D::Shield);
    c.Field("PatrolPos", &D::PatrolPos);
    c.Field("BulletDamage", &D::BulletDamage);
    c.Field("layerMask", &D::layerMask);
    c.Field("StopMinTime", &D::StopMinTime);
    c.Field("StopMaxTime", &D::StopMaxTime);
    c.Field("OverheatTime", &D::OverheatTime);
    c.Field("OnOverheatEvent", &D::OnOverheatEvent);
    c.Field("MoveSpeed", &D::MoveSpeed);
    c.Field("Health", &D::Health);
    c.Field("DiePrefabs", &D::DiePrefabs);
    c.Field("OnHellicopterDieTrigger", &D::OnHellicopterDieTrigger);
    c.Field("CurrentEnergy", &D::CurrentEnergy);
    c.Field("EnergyPerBulletHit", &D::EnergyPerBulletHit);
    c.Field("BulletSpawner", &D::BulletSpawner);
    c.Field("muzzleFlash", &D::muzzleFlash);
    c.Field("muzzleFlashSpawn", &D::muzzleFlashSpawn);
    c.Field("mAudioClip_Sung6Nong", &D::mAudioClip_Sung6Nong);
    c.Field("BulletPrefab", &D::BulletPrefab);
    c.Field("FireRate", &D::FireRate);
    c.Field("MinBulletPerVolley", &D::MinBulletPerVolley);
    c.Field("MaxBulletPerVolley", &D::MaxBulletPerVolley);
    c.Field("MinTimeVolley", &D::MinTimeVolley);
    c.Field("MaxExtraTimeVolley", &D::MaxExtraTimeVolley);
    c.Field("EnergyPerShot", &D::EnergyPerShot);
    c.Field("GreBulletSpawner", &D::GreBulletSpawner);
    c.Field("GreMuzzleFlash", &D::GreMuzzleFlash);
    c.Field("GreMuzzleFlashSpawn", &D::GreMuzzleFlashSpawn);
    c.Field("mGreAudioSource", &D::mGreAudioSource);
    c.Field("mGreAudioClip", &D::mGreAudioClip);
    c.Field("GrePrefab", &D::GrePrefab);
    c.Field("GreFireRate", &D::GreFireRate);
    c.Field("GreMinBulletPerVolley", &D::GreMinBulletPerVolley);
    c.Field("GreMaxBulletPerVolley", &D::GreMaxBulletPerVolley);
    c.Field("GreMinTimeVolley", &D::GreMinTimeVolley);
    c.Field("GreMaxExtraTimeVolley", &D::GreMaxExtraTimeVolley);
    c.Field("GreFireInaccuracy", &D::GreFireInaccuracy);
    c.Field("EnergyPerGreShot", &D::EnergyPerGreShot);
    // Three overloads share one name, and each cast selects the one to bind.
    c.Method("Damage", static_cast<void (D::*)(BulletInfo*)>(&D::Damage));
    c.Method("Damage", static_cast<void (D::*)(ExplosionInfo*)>(&D::Damage));
    c.Method("Damage", static_cast<void (D::*)(float)>(&D::Damage));
    c.Method("OnShieldGetHit", &D::OnShieldGetHit);
    c.Method("ChangeToMoving", &D::ChangeToMoving);
    c.Method("ChangeToStop", &D::ChangeToStop);
    c.Method("ChangeToOverHeat", &D::ChangeToOverHeat);
}

void AIDroneBoss::Start() {
    // The upper bound of the integer draw is exclusive, hence the + 1: with 10 and 12 a volley has
    // 10, 11 or 12 bullets.
    CurrentBulletPerVolley = RandomHelper::Next(MinBulletPerVolley, MaxBulletPerVolley + 1);
    // The boss starts in MOVING with index -1, so it needs a destination before the first Update.
    PickNewPatrolPos();
    // The gun's audio source is created here on the muzzle object, whereas the launcher's is a
    // bound field.
    if (muzzleFlashSpawn) mAudioSource_Sung6Nong = bosses::AddPositionalSource(muzzleFlashSpawn->gameObject(), 2, 50);
    MaxHealth = Health;
    if (HPBar) {
        HPBar->UpdateHPValue(1);
        HPBar->SetName(LocalizedText::Get("DroneBossName"));
        HPBar->ShowHPBar(true);
    } else {
        LogMissingOnce("AIDroneBoss.HPBar", "the drone boss has no health bar");
    }
}

void AIDroneBoss::Update() {
    if (IsDestroyed) return;
    const float dt = engine::Time::deltaTime();
    if (HPBar) {
        // A fraction from the health at Start: 1250 left of 5000 gives 0.25. The test avoids a
        // division by zero when that health is 0.
        HPBar->UpdateHPValue(MaxHealth > 0 ? Health / MaxHealth : 0.f);
        engine::GameObject* bar = GameObjectOf(HPBar.get());
        // Brings the bar back if something else has hidden it while the boss lives.
        if (bar && !bar->activeInHierarchy()) HPBar->ShowHPBar(true);
    }
    switch (CurrentState) {
        case State::OVERHEAT:
            OverheatTimer -= dt;
            // The timer stays below zero for the second until ChangeToMoving runs. The flag lets
            // this block run once; without it every frame of that second would start another
            // shield coroutine and another delayed call. With the default 7 seconds the boss flies
            // again after about 8.
            if (OverheatTimer < 0 && !recovering_) {
                recovering_ = true;
                // Energy is set, not added, so any negative remainder is dropped. It is refilled
                // while the state is still OVERHEAT; otherwise the first check after the return
                // would overheat the boss again.
                CurrentEnergy = 100;
                if (BossAnimator) BossAnimator->SetBool("overheat", false);
                StartCoroutine(SetShield(true));
                Invoke("ChangeToMoving", 1);
            }
            return;  // no energy check while overheated
        case State::MOVING:
            UpdateWeapon(dt);
            // True means arrived, or no usable point. Without patrol points the boss therefore
            // alternates between the two states in place and keeps firing in both.
            if (Moving(dt)) {
                CurrentState = State::STOP;
                StopTimer = RandomHelper::Next(StopMinTime, StopMaxTime);
            }
            break;
        case State::STOP:
            UpdateWeapon(dt);
            StopTimer -= dt;
            if (StopTimer <= 0) {
                // The new point comes first: the index still names the point just reached, and
                // Moving would report arrival there at once.
                PickNewPatrolPos();
                CurrentState = State::MOVING;
            }
            break;
    }
    EnergyCheck();
}

void AIDroneBoss::EnergyCheck() {
    // Exactly 0 counts as empty. The state test keeps an overheat in progress from being restarted
    // with a fresh timer.
    if (CurrentEnergy <= 0 && CurrentState != State::OVERHEAT) ChangeToOverHeat();
}

void AIDroneBoss::PickNewPatrolPos() {
    const int count = static_cast<int>(PatrolPos.size());
    if (count == 0) {
        LogMissingOnce("AIDroneBoss.PatrolPos", "the drone boss has no patrol point: it hovers where it is");
        return;
    }
    // With one point there is no other to draw from, so the boss returns to the same one.
    if (count == 1) {
        CurrentPatrolPosIdx = 0;
        return;
    }
    // A uniform draw among the other points.
    const bool current = CurrentPatrolPosIdx >= 0 && CurrentPatrolPosIdx < count;
    // The draw leaves out one slot for the current point, and results from that index upwards
    // shift by one. With 4 points and current 2, the draws 0, 1, 2 become 0, 1, 3. With no valid
    // current index, as at the start, all points take part.
    int next = RandomHelper::Next(0, current ? count - 1 : count);
    if (current && next >= CurrentPatrolPosIdx) ++next;
    CurrentPatrolPosIdx = next;
}

// Flies one frame's step straight towards the current point and returns true when the flight is
// over.
bool AIDroneBoss::Moving(float dTime) {
    if (CurrentPatrolPosIdx < 0 || CurrentPatrolPosIdx >= static_cast<int>(PatrolPos.size()) ||
        !PatrolPos[static_cast<size_t>(CurrentPatrolPosIdx)]) {
        LogMissingOnce("AIDroneBoss.Moving",
                       fmt::format("no patrol point {} among {}: the flight is refused", CurrentPatrolPosIdx, PatrolPos.size()));
        // Reported as an arrival, so Update goes on to STOP and a later pick can choose a usable
        // point.
        return true;
    }
    const Vector3 d = PatrolPos[static_cast<size_t>(CurrentPatrolPosIdx)]->position() - transform()->position();
    // The step below is not cut to the remaining distance, so arrival is a radius of 1 unit and
    // not an exact hit. At speed 5 and 0.02 seconds a step is 0.1 units, well inside it.
    if (d.magnitude() < 1) return true;
    transform()->SetPosition(transform()->position() + d.normalized() * (MoveSpeed * dTime));
    return false;
}

void AIDroneBoss::ChangeToOverHeat() {
    CurrentState = State::OVERHEAT;
    OverheatTimer = OverheatTime;
    // Cleared on every entry, or the second overheat would never start its recovery.
    recovering_ = false;
    if (BossAnimator) BossAnimator->SetBool("overheat", true);
    bosses::RunIfAny(OnOverheatEvent);
    StartCoroutine(SetShield(false));
}

void AIDroneBoss::ChangeToMoving() {
    PickNewPatrolPos();
    CurrentState = State::MOVING;
}

void AIDroneBoss::ChangeToStop() {
    CurrentState = State::STOP;
    StopTimer = RandomHelper::Next(StopMinTime, StopMaxTime);
}

engine::Routine AIDroneBoss::SetShield(bool isActive) {
    // Alternates every 0.1 seconds, beginning with the requested state. For true the steps are on,
    // off, on, off, so the last one is the opposite and the line after the loop has to set the
    // final state. OverheatTime should stay above 0.4 seconds, or the flicker for down and the one
    // for up would overlap.
    for (int i = 0; i < 4; ++i) {
        const bool on = (i % 2 == 0) ? isActive : !isActive;
        // Tested again at each step, since the shield may disappear during a wait.
        if (Shield) Shield->SetActive(on);
        co_await engine::WaitForSeconds{0.1f};
    }
    if (Shield) Shield->SetActive(isActive);
}

bool AIDroneBoss::CheckTarget(Transform* spawner) const {
    Transform* player = TransformOf(bosses::MainPlayer());
    if (!spawner || !player) return false;
    // Sight is free when the line hits nothing on layerMask, so the mask should hold obstacles and
    // not the player's own colliders. The line ends one unit above the player's position.
    return !engine::Physics::Linecast(spawner->position(), player->position() + Vector3(0, 1, 0), layerMask);
}

void AIDroneBoss::UpdateWeapon(float dt) {
    if (Transform* player = TransformOf(bosses::MainPlayer())) {
        const Quaternion look = Quaternion::LookRotation(player->position() - transform()->position());
        // Using dt as the blend factor turns the boss by that share of the remaining angle: 90
        // degrees off at 0.02 seconds gives 1.8 degrees, so it slows as it lines up. The height
        // difference is kept, so the body also tilts towards the player.
        transform()->SetRotation(Quaternion::Slerp(transform()->rotation(), look, dt));
    }
    UpdateSong6Nong(dt);
    UpdateSungGre(dt);
}

void AIDroneBoss::UpdateSong6Nong(float dt) {
    const bosses::VolleySettings gun{MinBulletPerVolley, MaxBulletPerVolley, MinTimeVolley, MaxExtraTimeVolley,
                                     FireRate};
    // Called every frame with the sight result as an input. The cooldown, timer and bullets left
    // live in the members passed here and carry over between frames; true means one shot is due
    // now.
    if (!bosses::VolleyStep(dt, CheckTarget(BulletSpawner), gun, FireCd, VolleyTimer, CurrentBulletPerVolley))
        return;
    bosses::SpawnMuzzleFlash(muzzleFlash, muzzleFlashSpawn, Vector3(-90, 0, 0), 0.3f);
    bosses::PlayClip(mAudioSource_Sung6Nong, mAudioClip_Sung6Nong);
    FireBaseOnTargetMoving(0);
    if (IGameManager* gm = IGameManager::Instance()) gm->ShouldHighMusic();
}

void AIDroneBoss::UpdateSungGre(float dt) {
    const bosses::VolleySettings launcher{GreMinBulletPerVolley, GreMaxBulletPerVolley, GreMinTimeVolley,
                                          GreMaxExtraTimeVolley, GreFireRate};
    // Has its own cooldown, timer and count, so its volleys run independently of the gun's.
    if (!bosses::VolleyStep(dt, CheckTarget(GreBulletSpawner), launcher, GreFireCd, GreVolleyTimer,
                            GreCurrentBulletPerVolley))
        return;
    bosses::SpawnMuzzleFlash(GreMuzzleFlash, GreMuzzleFlashSpawn, Vector3(-90, 0, 0), 0.3f);
    bosses::PlayClip(mGreAudioSource, mGreAudioClip);
    GreFireBaseOnTargetMoving(0);
    if (IGameManager* gm = IGameManager::Instance()) gm->ShouldHighMusic();
}

void AIDroneBoss::FireBaseOnTargetMoving(int /*idx*/) {
    // Charged before the checks below, so a due shot costs energy even when no bullet can be
    // created.
    CurrentEnergy -= EnergyPerShot;
    Transform* aim = bosses::PlayerAimPoint();
    if (!BulletSpawner || !aim) return;
    const Vector3 s = BulletSpawner->position();
    const Vector3 p = aim->position();
    const float t = bosses::LeadFlightTime(Vector3::Distance(s, p));
    ITavikFPSController* player = bosses::MainPlayer();
    const Vector3 m = player ? bosses::Flat(player->GetMoveDir()) : Vector3::zero;
    const float r1 = RandomHelper::Next(-3.f, 3.f);
    const float r2 = RandomHelper::Next(-3.f, 3.f);
    // Leads the player by movement times flight time, then scatters by up to 3 units on X and Z
    // but not in height. With p (10, 1, 0), m (4, 0, 0), t 0.5 and scatter 1 and -2, the aim is
    // (13, 1, -2).
    const Vector3 a = p + m * t + Vector3(r1, 0, r2);
    // Turns the spawner itself, because the bullet takes its rotation.
    BulletSpawner->LookAt(a);
    if (!BulletPrefab) return;
    engine::GameObject* shot = engine::Instantiate(BulletPrefab, s, BulletSpawner->rotation());
    bosses::ArmBossProjectile(shot, BulletDamage, transform(), false);
}

void AIDroneBoss::GreFireBaseOnTargetMoving(int /*idx*/) {
    CurrentEnergy -= EnergyPerGreShot;
    Transform* aim = bosses::PlayerAimPoint();
    if (!GreBulletSpawner || !aim || !GrePrefab) return;
    const Vector3 p = aim->position();
    engine::GameObject* shot = engine::Instantiate(
        GrePrefab, GreBulletSpawner->position() + GreBulletSpawner->forward() * 0.5f, GreBulletSpawner->rotation());
    if (!shot) return;
    shot->transform()->LookAt(aim);
    const float r1 = RandomHelper::Next(-1.f, 1.f);
    const float r2 = RandomHelper::Next(-1.f, 1.f);
    // Aims at where the player is now, without a lead. The scatter reaches GreFireInaccuracy units
    // each way on X and Z, so 0 makes it exact.
    const Vector3 a = p + Vector3(r1 * GreFireInaccuracy, 0, r2 * GreFireInaccuracy);
    // The prefab may carry either component, and the grenade script is tried first. Only that one
    // is given the boss's team; a thrown item is marked as an AI throw instead.
    if (IGrenadeScript* grenade = shot->GetComponent<IGrenadeScript>()) {
        grenade->SetTarget(a);
        grenade->SetSourceTeamID(bosses::kBossTeam);
    } else if (IThrowingItem* item = shot->GetComponent<IThrowingItem>()) {
        item->SetAIThrow(true);
        item->SetTarget(a);
    }
}

void AIDroneBoss::OnShieldGetHit() {
    // Costs energy and no health. The overheat itself follows from the check in Update, so several
    // hits within one frame start it only once.
    CurrentEnergy -= EnergyPerBulletHit;
    UlqDebug::Log({"Hit : ", CurrentEnergy});
}

void AIDroneBoss::Damage(float damage) {
    Health -= damage;
    UlqDebug::Log({"Get Damage : ", Health});
    // Both record overloads end here. Further hits after death may call Destroy again, which
    // returns at once.
    if (Health < 0) Destroy(false);
}

void AIDroneBoss::Damage(BulletInfo* bulletInfo) {
    if (bulletInfo) Damage(bulletInfo->damage);
}

void AIDroneBoss::Damage(ExplosionInfo* explosionInfo) {
    if (explosionInfo) Damage(explosionInfo->damage);
}

void AIDroneBoss::Destroy(bool /*removeFromList*/) {
    if (IsDestroyed) return;
    if (HPBar) HPBar->ShowHPBar(false);
    if (DiePrefabs) {
        engine::GameObject* wreck =
            engine::Instantiate(DiePrefabs, transform()->position(), transform()->rotation());
        engine::Destroy(wreck, 5);
    }
    // Set before the callbacks, so one that damages the boss again cannot start a second death. It
    // also keeps Update from showing the hidden bar again.
    IsDestroyed = true;
    bosses::RunIfAny(OnHellicopterDieTrigger);
    // Comes last, so the callbacks still find the object in place.
    engine::Destroy(gameObject());
}

}  // namespace game
