/*
 * Fires one bolt per trigger pull and keeps the bolt model on the bow in step with the cool-down.
 * Fire gets the base class's consent, spawns the bolt, starts the cool-down and hides the model;
 * ShowArrow then waits the same CoolDown() time before it shows the model again.
 */
#include "weapons/FirstCrossBow.h"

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

void FirstCrossBow::init() {
    FirstBaseGun::init();
    mode = WeaponMode::CROSSBOW;
    Damage = weapons::Tunables()->FirstCrossBowDmg;
}

bool FirstCrossBow::Fire(bool) {
    // FireCd is tested first, so a pull during the cool-down never reaches the base Fire.
    if (FireCd > 0 || !FirstBaseGun::Fire(true)) return false;
    Vector3 pos, euler;
    weapons::SpawnPose(BulletSpawn ? BulletSpawn->transform() : transform(), 0.2f, pos, euler);
    // Without a bullet manager no bolt is created, but the cool-down and the effects still run.
    if (BulletManager* bm = BulletManager::Get())
        bm->CreateCrossBowBullet(pos, euler, static_cast<float>(Damage));
    FireCd = CoolDown();
    SetFireAnimation();
    PlayClassFireSound();
    StopSlow(0.08f);
    SetShown(ArrowBullet.get(), false);
    StartCoroutine(ShowArrow());
    RecoilOnShot();
    return true;
}

Routine FirstCrossBow::ShowArrow() {
    co_await WaitForSeconds{CoolDown()};
    SetShown(ArrowBullet.get(), true);
}

}  // namespace game

using game::FirstBaseGun;
using game::FirstCrossBow;
TAVIK_REGISTER(FirstCrossBow, FirstBaseGun) {
    c.Field("ArrowBullet", &FirstCrossBow::ArrowBullet);
}
