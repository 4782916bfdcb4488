/*
 * Swings the saber and turns nearby bullets away. Fire does not call the base Fire: it depends on
 * the cool-down alone, steps the swing animation and ends in ReflectBullet. That method collects
 * the bullets through GetReflectBullet, which also hands them to the player's team, and then turns
 * each one. By default a draw decides between a spread and an exact reversal; with isAimable the
 * first bullet is aimed and the rest are spread.
 */
#include "weapons/FirstLightSaber.h"

#include "engine/Random.h"
#include "engine/Serialize.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/physics/Physics.h"
#include "missionapi/IDamageModel.h"
#include "missionapi/MissionNames.h"
#include "weapons/AnimatorParams.h"
#include "weapons/WeaponCommon.h"

using namespace engine;

namespace game {

void FirstLightSaber::init() {
    FirstBaseGun::init();
    mode = WeaponMode::LIGHTSABER;
    Damage = weapons::Tunables()->FirstLightSaberDmg;
}

bool FirstLightSaber::Fire(bool) {
    if (FireCd > 0) return false;
    FireCd = CoolDown();
    if (Animator* a = m_Animator.get()) {
        ++FireIdx;
        // The index is raised before use, so from FireIdx 0 the first swing gives 1 % 3 + 1 = 2,
        // and the cycle runs 2, 3, 1.
        anim::SetInteger(a, AnimFireHash, (FireIdx % 3) + 1);
        anim::SetTrigger(a, AnimFiringHash);
    }
    StopSlow(CoolDown());
    PlayClassFireSound();
    ReflectBullet();
    return true;
}

std::vector<GameObject*> FirstLightSaber::GetReflectBullet() {
    std::vector<GameObject*> out;
    Transform* cam = weapons::MainCameraTransform();
    // Without a camera the list is empty and no bullet is changed.
    if (!cam) return out;
    const int team = weapons::PlayerTeam(Player());
    for (GameObject* go : GameObject::FindGameObjectsWithTag(names::kTagBullet)) {
        const Vector3 d = go->transform()->position() - cam->position();
        // Both limits are exclusive. A bullet 5 units ahead and 3 to the side is about 5.8 units
        // away and 31 degrees off the view, so it is kept.
        if (Vector3::Angle(cam->forward(), d) >= 80.0f || d.magnitude() >= 6.5f) continue;
        // A tagged object without a bullet component is still returned, and so still gets turned.
        if (IBulletScript* bullet = go->GetComponent<IBulletScript>())
            bullet->InitBulletInfo(team, 100, 80, 0, 0, nullptr);
        out.push_back(go);
    }
    return out;
}

void FirstLightSaber::ReflectBullet() {
    const std::vector<GameObject*> bullets = GetReflectBullet();
    Transform* cam = weapons::MainCameraTransform();
    bool first = true;
    for (GameObject* go : bullets) {
        const float r1 = Random::Range(-0.1f, 0.1f);
        const float r2 = Random::Range(150.0f, 200.0f);
        Transform* t = go->transform();
        if (!isAimable) {
            const int a = Random::Range(0, 100);
            // The draw runs from 0 to 99, so a ReflectAccuracy of 60 picks the spread for 0 to 59.
            // The spread turns the bullet 150 to 200 degrees about a slightly tilted axis; the
            // other branch is an exact half turn.
            if (static_cast<float>(a) < ReflectAccuracy)
                t->Rotate(Vector3(-1, 0, r1), r2, Space::Self);
            else
                t->Rotate(Vector3(-1, 0, 0), 180.0f, Space::Self);
            continue;
        }
        // One bullet per swing is aimed; the later ones get the spread, as do all of them when
        // there is no camera.
        if (!first || !cam) {
            t->Rotate(Vector3(-1, 0, r1), r2, Space::Self);
            continue;
        }
        first = false;
        RaycastHit hit;
        // A hit box directly under the centre of the view takes priority over the wider search
        // below.
        if (Physics::Raycast(cam->position(), cam->forward(), hit, 100, layerMask) && hit.collider &&
            hit.collider->gameObject()->CompareTag(names::kTagHitBox)) {
            t->LookAt(hit.collider->transform());
            continue;
        }
        Transform* aimed = nullptr;
        // Takes the first box found within 10 degrees of the view direction, measured from the
        // saber's position; it need not be the closest one.
        for (IHitBox* box : FindObjectsOfType<IHitBox>()) {
            Transform* bt = TransformOf(box);
            if (bt && Vector3::Angle(bt->position() - transform()->position(), cam->forward()) < 10.0f) {
                aimed = bt;
                break;
            }
        }
        if (aimed) {
            t->LookAt(aimed);
        } else {
            // With nothing to aim at, the bullet faces a point 100 units along the view.
            Transform* player = TransformOf(Player());
            t->LookAt((player ? player->position() : cam->position()) + cam->forward() * 100.0f);
        }
    }
}

}  // namespace game

using game::FirstBaseGun;
using game::FirstLightSaber;
TAVIK_REGISTER(FirstLightSaber, FirstBaseGun) {
    c.Field("ReflectAccuracy", &FirstLightSaber::ReflectAccuracy);
    c.Field("isAimable", &FirstLightSaber::isAimable);
    c.Field("layerMask", &FirstLightSaber::layerMask);
}
