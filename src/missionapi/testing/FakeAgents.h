/*
 * Gives tests agent components whose answers are plain public fields: a test assigns a field to
 * choose an answer, then reads the call log or the changed fields to see what the code under test
 * asked for. The doubles hold almost no game logic, and many commands are logged without any
 * effect. A few calls cross from one double to another: the brain takes its enemy teams from its
 * record, the record passes dynamic objects to its brain, and the registry reaches an agent's type
 * through record and brain. Those links are raw pointers that start null and are checked before
 * use. The registrations at the end make most of the classes known to the engine by name.
 */
#pragma once
// For tests only: recording doubles of an enemy agent's components and of the scene's agent
// registry. Put them on one object as the real ones sit (brain, perception record, health, gun,
// hit boxes) and link them through their public fields:
//
//   auto* brain = enemy->AddComponent<FakeBaseScript>();
//   auto* record = enemy->AddComponent<FakeTargetScript>();
//   auto* health = enemy->AddComponent<FakeHealthScript>();
//   brain->targetScript = record;  record->brain = brain;  health->brain = brain;  health->record = record;
//
// FakeBaseScript's StunAI routine marks the agent stunned for `duration` seconds of game time.
// FakeHitBox is a registered class, so "Damage" and "StunAI" reach it by name.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Events.h"
#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "engine/Serialize.h"
#include "missionapi/DamageRecords.h"
#include "missionapi/IAgent.h"
#include "missionapi/IDamageModel.h"
#include "missionapi/testing/CallRecorder.h"

namespace game::testing {

// A brain that takes no decisions. Plain setters write their field without logging, while commands
// are logged and change a field only where a getter has to show the result.
class FakeBaseScript : public engine::Behaviour, public IBaseScript {
public:
    CallRecorder log;

    AgentType agentType = AgentType::SOLIDER;
    bool isFemale = false;
    std::string agentName;
    float hpValue = 1;
    bool showEnemyWarningIndicator = true;
    float offsetHeightIndicator = 0.5f;
    IEnemyWarningIndicator* warningIndicator = nullptr;
    float bpMultiply = 1;
    bool gotBattlePointStun = false;
    // Nothing in this class fires the list, KillAI included, so a test that needs the death
    // callbacks must invoke it.
    engine::CallbackList onDie;
    ITargetScript* targetScript = nullptr;
    IGunScript* gun = nullptr;
    IAnimationScript* animation = nullptr;
    IBossSoundManager* bossSounds = nullptr;
    engine::NavMeshAgent* navAgent = nullptr;
    bool stunning = false;
    bool enableSkills = false;
    bool crawling = false;
    bool meleeEnemy = false;
    bool meleeing = false;
    bool canFire = true;
    bool inCoverNow = false;
    bool fallable = false;
    bool falling = false;
    engine::GameObject* fallPreventObj = nullptr;
    float diameterAroundTargetValue = 2;
    float stunDuration = 5;
    bool haveCover = false;
    bool engaging = false;
    IdleBehaviour idleBehaviour = IdleBehaviour::Wander;
    float maxSpeedValue = 5, alertSpeedValue = 4, idleSpeedValue = 3;
    std::vector<engine::Transform*> patrolNodes;
    // Written by SetMyTarget and cleared by RemoveMyTarget. No getter returns these two, so tests
    // read the fields directly.
    engine::Ref<engine::Transform> target;
    engine::Ref<engine::Transform> losTarget;

    AgentType MyAgentType() const override { return agentType; }
    bool IsFemale() const override { return isFemale; }
    void SetIsFemale(bool value) override { isFemale = value; }
    const std::string& AgentName() const override { return agentName; }
    float HPValue() const override { return hpValue; }
    void SetHPValue(float value) override { hpValue = value; }
    bool ShowEnemyWarningIndicator() const override { return showEnemyWarningIndicator; }
    float OffsetHeightIndicator() const override { return offsetHeightIndicator; }
    IEnemyWarningIndicator* mEnemyWarningIndicator() const override { return warningIndicator; }
    void SetMEnemyWarningIndicator(IEnemyWarningIndicator* marker) override { warningIndicator = marker; }
    float BPMultiply() const override { return bpMultiply; }
    void SetBPMultiply(float value) override { bpMultiply = value; }
    bool IsGotBattlePointStun() const override { return gotBattlePointStun; }
    void SetIsGotBattlePointStun(bool value) override { gotBattlePointStun = value; }
    engine::CallbackList& onAIDieTrigger() override { return onDie; }

    ITargetScript* MyTargetScript() const override { return targetScript; }
    IGunScript* gunScript() const override { return gun; }
    IAnimationScript* animationScript() const override { return animation; }
    IBossSoundManager* BossSoundManager() const override { return bossSounds; }
    engine::NavMeshAgent* GetAgent() const override { return navAgent; }
    // Creates no agent: GetAgent goes on returning navAgent, which stays null until a test sets
    // it.
    void InitNavMeshAgent() override { log.Record("InitNavMeshAgent"); }

    bool IsStunning() const override { return stunning; }
    bool isEnableSkills() const override { return enableSkills; }
    bool CrawlingState() const override { return crawling; }
    bool IsMeleeEnemy() const override { return meleeEnemy; }
    bool IsMeleeing() const override { return meleeing; }
    bool CanFire() const override { return canFire; }
    void SetCanFire(bool value) override { canFire = value; }
    bool inCover() const override { return inCoverNow; }
    bool isFallable() const override { return fallable; }
    bool IsFalling() const override { return falling; }
    engine::GameObject* FallPreventObj() const override { return fallPreventObj; }
    void SetFallPreventObj(engine::GameObject* obj) override { fallPreventObj = obj; }
    float diameterAroundTarget() const override { return diameterAroundTargetValue; }
    float StunDuration() const override { return stunDuration; }
    bool HaveCover() const override { return haveCover; }
    // Follows the component's own enabled switch, so a test disables the double to make the brain
    // inactive.
    bool isCurrentlyActive() const override { return enabled(); }
    // The teams are kept in the record alone. A brain without a record answers with an empty list,
    // which means no enemies.
    std::vector<int> GetEnemyTeamIDs() const override {
        return targetScript ? targetScript->GetEnemyTeamIDs() : std::vector<int>{};
    }
    bool IsEnaging() const override { return engaging; }
    IdleBehaviour myIdleBehaviour() const override { return idleBehaviour; }

    float maxSpeed() const override { return maxSpeedValue; }
    void SetMaxSpeed(float value) override { maxSpeedValue = value; }
    float alertSpeed() const override { return alertSpeedValue; }
    void SetAlertSpeed(float value) override { alertSpeedValue = value; }
    float idleSpeed() const override { return idleSpeedValue; }
    void SetIdleSpeed(float value) override { idleSpeedValue = value; }
    // This and the two cover times below have no field, so the value passed can be read only from
    // the log.
    void SetTimeBetweenSafetyChecks(float value) override { log.Record("SetTimeBetweenSafetyChecks", value); }
    void SetMaxTimeInCover(float value) override { log.Record("SetMaxTimeInCover", value); }
    void SetMinTimeInCover(float value) override { log.Record("SetMinTimeInCover", value); }
    void SetPatrolNodes(const std::vector<engine::Transform*>& nodes) override { patrolNodes = nodes; }

    // Links one way only: the record's own brain pointer is left as it was, and the test has to
    // set that side too.
    void SetTargetObj(ITargetScript* record) override { targetScript = record; }
    // The log writes a pointer just as "ptr" or "null", for example "SetMyTarget(ptr, null)", so
    // the two fields are what show which transforms were given.
    void SetMyTarget(engine::Transform* currentEnemyTransform, engine::Transform* losTargetTransform) override {
        log.Record("SetMyTarget", currentEnemyTransform, losTargetTransform);
        target = currentEnemyTransform;
        losTarget = losTargetTransform;
    }
    // Leaves target and losTarget as they were, since the double does not look the player up.
    void SetMainPlayerIsTarget() override { log.Record("SetMainPlayerIsTarget"); }
    void RemoveMyTarget() override {
        log.Record("RemoveMyTarget");
        target.reset();
        losTarget.reset();
    }
    // IsEnaging follows this call and EndEngage. A repeated call is logged again, so Count tells
    // how often the caller asked, not how often the state changed.
    void StartEngage() override {
        log.Record("StartEngage");
        engaging = true;
    }
    void EndEngage() override {
        log.Record("EndEngage");
        engaging = false;
    }
    void ShouldFireFromCover(bool value) override { log.Record("ShouldFireFromCover", value); }
    // The crawling flag stays set from here on, because LyingToStand is only logged. A test that
    // needs the agent upright clears the field.
    void ChangeToCrawl() override {
        log.Record("ChangeToCrawl");
        crawling = true;
    }
    // Changes neither hpValue nor the enabled switch, so the brain still answers as a living one
    // afterwards.
    void KillAI() override { log.Record("KillAI"); }
    // The wait comes from the argument; the stunDuration field only answers StunDuration and is
    // not read here. The flag goes up before the wait and down after it, so the routine must be
    // left to run to its end for IsStunning to turn false.
    engine::Routine StunAI(float duration, bool batVePhaiSau) override {
        log.Record("StunAI", duration, batVePhaiSau);
        stunning = true;
        co_await engine::WaitForSeconds{duration};
        stunning = false;
    }
    engine::Routine HearSound(engine::Vector3 soundPos) override {
        log.Record("HearSound", soundPos);
        // A function returning engine::Routine is a coroutine only if its body uses a co_ keyword.
        // This one makes it so and ends the routine without waiting.
        co_return;
    }
    // Ends after its log entry, so a started brain does nothing by itself and the test alone
    // drives its state.
    engine::Routine AICycle() override {
        log.Record("AICycle");
        co_return;
    }
    // The brackets are part of the logged name, so a test must ask for Count("SetAlertSpeed()").
    // They keep this call apart from the overload that takes a value, which writes alertSpeedValue
    // and logs nothing.
    void SetAlertSpeed() override { log.Record("SetAlertSpeed()"); }
    void WarnOfGrenade(engine::Transform* grenade, float distance) override {
        log.Record("WarnOfGrenade", grenade, distance);
    }
    // Accepts every request, so callers take their success path.
    // FakeTargetScript::UseDynamicObject hands this answer on.
    bool SetDynamicObject(engine::Transform* movementTarget, const std::string& anim, const std::string& methodToCall,
                          bool requireEngaging) override {
        log.Record("SetDynamicObject", movementTarget, anim, methodToCall, requireEngaging);
        return true;
    }
    // The new settings go to the log alone and idleBehaviour keeps its value. For example,
    // AIType::Hold with IdleBehaviour::Watch logs "ChangeBehaviour(Hold, Watch)", while
    // myIdleBehaviour still answers Wander by default.
    void ChangeBehaviour(AIType combat, IdleBehaviour idle) override {
        log.Record("ChangeBehaviour", combat, idle);
    }
    void TeleportAIToPosition(engine::Vector3 position) override {
        log.Record("TeleportAIToPosition", position);
        // The object really moves, so code that reads its position after the teleport sees the new
        // place. ResetStateAfterTeleport is not called from here and is logged only when the
        // caller makes that call.
        transform()->SetPosition(position);
    }
    void ResetStateAfterTeleport() override { log.Record("ResetStateAfterTeleport"); }
    void LyingToStand() override { log.Record("LyingToStand"); }
};

// A perception record that perceives nothing: sounds, grenades and sight checks are logged, and
// targets change only when a test assigns them.
class FakeTargetScript : public engine::Behaviour, public ITargetScript {
public:
    CallRecorder log;

    engine::Ref<engine::Transform> aimPoint;  // null: the record's own transform
    int teamID = 1;
    std::vector<int> alliedTeams;
    std::vector<int> enemyTeams;
    // Registration does not fill this in. A test that adds the record to a registry stores the
    // number returned by AddTarget here itself.
    int uniqueID = 0;
    IBaseScript* brain = nullptr;
    // Not owned. If it points into FakeControllerScript::targets, adding or removing targets can
    // move the entries, so take the address after the list is complete.
    const Target* currentTarget = nullptr;
    float priority = 1;
    bool blind = false;
    float fieldOfView = 130;
    float rangeLOS = 100;

    // Falls back to the object's own transform, so a record with no aim point set can still be
    // aimed at.
    engine::Transform* targetObjectTransform() const override { return aimPoint ? aimPoint.get() : transform(); }
    void SetTargetObjectTransform(engine::Transform* t) override { aimPoint = t; }
    // One transform answers for both aiming and line of sight, so moving aimPoint moves both.
    engine::Transform* myLOSTarget() const override { return targetObjectTransform(); }
    int myTeamID() const override { return teamID; }
    void SetMyTeamID(int team) override { teamID = team; }
    const std::vector<int>& alliedTeamsIDs() const override { return alliedTeams; }
    // Returns the field itself, not a copy, so a later change to enemyTeams shows through a
    // reference that the caller kept.
    const std::vector<int>& GetEnemyTeamIDs() const override { return enemyTeams; }
    int GetUniqueID() const override { return uniqueID; }
    IBaseScript* myAIBaseScript() const override { return brain; }
    const Target* currentEnemyTarget() const override { return currentTarget; }
    float targetPriority() const override { return priority; }
    void SetTargetPriority(float value) override { priority = value; }
    bool isBlind() const override { return blind; }
    void setBlind(bool value) override { blind = value; }
    void SetAIWakeUp() override {
        log.Record("SetAIWakeUp");
        // Waking also ends blindness, whether it was set through setBlind or directly in the
        // field.
        blind = false;
    }
    void ForgetAllTarget() override { log.Record("ForgetAllTarget"); }
    // Only logged: the amount is not passed to any health component.
    void ApplyDamage(float h) override { log.Record("ApplyDamage", h); }
    void CheckForLOSAwareness(bool shouldCheck360Degrees) override {
        log.Record("CheckForLOSAwareness", shouldCheck360Degrees);
    }
    void HearSound(engine::Vector3 soundPos) override { log.Record("HearSound", soundPos); }
    void WarnOfGrenade(engine::Transform* grenade, float distance) override {
        log.Record("WarnOfGrenade", grenade, distance);
    }
    bool UseDynamicObject(engine::Transform* movementTarget, const std::string& animationToUse,
                          const std::string& methodToCall, bool requireEngaging) override {
        log.Record("UseDynamicObject", movementTarget, animationToUse, methodToCall, requireEngaging);
        // Without a brain the request is refused with false. With a FakeBaseScript as brain it
        // gives true and leaves two entries, "UseDynamicObject" in this log and "SetDynamicObject"
        // in the brain's.
        return brain && brain->SetDynamicObject(movementTarget, animationToUse, methodToCall, requireEngaging);
    }
    void SetFieldOfView(float fov) override { fieldOfView = fov; }
    void SetRangeLOS(float range) override { rangeLOS = range; }
};

// Records every hit it is given; health and shields are settable and not changed by hits.
class FakeHealthScript : public engine::Behaviour, public IHealthScript {
public:
    CallRecorder log;
    // Whole copies of the hits in order of arrival, for the fields that the log line leaves out.
    std::vector<DamageInfo> hits;

    float healthValue = 100;
    float shieldsValue = 0;
    IBaseScript* brain = nullptr;
    ITargetScript* record = nullptr;
    IGunScript* gun = nullptr;
    engine::Animator* animatorValue = nullptr;
    IAITeleport* teleport = nullptr;
    bool ragdollMode = false;

    // Writes five fields to the log and keeps the full record in hits, so both grow by one with
    // each call.
    void Damage(const DamageInfo& info) override {
        log.Record("Damage", info.Damage, info.SourceDamageTeamID, info.Type, info.HeadShot, info.UseRagdoll);
        hits.push_back(info);
    }
    float health() const override { return healthValue; }
    // The value is taken as given, with no limits, and reaching zero starts no kill. NormalKill
    // appears in the log only when the code under test calls it.
    void SetHealth(float value) override { healthValue = value; }
    float shields() const override { return shieldsValue; }
    void SetShields(float value) override { shieldsValue = value; }
    IBaseScript* myAIBaseScript() const override { return brain; }
    ITargetScript* myTargetScript() const override { return record; }
    IGunScript* gunScript() const override { return gun; }
    engine::Animator* animator() const override { return animatorValue; }
    IAITeleport* teleportManager() const override { return teleport; }
    void SetTeleportManager(IAITeleport* manager) override { teleport = manager; }
    void SetShouldUseRagdollMode(bool value) override { ragdollMode = value; }
    // Neither this nor RemoveKill touches the brain or its onDie list.
    void NormalKill() override { log.Record("NormalKill"); }
    void RemoveKill() override { log.Record("RemoveKill"); }
    void DestroyRagdoll() override { log.Record("DestroyRagdoll"); }
    void PlaySpawnSound() override { log.Record("PlaySpawnSound"); }
};

// Records every hit and stun, by direct call or by the messages "Damage" and "StunAI".
class FakeHitBox : public engine::Behaviour, public IHitBox {
public:
    CallRecorder log;

    bool active = true;
    // Handed out by myScript only. Hits stop at the hit box, so a test of damage reaching the
    // health component must pass it on itself.
    IHealthScript* health = nullptr;
    bool takeThrowItemDamage = true;
    bool headShot = false;
    // Not applied to the logged amounts: with a multiplier of 2, a hit of 10.5 is still logged as
    // 10.5.
    float multiplier = 1;
    bool affects = true;  // what CheckBulletAffect answers

    // Each overload logs under a name that includes its argument type, so a test can tell which
    // one was reached. Count compares whole names, so Count("Damage") finds none of them.
    void Damage(float damage) override { log.Record("Damage(float)", damage); }
    void Damage(const DamageInfo& info) override {
        log.Record("Damage(DamageInfo)", info.Damage, info.SourceDamageTeamID, info.Type);
    }
    // A null record is logged as damage 0 and team 0 instead of being read. Team 0 is also the
    // player's team, so the team alone does not show that a record was given.
    void Damage(BulletInfo* info) override {
        log.Record("Damage(BulletInfo)", info ? info->damage : 0.f, info ? info->shooterTeamID : 0);
    }
    void Damage(ExplosionInfo* info) override {
        log.Record("Damage(ExplosionInfo)", info ? info->damage : 0.f, info ? info->shooterTeamID : 0);
    }
    void StunAI(float duration) override { log.Record("StunAI", duration); }
    // The team passed in is ignored; the one answer in affects holds for all shooters.
    bool CheckBulletAffect(int) const override { return affects; }
    bool isActive() const override { return active; }
    IHealthScript* myScript() const override { return health; }
    bool TakeThrowItemDamage() const override { return takeThrowItemDamage; }
    bool HeadShot() const override { return headShot; }
    float damageMultiplyer() const override { return multiplier; }
};

// A recording gun with settable answers; onFire is a real event.
class FakeGunScript : public engine::Behaviour, public IGunScript {
public:
    CallRecorder log;
    // Nothing in this class raises the event, not even FireOneShotManual. A test raises it to play
    // the part of a shot.
    engine::Event<> fired;
    // Changed only by the test: StopFiringCycle and ResetFireStatus are logged and leave it alone.
    bool firing = false;
    float delayTimeToHideIndicator = 1;
    float delayFiringTime = 0;

    bool IsFiring() const override { return firing; }
    float DelayTimeToHideIndicator() const override { return delayTimeToHideIndicator; }
    float DelayFiringTime() const override { return delayFiringTime; }
    // Unlike the gun settings further down, this one is kept in a field and not logged, because
    // DelayFiringTime has to give it back.
    void SetDelayFiringTime(float seconds) override { delayFiringTime = seconds; }
    engine::Event<>& onFire() override { return fired; }
    void AssignTarget(engine::Transform* target, engine::Transform* losTarget) override {
        log.Record("AssignTarget", target, losTarget);
    }
    void SetAware() override { log.Record("SetAware"); }
    void SetUnaware() override { log.Record("SetUnaware"); }
    void SetCanCurrentlyFire(bool value) override { log.Record("SetCanCurrentlyFire", value); }
    void SetEnemyBaseScript(IBaseScript* brain) override { log.Record("SetEnemyBaseScript", brain); }
    void SetFireBaseOnTargetMoving() override { log.Record("SetFireBaseOnTargetMoving"); }
    void FireOneShotManual() override { log.Record("FireOneShotManual"); }
    void StopFiringCycle() override { log.Record("StopFiringCycle"); }
    void ResetFireStatus() override { log.Record("ResetFireStatus"); }
    void InitThongso() override { log.Record("InitThongso"); }
    // Objects and transforms given from here on show in the log as "ptr" or "null", which proves
    // that something was assigned but not which object.
    void SetAudioSource(engine::AudioSource* source) override { log.Record("SetAudioSource", source); }
    void SetBulletSpawn(engine::Transform* t) override { log.Record("SetBulletSpawn", t); }
    void SetMuzzleFlash(engine::GameObject* templ) override { log.Record("SetMuzzleFlash", templ); }
    void SetMuzzleFlashSpawn(engine::Transform* t) override { log.Record("SetMuzzleFlashSpawn", t); }
    void SetCheckBullet(engine::Transform* t) override { log.Record("SetCheckBullet", t); }
    // The numeric settings have no fields, so their values are read back as text: after
    // SetMinRoundsPerVolley(3), Last("SetMinRoundsPerVolley") gives "SetMinRoundsPerVolley(3)".
    void SetMinPauseTime(float value) override { log.Record("SetMinPauseTime", value); }
    void SetRandomPauseTimeAdd(float value) override { log.Record("SetRandomPauseTimeAdd", value); }
    void SetMinRoundsPerVolley(int value) override { log.Record("SetMinRoundsPerVolley", value); }
    void SetMaxRoundsPerVolley(int value) override { log.Record("SetMaxRoundsPerVolley", value); }
    void SetRateOfFire(float value) override { log.Record("SetRateOfFire", value); }
    void SetBurstFireRate(float value) override { log.Record("SetBurstFireRate", value); }
    void SetPelletsPerShot(int value) override { log.Record("SetPelletsPerShot", value); }
    void SetOddsToSecondaryFire(float value) override { log.Record("SetOddsToSecondaryFire", value); }
    void SetSecondaryFireObject(engine::GameObject* templ) override { log.Record("SetSecondaryFireObject", templ); }
    void SetMinTimeBetweenSecondaryFire(float value) override { log.Record("SetMinTimeBetweenSecondaryFire", value); }
};

// A registry that numbers and keeps its targets and records its sounds.
class FakeControllerScript : public engine::Behaviour, public IControllerScript {
public:
    CallRecorder log;
    std::vector<Target> targets;
    // The number given out last. It is not lowered on removal, so numbers are not reused: after
    // adding 1 and 2 and removing 2, the next target gets 3.
    int currentID = 0;
    uint32_t layerMask = 1;
    struct Sound {
        engine::Vector3 pos;
        float radius = 0;
        std::vector<int> teams;  // empty: every team
    };
    std::vector<Sound> sounds;
    std::vector<ICoverNodeScript*> covers;

    // Counting up before use makes the first number 1, which leaves 0, the default of
    // FakeTargetScript::uniqueID, for a record that is not registered. The script itself is not
    // told its number.
    int AddTarget(int teamID, engine::Transform* transformToAdd, ITargetScript* script) override {
        targets.emplace_back(++currentID, teamID, transformToAdd, script);
        return currentID;
    }
    void RemoveTargetFromTargetList(int id) override {
        // An unknown number removes nothing and is no error.
        std::erase_if(targets, [id](const Target& t) { return t.uniqueIdentifier == id; });
    }
    // Only logged: the records keep the enemy lists that the test gave them.
    void UpdateAllEnemiesEnemyLists() override { log.Record("UpdateAllEnemiesEnemyLists"); }
    // Returns a copy, so a caller may add or remove targets while it walks the result.
    std::vector<Target> GetCurrentTargets() const override { return targets; }
    // Keeps the order of registration. An empty list of teams matches nothing, unlike an empty
    // list in Sound, which stands for every team.
    std::vector<Target> GetCurrentTargetsWithIDs(const std::vector<int>& ids) const override {
        std::vector<Target> out;
        for (const Target& t : targets)
            if (std::find(ids.begin(), ids.end(), t.teamID) != ids.end()) out.push_back(t);
        return out;
    }
    // A target with a null transform stays in the result as a null pointer, so the size equals
    // that of GetCurrentTargetsWithIDs.
    std::vector<engine::Transform*> GetCurrentAIsWithIDs(const std::vector<int>& ids) const override {
        std::vector<engine::Transform*> out;
        for (const Target& t : GetCurrentTargetsWithIDs(ids)) out.push_back(t.transform.get());
        return out;
    }
    // Filters by team first, then by distance. The edge counts as inside, so a target exactly 10
    // away is found with a radius of 10, and targets with a null transform are left out.
    std::vector<Target> GetCurrentAIsWithinRadius(const std::vector<int>& ids, float rad,
                                                 engine::Vector3 origin) const override {
        std::vector<Target> out;
        for (const Target& t : GetCurrentTargetsWithIDs(ids))
            if (t.transform && engine::Vector3::Distance(t.transform->position(), origin) <= rad) out.push_back(t);
        return out;
    }
    // Counts registry entries alone, so targets with no script or brain are included.
    int GetTargetCountByTeam(int team_id) const override {
        return static_cast<int>(std::count_if(targets.begin(), targets.end(),
                                              [team_id](const Target& t) { return t.teamID == team_id; }));
    }
    // The type is known only to the brain, which is reached through the target's script; a target
    // lacking either is skipped. With three targets in a team, one of them without a brain,
    // GetTargetCountByTeam gives 3 and this gives 2 at most.
    int GetTargetCountByTeamAndAgentType(int team_id, AgentType agentType) const override {
        int n = 0;
        for (const Target& t : targets) {
            if (t.teamID != team_id || !t.targetScript) continue;
            IBaseScript* brain = t.targetScript->myAIBaseScript();
            if (brain && brain->MyAgentType() == agentType) ++n;
        }
        return n;
    }
    // The log holds just the number of teams, while sounds keeps the teams themselves. No
    // registered target is told of the sound, so HearSound does not follow from this call.
    void CreateSound(engine::Vector3 pos, float radius, const std::vector<int>& teams) override {
        log.Record("CreateSound", pos, radius, static_cast<int>(teams.size()));
        sounds.push_back({pos, radius, teams});
    }
    // Logs under the same name as the overload with teams, so Count("CreateSound") adds up both.
    // The empty team list marks the sound as meant for every team.
    void CreateSound(engine::Vector3 pos, float radius) override {
        log.Record("CreateSound", pos, radius);
        sounds.push_back({pos, radius, {}});
    }
    uint32_t GetLayerMask() const override { return layerMask; }
    std::vector<ICoverNodeScript*> GetCovers() const override { return covers; }
    // Finds no group whatever the name, so callers are led down their not-found path.
    engine::GameObject* GetCoverNodeGroupObject(const std::string& name) override {
        log.Record("GetCoverNodeGroupObject", name);
        return nullptr;
    }
    // The answer does not depend on AddACoverSpot, which is only logged, so every spot counts as
    // free.
    bool isDynamicCoverSpotCurrentlyUsed(engine::Vector3) const override { return false; }
    void AddACoverSpot(engine::Vector3 spot) override { log.Record("AddACoverSpot", spot); }
    void RemoveACoverSpot(engine::Vector3 spot) override { log.Record("RemoveACoverSpot", spot); }
};

// A weapon drop with settable answers; OnAIDie records where it dropped.
class FakeAIDrop : public engine::Behaviour, public IAIDrop {
public:
    CallRecorder log;
    WeaponName weaponName = WeaponName::NONE;
    bool isShield = false;
    engine::Transform* gunRoot = nullptr;
    int dropAmmo = 0;

    WeaponName m_WeaponName() const override { return weaponName; }
    // Worked out from weaponName through the real mapping at each call, so name and mode cannot
    // disagree. AR_AK47 gives ASSAULT_RIFLE, and the default NONE matches no gun case and gives
    // HAND.
    WeaponMode m_WeaponMode() const override { return GetWeaponModeFromName(weaponName); }
    bool m_IsShield() const override { return isShield; }
    engine::Transform* GunRoot() const override { return gunRoot; }
    int DropAmmo() const override { return dropAmmo; }
    void SetDropAmmo(int ammo) override { dropAmmo = ammo; }
    // Creates no pickup; the position is found only in the log.
    void OnAIDie(engine::Vector3 position) override { log.Record("OnAIDie", position); }
};

namespace detail {
// Each cast picks one overload, since the address of an overloaded method is ambiguous without a
// target type. The DamageInfo overload is not listed, so the message "Damage" is not bound to it.
inline void DescribeFakeHitBox(engine::ClassBuilder<FakeHitBox>& c) {
    using H = FakeHitBox;
    // The record overloads first: the engine's message dispatch picks the first of a name that takes
    // one argument when it cannot tell the overloads apart by the argument's type.
    c.Method("Damage", static_cast<void (H::*)(BulletInfo*)>(&H::Damage));
    c.Method("Damage", static_cast<void (H::*)(ExplosionInfo*)>(&H::Damage));
    c.Method("Damage", static_cast<void (H::*)(float)>(&H::Damage));
    // Needs no cast, because the class has a single StunAI.
    c.Method("StunAI", &H::StunAI);
}
// The initialiser does the registering, and the bool exists only to run it. Being inline, it is
// one variable for the whole program however many test files include this header, so the class is
// registered once.
inline const bool kFakeHitBoxRegistered =
    engine::RegisterClass<FakeHitBox, engine::Behaviour>("FakeHitBox", &DescribeFakeHitBox);

// The agent doubles are registered too, so that enemy templates made of them can be copied (a
// spawner's instances); a few of their settings are template fields.
inline void DescribeFakeBaseScript(engine::ClassBuilder<FakeBaseScript>& c) {
    // No other field is described to the engine, links such as targetScript included, so a test
    // sets those on each copy of a template.
    c.Field("agentType", &FakeBaseScript::agentType);
}
inline void DescribeFakeTargetScript(engine::ClassBuilder<FakeTargetScript>& c) {
    c.Field("teamID", &FakeTargetScript::teamID);
    // Described along with the team, so a template can define agents that start blind until
    // SetAIWakeUp is called.
    c.Field("blind", &FakeTargetScript::blind);
}
inline void DescribeFakeAIDrop(engine::ClassBuilder<FakeAIDrop>& c) {
    // The weapon mode needs no entry of its own, since m_WeaponMode derives it from this field.
    c.Field("weaponName", &FakeAIDrop::weaponName);
    c.Field("dropAmmo", &FakeAIDrop::dropAmmo);
}
inline const bool kFakeBaseScriptRegistered =
    engine::RegisterClass<FakeBaseScript, engine::Behaviour>("FakeBaseScript", &DescribeFakeBaseScript);
inline const bool kFakeTargetScriptRegistered =
    engine::RegisterClass<FakeTargetScript, engine::Behaviour>("FakeTargetScript", &DescribeFakeTargetScript);
// With no describing function, the class is known by name but lists no fields or methods, so its
// settings have to be made on the component itself.
inline const bool kFakeHealthScriptRegistered =
    engine::RegisterClass<FakeHealthScript, engine::Behaviour>("FakeHealthScript", nullptr);
inline const bool kFakeGunScriptRegistered =
    engine::RegisterClass<FakeGunScript, engine::Behaviour>("FakeGunScript", nullptr);
inline const bool kFakeAIDropRegistered =
    engine::RegisterClass<FakeAIDrop, engine::Behaviour>("FakeAIDrop", &DescribeFakeAIDrop);
}  // namespace detail

}  // namespace game::testing
