#pragma once
// Things that blow up. GrenadeScript is a thrown or placed charge (an enemy's grenade, the player's
// grenades, a mine or a fuel barrel of the level): it flies on a computed arc, warns the agents it
// lands near so that they can run, and after its fuse spawns an explosion. ExplosionScript is the
// explosion: it finds everything inside its radius, hurts or stuns it through the hit boxes, kills
// the player when the rules say so, breaks breakables and throws bodies about. ExplosiveBarrelScript
// is a barrel with health of its own that spawns an explosion when shot to pieces.
#include <cstdint>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/physics/Rigidbody.h"
#include "missionapi/DamageRecords.h"
#include "missionapi/IDamageModel.h"

namespace game {

class GrenadeScript : public engine::Behaviour, public IGrenadeScript {
public:
    // The shortest flight time a throw is computed with (a throw whose arc gives no time at all).
    static constexpr float kMinFlightTime = 0.1f;

    // ---- designer settings
    float timeTilExplode = 3;
    engine::Ref<engine::GameObject> explosion;
    float warningRadius = 7;  // squared in place when warning
    float timeUntilWarningCanBeGiven = 1;
    float runAwayBuffer = 3;
    uint32_t layerMask = 0;  // obstacles that hide the grenade from an agent
    float m_Damage = 100;
    float m_Radius = 6;
    int SourceTeamID_ = -1;
    bool ShouldXuyenTuong = false;
    bool ShouldStun = false;
    float StunTime = 2;
    bool IsThungXang = false;
    bool IsMin = false;
    bool IsDirectByMainPlayer = false;

    // ---- run-time state
    engine::Vector3 target{};
    bool hasTarget = false;

    void Awake() override;
    void OnCollisionEnter(const engine::Collision& c) override;

    // ---- IGrenadeScript
    void UpdateInfo(float damage, int team, float radius) override;
    void StartGrenadebyMainPlater() override;
    void SetTarget(engine::Vector3 pos) override;
    int SourceTeamID() const override { return SourceTeamID_; }
    void SetSourceTeamID(int team) override { SourceTeamID_ = team; }

    // Throws the grenade toward `target` (when it has one) and starts its fuse and warning timers.
    void Go();
    // A charge set off by the level.
    void StartGrenade();
    void Warn();
    void DetonateGrenade();

    bool warned() const { return warned_; }
    bool canBeWarnedYet() const { return canBeWarnedYet_; }
    // The flight time of the last throw, seconds (0 before one).
    float lastFlightTime() const { return lastFlightTime_; }

private:
    engine::Routine DetonationTimer();
    engine::Routine WarningTimer();

    bool warned_ = false;
    bool canBeWarnedYet_ = false;
    float lastFlightTime_ = 0;
    engine::Ref<engine::Rigidbody> myRigidBody;
};

class ExplosionScript : public engine::Behaviour, public IExplosionScript {
public:
    // The shortest life of an explosion object, seconds.
    static constexpr float kMinExplosionTime = 3;

    // ---- designer settings
    float explosionRadius = 5;
    float explosionPower = 10;
    float upwardsPower = 10;
    float damage = 200;
    uint32_t layerMask = 0;  // obstacles that shield receivers
    float explosionTime = 5;
    bool scaleDamageByDistance = true;
    bool isDirectByMainPlayer = false;
    bool useRagdoll = false;
    bool shouldXuyenTuong = false;  // reaches through walls
    bool shouldStun = false;
    float stunTime = 2;
    int SourceDamageTeamID = -1;
    ExplosionType _ExplosionType = ExplosionType::GRENADE;
    bool showBlastRadius = false;  // editor only

    void Start() override;

    // ---- IExplosionScript
    void UpdateInfo(float damage, int teamFire, float radius, ExplosionType type, bool directByMainPlayer,
                    bool useRagdoll) override;
    bool TryCastDamageOnSpiderBoss(engine::Collider* collider, ExplosionInfo* info) override;

    // The blast: hurts, stuns and kills inside the radius, then pushes the bodies a frame later.
    engine::Routine Go();
};

class ExplosiveBarrelScript : public engine::Behaviour {
public:
    float health = 50;
    engine::Ref<engine::GameObject> explosion;
    bool exploded = false;

    void Damage(float damage);
    void SingleHitBoxDamage(float damage) { Damage(damage); }
    void Detonate();
};

}  // namespace game
