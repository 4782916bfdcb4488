/*
 * Carries a charge from its throw to its blast. SetTarget, or a caller that fills in the target
 * and calls Go, throws the grenade and starts two timers; the StartGrenade calls light the fuse
 * alone, with no throw and no warning timer. When the fuse ends, DetonateGrenade copies the
 * charge's settings into a new ExplosionScript and destroys the charge. That script's Start runs
 * the blast once: it walks the colliders in reach, deals damage or stun, and pushes the collected
 * bodies a frame later. The barrel at the end takes a shorter way: it counts down its health and
 * spawns its explosion with the settings the template has.
 */
#include "ai/damage/GrenadeScript.h"

#include <algorithm>
#include <cmath>

#include "ai/damage/HitBox.h"
#include "ai/damage/TeamRules.h"
#include "engine/GameObject.h"
#include "engine/Serialize.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/physics/Physics.h"
#include "foundation/OtherConfig.h"
#include "foundation/UlqDebug.h"
#include "missionapi/IBosses.h"
#include "missionapi/ILevel.h"
#include "missionapi/IMission.h"
#include "missionapi/IPlayer.h"
#include "missionapi/MissionNames.h"

namespace game {

using engine::Collider;
using engine::GameObject;
using engine::Physics;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;
using engine::WaitForSeconds;

namespace {
// Turns the horizontal speed of a 45° throw into the speed along the arc, since cos 45° is 1 /
// 1.414.
constexpr float kSqrt2 = 1.414f;
// The sight lines of a blast start this far above its centre, so that the ground it lies on does
// not block them so easily.
constexpr float kLineOfSightLift = 0.2f;
}  // namespace

// ---- GrenadeScript

void GrenadeScript::Awake() {
    myRigidBody = GetComponent<engine::Rigidbody>();
}

// Has to come before the fuse ends, because DetonateGrenade reads these three values only at that
// moment.
void GrenadeScript::UpdateInfo(float dmg, int team, float radius) {
    m_Damage = dmg;
    SourceTeamID_ = team;
    m_Radius = radius;
}

void GrenadeScript::SetTarget(Vector3 pos) {
    target = pos;
    hasTarget = true;
    Go();
}

// At 45° a throw would be d high after covering the distance d, so gravity has to pull it down by
// d - h, and that gives the flight time. The grenade is only pitched here, not turned sideways, so
// it must already face its target, as GunScript::FireOneGrenade arranges. Without a target nothing
// is thrown, but both timers still start.
void GrenadeScript::Go() {
    if (!myRigidBody) myRigidBody = GetComponent<engine::Rigidbody>();
    float force = 0;
    if (hasTarget) {
        Transform* t = transform();
        const Vector3 from = t->position();
        const float d = Vector3::Distance(Vector3(from.x, 0, from.z), Vector3(target.x, 0, target.z));
        const float h = target.y - from.y;
        const float g = Physics::gravity().y;
        if (g == 0) {
            // No arc without gravity: the grenade drops where it is and its fuse still runs.
            UlqDebug::LogWarning("GrenadeScript: no gravity to throw along; the grenade is dropped");
        } else {
            // A target exactly on the 45° line gives no flight time: keep a small one so the force stays
            // finite.
            lastFlightTime_ = std::max(std::sqrt(std::abs((h - d) / (-0.5f * g))), kMinFlightTime);
            // A negative turn about x lifts the nose, so that forward() points along the 45° line
            // when the force is applied below.
            t->Rotate(Vector3(-45, 0, 0));
            // Dividing by the fixed step makes one physics step of this force give the whole
            // launch speed. For 10 units on level ground with gravity -9.81 the flight takes
            // sqrt(10 / 4.905) = 1.43 s and the speed is 10 / 1.43 * 1.414 = 9.9; a mass of 1 and
            // a step of 0.02 then need a force of about 495.
            const float mass = myRigidBody ? myRigidBody->mass : 1;
            force = mass * (d / lastFlightTime_ * kSqrt2) / engine::Time::fixedDeltaTime();
        }
    }
    // The force is still 0 here when there is no target or no gravity.
    if (myRigidBody && force > 0)
        myRigidBody->AddForce(transform()->forward() * force, engine::ForceMode::Force);
    StartCoroutine(DetonationTimer());
    StartCoroutine(WarningTimer());
}

// Credits the player's team and lights only the fuse. As WarningTimer is not started,
// canBeWarnedYet_ stays false and the collisions of such a charge warn no agent.
void GrenadeScript::StartGrenade() {
    myRigidBody = GetComponent<engine::Rigidbody>();
    SourceTeamID_ = names::kPlayerTeam;
    StartCoroutine(DetonationTimer());
}

// Differs from StartGrenade in the flag alone, which DetonateGrenade passes to the explosion and
// the explosion to its damage records.
void GrenadeScript::StartGrenadebyMainPlater() {
    myRigidBody = GetComponent<engine::Rigidbody>();
    SourceTeamID_ = names::kPlayerTeam;
    IsDirectByMainPlayer = true;
    StartCoroutine(DetonationTimer());
}

engine::Routine GrenadeScript::DetonationTimer() {
    co_await WaitForSeconds{timeTilExplode};
    DetonateGrenade();
}

// The timer warns nobody itself; it only lets the next contact do so. A grenade already at rest
// when the delay ends gives no warning until something touches it again.
engine::Routine GrenadeScript::WarningTimer() {
    co_await WaitForSeconds{timeUntilWarningCanBeGiven};
    canBeWarnedYet_ = true;
}

// A contact of any kind can give the warning, but only a hit box whose health script has an AI
// brain stops the grenade. Off everything else, walls included, it keeps its motion.
void GrenadeScript::OnCollisionEnter(const engine::Collision& c) {
    if (canBeWarnedYet_) Warn();
    Collider* other = c.collider;
    if (!other || !other->gameObject()->CompareTag(names::kTagHitBox)) return;
    IHitBox* box = other->gameObject()->GetComponent<IHitBox>();
    IHealthScript* health = box ? box->myScript() : nullptr;
    if (!health || !health->myAIBaseScript() || !myRigidBody) return;
    // At an agent's feet it stops dead.
    myRigidBody->SetVelocity(Vector3::zero);
    myRigidBody->SetAngularVelocity(Vector3::zero);
}

// Does its work once. The radius is squared in place to be compared with sqrMagnitude (7 becomes
// 49), so a second pass would square it again; warned_ prevents that and is set even when there is
// no controller to ask.
void GrenadeScript::Warn() {
    if (warned_) return;
    warningRadius *= warningRadius;
    if (IControllerScript* controller = IControllerScript::currentController()) {
        const Vector3 self = myRigidBody ? myRigidBody->position() : transform()->position();
        for (const Target& t : controller->GetCurrentTargets()) {
            if (!t.transform || !t.targetScript) continue;
            const Vector3 at = t.transform->position();
            if ((at - self).sqrMagnitude() >= warningRadius) continue;
            // An agent that an obstacle hides the grenade from at this moment gets no later
            // warning, since Warn does not run its loop twice.
            if (Physics::Linecast(at, self, layerMask)) continue;
            t.targetScript->WarnOfGrenade(transform(), warningRadius + runAwayBuffer);
        }
    }
    warned_ = true;
}

void GrenadeScript::DetonateGrenade() {
    if (!explosion) {
        UlqDebug::LogWarning("No explosion object assigned to grenade!");
        engine::Destroy(gameObject());
        return;
    }
    GameObject* blast = engine::Instantiate(explosion.get(), transform()->position(), Quaternion::identity,
                                            transform()->parent());
    // The fields must be in place before the blast's Start runs its Go, which reads them. m_Radius
    // replaces the template's radius even when it is 0, unlike in ExplosionScript::UpdateInfo.
    if (auto* e = blast ? blast->GetComponent<ExplosionScript>() : nullptr) {
        e->shouldXuyenTuong = ShouldXuyenTuong;
        e->shouldStun = ShouldStun;
        e->stunTime = StunTime;
        e->explosionRadius = m_Radius;
        e->damage = m_Damage;
        e->SourceDamageTeamID = SourceTeamID_;
        e->_ExplosionType = IsThungXang ? ExplosionType::THUNGXANG : ExplosionType::GRENADE;
        e->isDirectByMainPlayer = IsDirectByMainPlayer;
        e->useRagdoll = false;
        if (IGameManager* gm = IGameManager::Instance()) {
            // The points are for the detonation itself, whether or not anything is hit. With both
            // flags set only the barrel counts.
            if (IsThungXang)
                gm->AddBattlePoint(BattlePointType::BAN_NO_THUNG_XANG, 1, 0, "");
            else if (IsMin)
                gm->AddBattlePoint(BattlePointType::BAN_NO_MIN, 1, 0, "");
        }
    }
    engine::Destroy(gameObject());
}

// ---- ExplosionScript

void ExplosionScript::Start() {
    StartCoroutine(Go());
}

// A radius of 0 or less keeps the one the explosion already has: with 5 set on the template,
// passing 0 leaves 5. The stun and wall settings are not touched.
void ExplosionScript::UpdateInfo(float _damage, int team_fire, float radius, ExplosionType _type,
                                 bool _directByMainPlayer, bool _useRagdoll) {
    damage = _damage;
    SourceDamageTeamID = team_fire;
    if (radius > 0) explosionRadius = radius;
    _ExplosionType = _type;
    isDirectByMainPlayer = _directByMainPlayer;
    useRagdoll = _useRagdoll;
}

// True means the collider belonged to the boss and has been dealt with, so the caller moves on to
// the next one.
bool ExplosionScript::TryCastDamageOnSpiderBoss(Collider* collider, ExplosionInfo* info) {
    IAISpiderBoss* boss = collider ? collider->gameObject()->GetComponent<IAISpiderBoss>() : nullptr;
    if (!boss) return false;
    boss->Damage(info);
    return true;
}

engine::Routine ExplosionScript::Go() {
    const Vector3 center = transform()->position();
    const Vector3 forward = transform()->forward();
    // Held as references because the damage dealt in the loop can destroy objects that are still
    // waiting for their turn.
    std::vector<engine::Ref<Collider>> found;
    for (Collider* c : Physics::OverlapSphere(center, explosionRadius)) found.emplace_back(c);
    std::vector<engine::Ref<engine::Rigidbody>> bodies;
    float running = damage;

    for (const auto& ref : found) {
        Collider* c = ref.get();
        if (!c) continue;  // gone during the blast
        GameObject* go = c->gameObject();

        ExplosionInfo probe(running, SourceDamageTeamID, gameObject(), 0, isDirectByMainPlayer);
        // The boss comes before the wall test and the stun branch, so neither a wall nor a
        // stunning charge keeps the damage from it. It is not pushed either.
        if (TryCastDamageOnSpiderBoss(c, &probe)) continue;

        const Vector3 at = c->transform()->position();
        if (!shouldXuyenTuong && Physics::Linecast(center + Vector3::up * kLineOfSightLift, at, layerMask))
            continue;

        // A stunning charge does nothing else: the continue skips damage, breakables and the push.
        if (shouldStun) {
            SendStunAI(go, stunTime);
            continue;
        }

        const float distance = Vector3::Distance(center, at);
        // Scaled by distance, the damage rises from none at the centre to the full amount at the edge.
        if (scaleDamageByDistance && explosionRadius > 0) running = damage * distance / explosionRadius;

        if (ITavikFPSController* player = go->GetComponent<ITavikFPSController>()) {
            UlqDebug::Log("Grenade hit Main Player");
            const OtherConfig* other = damage::Other();
            const float selfRadius = other ? other->ExplosionKillSelfRadius : 0;
            // A blast of another team or of a fuel barrel always counts against the player. One of
            // the player's own team counts only within the self-kill radius, which is 0 when there
            // is no config.
            const bool kills = SourceDamageTeamID != names::kPlayerTeam || distance <= selfRadius ||
                               _ExplosionType == ExplosionType::THUNGXANG;
            if (kills) {
                BulletInfo hit(SourceDamageTeamID, transform());
                hit.isBullet = false;
                player->Damage(&hit);
            }
        } else {
            ExplosionInfo info(running, SourceDamageTeamID, gameObject(), 0, isDirectByMainPlayer);
            info.useRagdoll = useRagdoll;
            SendDamage(go, info);
            // Asked again because SendDamage may just have destroyed the object; the same holds
            // for the body below.
            if (ref)
                if (IBreakable* breakable = go->GetComponent<IBreakable>()) {
                    BulletInfo blastHit(SourceDamageTeamID);
                    breakable->BulletHit(center - forward * 0.1f, forward, &blastHit);
                }
        }
        if (ref)
            if (engine::Rigidbody* body = c->attachedRigidbody())
                bodies.emplace_back(body);  // once per collider
    }

    // By the next frame a body may be gone, hence the check in the loop. A body with three
    // colliders in reach is in the list three times and gets three pushes.
    co_await engine::NextFrame{};
    for (auto& body : bodies)
        if (body)
            body->AddExplosionForce(explosionPower, center, explosionRadius, upwardsPower,
                                    engine::ForceMode::Impulse);
    // A shorter setting is raised, so 1 becomes 3 while 5 stays 5.
    explosionTime = std::max(explosionTime, kMinExplosionTime);
    engine::Destroy(gameObject(), explosionTime);
}

// ---- ExplosiveBarrelScript

void ExplosiveBarrelScript::Damage(float amount) {
    // Health of exactly 0 still holds: 50 points of damage leave a barrel of 50 standing, and any
    // further damage sets it off.
    health -= amount;
    if (health < 0 && !exploded) Detonate();
}

void ExplosiveBarrelScript::Detonate() {
    // Set first, so that damage reaching the barrel before it is destroyed does not set it off
    // again through Damage.
    exploded = true;
    if (explosion) engine::Instantiate(explosion.get(), transform()->position(), transform()->rotation());
    engine::Destroy(gameObject());
}

// The strings are the names the members are reached by, and they need not match the code:
// SourceTeamID_ goes without its underscore. Renaming a member should leave its string alone.
TAVIK_REGISTER(GrenadeScript, engine::Behaviour) {
    using G = GrenadeScript;
    c.Field("timeTilExplode", &G::timeTilExplode);
    c.Field("explosion", &G::explosion);
    c.Field("warningRadius", &G::warningRadius);
    c.Field("timeUntilWarningCanBeGiven", &G::timeUntilWarningCanBeGiven);
    c.Field("runAwayBuffer", &G::runAwayBuffer);
    c.Field("layerMask", &G::layerMask);
    c.Field("m_Damage", &G::m_Damage);
    c.Field("m_Radius", &G::m_Radius);
    c.Field("SourceTeamID", &G::SourceTeamID_);
    c.Field("ShouldXuyenTuong", &G::ShouldXuyenTuong);
    c.Field("ShouldStun", &G::ShouldStun);
    c.Field("StunTime", &G::StunTime);
    c.Field("IsThungXang", &G::IsThungXang);
    c.Field("IsMin", &G::IsMin);
    c.Field("IsDirectByMainPlayer", &G::IsDirectByMainPlayer);
    c.Method("Go", &G::Go);
    c.Method("StartGrenade", &G::StartGrenade);
    c.Method("StartGrenadebyMainPlater", &G::StartGrenadebyMainPlater);
    c.Method("DetonateGrenade", &G::DetonateGrenade);
}

TAVIK_REGISTER(ExplosionScript, engine::Behaviour) {
    using E = ExplosionScript;
    c.Field("explosionRadius", &E::explosionRadius);
    c.Field("explosionPower", &E::explosionPower);
    c.Field("upwardsPower", &E::upwardsPower);
    c.Field("damage", &E::damage);
    c.Field("layerMask", &E::layerMask);
    c.Field("explosionTime", &E::explosionTime);
    c.Field("scaleDamageByDistance", &E::scaleDamageByDistance);
    c.Field("isDirectByMainPlayer", &E::isDirectByMainPlayer);
    c.Field("useRagdoll", &E::useRagdoll);
    c.Field("shouldXuyenTuong", &E::shouldXuyenTuong);
    c.Field("shouldStun", &E::shouldStun);
    c.Field("stunTime", &E::stunTime);
    c.Field("SourceDamageTeamID", &E::SourceDamageTeamID);
    c.Field("_ExplosionType", &E::_ExplosionType);
    c.Field("showBlastRadius", &E::showBlastRadius);
}

TAVIK_REGISTER(ExplosiveBarrelScript, engine::Behaviour) {
    using X = ExplosiveBarrelScript;
    c.Field("health", &X::health);
    c.Field("explosion", &X::explosion);
    // A barrel whose data already has this set takes damage without ever detonating from it.
    c.Field("exploded", &X::exploded);
    c.Method("Damage", &X::Damage);
    c.Method("SingleHitBoxDamage", &X::SingleHitBoxDamage);
    c.Method("Detonate", &X::Detonate);
}

}  // namespace game
