#pragma once
// The damage model and the agents' senses (src/ai: registry, perception, hit boxes, health, bullets
// in flight, enemy gun, grenades and explosions, drops) as the enemy agent, the player, the
// weapons, the mission, the HUD, the bosses and the modes call them.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Events.h"
#include "engine/Math.h"
#include "engine/Routine.h"
#include "foundation/GameEnums.h"
#include "missionapi/MissionFwd.h"
#include "missionapi/MissionTypes.h"

namespace game {

// The perception record of an agent or of the player (TargetScript): its team, the point others
// aim at, and for an agent its senses. The player's record has no brain; its senses never run.
class ITargetScript {
public:
    virtual ~ITargetScript() = default;
    // The point others look and shoot at (chest or head height).
    virtual engine::Transform* targetObjectTransform() const = 0;
    virtual void SetTargetObjectTransform(engine::Transform* t) = 0;
    // The point enemy guns aim their sight line at.
    virtual engine::Transform* myLOSTarget() const = 0;
    virtual int myTeamID() const = 0;
    virtual void SetMyTeamID(int team) = 0;
    // Teams treated as allies and as enemies.
    virtual const std::vector<int>& alliedTeamsIDs() const = 0;
    virtual const std::vector<int>& GetEnemyTeamIDs() const = 0;
    // The registry number from AddTarget.
    virtual int GetUniqueID() const = 0;
    // The brain; null for the player.
    virtual IBaseScript* myAIBaseScript() const = 0;
    // The chosen target, or null.
    virtual const Target* currentEnemyTarget() const = 0;
    // Divides the squared distance when this participant is a candidate target (0 or less: never
    // chosen by sight; below 0: left out of every ally and enemy list).
    virtual float targetPriority() const = 0;
    virtual void SetTargetPriority(float value) = 0;
    // Asleep: neither sees nor hears.
    virtual bool isBlind() const = 0;
    virtual void setBlind(bool value) = 0;
    virtual void SetAIWakeUp() = 0;
    // Forgets every noticed target and ends engagement.
    virtual void ForgetAllTarget() = 0;
    // Melee damage to this participant: its health (type MELEE), the player controller, or "Damage".
    virtual void ApplyDamage(float h) = 0;
    // The sight test; a hit makes the agent aware of its attacker with true.
    virtual void CheckForLOSAwareness(bool shouldCheck360Degrees) = 0;
    // A sound at a position (the registry's broadcast).
    virtual void HearSound(engine::Vector3 soundPos) = 0;
    // A grenade warning, forwarded to the brain while the agent is in cover.
    virtual void WarnOfGrenade(engine::Transform* grenade, float distance) = 0;
    // A scene object's request; true when the agent takes it.
    virtual bool UseDynamicObject(engine::Transform* movementTarget, const std::string& animationToUse,
                                  const std::string& methodToCall, bool requireEngaging) = 0;
    // Full viewing angle in degrees and sight range (the registry's setting replacement).
    virtual void SetFieldOfView(float fov) = 0;
    virtual void SetRangeLOS(float range) = 0;
};

// The health of an agent (HealthScript).
class IHealthScript {
public:
    virtual ~IHealthScript() = default;
    // The damage path: ignored at 0 health; shields, health, rewards and death.
    virtual void Damage(const DamageInfo& info) = 0;
    virtual float health() const = 0;
    virtual void SetHealth(float value) = 0;
    virtual float shields() const = 0;
    virtual void SetShields(float value) = 0;
    virtual IBaseScript* myAIBaseScript() const = 0;
    virtual ITargetScript* myTargetScript() const = 0;
    virtual IGunScript* gunScript() const = 0;
    // The character model's animator (its object is what death removes).
    virtual engine::Animator* animator() const = 0;
    // A teleporting enemy counting the damage taken.
    virtual IAITeleport* teleportManager() const = 0;
    virtual void SetTeleportManager(IAITeleport* manager) = 0;
    // While set the agent dies as a ragdoll.
    virtual void SetShouldUseRagdollMode(bool value) = 0;
    // Kills at once without battle points.
    virtual void NormalKill() = 0;
    // Kills without the die sound and removes the body (a spawner clearing its agents).
    virtual void RemoveKill() = 0;
    // Removes the dead body's model shortly after.
    virtual void DestroyRagdoll() = 0;
    // Plays the kind's spawn sound (the agent, when it starts).
    virtual void PlaySpawnSound() = 0;
};

// A collider zone of a body (HitBox): filters hits by team and kind, scales them and feeds the
// health, or for bodies without health runs its designer callback list.
class IHitBox {
public:
    virtual ~IHitBox() = default;
    // A bare amount (team -1, type OTHER); nothing while inactive. Also the message "Damage".
    virtual void Damage(float damage) = 0;
    // The record's damage, team and type; the box's own head-shot flag decides.
    virtual void Damage(const DamageInfo& info) = 0;
    // A bullet hit (may lower the record's damage against zombies). Also the message "Damage".
    virtual void Damage(BulletInfo* info) = 0;
    // An explosion hit, once per body per explosion. Also the message "Damage".
    virtual void Damage(ExplosionInfo* info) = 0;
    // Stuns the box's agent (not bosses casting skills or paratroopers in the air). Also "StunAI".
    virtual void StunAI(float duration) = 0;
    // The filter by team: whether a shot of that team counts on this box.
    virtual bool CheckBulletAffect(int shooterTeamID) const = 0;
    virtual bool isActive() const = 0;
    // The health this box feeds; null for props and bosses.
    virtual IHealthScript* myScript() const = 0;
    // Whether thrown items may damage this box.
    virtual bool TakeThrowItemDamage() const = 0;
    virtual bool HeadShot() const = 0;
    virtual float damageMultiplyer() const = 0;
};

// A bullet in flight (BulletScript): the enemies', the bosses' and the player's pooled bullets.
class IBulletScript {
public:
    virtual ~IBulletScript() = default;
    // Arms the bullet after it is taken from a pool: team, damage, speed (0 or less: the template's),
    // pass-through percent, acceleration time (0 or less: full speed at once) and the shooter's
    // transform (the bullet goes off if it vanishes early), with a new record of the shooter's team.
    virtual void InitBulletInfo(int shooterTeamID, float damage, float speed, float throughPercent, float timeTangToc,
                                engine::Transform* owner) = 0;
    // True when the bullet would hit the player within its flight of `nextTime` seconds.
    virtual bool CheckBulletHitMainPlayer(float nextTime) = 0;
    // Turns the bullet toward the target each frame.
    virtual void SetAsHoming(engine::Transform* target) = 0;
    // Deactivates the bullet's object (back to its pool).
    virtual void DisableBullet() = 0;
};

// The agent's firing component (GunScript).
class IGunScript {
public:
    virtual ~IGunScript() = default;
    // The firing flag (animation, behaviours, the threat marker).
    virtual bool IsFiring() const = 0;
    // How long the threat marker stays after firing stops, seconds.
    virtual float DelayTimeToHideIndicator() const = 0;
    // How long a behaviour stops moving after each shot, seconds.
    virtual float DelayFiringTime() const = 0;
    virtual void SetDelayFiringTime(float seconds) = 0;
    // Raised at the start of every burst it fires.
    virtual engine::Event<>& onFire() = 0;
    // What to hit and what must be visible.
    virtual void AssignTarget(engine::Transform* target, engine::Transform* losTarget) = 0;
    virtual void SetAware() = 0;
    virtual void SetUnaware() = 0;
    virtual void SetCanCurrentlyFire(bool value) = 0;
    virtual void SetEnemyBaseScript(IBaseScript* brain) = 0;
    virtual void SetFireBaseOnTargetMoving() = 0;
    // One shot at once, outside the agent's own firing rules.
    virtual void FireOneShotManual() = 0;
    // Stops the firing routine and marks it not running.
    virtual void StopFiringCycle() = 0;
    // Clears the firing, waiting and delay-before-firing flags.
    virtual void ResetFireStatus() = 0;
    // Derives the firing timings from the fields below.
    virtual void InitThongso() = 0;
    // Settings written by the bosses, the teleporting enemy and the base-attack set-up.
    virtual void SetAudioSource(engine::AudioSource* source) = 0;
    virtual void SetBulletSpawn(engine::Transform* t) = 0;
    virtual void SetMuzzleFlash(engine::GameObject* templ) = 0;
    virtual void SetMuzzleFlashSpawn(engine::Transform* t) = 0;
    virtual void SetCheckBullet(engine::Transform* t) = 0;
    virtual void SetMinPauseTime(float value) = 0;
    virtual void SetRandomPauseTimeAdd(float value) = 0;
    virtual void SetMinRoundsPerVolley(int value) = 0;
    virtual void SetMaxRoundsPerVolley(int value) = 0;
    virtual void SetRateOfFire(float value) = 0;
    virtual void SetBurstFireRate(float value) = 0;
    virtual void SetPelletsPerShot(int value) = 0;
    virtual void SetOddsToSecondaryFire(float value) = 0;
    virtual void SetSecondaryFireObject(engine::GameObject* templ) = 0;
    virtual void SetMinTimeBetweenSecondaryFire(float value) = 0;
};

// A grenade, mine or barrel charge (GrenadeScript).
class IGrenadeScript {
public:
    virtual ~IGrenadeScript() = default;
    // Arms a grenade of the player: damage, team and blast radius.
    virtual void UpdateInfo(float damage, int team, float radius) = 0;
    // Starts the player's grenade: detonation timer and warnings.
    virtual void StartGrenadebyMainPlater() = 0;
    // Stores the target point and starts the throw toward it.
    virtual void SetTarget(engine::Vector3 target) = 0;
    // The thrower's team (enemies use 1).
    virtual int SourceTeamID() const = 0;
    virtual void SetSourceTeamID(int team) = 0;
};

// An explosion (ExplosionScript).
class IExplosionScript {
public:
    virtual ~IExplosionScript() = default;
    // Configures the blast right after it is made (a radius of 0 or less keeps the template's).
    virtual void UpdateInfo(float damage, int teamFire, float radius, ExplosionType type, bool directByMainPlayer,
                            bool useRagdoll) = 0;
    // For a collider inside the blast: damages the spider boss it belongs to, if any; true then.
    virtual bool TryCastDamageOnSpiderBoss(engine::Collider* collider, ExplosionInfo* info) = 0;
};

// The scene's registry of targets by team, its sound broadcast and its cover data (ControllerScript).
class IControllerScript {
public:
    virtual ~IControllerScript() = default;
    // The controller of the running scene: the one that took the slot at its creation while it
    // lives, else the first active implementation in the scene; null without one.
    static IControllerScript* currentController();

    // Registers a participant; returns its number (the first is 1).
    virtual int AddTarget(int teamID, engine::Transform* transformToAdd, ITargetScript* script) = 0;
    virtual void RemoveTargetFromTargetList(int id) = 0;
    // Rebuilds every agent's ally and enemy lists.
    virtual void UpdateAllEnemiesEnemyLists() = 0;
    virtual std::vector<Target> GetCurrentTargets() const = 0;
    virtual std::vector<Target> GetCurrentTargetsWithIDs(const std::vector<int>& ids) const = 0;
    virtual std::vector<engine::Transform*> GetCurrentAIsWithIDs(const std::vector<int>& ids) const = 0;
    virtual std::vector<Target> GetCurrentAIsWithinRadius(const std::vector<int>& ids, float rad,
                                                         engine::Vector3 origin) const = 0;
    // Registered targets of a team (team 1: the living enemies).
    virtual int GetTargetCountByTeam(int team_id) const = 0;
    virtual int GetTargetCountByTeamAndAgentType(int team_id, AgentType agentType) const = 0;
    // A noise heard by the registered agents of those teams (all teams without a list) within radius.
    virtual void CreateSound(engine::Vector3 pos, float radius, const std::vector<int>& teams) = 0;
    virtual void CreateSound(engine::Vector3 pos, float radius) = 0;
    // The layers that block sight and melee line tests.
    virtual uint32_t GetLayerMask() const = 0;
    // The scene's cover nodes, collected at the controller's creation.
    virtual std::vector<ICoverNodeScript*> GetCovers() const = 0;
    virtual engine::GameObject* GetCoverNodeGroupObject(const std::string& coverNodegroupName) = 0;
    virtual bool isDynamicCoverSpotCurrentlyUsed(engine::Vector3 spot) const = 0;
    virtual void AddACoverSpot(engine::Vector3 spot) = 0;
    virtual void RemoveACoverSpot(engine::Vector3 spot) = 0;
};

// The weapon drop of an agent (AIDrop).
class IAIDrop {
public:
    virtual ~IAIDrop() = default;
    // The weapon kind of a gun name: pistols PISTOL, SMG_* SMG, AR_* ASSAULT_RIFLE, shotguns SHOTGUN,
    // AT_RPG7 and AT_SMAW RPG7, GRENADE_M67 HAND, SR_* SNIPER; every other name HAND.
    static WeaponMode GetWeaponModeFromName(WeaponName name);

    // The gun the agent carries and drops (NONE: unarmed, no drop), and its weapon kind.
    virtual WeaponName m_WeaponName() const = 0;
    virtual WeaponMode m_WeaponMode() const = 0;
    // The enemy carries a shield.
    virtual bool m_IsShield() const = 0;
    // The parent of the agent's gun model; may be null.
    virtual engine::Transform* GunRoot() const = 0;
    // Rounds in the dropped pickup (0 or less: no drop).
    virtual int DropAmmo() const = 0;
    virtual void SetDropAmmo(int ammo) = 0;
    // Drops the weapon pickable at the given position.
    virtual void OnAIDie(engine::Vector3 position) = 0;
};

}  // namespace game
