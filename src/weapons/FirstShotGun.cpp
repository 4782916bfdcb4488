/*
 * Fires several pellets per shot, with more damage when the special is unlocked and the player
 * looks at a zombie. Fire takes the pellet count from the unlocks and the damage from
 * bulletDamage, and passes both to the bullet manager in one call. The zombie test is a ray from
 * the camera at the moment of firing, so the damage is settled before any pellet lands, whatever
 * the pellets hit later.
 */
#include "weapons/FirstShotGun.h"

#include "engine/Serialize.h"
#include "engine/Transform.h"
#include "engine/physics/Physics.h"
#include "foundation/ConfigManager.h"
#include "missionapi/Directory.h"
#include "missionapi/IAgent.h"
#include "missionapi/IDamageModel.h"
#include "missionapi/IModes.h"
#include "weapons/BulletManager.h"
#include "weapons/WeaponCommon.h"

using namespace engine;

namespace game {

bool FirstShotGun::zombieHighDamageUnlocked() {
    GameObject* playerObject = GameObjectOf(Player());
    IBSNAttackInfo* info = playerObject ? playerObject->GetComponent<IBSNAttackInfo>() : nullptr;
    // Without a player or the attack-info component the special counts as locked.
    return info && info->SpecialUnlocked(weaponName);
}

int FirstShotGun::zombieDamageMultiply() const {
    const auto& table = ConfigManager::instance().BsnCfg;
    const BattleSimulationGunConfig* row = table ? table->GetGunConfig(weaponName) : nullptr;
    // A missing table, row or entry gives 1, which leaves the damage unchanged.
    return row && row->ZombieHighDamage ? row->ZombieHighDamage->DamageMultiply : 1;
}

bool FirstShotGun::hitAZombie() const {
    Transform* cam = weapons::MainCameraTransform();
    if (!cam) return false;
    RaycastHit hit;
    // The ray starts at the camera and follows the centre of the view, not the barrel, for up to
    // 1000 units. A miss counts as no zombie.
    if (!Physics::Raycast(cam->position(), cam->forward(), hit, 1000)) return false;
    // Goes from the collider's hit box to its health script and on to the agent. A break at any
    // link leaves agent null, and the method then returns false.
    IHitBox* box = hit.collider ? hit.collider->gameObject()->GetComponent<IHitBox>() : nullptr;
    IHealthScript* health = box ? box->myScript() : nullptr;
    IBaseScript* agent = health ? health->myAIBaseScript() : nullptr;
    if (!agent) return false;
    // Only these four agent types earn the bonus; a new zombie type has to be added here to get
    // it.
    switch (agent->MyAgentType()) {
        case AgentType::ZOMBIE:
        case AgentType::ZOMBIE_NO:
        case AgentType::ZOMBIE_CHO:
        case AgentType::ZOMBIE_MU:
            return true;
        default:
            return false;
    }
}

float FirstShotGun::bulletDamage() {
    const float damage = static_cast<float>(Damage);
    // The unlock is tested first, so the ray is cast only when its result matters. With Damage 20
    // and a multiplier of 3 the result is 60.
    if (zombieHighDamageUnlocked() && hitAZombie())
        return damage * static_cast<float>(zombieDamageMultiply());
    return damage;
}

void FirstShotGun::init() {
    FirstBaseGun::init();
    mode = WeaponMode::SHOTGUN;
    Damage = weapons::Tunables()->FirstShotgunDmg;
    const weapons::FireRateStep step = weapons::FireRateOf(CombatGunClass::Shotgun, FireRate);
    FireRate = step.rate;
    SetFirespeedAnim(step.firespeed);
}

void FirstShotGun::Start() {
    init();
    BSNBulletsInit();
}

bool FirstShotGun::Fire(bool) {
    if (FireCd > 0 || !FirstBaseGun::Fire(true)) return false;
    Vector3 pos, euler;
    weapons::SpawnPose(BulletSpawn ? BulletSpawn->transform() : transform(), 0.2f, pos, euler);
    const float speed = weapons::BulletSpeedOf(CombatGunClass::Shotgun);
    // Computed anew for each shot, so newly gained unlocks count at once and a value loaded into
    // the registered field is replaced before use.
    numberBulletPerRound = weapons::Tunables()->ShotgunPellets(weapons::PlayerUnlocks().GunAdvanceUnlock);
    const float colLength = weaponName == WeaponName::SHOTGUN_SAIGA12 ? 1.0f : 2.0f;
    // bulletDamage, and with it the zombie test, runs only when there is a bullet manager. Without
    // one the shot still starts its cool-down and effects.
    if (BulletManager* bm = BulletManager::Get())
        bm->CreateShotGunBullets(pos, euler, numberBulletPerRound, bulletDamage(), speed, colLength);
    FireCd = CoolDown();
    SetFireAnimation();
    PlayClassFireSound();
    MuzzleFlash(FlashSpawn.get());
    RecoilOnShot();
    StopSlow(0.05f);
    return true;
}

}  // namespace game

using game::FirstBaseGun;
using game::FirstShotGun;
TAVIK_REGISTER(FirstShotGun, FirstBaseGun) {
    c.Field("numberBulletPerRound", &FirstShotGun::numberBulletPerRound);
}
