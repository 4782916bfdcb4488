/*
 * Flies a rocket by writing its velocity in physics steps and ends it in a blast at the first
 * contact. UpdateTeamID or UpdateRPGDamage must come before Start, which reads TeamID to choose
 * the player's upgraded speed and turn rate and then picks a homing target once. Update runs
 * BurstTimer down, FixedUpdate uses it to switch from the powered phase to the burst, and
 * OnCollisionEnter sets isDestroy, which stops both, before calling Explosion.
 */
#include "weapons/RPG7Bullet.h"

#include <limits>

#include "engine/Serialize.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "foundation/UlqDebug.h"
#include "missionapi/DamageRecords.h"
#include "missionapi/IDamageModel.h"
#include "missionapi/IPlayer.h"
#include "missionapi/MissionNames.h"
#include "weapons/WeaponCommon.h"

using namespace engine;

namespace game {

void RPG7Bullet::UpdateRPGDamage(float damage, float blastRadius, int teamID, bool ragdoll) {
    Damage = damage;
    TeamID = teamID;
    m_BlastRadius = blastRadius;
    useRagdoll = ragdoll;
}

void RPG7Bullet::Start() {
    if (TeamID == names::kPlayerTeam) {
        const auto tun = weapons::Tunables();
        const UnlockMasks m = weapons::PlayerUnlocks();
        const float ladder =
            tun->BulletSpeed(CombatGunClass::AntiTank, CombatConfig::BulletSpeedTier(m.GunBasicUnlock));
        StartSpeed = weapons::PositiveOr(ladder, StartSpeed, "AntiTankBulletSpeed");
        // With no homing speed for these unlocks the rocket keeps its own m_AngleTurnSpeed. This
        // has to be settled before GetHomingTarget, which gives up at 0 or less.
        if (auto turn = tun->HomingTurnSpeed(m.GunAdvanceUnlock)) m_AngleTurnSpeed = *turn;
    }
    m_Body = GetComponent<Rigidbody>();
    if (m_Body) m_Body->constraints = RigidbodyConstraints::FreezeRotation;
    GetHomingTarget();
}

void RPG7Bullet::GetHomingTarget() {
    if (m_AngleTurnSpeed <= 0) {
        UlqDebug::CLog("RPG cant homming target");
        return;
    }
    ITavikFPSController* player = weapons::MainPlayer();
    if (!player || player->CurrentWeaponMode() != WeaponMode::RPG7) return;
    const std::vector<GameObject*> enemies = GameObject::FindGameObjectsWithTag(names::kTagEnemy);
    if (enemies.empty()) {
        UlqDebug::CLog("Cant Find any enemy");
        return;
    }
    Transform* cam = weapons::MainCameraTransform();
    if (!cam) return;
    GameObject* best = nullptr;
    float bestAngle = std::numeric_limits<float>::infinity();
    // Only the angle counts, not distance or cover: with enemies at 30, 12 and 50 degrees, 30 is
    // taken first, 12 replaces it and 50 fails the limit.
    for (GameObject* e : enemies) {
        const float angle = Vector3::Angle(cam->forward(), e->transform()->position() - cam->position());
        if (angle < 50.0f && angle < bestAngle) {
            best = e;
            bestAngle = angle;
        }
    }
    if (!best) {
        UlqDebug::CLog("Cant find target!");
        return;
    }
    // An enemy may name a separate aim point; its own transform serves when it has none.
    ITargetScript* record = best->GetComponent<ITargetScript>();
    Transform* aim = record ? record->targetObjectTransform() : nullptr;
    mTargetHomming = aim ? aim : best->transform();
}

void RPG7Bullet::Update() {
    if (isDestroy) return;
    BurstTimer -= Time::deltaTime();
    if (BurstTimer < -5.0f) engine::Destroy(gameObject());
}

void RPG7Bullet::FixedUpdate() {
    if (isDestroy || !m_Body) return;
    const float dt = Time::deltaTime();
    Vector3 v(0, DropSpeed, 0);
    // The velocity is built in the rocket's frame, drop on y and speed on z, then rotated into the
    // world. At Gravity 5 the default 0.5 s takes DropSpeed from 0 to about -2.5.
    if (BurstTimer > 0) {
        DropSpeed -= Gravity * dt;
        v.z = StartSpeed;
        m_Body->SetVelocity(m_Body->rotation() * v);
    } else if (!isBursted) {
        // Runs once: the factor scales the drop as well, so speed 40, drop -2.5 and factor 2 give
        // (0, -5, 80) in the rocket's frame.
        v = Vector3(0, DropSpeed, StartSpeed) * BurstMultiSpeed;
        isBursted = true;
        m_Body->SetVelocity(m_Body->rotation() * v);
    }
    // The team is tested here because GetHomingTarget may also have picked a target for another
    // team's rocket.
    if (m_AngleTurnSpeed > 0 && TeamID == names::kPlayerTeam && mTargetHomming) {
        const Vector3 to = mTargetHomming->position() - m_Body->position();
        if (to.sqrMagnitude() > 1e-8f) {
            const Quaternion look = Quaternion::LookRotation(to);
            m_Body->MoveRotation(Quaternion::RotateTowards(m_Body->rotation(), look, m_AngleTurnSpeed * dt));
        }
    }
}

void RPG7Bullet::OnCollisionEnter(const Collision&) {
    if (isDestroy) return;
    // Set first, so a second contact while the object waits for its removal causes no second
    // blast.
    isDestroy = true;
    Explosion();
}

void RPG7Bullet::Explosion() {
    Transform* t = transform();
    if (ExplosionObj) {
        if (GameObject* blast = Instantiate(ExplosionObj.get(), t->position(), t->rotation())) {
            if (IExplosionScript* ex = blast->GetComponent<IExplosionScript>()) {
                if (TeamID == names::kPlayerTeam)
                    ex->UpdateInfo(Damage, names::kPlayerTeam, m_BlastRadius, ExplosionType::RPG, true,
                                   useRagdoll);
                else
                    ex->UpdateInfo(Damage, TeamID, -1, ExplosionType::RPG, useRagdoll, false);
            }
        }
    }
    // The object outlives its blast so that particles already emitted can fade; meanwhile its
    // meshes are hidden and its body is frozen in place.
    engine::Destroy(gameObject(), 4.0f);
    for (MeshRenderer* r : gameObject()->GetComponentsInChildren<MeshRenderer>(true)) r->SetEnabled(false);
    for (ParticleSystem* p : gameObject()->GetComponentsInChildren<ParticleSystem>(true))
        p->Stop(false, ParticleSystemStopBehavior::StopEmitting);
    if (m_Body) {
        m_Body->SetVelocity(Vector3::zero);
        m_Body->SetAngularVelocity(Vector3::zero);
        m_Body->constraints = RigidbodyConstraints::FreezeAll;
    }
}

}  // namespace game

using game::RPG7Bullet;
TAVIK_REGISTER(RPG7Bullet, Behaviour) {
    c.Field("StartSpeed", &RPG7Bullet::StartSpeed);
    c.Field("BurstMultiSpeed", &RPG7Bullet::BurstMultiSpeed);
    c.Field("Gravity", &RPG7Bullet::Gravity);
    c.Field("BurstTimer", &RPG7Bullet::BurstTimer);
    c.Field("DropSpeed", &RPG7Bullet::DropSpeed);
    c.Field("m_BlastRadius", &RPG7Bullet::m_BlastRadius);
    c.Field("m_AngleTurnSpeed", &RPG7Bullet::m_AngleTurnSpeed);
    c.Field("ExplosionObj", &RPG7Bullet::ExplosionObj);
    c.Field("Damage", &RPG7Bullet::Damage);
    c.Field("useRagdoll", &RPG7Bullet::useRagdoll);
    c.Field("TeamID", &RPG7Bullet::TeamID);
}
