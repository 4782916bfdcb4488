/*
 * Start places copies of a bullet template around the spawner's point, turns them outwards or
 * towards the player, and arms them through their IBulletScript. Nothing in BulletSpawner moves
 * them afterwards, so the template needs a script that does. Bullet works on its own: it moves its
 * object each frame, counts its time down and then destroys the object, and its trigger handler
 * merely logs.
 */
#include "weapons/BulletSpawner.h"

#include "engine/Random.h"
#include "engine/Serialize.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/physics/Collider.h"
#include "foundation/UlqDebug.h"
#include "missionapi/Handle.h"
#include "missionapi/IDamageModel.h"
#include "missionapi/IPlayer.h"
#include "missionapi/MissionNames.h"
#include "weapons/WeaponCommon.h"

using namespace engine;

namespace game {

void BulletSpawner::Arm(GameObject* go) {
    if (!go) return;
    // A copy without an IBulletScript stays in the scene unarmed.
    if (IBulletScript* script = go->GetComponent<IBulletScript>())
        script->InitBulletInfo(names::kEnemyTeam, 100, -1, 0, weapons::Tunables()->AIBulletTangTocTime,
                               nullptr);
}

void BulletSpawner::Start() {
    if (!bullet) return;
    const Vector3 s = transform()->position();
    const Vector3 centre = s + Offset;
    if (playerHeading) {
        if (Transform* player = TransformOf(weapons::MainPlayer())) {
            const Vector3 p = player->position();
            const float d = (p - s).magnitude();
            GameObject* go = Instantiate(bullet.get(), centre + (p - s).normalized(), Quaternion::identity);
            if (go) {
                // The lift grows with the distance: for a player 10 units away the bullet faces a
                // point 2.2 units above the player's position.
                go->transform()->LookAt(p + Vector3(0, 0.22f * d, 0));
                Arm(go);
            }
        }
    }
    for (int i = 0; i < NoBullet; ++i) {
        // The y range starts at 0, which keeps the directions in the upper half.
        Vector3 u(Random::Range(-0.5f, 0.5f), Random::Range(0.0f, 0.5f), Random::Range(-0.5f, 0.5f));
        u = u.normalized();
        // A draw of exactly zero has no direction to normalise, so straight up stands in for it.
        if (u == Vector3::zero) u = Vector3::up;
        const Vector3 q = centre + u;
        GameObject* go = Instantiate(bullet.get(), q, Quaternion::identity);
        if (!go) continue;
        // The point q * 2 - centre equals q + u, one unit further out. With centre (0, 1, 0) and u
        // (1, 0, 0), q is (1, 1, 0) and the bullet faces (2, 1, 0).
        go->transform()->LookAt(q * 2.0f - centre);
        Arm(go);
    }
}

void Bullet::Update() {
    const float dt = Time::deltaTime();
    // Scaling by the frame time keeps the pace independent of the frame rate: 45 units per second
    // over 0.02 s is a step of 0.9.
    transform()->Translate(Vector3::right * (speed * dt), Space::Self);
    LifeTime -= dt;
    if (LifeTime <= 0) engine::Destroy(gameObject());
}

void Bullet::OnTriggerEnter(Collider* other) {
    if (other && other->gameObject()->CompareTag(names::kTagMainCharacter))
        UlqDebug::Log("Shot on MainPlayer tag Object");
}

}  // namespace game

using game::Bullet;
using game::BulletSpawner;
TAVIK_REGISTER(BulletSpawner, Behaviour) {
    c.Field("playerHeading", &BulletSpawner::playerHeading);
    c.Field("bullet", &BulletSpawner::bullet);
    c.Field("NoBullet", &BulletSpawner::NoBullet);
    c.Field("Offset", &BulletSpawner::Offset);
}
TAVIK_REGISTER(Bullet, Behaviour) {
    c.Field("speed", &Bullet::speed);
    c.Field("LifeTime", &Bullet::LifeTime);
}
