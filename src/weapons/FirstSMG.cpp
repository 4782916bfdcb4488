/*
 * Fires a three-bullet burst per trigger pull and launches grenades as secondary fire. Fire starts
 * the cool-down and the ProcessFiring routine, which calls FireOnShot for each bullet and asks the
 * base class again before the second and the third. Each bullet makes its own critical draw and
 * gains or loses speed with the vehicle the player drives. The secondary fire has a separate
 * cool-down, which Update counts down after the base step.
 */
#include "weapons/FirstSMG.h"

#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Serialize.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/physics/Rigidbody.h"
#include "foundation/ConfigManager.h"
#include "missionapi/Directory.h"
#include "missionapi/IModes.h"
#include "weapons/AnimatorParams.h"
#include "weapons/BulletManager.h"
#include "weapons/WeaponCommon.h"

using namespace engine;

namespace game {

namespace {
const BattleSimulationGunConfig* BsnRow(WeaponName name) {
    const auto& table = ConfigManager::instance().BsnCfg;
    // Null when the table is not loaded, so callers test the row before they read it.
    return table ? table->GetGunConfig(name) : nullptr;
}
}  // namespace

bool FirstSMG::bsnCriticalShotUnlocked() {
    GameObject* playerObject = GameObjectOf(Player());
    // The unlock state is a component on the player's object; without a player or that component
    // the special counts as locked.
    IBSNAttackInfo* info = playerObject ? playerObject->GetComponent<IBSNAttackInfo>() : nullptr;
    return info && info->SpecialUnlocked(weaponName);
}

bool FirstSMG::useCriticalShot() {
    if (!bsnCriticalShotUnlocked()) return false;
    const BattleSimulationGunConfig* row = BsnRow(weaponName);
    if (!row || !row->CriticalShot) return false;
    // The draw is 1 to 100, so a chance of 25 succeeds on 1 to 25, a chance of 0 never and a
    // chance of 100 always.
    return row->CriticalShot->ActiveProbabilityInPercent >= Random::Range(1, 101);
}

int FirstSMG::criticalDamageMultiply() const {
    const BattleSimulationGunConfig* row = BsnRow(weaponName);
    // Falls back to 1, which leaves the damage unchanged.
    return row && row->CriticalShot ? row->CriticalShot->DamageMultiply : 1;
}

void FirstSMG::init() {
    FirstBaseGun::init();
    mode = WeaponMode::SMG;
    Damage = weapons::Tunables()->FirstSMGDmg;
    const weapons::FireRateStep step = weapons::FireRateOf(CombatGunClass::SMG, FireRate);
    FireRate = step.rate;
    SetFirespeedAnim(step.firespeed);
}

void FirstSMG::Start() {
    init();
    phongLuuHash = Animator::StringToHash("phongluu");
    BSNBulletsInit();
}

void FirstSMG::Update() {
    FirstBaseGun::Update();
    if (mSecondaryFireCd > 0) mSecondaryFireCd -= Time::deltaTime();
}

bool FirstSMG::Fire(bool) {
    if (FireCd > 0 || !FirstBaseGun::Fire(true)) return false;
    FireCd = CoolDown();
    // Covers slightly more than the burst: a cool-down of 0.3 s gives 0.21 s, while the last
    // bullet comes at 0.2 s.
    StopSlow(FireCd * 0.7f);
    StartCoroutine(ProcessFiring());
    SetFireAnimation();
    MuzzleFlash(FlashSpawn.get());
    return true;
}

Routine FirstSMG::ProcessFiring() {
    // Bullets leave at zero, one third and two thirds of the cool-down: with 0.3 s, at 0, 0.1 and
    // 0.2 s.
    const float interval = CoolDown() / 3.0f;
    FireOnShot();
    RecoilOnShot();
    co_await WaitForSeconds{interval};
    // The first bullet was accepted in Fire; from here a refusal by the base class ends the burst
    // early.
    if (!FirstBaseGun::Fire(false)) co_return;
    FireOnShot();
    RecoilOnShot();
    // The third bullet is asked for right after the second one, before the wait, so a refusal here
    // ends the burst at two.
    if (!FirstBaseGun::Fire(false)) co_return;
    co_await WaitForSeconds{interval};
    FireOnShot();
    RecoilOnShot();
}

void FirstSMG::FireOnShot() {
    Transform* spawn = BulletSpawn ? BulletSpawn->transform() : transform();
    Vector3 pos, euler;
    weapons::SpawnPose(spawn, 0.2f, pos, euler);
    float boost = 0;
    ITavikFPSController* player = Player();
    if (player && player->IsDriving()) {
        Transform* self = TransformOf(player);
        Transform* vehicle = self ? self->parent() : nullptr;
        if (Rigidbody* body = vehicle ? vehicle->gameObject()->GetComponent<Rigidbody>() : nullptr) {
            // The vehicle's velocity along the barrel, scaled down: 20 units per second gives a
            // boost of 12, and the next line then spawns the bullet 1.2 units ahead. When the
            // vehicle moves against the aim, the boost is negative and slows the bullet.
            boost = spawn->InverseTransformDirection(body->velocity()).z * 0.6f;
            pos = spawn->position() + spawn->forward() * (boost * 0.1f);
        }
    }
    const float speed = weapons::BulletSpeedOf(CombatGunClass::SMG) + boost;
    float damage = static_cast<float>(Damage);
    if (useCriticalShot()) damage *= static_cast<float>(criticalDamageMultiply());
    if (BulletManager* bm = BulletManager::Get()) bm->CreatePistolBullet(pos, euler, damage, speed, 0);
    PlayClassFireSound();
}

bool FirstSMG::FireSecondary() {
    // The secondary cool-down is tested first, so a refused pull never reaches the base class. It
    // is independent of FireCd.
    if (mSecondaryFireCd > 0 || !FirstBaseGun::FireSecondary()) return false;
    // The rate is in shots per second: 2 gives a cool-down of 0.5 s.
    mSecondaryFireCd = 1.0f / weapons::PositiveOr(SecondaryFireRate, 2.0f, "SecondaryFireRate");
    StopSlow(0.1f);
    anim::SetTrigger(m_Animator.get(), phongLuuHash);
    Transform* at =
        GreLancherSpawn ? GreLancherSpawn.get() : (BulletSpawn ? BulletSpawn->transform() : transform());
    GameObject* grenade = nullptr;
    // If the prefab cannot be loaded, grenade stays null, but the pull still counts as fired and
    // returns true.
    if (GameObject* templ = Resources::Load<GameObject>("Prefabs/SMGGreBullet"))
        grenade = Instantiate(templ, at->position(), at->rotation());
    if (FireSoundSrc)
        if (auto* clip = Resources::Load<AudioClip>("Sounds/Guns/SMG_GL")) FireSoundSrc->PlayOneShot(clip);
    if (IRPG7Bullet* rocket = grenade ? grenade->GetComponent<IRPG7Bullet>() : nullptr) {
        // The grenade takes its damage and radius from the grenade tunables, not from this gun's
        // Damage.
        const auto tun = weapons::Tunables();
        rocket->UpdateRPGDamage(static_cast<float>(tun->FirstGrenadeDmg), tun->GrenadeRadius0,
                                weapons::PlayerTeam(Player()), false);
    }
    return true;
}

}  // namespace game

using game::FirstBaseGun;
using game::FirstSMG;
TAVIK_REGISTER(FirstSMG, FirstBaseGun) {
    c.Field("GreLancherSpawn", &FirstSMG::GreLancherSpawn);
}
