/*
 * Fires a single pistol, or a pair in turn. Start runs init, which applies the fire-rate step and
 * the unlocks, and then prepares the left gun's trigger. Fire chooses muzzle, animation and flash
 * by isUseRightGun, creates the bullet from the chosen pose and starts the cool-down. Update adds
 * the second gun's laser to the base step.
 */
#include "weapons/FirstPistolGun.h"

#include "engine/Serialize.h"
#include "engine/Transform.h"
#include "weapons/AnimatorParams.h"
#include "weapons/BulletManager.h"
#include "weapons/WeaponCommon.h"

using namespace engine;

namespace game {

void FirstPistolGun::init() {
    FirstBaseGun::init();
    mode = WeaponMode::PISTOL;
    Damage = weapons::Tunables()->FirstPistolDmg;
    const weapons::FireRateStep step = weapons::FireRateOf(CombatGunClass::PIS, FireRate);
    FireRate = step.rate;
    SetFirespeedAnim(step.firespeed);
    // Applied after SetFirespeedAnim, so the speed given to the animation does not include the
    // doubling.
    if (weapons::GunAdvanceUnlocked(GunAdvanceUnlockEnum::PIS_SPECIAL1)) FireRate *= 2;
    if (LaserTransform2 && ScopeTransform2) {
        const bool zoom2 = weapons::GunBasicUnlocked(GunBasicUnlockEnum::ZOOM2);
        const bool zoom1 = weapons::GunBasicUnlocked(GunBasicUnlockEnum::ZOOM1);
        // ZOOM2 shows both parts, while ZOOM1 alone shows just the laser. The block is skipped
        // unless both transforms are set.
        SetShown(LaserTransform2.get(), zoom1 || zoom2);
        SetShown(ScopeTransform2.get(), zoom2);
    }
}

void FirstPistolGun::Start() {
    init();
    mWeaponOnAlready = false;
    if (m_Animator) AnimFiringLeftHash = Animator::StringToHash("firingLeft");
    BSNBulletsInit();
}

void FirstPistolGun::Update() {
    FirstBaseGun::Update();
    if (mUnlockLaser) UpdateLaser(LaserParticle2.get(), LaserLineRenderer2.get(), false);
}

bool FirstPistolGun::Fire(bool) {
    if (FireCd > 0 || !FirstBaseGun::Fire(true)) return false;
    Vector3 pos, euler;
    // The pose of the right or only gun; a shot from the left gun replaces it below.
    weapons::SpawnPose(BulletSpawn ? BulletSpawn->transform() : transform(), 0.2f, pos, euler);
    const float speed = weapons::BulletSpeedOf(CombatGunClass::PIS);
    // The choice of gun depends on the animator: without one, the shot leaves from the pose above,
    // with no muzzle flash and no change of hands.
    if (Animator* a = m_Animator.get()) {
        // The parity of m_Ammo picks one of two animations: 8 gives 1 and 7 gives 2.
        anim::SetInteger(a, AnimFireHash, (m_Ammo % 2) + 1);
        if (IsDual && !isUseRightGun) {
            anim::SetTrigger(a, AnimFiringLeftHash);
            // Without a second spawn point the left shot keeps the pose computed above.
            if (BulletSpawn2) weapons::SpawnPose(BulletSpawn2->transform(), 0.2f, pos, euler);
            MuzzleFlash(FlashSpawn2.get());
        } else {
            anim::SetTrigger(a, AnimFiringHash);
            MuzzleFlash(FlashSpawn.get());
        }
        // Swapped after the shot has used it. A single pistol leaves the flag alone.
        if (IsDual) isUseRightGun = !isUseRightGun;
    }
    if (BulletManager* bm = BulletManager::Get())
        bm->CreatePistolBullet(pos, euler, static_cast<float>(Damage), speed, 0);
    FireCd = CoolDown();
    PlayClassFireSound();
    RecoilOnShot();
    StopSlow(0.05f);
    return true;
}

}  // namespace game

using game::FirstBaseGun;
using game::FirstPistolGun;
TAVIK_REGISTER(FirstPistolGun, FirstBaseGun) {
    using P = FirstPistolGun;
    c.Field("IsDual", &P::IsDual);
    c.Field("BulletSpawn2", &P::BulletSpawn2);
    c.Field("FlashSpawn2", &P::FlashSpawn2);
    c.Field("LaserTransform2", &P::LaserTransform2);
    c.Field("ScopeTransform2", &P::ScopeTransform2);
    c.Field("LaserParticle2", &P::LaserParticle2);
    c.Field("LaserLineRenderer2", &P::LaserLineRenderer2);
}
