/*
 * Launches a rocket and hides the warhead model for the reload. Fire only checks the cool-down and
 * the base class; DelayFire carries out the shot up to its wait and restores the model afterwards.
 * The animation speed that init takes from the fire-rate step also sets the length of that wait.
 */
#include "weapons/FirstRPG7.h"

#include "engine/Serialize.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/physics/Rigidbody.h"
#include "foundation/UlqDebug.h"
#include "missionapi/IDamageModel.h"
#include "missionapi/IPlayer.h"
#include "weapons/BulletManager.h"
#include "weapons/WeaponCommon.h"

using namespace engine;

namespace game {

void FirstRPG7::init() {
    FirstBaseGun::init();
    mode = WeaponMode::RPG7;
    Damage = weapons::Tunables()->FirstRPGDmg;
    const weapons::FireRateStep step = weapons::FireRateOf(CombatGunClass::AntiTank, FireRate);
    FireRate = step.rate;
    // Kept in the field because DelayFire divides by it later; a value loaded through the
    // registration is replaced here.
    FireSpeedAnim = step.firespeed;
    SetFirespeedAnim(FireSpeedAnim);
}

bool FirstRPG7::Fire(bool) {
    if (FireCd > 0 || !FirstBaseGun::Fire(true)) return false;
    StartCoroutine(DelayFire());
    return true;
}

Routine FirstRPG7::DelayFire() {
    // Set ahead of the wait, so that further pulls are refused while the routine is suspended.
    FireCd = CoolDown();
    SetFireAnimation();
    AttachedMuzzleFlash(0.3f);
    PlayClassFireSound();
    SetShown(RPGBullet.get(), false);
    StopSlow(0.2f);
    RecoilOnShot();
    Vector3 pos, euler;
    weapons::SpawnPose(BulletSpawn ? BulletSpawn->transform() : transform(), 1.2f, pos, euler);
    if (BulletManager* bm = BulletManager::Get())
        bm->CreateRPGBullet(pos, euler, static_cast<float>(Damage), true);
    // A speed of 1 brings the warhead back after 1 s, a speed of 2 after 0.5 s. The wait does not
    // follow CoolDown().
    co_await WaitForSeconds{1.0f / weapons::PositiveOr(FireSpeedAnim, 1.0f, "FireSpeedAnim")};
    SetShown(RPGBullet.get(), true);
}

}  // namespace game

using game::FirstBaseGun;
using game::FirstRPG7;
TAVIK_REGISTER(FirstRPG7, FirstBaseGun) {
    c.Field("RPGBullet", &FirstRPG7::RPGBullet);
    c.Field("FireSpeedAnim", &FirstRPG7::FireSpeedAnim);
}
