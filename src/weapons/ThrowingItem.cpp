/*
 * Runs a thrown object from launch to removal. SetTarget stores a point and launches at once
 * through Go, while FixedUpdate records the speed that OnCollisionEnter later judges a contact by.
 * A contact then either damages the player or, for a player's throw, goes to OnHitEnemy. Update
 * counts the two timers that decide when the item goes.
 */
#include "weapons/ThrowingItem.h"

#include <algorithm>
#include <cmath>

#include "engine/Serialize.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/physics/Physics.h"
#include "missionapi/DamageRecords.h"
#include "missionapi/IAgent.h"
#include "missionapi/IDamageModel.h"
#include "missionapi/ILevel.h"
#include "missionapi/IPlayer.h"
#include "missionapi/MissionNames.h"
#include "weapons/WeaponCommon.h"

using namespace engine;

namespace game {

void ThrowingItem::SetTarget(Vector3 point) {
    target = point;
    hasTarget = true;
    Go();
}

float ThrowingItem::FlightTime(float d, float dy, float g) {
    // This is the flight time of a 45 degree launch, where dy = d + g × t² / 2. For d = 10, dy = 0
    // and g = -9.81 it gives about 1.43 seconds. The absolute value keeps the root real when the
    // target is higher than it is far.
    const float t = std::sqrt(std::fabs((dy - d) / (-0.5f * g)));
    // A zero time (the height difference equal to the distance) and no gravity (an infinite or
    // undefined time) would give no finite launch: the shortest flight is taken instead.
    return std::isfinite(t) && t >= kMinFlightTime ? t : kMinFlightTime;
}

void ThrowingItem::Go() {
    Rigidbody* body = GetComponent<Rigidbody>();
    if (hasTarget && body) {
        const Vector3 p = transform()->position();
        const float d = Vector2::Distance(Vector2(p.x, p.z), Vector2(target.x, target.z));
        const float t = FlightTime(d, target.y - p.y, Physics::gravity().y);
        // The turn must come before the force, which follows the turned forward axis. The target
        // supplies only distance and height, so the item must already face it, and a second call
        // would turn and push it again.
        transform()->Rotate(Vector3::right, -20.0f, Space::Self);
        const float dt = Time::fixedDeltaTime() > 0 ? Time::fixedDeltaTime() : 0.02f;
        // Dividing by the step turns the force into a velocity change within one physics step,
        // independent of mass and step length. With d = 10 and t = 1.43 the launch speed is about
        // 12.9 units per second.
        const float force = body->mass * (d / t) * 1.8382f / dt;
        body->AddForce(transform()->forward() * force, ForceMode::Force);
    }
    if (body) body->SetAngularVelocity(Vector3(30, 0, 0));
}

void ThrowingItem::FixedUpdate() {
    if (Rigidbody* body = GetComponent<Rigidbody>()) lastSpeed_ = body->velocity().magnitude();
}

void ThrowingItem::Update() {
    const float dt = Time::deltaTime();
    mLifeTimer -= dt;
    // Counts separately from the life timer, so setting a new life does not restart the 1.5
    // seconds that OnCollisionEnter checks.
    PassTimer += dt;
    if (mLifeTimer < 0) {
        if (mIsImmotal)
            engine::Destroy(this);
        else
            engine::Destroy(gameObject());
    }
}

void ThrowingItem::OnCollisionEnter(const Collision& c) {
    // A contact may still arrive once destruction has been asked for, and it must not do damage
    // then.
    if (destroyPending()) return;
    Rigidbody* body = GetComponent<Rigidbody>();
    // By the time of the callback the impact may have slowed the body. An item that arrives at 10
    // and leaves at 0.5 is judged by 10 and still counts.
    if (body && std::max(lastSpeed_, body->velocity().magnitude()) < kMinHitSpeed) return;
    GameObject* other = c.collider ? c.collider->gameObject() : c.gameObject;
    if (other) {
        if (IsAIThrow) {
            if (other->CompareTag(names::kTagMainCharacter)) {
                if (ITavikFPSController* player = other->GetComponent<ITavikFPSController>()) {
                    BulletInfo hit(10);
                    player->Damage(&hit);
                }
            }
        } else if (IHitBox* box = other->GetComponent<IHitBox>()) {
            // A hit box without health or a perception record counts as not allied, so it can be
            // hit.
            bool allied = false;
            IHealthScript* health = box->myScript();
            if (ITargetScript* record = health ? health->myTargetScript() : nullptr) {
                const auto& allies = record->alliedTeamsIDs();
                allied = std::find(allies.begin(), allies.end(), names::kPlayerTeam) != allies.end();
            }
            if (!allied) OnHitEnemy(box, c.contacts.empty() ? ContactPoint{} : c.contacts.front());
        }
    }
    // Applies whatever was struck, and after 1.5 seconds it also overrides the one-second delay
    // set by OnHitEnemy. Slower contacts have returned above and do not remove the item.
    if (PassTimer > 1.5f && !mIsImmotal) engine::Destroy(gameObject());
}

void ThrowingItem::OnHitEnemy(IHitBox* hitbox, const ContactPoint& contact) {
    if (!hitbox) return;
    IPickableItem* pickable = GetComponent<IPickableItem>();
    const int throwDamage = pickable ? pickable->ThrowDamage() : 1;
    GameObject* playerObject = GameObjectOf(weapons::MainPlayer());
    // An item with throw damage hurts only hit boxes that accept it. One with a damage of 0
    // instead stuns the agent or, with the THROW1 unlock, deals the first pistol damage. An agent
    // already stunned, using skills or disabled is left alone.
    if (throwDamage != 0) {
        if (hitbox->TakeThrowItemDamage())
            hitbox->Damage(DamageInfo(static_cast<float>(throwDamage), names::kPlayerTeam, DamageType::THROW,
                                      playerObject, false));
    } else {
        IHealthScript* health = hitbox->myScript();
        IBaseScript* agent = health ? health->myAIBaseScript() : nullptr;
        Behaviour* agentBehaviour = BehaviourOf(agent);
        if (agent && !agent->IsStunning() && !agent->isEnableSkills() && agentBehaviour &&
            agentBehaviour->enabled()) {
            if (weapons::CharacterUnlocked(CharacterUnlockEnum::THROW1)) {
                hitbox->Damage(DamageInfo(static_cast<float>(weapons::Tunables()->FirstPistolDmg),
                                          names::kPlayerTeam, DamageType::THROW, playerObject, false));
                if (IBulletManager* bm = IBulletManager::Instance()) {
                    Transform* healthTransform = TransformOf(health);
                    bm->CreateBulletHitEff(
                        contact.point, healthTransform ? healthTransform->rotation() : Quaternion::identity,
                        false);
                }
            } else {
                hitbox->StunAI(weapons::Tunables()->CharacterThrowStun0);
            }
        }
    }
    // Breaking happens on each enemy hit, even when the damage was refused.
    if (IBreakable* breakable = gameObject()->GetComponentInChildren<IBreakable>(true))
        breakable->BreakFunction();
    if (!mIsImmotal) engine::Destroy(gameObject(), 1.0f);
}

}  // namespace game

using game::ThrowingItem;
TAVIK_REGISTER(ThrowingItem, Behaviour) {
    // These strings are the names the fields are known by in data; keep them when renaming a
    // member.
    c.Field("isImmotal", &ThrowingItem::mIsImmotal);
    c.Field("LifeTimer", &ThrowingItem::mLifeTimer);
    c.Field("IsAIThrow", &ThrowingItem::IsAIThrow);
}
