/*
 * Throws a grenade prefab as a physics body. Fire refuses while the cool-down runs or no prefab is
 * set, asks the base class to accept the shot, then instantiates the prefab, starts its grenade
 * component, places it ahead of the throwing point and pushes it off.
 */
#include "weapons/FirstGrenade.h"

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

void FirstGrenade::init() {
    FirstBaseGun::init();
    mode = WeaponMode::GRENADE;
}

void FirstGrenade::Update() {
    // The base Update is not called, so the countdown that Fire waits on is done here.
    if (FireCd > 0) FireCd -= Time::deltaTime();
}

bool FirstGrenade::Fire(bool) {
    if (FireCd > 0) return false;
    // Tested before the base Fire, so a weapon without a prefab gives up before the base class
    // handles the shot.
    if (!GrenadePrefab) {
        UlqDebug::LogError("FirstGrenade: the weapon has no GrenadePrefab; nothing is thrown");
        return false;
    }
    if (!FirstBaseGun::Fire(true)) return false;
    ITavikFPSController* player = Player();
    Transform* from = player ? player->ThrowObjectSpawn() : nullptr;
    // Without a player or a throwing point the grenade leaves from BulletSpawn, or else from the
    // weapon itself.
    if (!from) from = BulletSpawn ? BulletSpawn->transform() : transform();
    GameObject* grenade = Instantiate(GrenadePrefab.get());
    if (grenade) {
        if (IGrenadeScript* g = grenade->GetComponent<IGrenadeScript>()) g->StartGrenadebyMainPlater();
        grenade->transform()->SetParent(nullptr, true);
        grenade->transform()->SetPosition(from->position() + from->forward() * 0.8f);
        if (Rigidbody* body = grenade->GetComponent<Rigidbody>()) {
            // A kinematic body ignores forces, so the flag is cleared before the push. An impulse
            // is divided by the mass: 30 on a body of mass 2 adds 15 units per second.
            body->isKinematic = false;
            body->AddForce(from->forward() * 30.0f, ForceMode::Impulse);
            body->SetAngularVelocity(Vector3(30, 0, 0));
        }
    }
    FireCd = CoolDown();
    if (m_Animation) m_Animation->Play();
    StopSlow(0.1f);
    return true;
}

}  // namespace game

using game::FirstBaseGun;
using game::FirstGrenade;
TAVIK_REGISTER(FirstGrenade, FirstBaseGun) {
    c.Field("GrenadePrefab", &FirstGrenade::GrenadePrefab);
}
