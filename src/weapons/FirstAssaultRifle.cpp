/*
 * Fires single rifle shots on top of FirstBaseGun. Start calls init, which sets the damage from
 * the tunables, and then BSNBulletsInit, which may replace it, so the two must keep this order.
 * Fire lets the base class spend the round, takes a bullet from BulletManager, fits or strips its
 * stun marker, and then starts the cool-down, animation, sounds and recoil.
 */
#include "weapons/FirstAssaultRifle.h"

#include "engine/Serialize.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "foundation/ConfigManager.h"
#include "missionapi/Directory.h"
#include "missionapi/IModes.h"
#include "missionapi/MissionNames.h"
#include "weapons/BulletManager.h"
#include "weapons/WeaponCommon.h"

using namespace engine;

namespace game {

bool FirstAssaultRifle::bsnStopEnemyUnlocked() {
    GameObject* playerObject = GameObjectOf(Player());
    // With no player, or no IBSNAttackInfo on the player's object, the answer is false and bullets
    // carry no stun.
    IBSNAttackInfo* info = playerObject ? playerObject->GetComponent<IBSNAttackInfo>() : nullptr;
    return info && info->SpecialUnlocked(weaponName);
}

float FirstAssaultRifle::stunDuration() const {
    const auto& table = ConfigManager::instance().BsnCfg;
    const BattleSimulationGunConfig* row = table ? table->GetGunConfig(weaponName) : nullptr;
    return row && row->StopEnemy ? row->StopEnemy->EffectTime : 0.0f;
}

void FirstAssaultRifle::init() {
    // Comes first because it finds the Animator and the parameter hash that SetFirespeedAnim uses
    // below.
    FirstBaseGun::init();
    mode = WeaponMode::ASSAULT_RIFLE;
    Damage = weapons::Tunables()->FirstRifleDmg;
    // FireRate is both the input and the result, so running init again would start from the rate
    // already stepped.
    const weapons::FireRateStep step = weapons::FireRateOf(CombatGunClass::RIF, FireRate);
    FireRate = step.rate;
    SetFirespeedAnim(step.firespeed);
}

void FirstAssaultRifle::Start() {
    init();
    BSNBulletsInit();
}

bool FirstAssaultRifle::Fire(bool) {
    // The cool-down is tested before the base call, so a trigger pull that comes too early costs
    // no ammunition.
    if (FireCd > 0 || !FirstBaseGun::Fire(true)) return false;
    Vector3 pos, euler;
    weapons::SpawnPose(BulletSpawn ? BulletSpawn->transform() : transform(), 0.2f, pos, euler);
    const float speed = weapons::BulletSpeedOf(CombatGunClass::RIF);
    const float through = weapons::Tunables()->RifleThroughPercent(weapons::PlayerUnlocks().GunAdvanceUnlock);
    GameObject* bullet = nullptr;
    if (BulletManager* bm = BulletManager::Get())
        bullet = bm->CreatePistolBullet(pos, euler, static_cast<float>(Damage), speed, through);
    if (bullet) {
        IBsnSpecialBullet* marker = bullet->GetComponent<IBsnSpecialBullet>();
        if (bsnStopEnemyUnlocked()) {
            // A marker left on a reused bullet is set up again instead of adding a second one.
            if (!marker)
                marker = AddComponentByName<IBsnSpecialBullet>(bullet, names::kClassBsnSpecialBullet);
            if (marker) marker->Init(true, stunDuration());
        } else if (marker) {
            // A pooled bullet keeps no stun of an earlier shot.
            engine::Destroy(ComponentOf(marker));
        }
    }
    // Set before StopSlow below, which is passed this same value. The base Update counts it down.
    FireCd = CoolDown();
    SetFireAnimation();
    MuzzleFlash(FlashSpawn.get());
    PlayClassFireSound();
    RecoilOnShot();
    StopSlow(FireCd);
    return true;
}

}  // namespace game

using game::FirstAssaultRifle;
using game::FirstBaseGun;
TAVIK_REGISTER(FirstAssaultRifle, FirstBaseGun) {}
