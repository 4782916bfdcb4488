#pragma once
// The brain of one enemy agent (soldier, zombie, dog or zombie boss).
//
// It sits on the agent's root object beside the perception record, the gun, the health and hit
// boxes (the damage model's classes, reached through their interfaces), the animation driver
// (AnimationScript or DogZombieAnimation), the aim rotation and the cover search. It does not decide
// where to go: it holds an idle and a combat behaviour (CustomAIBehaviour components) and makes one
// of them current by whether it is engaging. The AI cycle, a routine in game time, runs every
// `cycleTime` seconds and chooses between the behaviour's step, running away, a dog's jump, a boss
// skill, a melee attack and plain movement.
//
// The brain's code is split by concern: BaseScript.cpp (set-up, cycle, behaviours, engagement,
// lying, falling, scene objects), BaseScriptMovement.cpp (navigation, speeds, flights, dog moves),
// BaseScriptCombat.cpp (melee, stun, crawl, death) and BaseScriptSkills.cpp (the boss's skills).
//
// Designer fields are public members under their scene names; where a name is also an accessor of
// IBaseScript the member carries a trailing underscore and the scene name stays the same.
#include <string>
#include <vector>

#include "ai/agent/CustomAIBehaviour.h"
#include "engine/Component.h"
#include "engine/Events.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/nav/NavMeshAgent.h"
#include "missionapi/DamageRecords.h"
#include "missionapi/Handle.h"
#include "missionapi/IAgent.h"
#include "missionapi/IDamageModel.h"
#include "missionapi/IHud.h"

namespace engine {
class AudioSource;
class NavMeshAgent;
}  // namespace engine
namespace ui {
class UIPanel;
class UILabel;
class UISlider;
}  // namespace ui

namespace game {

class AnimationScript;
class BossSoundManager;
class CoverFinderScript;
class CoverNodeScript;
class CustomAIBehaviour;
class DogZombieAnimation;
class RotateToAimGunScript;
class SoundScript;

class BaseScript : public engine::Behaviour, public IBaseScript {
public:
    // ---- sibling components
    Handle<IGunScript> gunScript_;  // "gunScript": missing or disabled: melee enemy
    engine::Ref<SoundScript> audioScript;
    engine::Ref<RotateToAimGunScript> headLookScript;
    engine::Ref<AnimationScript> animationScript_;  // "animationScript"
    engine::Ref<CoverFinderScript> coverFinderScript;
    engine::Ref<DogZombieAnimation> dogAnimationScript;
    Handle<ITargetScript> myTargetScript;
    engine::Ref<DismembermentScript> m_Dismember;
    engine::Ref<game::BossSoundManager> mBossSoundManager;
    Handle<IEnemyWarningIndicator> mEnemyWarningIndicator_;
    engine::Ref<engine::AudioSource> m_AudioSource;
    engine::Ref<engine::NavMeshAgent> agent;
    engine::Ref<engine::Transform> myTransform;

    // ---- target, identity and display
    engine::Ref<engine::Transform> targetTransform;
    uint32_t layerMask = 0;
    AgentType MyAgentType_ = AgentType::SOLIDER;
    bool IsFemale_ = false;
    std::string AgentName_;
    engine::Ref<ui::UIPanel> GUIPanel;
    engine::Ref<ui::UILabel> NameLbl;
    engine::Ref<ui::UISlider> HPBar;
    float HPValue_ = 1;
    std::string AIStatus;
    float bpMultiply = 1;
    bool ShowEnemyWarningIndicator_ = true;
    float OffsetHeightIndicator_ = 0.5f;
    engine::CallbackList onAIDieTrigger_;

    // ---- behaviour selection
    AIType myAIType = AIType::Tactical;
    IdleBehaviour myIdleBehaviour_ = IdleBehaviour::Wander;
    engine::Ref<CustomAIBehaviour> currentBehaviour;
    engine::Ref<CustomAIBehaviour> idleBehaviour;
    engine::Ref<CustomAIBehaviour> combatBehaviour;
    bool canOverrideBehaviour = true;
    bool usingOverrideBehaviour = false;
    bool isChangedBehaviour = false;
    bool engaging = false;
    float cycleTime = 0.2f;

    // ---- state flags
    bool isStunning = false;
    bool isMeleeing = false;
    bool isCastingSkill = false;
    bool isCooldownSkill = true;
    bool isDodging = false;
    bool inCover_ = false;
    bool isLying = false;
    bool isFallable_ = false;
    bool isFalling = false;
    bool m_Jumping = false;
    bool isDogJumpCooldown = false;
    bool isRunningAwayFromMainPlayer = false;
    bool usingDynamicObject = false;
    bool canFire = true;
    bool isMeleeEnemy = false;
    bool CrawlingState_ = false;
    bool IsGotBattlePointStun_ = false;
    bool IsStoppingPatrol = false;

    // ---- falling
    engine::Ref<engine::GameObject> FallPreventObj_;
    float fallSpeed = 0;

    // ---- movement and running away
    float maxSpeed_ = 5;
    float alertSpeed_ = 4;
    float idleSpeed_ = 3;
    float origAgentStoppingDist = 0;
    float origAcceleration = 0;
    bool shouldRunAwayFromPlayer = false;
    float distToRunAwayFromPlayer = 2;
    float angleToRunAwayFromMainPlayerMoveDirection = 90;
    float minDistToStartRunAway = 10;
    engine::Vector3 directionToRunAwayFromMainPlayer;
    engine::Ref<engine::Transform> transformToRunFrom;
    float distToRunFromGrenades = 10;
    bool shouldRunFromGrenades = true;

    // ---- melee and stun
    bool canMelee = false;
    float meleeDamage = 100;
    float meleeRange = 2;  // squared from the first frame on
    float timeUntilMeleeDamageIsDealt = 0.2f;
    float timeBetweenMelees = 2;  // designer setting that nothing reads
    float StunDuration_ = 5;

    // ---- boss skills
    bool isEnableSkills_ = false;
    float CooldownSkills = 5;
    float CooldownSkillSpawmZombie = 15;
    float DashSpeed = 2;
    float minDistanceToDash = 10;
    float minDistanceToTheLuoi = 10;
    float TheLuoiSize = 5;
    engine::Ref<engine::GameObject> TheLuoiRoot;
    float cellSize = 5;
    int numberOfCell = 25;
    engine::Ref<engine::GameObject> RockPrefab;
    engine::Ref<engine::GameObject> RockIndicatorPrefab;
    int CastSkillSpawnZombiePercent = 50;
    int ActivePercent = 50;
    int NumberOfZombie = 2;
    engine::Ref<engine::GameObject> ZombinePrefab;
    engine::CallbackList onBossDashTrigger;
    engine::CallbackList onBossTheLuoiTrigger;
    engine::CallbackList onBossSpawnDogTrigger;
    bool sendDashTriggerYet = false;
    bool sendTheLuoiTriggerYet = false;
    bool sendSpawnDogTriggerYet = false;
    bool isDashing = false;
    bool isTheLuoing = false;
    bool isRockFalling = false;
    bool isSpawningZombie = false;
    bool _CooldownSpawnZombie = false;
    std::vector<engine::Vector3> m_ListRockFallPosition;

    // ---- behaviour settings
    engine::Ref<engine::Transform> keyTransform;
    float radiusToCallOffSearch = 5;
    engine::Vector3 lastHeardNoisePos;
    std::vector<engine::Ref<engine::Transform>> patrolNodes;
    float closeEnoughToPatrolNodeDist = 5;
    bool shouldPingPong = true;
    bool shouldStopAtEveryNode = false;
    std::vector<engine::Ref<engine::Transform>> shouldStopAtNode;
    engine::CallbackList OnFinishPatrolEvent;
    float wanderDiameter = 50;
    float distToChooseNewWanderPoint = 4;
    bool shouldCrouch = false;
    bool alwaysCrouch = false;
    float diameterAroundTarget_ = 2;
    float diameterAroundPosition = 5;
    float distToChooseNewPosition = 1;
    bool MoveWithXAxis = true;
    bool MoveWithZAxis = false;
    bool IsRandomLocal = false;
    engine::Vector3 OriginalPosition;
    bool FireWhileWatching = false;
    bool RotateAroundWhileWatching = false;  // the aim rotation sweeps while watching
    float AngelRotation = 45;                // half-angle of that sweep, degrees
    float RotationSpeed = 20;                // its speed, degrees per second
    float dodgingSpeed = 6;
    float dodgingTime = 0.5f;
    float dodgingClearHeight = 1;
    engine::Vector3 dodgeClearHeightCheckPos;

    // ---- cover
    engine::Ref<CoverNodeScript> currentCoverNodeScript;
    engine::Vector3 currentCoverNodePos;
    engine::Vector3 currentCoverNodeFiringPos;
    bool foundDynamicCover = false;
    float timeBetweenSafetyChecks = 1;
    float maxTimeInCover = 10;
    float minTimeInCover = 5;
    bool shouldFireFromCover = true;

    // ---- scene objects
    bool canUseDynamicObject = true;

    // ---- engine callbacks
    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;

    // ---- IBaseScript
    AgentType MyAgentType() const override { return MyAgentType_; }
    bool IsFemale() const override { return IsFemale_; }
    void SetIsFemale(bool value) override { IsFemale_ = value; }
    const std::string& AgentName() const override { return AgentName_; }
    float HPValue() const override { return HPValue_; }
    void SetHPValue(float value) override { HPValue_ = value; }
    bool ShowEnemyWarningIndicator() const override { return ShowEnemyWarningIndicator_; }
    float OffsetHeightIndicator() const override { return OffsetHeightIndicator_; }
    IEnemyWarningIndicator* mEnemyWarningIndicator() const override { return mEnemyWarningIndicator_.get(); }
    void SetMEnemyWarningIndicator(IEnemyWarningIndicator* marker) override {
        mEnemyWarningIndicator_ = marker;
    }
    float BPMultiply() const override { return bpMultiply; }
    void SetBPMultiply(float value) override { bpMultiply = value; }
    bool IsGotBattlePointStun() const override { return IsGotBattlePointStun_; }
    void SetIsGotBattlePointStun(bool value) override { IsGotBattlePointStun_ = value; }
    engine::CallbackList& onAIDieTrigger() override { return onAIDieTrigger_; }

    ITargetScript* MyTargetScript() const override { return myTargetScript.get(); }
    IGunScript* gunScript() const override { return gunScript_.get(); }
    IAnimationScript* animationScript() const override;
    IBossSoundManager* BossSoundManager() const override;
    engine::NavMeshAgent* GetAgent() const override { return agent.get(); }
    void InitNavMeshAgent() override;

    bool IsStunning() const override { return isStunning; }
    bool isEnableSkills() const override { return isEnableSkills_; }
    bool CrawlingState() const override { return CrawlingState_; }
    bool IsMeleeEnemy() const override { return isMeleeEnemy; }
    bool IsMeleeing() const override { return isMeleeing; }
    bool CanFire() const override { return canFire; }
    void SetCanFire(bool value) override { canFire = value; }
    bool inCover() const override { return inCover_; }
    bool isFallable() const override { return isFallable_; }
    bool IsFalling() const override { return isFalling; }
    engine::GameObject* FallPreventObj() const override { return FallPreventObj_.get(); }
    void SetFallPreventObj(engine::GameObject* obj) override { FallPreventObj_ = obj; }
    float diameterAroundTarget() const override { return diameterAroundTarget_; }
    float StunDuration() const override { return StunDuration_; }
    bool HaveCover() const override;
    bool isCurrentlyActive() const override { return enabled(); }
    std::vector<int> GetEnemyTeamIDs() const override;
    bool IsEnaging() const override;
    IdleBehaviour myIdleBehaviour() const override { return myIdleBehaviour_; }

    float maxSpeed() const override { return maxSpeed_; }
    void SetMaxSpeed(float value) override { maxSpeed_ = value; }
    float alertSpeed() const override { return alertSpeed_; }
    void SetAlertSpeed(float value) override { alertSpeed_ = value; }
    float idleSpeed() const override { return idleSpeed_; }
    void SetIdleSpeed(float value) override { idleSpeed_ = value; }
    void SetTimeBetweenSafetyChecks(float value) override { timeBetweenSafetyChecks = value; }
    void SetMaxTimeInCover(float value) override { maxTimeInCover = value; }
    void SetMinTimeInCover(float value) override { minTimeInCover = value; }
    void SetPatrolNodes(const std::vector<engine::Transform*>& nodes) override;

    void SetTargetObj(ITargetScript* record) override { myTargetScript = record; }
    void SetMyTarget(engine::Transform* currentEnemyTransform,
                     engine::Transform* losTargetTransform) override;
    void SetMainPlayerIsTarget() override;
    void RemoveMyTarget() override;
    void StartEngage() override;
    void EndEngage() override;
    void ShouldFireFromCover(bool value) override { shouldFireFromCover = value; }
    void ChangeToCrawl() override;
    void KillAI() override;
    engine::Routine StunAI(float duration, bool batVePhaiSau) override;
    engine::Routine HearSound(engine::Vector3 soundPos) override;
    engine::Routine AICycle() override;
    void SetAlertSpeed() override;
    void WarnOfGrenade(engine::Transform* grenade, float distance) override;
    bool SetDynamicObject(engine::Transform* movementTarget, const std::string& anim,
                          const std::string& methodToCall, bool requireEngaging) override;
    void ChangeBehaviour(AIType combatBehaviour, IdleBehaviour idleBehaviour) override;
    void TeleportAIToPosition(engine::Vector3 position) override;
    void ResetStateAfterTeleport() override;
    void LyingToStand() override;

    // ---- behaviour choice and replacement
    void GetDefaultBehaviours();
    CustomAIBehaviour* GetCombatBehaviour();
    CustomAIBehaviour* GetIdleBehaviour();
    // A new behaviour component of the kind's class on this object, initiated; null for kinds
    // without a class (Custom, ChargeTarget, values outside the enumeration).
    CustomAIBehaviour* GetNewBehaviour(AIBehaviour t);
    void SetBehaviour();
    void SetCurrentBehaviour(CustomAIBehaviour* b);
    void SetIdleBehaviour(CustomAIBehaviour* c);
    void SetCombatBehaviour(CustomAIBehaviour* c);
    void SetOverrideBehaviour(CustomAIBehaviour* c, bool b);
    void KillOverrideBehaviour();
    bool hasOverrideBehaviour() const { return !canOverrideBehaviour; }
    CustomAIBehaviour* Currentehaviour() const { return currentBehaviour.get(); }
    // Level scripting (called by name).
    void ForgetAllTargetAndPatrolPath();
    void PausePatrol();
    void UnPausePatrol();
    void DidSomethingEvent();
    void CheckToSeeIfWeStillHaveAwareness() {}
    void CheckToSeeIfWeShouldDodge() {}

    // ---- lying, falling, scene objects
    engine::Routine LyingToStandCoroutine();
    void FallAI();
    bool UsingDynamicObject() const { return usingDynamicObject; }

    // ---- queries
    engine::Transform* GetTranform() const { return myTransform.get(); }
    float MaxSpeed() const { return maxSpeed_; }
    uint32_t GetLayerMask() const { return layerMask; }
    std::vector<int> GetEnemyIDsFromTargetObj() const { return GetEnemyTeamIDs(); }
    float GetWanderDiameter() const { return wanderDiameter; }
    float GetDistToChooseNewWanderPoint() const { return distToChooseNewWanderPoint; }
    float GetRandomMoveDiameter() const { return diameterAroundPosition; }
    float GetDistToChooseNewRandomMovePosition() const { return distToChooseNewPosition; }
    engine::Vector3 GetCurrentCoverNodePos() const { return currentCoverNodePos; }
    bool IsVisibleLastFrame();
    // The drivers in use: enabled components only (a driver that disabled itself at start for a
    // missing link counts as absent).
    AnimationScript* ActiveAnimationScript() const;
    DogZombieAnimation* ActiveDogAnimation() const;

    // ---- movement and navigation
    void SetProperSpeed();
    void SetSpeed(float x);
    void SetOrigStoppingDistance();
    void MoveAI();
    void RunAwayFromMainPlayer();
    void StartRunAwayFromMainPlayer();
    void StopRunAwayFromMainPlayer();
    bool isInRangeToJump() const;
    void DogJump();
    engine::Routine DogJumping();
    engine::Routine StopDogJump();
    engine::Routine DogLunge(engine::Ref<engine::NavMeshAgent> nav, engine::Ref<DogZombieAnimation> driver,
                             engine::Vector3 dir, float speed, float length, bool keepLongerBite);
    engine::Routine DogMelee();
    void StopDogMelee();
    bool IsGrounded() const;
    bool IsCollisionWithMainCharater(float dis) const;
    // The navigation agent when it exists and is enabled.
    engine::NavMeshAgent* ActiveAgent() const;

    // ---- melee, stun, crawl, death
    bool IsInAIMeleeRange() const;
    engine::Routine AttackInMelee();
    void DealDamage(float damage, float range, engine::Vector3 enemyPos);
    void StopMelee();
    void PlayMeleeSound();
    engine::Routine PlayMeleeSoundDelay(float delay);
    void PlayStunSound();

    // ---- boss skills
    void AttackSkills();
    void AttackDash();
    void AttackTheLuoi();
    void AttackSpawnZombie();
    void AttackRockFall();
    engine::Routine Dashing(engine::Vector3 directToDash, engine::Vector3 targetPosition);
    void CheckSendTheLuoiTrigger();
    void SpawningZombie();
    engine::Routine RockFalling();
    engine::Routine StopDash();
    engine::Routine StopTheLuoi();
    engine::Routine StopSpawnZombie();
    engine::Routine StopRockFall();
    engine::Routine StartCooldownSkills();
    bool isDistanceInRangeToTheLuoi() const;
    void SpawnZombie(engine::Vector3 position);

    // The player's transform, or null.
    static engine::Transform* MainPlayerTransform();

private:
    engine::Routine CrawlStun();
    engine::Routine CooldownSpawnZombieRoutine();
    engine::Routine StartCooldownNextFrame();
    // A skill whose driver or target went missing ends here instead of holding the boss.
    void EndSkillWithoutEffect(const char* why);
    void MakeWarningIndicator();
    void MakeAlliedIndicator();
    void RunCycleStep();
    void CheckFall();
    // One log line per brain for a missing piece that leaves it idle instead of stuck.
    void LogStuckOnce(const char* what);

    bool dead_ = false;
    bool dismemberSearched_ = false;
    bool warningIndicatorAsked_ = false;
    bool warnedStuck_ = false;
};

}  // namespace game
