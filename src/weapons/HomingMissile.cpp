/*
 * Flies a body toward a target by setting its velocity and turning it a limited angle in each
 * physics step, then ends it in a blast. Init supplies the target and makes the collider a
 * trigger; Update makes it solid again when the timer runs out, which lets OnCollisionEnter lead
 * to MissileDestroy. isDestroy stops the flight and keeps the ending to one run.
 */
#include "weapons/HomingMissile.h"

#include "engine/Layers.h"
#include "engine/Serialize.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "missionapi/DamageRecords.h"
#include "missionapi/IDamageModel.h"
#include "missionapi/MissionNames.h"

using namespace engine;

namespace game {

void HomingMissile::Awake() {
    StartCoroutine(SetTimeToDestroy());
}

Routine HomingMissile::SetTimeToDestroy() {
    co_await WaitForSeconds{MaxTimeLife};
    engine::Destroy(gameObject());
}

// Without this call the missile has no target and FixedUpdate leaves its velocity alone.
void HomingMissile::Init(Transform* target) {
    m_TargetTranform = target;
    if (!mCollider) mCollider = GetComponent<Collider>();
    if (mCollider) mCollider->isTrigger = true;
    _LossTarget = false;
}

void HomingMissile::Start() {
    _LossTarget = false;
    TurnOffTriggerTime = 2;
    mRigidbody = GetComponent<Rigidbody>();
    // Contacts cannot spin the body; its heading changes through MoveRotation.
    if (mRigidbody) mRigidbody->constraints = RigidbodyConstraints::FreezeRotation;
}

void HomingMissile::Update() {
    TurnOffTriggerTime -= Time::deltaTime();
    if (TurnOffTriggerTime <= 0 && mCollider && mCollider->isTrigger) mCollider->isTrigger = false;
}

void HomingMissile::FixedUpdate() {
    if (isDestroy || !m_TargetTranform || !mRigidbody) return;
    mRigidbody->SetVelocity(transform()->forward() * StartVelocity);
    if (_LossTarget) return;
    const Vector3 to = m_TargetTranform->position() - mRigidbody->position();
    // The step that first finds the target within range still turns below; from the next one on
    // the heading is fixed.
    if (to.magnitude() < MinDistanceToHoming) _LossTarget = true;
    // A near-zero offset gives LookRotation no direction. At the default 10 degrees per second, a
    // 0.02 s step turns at most 0.2 degrees.
    if (to.sqrMagnitude() > 1e-8f)
        mRigidbody->MoveRotation(Quaternion::RotateTowards(
            mRigidbody->rotation(), Quaternion::LookRotation(to), AnglesTurn * Time::deltaTime()));
}

void HomingMissile::OnCollisionEnter(const Collision& c) {
    GameObject* other = c.gameObject;
    if (other) {
        if (other->layer() == LayerMask::NameToLayer(names::kLayerTransparentFX)) return;
        if (other->CompareTag(names::kTagDestroyable)) return;
    }
    // A collision may carry no contact points; the missile's own position then places the flame.
    MissileDestroy(c.contacts.empty() ? transform()->position() : c.contacts.front().point);
}

void HomingMissile::MissileDestroy(Vector3 flamePoint) {
    if (isDestroy) return;
    // Set before the blast so that a further contact before the object is removed cannot start a
    // second one.
    isDestroy = true;
    if (MisileFlame) Instantiate(MisileFlame.get(), flamePoint, Quaternion::identity);
    if (mRigidbody) {
        mRigidbody->SetVelocity(Vector3::zero);
        mRigidbody->constraints = RigidbodyConstraints::FreezeAll;
    }
    Explosion();
    engine::Destroy(gameObject());
}

void HomingMissile::Explosion() {
    if (!ExplosionObj) return;
    Transform* t = transform();
    GameObject* blast = Instantiate(ExplosionObj.get(), t->position(), t->rotation());
    if (!blast) return;
    if (IExplosionScript* ex = blast->GetComponent<IExplosionScript>())
        ex->UpdateInfo(1000, names::kEnemyTeam, Radius, ExplosionType::RPG, false, false);
}

}  // namespace game

using game::HomingMissile;
TAVIK_REGISTER(HomingMissile, Behaviour) {
    c.Field("ExplosionObj", &HomingMissile::ExplosionObj);
    c.Field("MisileFlame", &HomingMissile::MisileFlame);
    c.Field("StartVelocity", &HomingMissile::StartVelocity);
    c.Field("AnglesTurn", &HomingMissile::AnglesTurn);
    c.Field("Radius", &HomingMissile::Radius);
    c.Field("MinDistanceToHoming", &HomingMissile::MinDistanceToHoming);
    c.Field("MaxTimeLife", &HomingMissile::MaxTimeLife);
    c.Method("ShouldMissileDestroy", &HomingMissile::ShouldMissileDestroy);
}
