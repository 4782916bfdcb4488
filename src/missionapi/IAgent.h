#pragma once
// The enemy agent (src/ai: brain, behaviours, animation, aim, voice, cover) as the damage model,
// the player, the weapons, the mission, the HUD, the bosses and the modes call it.
#include <string>
#include <vector>

#include "engine/Events.h"
#include "engine/Math.h"
#include "engine/Routine.h"
#include "missionapi/MissionFwd.h"
#include "missionapi/MissionTypes.h"

namespace game {

// The agent's brain (BaseScript), on the agent's object beside its perception record, gun, health,
// hit boxes, animation driver and aim rotation.
class IBaseScript {
public:
    using AIType = game::AIType;
    using IdleBehaviour = game::IdleBehaviour;
    using AIBehaviour = game::AIBehaviour;

    virtual ~IBaseScript() = default;

    // ---- identity and display
    virtual AgentType MyAgentType() const = 0;
    // Picks the female variant of the kind's sounds (set by the enemy looks).
    virtual bool IsFemale() const = 0;
    virtual void SetIsFemale(bool value) = 0;
    // Localization key of the name shown over the agent (also the boss rewards' key).
    virtual const std::string& AgentName() const = 0;
    // Hit-point fraction 0..1 that drives the hit-point bar; written by the health.
    virtual float HPValue() const = 0;
    virtual void SetHPValue(float value) = 0;
    // Melee enemies show a threat marker; its height offset (the marker sits 0.25 higher still).
    virtual bool ShowEnemyWarningIndicator() const = 0;
    virtual float OffsetHeightIndicator() const = 0;
    // The agent's threat marker on the HUD, or null (made at most once).
    virtual IEnemyWarningIndicator* mEnemyWarningIndicator() const = 0;
    virtual void SetMEnemyWarningIndicator(IEnemyWarningIndicator* marker) = 0;
    // The kill's battle-point multiplier (1 unless the farm scaling raises it).
    virtual float BPMultiply() const = 0;
    virtual void SetBPMultiply(float value) = 0;
    // The agent's first stun has paid its battle points.
    virtual bool IsGotBattlePointStun() const = 0;
    virtual void SetIsGotBattlePointStun(bool value) = 0;
    // Run when the agent dies (level scripting wires spawner counts to it).
    virtual engine::CallbackList& onAIDieTrigger() = 0;

    // ---- sibling components
    virtual ITargetScript* MyTargetScript() const = 0;
    virtual IGunScript* gunScript() const = 0;
    virtual IAnimationScript* animationScript() const = 0;
    virtual IBossSoundManager* BossSoundManager() const = 0;
    // The navigation agent taken by InitNavMeshAgent (null when it was disabled).
    virtual engine::NavMeshAgent* GetAgent() const = 0;
    virtual void InitNavMeshAgent() = 0;

    // ---- state read by others
    virtual bool IsStunning() const = 0;
    // A boss using its skills (not stunned, no battle points as a soldier).
    virtual bool isEnableSkills() const = 0;
    virtual bool CrawlingState() const = 0;
    virtual bool IsMeleeEnemy() const = 0;
    // A melee attack is under way (the gun starts no volley meanwhile).
    virtual bool IsMeleeing() const = 0;
    // Whether the agent fires on its own.
    virtual bool CanFire() const = 0;
    virtual void SetCanFire(bool value) = 0;
    virtual bool inCover() const = 0;
    virtual bool isFallable() const = 0;
    virtual bool IsFalling() const = 0;
    // The object that holds a fallable agent up (given by its spawner).
    virtual engine::GameObject* FallPreventObj() const = 0;
    virtual void SetFallPreventObj(engine::GameObject* obj) = 0;
    // A target within this distance is fired at outside the aim cone.
    virtual float diameterAroundTarget() const = 0;
    // The stun length that hit boxes and boss collisions pass to StunAI.
    virtual float StunDuration() const = 0;
    // A cover node is held or a dynamic cover was found.
    virtual bool HaveCover() const = 0;
    // The brain exists and is enabled.
    virtual bool isCurrentlyActive() const = 0;
    // The perception record's enemy teams (empty without one).
    virtual std::vector<int> GetEnemyTeamIDs() const = 0;
    // Engaging, or watching with fire.
    virtual bool IsEnaging() const = 0;
    // The idle behaviour setting (the perception record searches differently for Search).
    virtual IdleBehaviour myIdleBehaviour() const = 0;

    // ---- settings written by the farm scaling, spawners and the base-attack set-up
    virtual float maxSpeed() const = 0;
    virtual void SetMaxSpeed(float value) = 0;
    virtual float alertSpeed() const = 0;
    virtual void SetAlertSpeed(float value) = 0;
    virtual float idleSpeed() const = 0;
    virtual void SetIdleSpeed(float value) = 0;
    virtual void SetTimeBetweenSafetyChecks(float value) = 0;
    virtual void SetMaxTimeInCover(float value) = 0;
    virtual void SetMinTimeInCover(float value) = 0;
    // The patrol path given by a patrol spawner.
    virtual void SetPatrolNodes(const std::vector<engine::Transform*>& nodes) = 0;

    // ---- operations
    // Stores the agent's perception record (called by that record at its creation).
    virtual void SetTargetObj(ITargetScript* record) = 0;
    // The target and its sight point: aims the aim rotation and the gun.
    virtual void SetMyTarget(engine::Transform* currentEnemyTransform, engine::Transform* losTargetTransform) = 0;
    // The player becomes the target (target and aim point both the player's).
    virtual void SetMainPlayerIsTarget() = 0;
    virtual void RemoveMyTarget() = 0;
    virtual void StartEngage() = 0;
    virtual void EndEngage() = 0;
    // Stops firing from cover when the shields break, again when they are full.
    virtual void ShouldFireFromCover(bool value) = 0;
    // The zombie starts crawling (once).
    virtual void ChangeToCrawl() = 0;
    // The brain's death; called once by the health.
    virtual void KillAI() = 0;
    // The stun routine the caller starts on a component of its own: stunned, stun animation and
    // sound, path cleared, engagement ended; after `duration` seconds of game time all undone.
    virtual engine::Routine StunAI(float duration, bool batVePhaiSau) = 0;
    // The hearing routine: after 0.4 s of game time the agent investigates the position.
    virtual engine::Routine HearSound(engine::Vector3 soundPos) = 0;
    // The agent's thinking loop (also started by name, "AICycle").
    virtual engine::Routine AICycle() = 0;
    // Speed becomes the alert speed (on hearing a sound).
    virtual void SetAlertSpeed() = 0;
    // A grenade nearby (from grenades through the perception record).
    virtual void WarnOfGrenade(engine::Transform* grenade, float distance) = 0;
    // A scene object asks the agent over; true when it takes it.
    virtual bool SetDynamicObject(engine::Transform* movementTarget, const std::string& anim,
                                  const std::string& methodToCall, bool requireEngaging) = 0;
    // The one-time switch of the combat and idle settings (Custom leaves one unchanged).
    virtual void ChangeBehaviour(AIType combatBehaviour, IdleBehaviour idleBehaviour) = 0;
    // Stops navigation, clears the path, then places the agent.
    virtual void TeleportAIToPosition(engine::Vector3 position) = 0;
    // Clears the melee and stun flags.
    virtual void ResetStateAfterTeleport() = 0;
    // A lying agent stands up.
    virtual void LyingToStand() = 0;
};

// The animation driver of humanoid agents (AnimationScript).
class IAnimationScript {
public:
    virtual ~IAnimationScript() = default;
    // The agent's animator; its object is the visible model.
    virtual engine::Animator* animator() const = 0;
    virtual IRotateToAimGunScript* rotateGunScript() const = 0;
    virtual void PlayDie() = 0;
    virtual void PlayReloadAnimation() = 0;
    virtual void PlayFiringAnimation() = 0;
    // The animator's parachute flag.
    virtual void SetParachute(bool on) = 0;
};

// The aim rotation that bends the spine so the muzzle points at the target (RotateToAimGunScript).
class IRotateToAimGunScript {
public:
    virtual ~IRotateToAimGunScript() = default;
    // The muzzle; its forward axis is the gun's direction.
    virtual engine::Transform* bulletSpawnTransform() const = 0;
    virtual void SetBulletSpawnTransform(engine::Transform* t) = 0;
};

// The behaviour the agent now runs (CustomAIBehaviour).
class ICustomAIBehaviour {
public:
    virtual ~ICustomAIBehaviour() = default;
    // The navigation agent it drives.
    virtual engine::NavMeshAgent* agent() const = 0;
    virtual void SetAgent(engine::NavMeshAgent* navAgent) = 0;
};

// The animation driver of dog zombies; its presence makes an agent a dog.
class IDogZombieAnimation {
public:
    virtual ~IDogZombieAnimation() = default;
    // Trigger "Die".
    virtual void PlayDieAnimation() = 0;
};

// The zombie boss's skill sounds.
class IBossSoundManager {
public:
    virtual ~IBossSoundManager() = default;
    // The death clip, or null.
    virtual engine::AudioClip* Die() const = 0;
};

// The agent's voice lines (SoundScript).
class ISoundScript {
public:
    virtual ~ISoundScript() = default;
    virtual void PlayDamagedAudio() = 0;
    virtual void PlaySpottedAudio() = 0;
    virtual void PlaySuppressedAudio() = 0;
    virtual void PlayCoverAudio() = 0;
};

// A cover node of the scene, collected by the registry at its creation.
class ICoverNodeScript {
public:
    virtual ~ICoverNodeScript() = default;
};

}  // namespace game
