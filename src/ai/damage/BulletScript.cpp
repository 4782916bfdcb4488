/*
 * Flies an armed bullet frame by frame and settles what happens when it strikes something.
 * InitBulletInfo arms it with team, damage and speed, then Update accelerates it, watches the
 * owner window, calls Move and counts down its life. Move casts a ray over the coming step and
 * hands a hit to OnRayHit, which starts ApplyDamage: damage first, then effect, stop or pass,
 * breakage and, a frame later, the push. DisableTimer is shared by all of this: it is both the
 * remaining life and, through IsFlying, the sign that the bullet still moves. OnEnable refills it
 * for each new use.
 */
#include "ai/damage/BulletScript.h"

#include <algorithm>

#include "ai/damage/HitBox.h"
#include "ai/damage/TeamRules.h"
#include "engine/GameObject.h"
#include "engine/Layers.h"
#include "engine/Serialize.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "foundation/OtherConfig.h"
#include "foundation/RandomHelper.h"
#include "foundation/UlqDebug.h"
#include "missionapi/ILevel.h"
#include "missionapi/IMission.h"
#include "missionapi/IModes.h"
#include "missionapi/IWeapons.h"
#include "missionapi/MissionNames.h"

namespace game {

using engine::Collider;
using engine::GameObject;
using engine::Physics;
using engine::Quaternion;
using engine::RaycastHit;
using engine::Vector3;

namespace {
constexpr float kRayBack = 0.15f;        // the hit ray starts this far behind the bullet
constexpr float kLevelProbeBack = 0.5f;  // the inside-geometry probe starts this far behind
// Started 0.5 behind, a probe of 0.6 ends 0.1 ahead of the bullet.
constexpr float kLevelProbeLength = 0.6f;
// Keeps the effect just off the surface it is drawn on, so the two do not coincide.
constexpr float kMissEffectLift = 0.01f;

GameObject* ObjectOf(Collider* c) {
    return c ? c->gameObject() : nullptr;
}
}  // namespace

void BulletScript::Awake() {
    fps_controller = FindMainPlayer();
    // A bullet made in flight takes its first step at once, but not before whoever fired it has
    // armed it (right after making it): unarmed, a hit would deliver the template's bare damage with
    // no team, and stop the bullet before its real shot. A bullet that is never armed steps in its
    // first frame like any other.
    firstStepPending_ = true;
    DisableTimer = maxLifeTime;
    if (gravity > 0) SpeedWithGravity = transform()->forward() * speed;
    ListTrail.clear();
    for (auto* trail : GetComponentsInChildren<engine::TrailRenderer>(true)) ListTrail.emplace_back(trail);
    levelpartLayerMask = engine::LayerMask::GetMask({names::kLayerLevelParts});
}

void BulletScript::OnDisable() {
    firstStepPending_ = false;  // a pooled bullet is armed and stepped by its next shot's frames
}

// Undoes what the last flight left: a full timer makes IsFlying true again, cleared trails draw no
// streak from the old resting place to the new muzzle, and the model hidden at the impact shows
// again. It relies on Awake having filled ListTrail.
void BulletScript::OnEnable() {
    DisableTimer = maxLifeTime;
    for (auto& trail : ListTrail)
        if (trail) trail->Clear();
    if (auto* model = GetComponentInChildren<engine::MeshRenderer>(true)) model->SetEnabled(true);
}

// Arms the bullet for one shot. A speed of 0 or less, or ignoreGlobalSpeedConfig, leaves the speed
// fields as they are. With __speed 30 and TimeTangToc 0.5 the bullet starts at 0 and gains 60 per
// second, reaching 30 after half a second; a TimeTangToc of 0 or less starts at full speed and
// avoids the division.
void BulletScript::InitBulletInfo(int ShooterTeamID, float Damage, float __speed, float _throughPercent,
                                  float TimeTangToc, engine::Transform* _OwnerTransform) {
    damage = Damage;
    if (__speed > 0 && !ignoreGlobalSpeedConfig) {
        if (TimeTangToc <= 0) {
            speed = MaxSpeed = __speed;
            GiaToc = 0;
        } else {
            speed = 0;
            MaxSpeed = __speed;
            GiaToc = __speed / TimeTangToc;
        }
    }
    throughPercent = _throughPercent;
    // Every shot opens its own owner window: a pooled or reflected bullet keeps nothing of the last one.
    mOwnerTransform = _OwnerTransform;
    // Without an owner there is no window to watch; otherwise the null owner would read as a dead
    // shooter and Update would remove the bullet.
    mCheckInitTime = _OwnerTransform != nullptr;
    mInitAIBulletTime = 0;
    m_BulletInfo.emplace(ShooterTeamID);
    // This comes last because Move may hit at once, and the hit needs the damage, team and speed
    // set above.
    if (firstStepPending_) {
        firstStepPending_ = false;
        Move();
    }
}

void BulletScript::Update() {
    const float dt = engine::Time::deltaTime();
    // From here on a late InitBulletInfo only arms the bullet; it no longer adds a step of its own
    // to this frame's.
    firstStepPending_ = false;
    if (IsFlying()) {
        if (speed < MaxSpeed) speed = std::min(speed + GiaToc * dt, MaxSpeed);
        if (mCheckInitTime) {
            mInitAIBulletTime += dt;
            const OtherConfig* other = damage::Other();
            // Without the config the window is 0, so it closes on the first frame that takes any
            // time.
            const float window = other ? other->AIBulletInitTime : 0;
            if (mInitAIBulletTime > window) {
                mCheckInitTime = false;  // the owner window has closed: no further look at the table
            } else if (!mOwnerTransform) {
                // A shooter killed in the instant of firing takes its bullet with it.
                DisableBullet();
                return;
            }
        }
        Move();
        // Move may have deactivated the bullet, and a spent bullet must not go on counting down.
        if (!gameObject()->activeInHierarchy()) return;
    }
    // With a life of 10 and timeToDestroyAfterHitting 0.5, the bullet flies for 9.5 seconds and
    // rests for the last 0.5. A hit sets the timer straight to 0.5, which gives the same rest at
    // the impact.
    if (DisableTimer > 0) {
        DisableTimer -= dt;
        if (DisableTimer <= 0) DisableBullet();
    }
}

// An unarmed bullet has no team to compare, so it spares nobody.
bool BulletScript::SparesFriendlyPlayer(const RaycastHit& hit) const {
    if (!m_BulletInfo || !fps_controller) return false;
    GameObject* struck = ObjectOf(hit.collider);
    return struck && struck->CompareTag(names::kTagMainCharacter) &&
           damage::IsFriendlyToPlayer(m_BulletInfo->shooterTeamID);
}

// Records whether the bullet passes this hit box, which the homing step in Move reads later. The
// hit is copied into a Hit because the coroutine outlives the ray result, and its collider is kept
// as a Ref so that it can be tested again after the damage. Move checks IsFlying right after this
// call, so the stop has to happen before the coroutine's first wait.
void BulletScript::OnRayHit(const RaycastHit& hit) {
    GameObject* struck = ObjectOf(hit.collider);
    lastHitPassedHitBox = struck && struck->CompareTag(names::kTagHitBox) &&
                          !struck->CompareTag(names::kTagUnthrough) && ThroughHitBox;
    StartCoroutine(ApplyDamage(Hit{hit.collider, hit.point, hit.normal}));
}

void BulletScript::Move() {
    engine::Transform* t = transform();
    const float dt = engine::Time::deltaTime();
    // The velocity is changed first, and ray and step then use the same new velocity, so the ray
    // covers exactly the stretch to be flown. This branch ignores speed, the player's dash and
    // homing.
    if (gravity > 0) {
        SpeedWithGravity.y -= gravity * dt;
        RaycastHit hit;
        if (Physics::Raycast(t->position(), SpeedWithGravity, hit, SpeedWithGravity.magnitude() * dt,
                             layerMask)) {
            if (SparesFriendlyPlayer(hit)) return;
            OnRayHit(hit);
            if (!IsFlying()) return;  // stopped at the hit point
        }
        t->SetPosition(t->position() + SpeedWithGravity * dt);
        return;
    }

    // A dashing player adds its speed so that it cannot skip through the bullet.
    float testSpeed = speed;
    // Only the ray gets longer, not the step: at speed 50, dash 20 and a frame of 0.02 s it
    // reaches 1.4 ahead while the bullet moves 1.0.
    if (ITavikFPSController* player = fps_controller.get(); player && player->MeleeDashSpeed() > 0)
        testSpeed += player->MeleeDashSpeed();
    if (damage >= 0) {
        const Vector3 fwd = t->forward();
        RaycastHit hit;
        // The length grows by the same kRayBack the start is set back, so the far end stays one
        // step ahead. The setback catches a surface the bullet's centre has only just crossed.
        if (Physics::Raycast(t->position() - fwd * kRayBack, fwd, hit, testSpeed * dt + kRayBack,
                             layerMask)) {
            if (SparesFriendlyPlayer(hit)) return;
            OnRayHit(hit);
            if (!IsFlying()) return;  // stopped at the hit point
        } else if (Physics::Raycast(t->position() - fwd * kLevelProbeBack, fwd, kLevelProbeLength,
                                    levelpartLayerMask)) {
            DisableBullet();  // born inside level geometry
        }
    }
    t->SetPosition(t->position() + t->forward() * (speed * dt));

    // The turn follows the move, so it takes effect in the next step. At homingTrackingSpeed 3 and
    // a frame of 0.02 s the bullet turns 6% of the remaining angle, quickly at first and then ever
    // more gently.
    if (engine::Transform* homing = target.get()) {
        const Vector3 toTarget = homing->position() - t->position();
        t->SetRotation(
            Quaternion::Slerp(t->rotation(), Quaternion::LookRotation(toTarget), homingTrackingSpeed * dt));
        if (toTarget.sqrMagnitude() < minDistToDetonateSqr) {
            if (IBulletManager* bm = IBulletManager::Instance())
                bm->CreateBulletHitEff(t->position(), t->rotation(), true);
            // Setting the timer to this value ends the flight, since IsFlying asks for more than
            // it. A bullet whose last hit was a hit box it passes through flies on. No damage is
            // sent here; that comes from the ray hits.
            if (!lastHitPassedHitBox) DisableTimer = timeToDestroyAfterHitting;
        }
    }
}

// Everything up to the wait belongs to the frame of the hit; only the push comes later.
engine::Routine BulletScript::ApplyDamage(Hit hit) {
    Collider* collider = hit.collider.get();
    if (!collider) co_return;
    GameObject* struck = collider->gameObject();
    const Vector3 fwd = transform()->forward();
    IHitBox* box = struck->GetComponent<IHitBox>();

    IGameManager* gm = IGameManager::Instance();
    if (gm && gm->MissionType() == MISSION_TYPE::BSN && box)
        if (IBsnSpecialBullet* special = GetComponent<IBsnSpecialBullet>()) special->StunEnemy(box);

    // An armed bullet sends its record to whatever it struck, with the damage filled in now so
    // that it is the current value. An unarmed one sends the bare number, and only to a hit box; a
    // HitBox can refuse it through TakeBulletDamage.
    if (m_BulletInfo) {
        m_BulletInfo->damage = damage;
        m_BulletInfo->BulletTranform = transform();
        SendDamage(struck, *m_BulletInfo);
    } else if (box) {
        auto* concrete = dynamic_cast<HitBox*>(box);
        if (!concrete || concrete->TakeBulletDamage) SendDamage(struck, damage);
    }

    // Receivers of the damage may have destroyed the object, so the collider is tested again
    // before struck is used.
    if (hit.collider) ShowImpact(hit, struck);

    // A collider that is gone counts as not passed, so the bullet stops. It is set on the hit
    // point because Move returns without stepping once the flight has ended.
    if (!CheckBulletShouldThrough(hit.collider.get())) {
        DisableTimer = timeToDestroyAfterHitting;
        transform()->SetPosition(hit.point);
    }

    if (hit.collider)
        if (IBreakable* breakable = struck->GetComponent<IBreakable>())
            breakable->BulletHit(transform()->position() - fwd * 0.1f, fwd, bulletInfo());

    // By the next frame the collider may be gone, so it is fetched anew, while fwd and hit.point
    // still hold the direction and place of the impact.
    co_await engine::NextFrame{};
    if (Collider* c = hit.collider.get())
        if (engine::Rigidbody* body = c->attachedRigidbody())
            body->AddForceAtPosition(fwd * bulletForce, hit.point, engine::ForceMode::Impulse);
}

// Chooses one of three outcomes: a shield effect, a hit effect or a miss effect, or none when the
// hit box refuses it or the target is a loose body.
void BulletScript::ShowImpact(const Hit& hit, GameObject* struck) {
    IBulletManager* bm = IBulletManager::Instance();
    const Quaternion rot = transform()->rotation();
    const bool isPlayer = struck->CompareTag(names::kTagMainCharacter);
    if (struck->CompareTag(hitEffectTag) || isPlayer) {
        ITavikFPSController* player = fps_controller.get();
        IHitBox* box = struck->GetComponent<IHitBox>();
        if (isPlayer && player && player->GetShieldTimer() > 0) {
            if (bm) bm->CreateBulletShieldEff(hit.point, rot);
        } else if (!box) {
            if (bm) bm->CreateBulletHitEff(hit.point, rot, true);
        } else {
            auto* concrete = dynamic_cast<HitBox*>(box);
            const int team = m_BulletInfo ? m_BulletInfo->shooterTeamID : names::kNoTeam;
            const float remain = concrete ? concrete->HitEffectRemain : 0;
            // The box must be open to the shooter's team and its effect throttle must have run
            // out, so rapid hits do not pile up effects. A box that is not a HitBox has no
            // throttle and counts as 0.
            if (box->CheckBulletAffect(team) && remain <= 0) {
                UlqDebug::CLog("HitEffect");
                if (concrete) concrete->StartHitEffectThrottle();
                if (bm) {
                    if (concrete && concrete->UseHitEffectSpecial)
                        bm->CreateBulletHitSpecialEff(hit.point, rot);
                    else
                        bm->CreateBulletHitEff(hit.point, rot, true);
                }
            }
        }
        HideBulletModel();
    } else if (missEffect && !struck->CompareTag(names::kTagExceptPlayerBullet)) {
        Collider* collider = hit.collider.get();
        engine::Rigidbody* body = collider ? collider->attachedRigidbody() : nullptr;
        // Only surfaces without a rigidbody get the miss effect; among bodies, just an AI shield
        // answers with an effect.
        if (!body) {
            if (bm)
                bm->CreateBulletMissEff(hit.point + hit.normal * kMissEffectLift,
                                        Quaternion::LookRotation(hit.normal));
            HideBulletModel();
        } else if (body->gameObject()->CompareTag(names::kTagAIShield)) {
            if (bm) bm->CreateBulletShieldEff(hit.point, rot);
        }
    }
}

// Decides whether the bullet flies on. The last collider it passed is let through again without a
// new roll, because the next frame's ray starts behind the bullet and can strike it again. With
// throughPercent 30, rolls from 0 to 30 pass and higher ones stop; 0 does not roll at all.
bool BulletScript::CheckBulletShouldThrough(Collider* collider) {
    if (!collider) return false;
    if (_lastCollider && _lastCollider.get() == collider) return true;
    GameObject* go = collider->gameObject();
    if (go->CompareTag(names::kTagUnthrough) || go->CompareTag(names::kTagAIShield)) return false;
    bool through = false;
    if (go->CompareTag(names::kTagHitBox) && ThroughHitBox)
        through = true;
    else if (throughPercent > 0)
        through = throughPercent >= static_cast<float>(RandomHelper::Next(0, 100));
    if (through) _lastCollider = collider;
    return through;
}

// Looks ahead along a straight line without changing the bullet: at speed 50 and nextTime 0.1 it
// tests 5 ahead. The player must be the first thing struck, so a wall in between gives false.
bool BulletScript::CheckBulletHitMainPlayer(float nextTime) {
    engine::Transform* t = transform();
    RaycastHit hit;
    if (!Physics::Raycast(t->position() - t->forward() * kRayBack, t->forward(), hit,
                          speed * nextTime + kRayBack, layerMask))
        return false;
    GameObject* struck = ObjectOf(hit.collider);
    return struck && struck->CompareTag(names::kTagMainCharacter);
}

// Overwrites the squared distance from the designer setting, so SetDistToDetonate has an effect
// only when called after this.
void BulletScript::SetAsHoming(engine::Transform* t) {
    target = t;
    minDistToDetonateSqr = minDistToDetonate * minDistToDetonate;
}

void BulletScript::DisableBullet() {
    gameObject()->SetActive(false);
}

// Lasts until OnEnable shows the model again.
void BulletScript::HideBulletModel() {
    if (auto* model = GetComponentInChildren<engine::MeshRenderer>(true)) model->SetEnabled(false);
}

TAVIK_REGISTER(BulletScript, engine::Behaviour) {
    using B = BulletScript;
    c.Field("speed", &B::speed);
    c.Field("MaxSpeed", &B::MaxSpeed);
    c.Field("GiaToc", &B::GiaToc);
    c.Field("ignoreGlobalSpeedConfig", &B::ignoreGlobalSpeedConfig);
    c.Field("gravity", &B::gravity);
    c.Field("layerMask", &B::layerMask);
    c.Field("maxLifeTime", &B::maxLifeTime);
    c.Field("damage", &B::damage);
    c.Field("bulletForce", &B::bulletForce);
    c.Field("hitEffectTag", &B::hitEffectTag);
    c.Field("missEffect", &B::missEffect);
    c.Field("timeToDestroyAfterHitting", &B::timeToDestroyAfterHitting);
    c.Field("homingTrackingSpeed", &B::homingTrackingSpeed);
    // Registered as a plain distance; its square is derived in SetAsHoming and is not registered.
    c.Field("minDistToDetonate", &B::minDistToDetonate);
    c.Field("ThroughHitBox", &B::ThroughHitBox);
    c.Field("throughPercent", &B::throughPercent);
    c.Method("DisableBullet", &B::DisableBullet);
    c.Method("HideBulletModel", &B::HideBulletModel);
    c.Method("SetThroughPercent", &B::SetThroughPercent);
    c.Method("SetDistToDetonate", &B::SetDistToDetonate);
}

}  // namespace game
