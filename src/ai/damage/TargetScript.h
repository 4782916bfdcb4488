#pragma once
// A participant's perception record: who it is (registry number and team), which teams are its
// allies and enemies, where others look and aim at it, and where melee damage to it goes. Every
// agent carries one beside its brain, and so does the player. For an agent it is also the senses:
// sight on a timer and on demand, hearing of the registry's noises, the list of noticed enemies with
// their last known positions, forgetting them, the target choice, the shout to allies, and the
// brain's engagement. The player's record has no brain: it only registers, makes footstep noises and
// takes melee damage.
#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "missionapi/Handle.h"
#include "missionapi/IAgent.h"
#include "missionapi/IDamageModel.h"
#include "missionapi/MissionTypes.h"

namespace game {

class TargetScript : public engine::Behaviour, public ITargetScript {
public:
    // ---- designer settings (see the class comment)
    engine::Ref<engine::Transform> targetObjectTransform_;  // own transform when unset
    engine::Ref<engine::Transform> myLOSTarget_;            // targetObjectTransform when unset
    engine::Ref<engine::Transform> eyeTransform;            // targetObjectTransform when unset
    float targetPriority_ = 1;
    Handle<IBaseScript> myAIBaseScript_;
    engine::Ref<engine::GameObject> healthScriptHolder;  // own object when unset
    int myTeamID_ = 0;
    std::vector<int> alliedTeamsIDs_;
    std::vector<int> enemyTeamsIDs;
    float myFieldOfView = 130;  // full angle, degrees
    float RangeLOS = 100;
    float timeBetweenLOSChecks = 0.5f;
    float timeBetweenTargetChecksIfEngaging = 7;
    float timeBetweenTargetChecksIfNotEngaging = 12;
    float distToLoseAwareness = 35;
    float shoutDist = 50;
    float timeBetweenReactingToSounds = 15;
    bool shouldReactToNewSound = true;
    float SendSoundTimer = 0.1f;
    float MakeSoundDistance = 5;  // 0 or less: silent
    bool isBlind_ = false;
    bool canAcceptDynamicObjectRequests = false;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationQuit() override { isPlaying = false; }

    // ---- ITargetScript
    engine::Transform* targetObjectTransform() const override { return targetObjectTransform_.get(); }
    void SetTargetObjectTransform(engine::Transform* t) override { targetObjectTransform_ = t; }
    engine::Transform* myLOSTarget() const override { return myLOSTarget_.get(); }
    int myTeamID() const override { return myTeamID_; }
    void SetMyTeamID(int team) override { myTeamID_ = team; }
    const std::vector<int>& alliedTeamsIDs() const override { return alliedTeamsIDs_; }
    const std::vector<int>& GetEnemyTeamIDs() const override { return enemyTeamsIDs; }
    int GetUniqueID() const override { return myUniqueID; }
    IBaseScript* myAIBaseScript() const override { return myAIBaseScript_.get(); }
    const Target* currentEnemyTarget() const override {
        return currentEnemyTarget_ ? &*currentEnemyTarget_ : nullptr;
    }
    float targetPriority() const override { return targetPriority_; }
    void SetTargetPriority(float value) override;
    bool isBlind() const override { return isBlind_; }
    // HearSound would ignore a sound now (no brain, deaf since the last one, engaging, asleep).
    bool IgnoresSounds() const;
    void setBlind(bool value) override { isBlind_ = value; }
    void SetAIWakeUp() override { isBlind_ = false; }
    void ForgetAllTarget() override;
    void ApplyDamage(float h) override;
    void CheckForLOSAwareness(bool shouldCheck360Degrees) override;
    void HearSound(engine::Vector3 soundPos) override;
    void WarnOfGrenade(engine::Transform* grenade, float distance) override;
    bool UseDynamicObject(engine::Transform* movementTarget, const std::string& animationToUse,
                          const std::string& methodToCall, bool requireEngaging) override;
    void SetFieldOfView(float fov) override;
    void SetRangeLOS(float range) override { RangeLOS = range; }

    // ---- the senses
    // The registry's current enemies of this participant (its allies are not kept).
    void UpdateEnemyList(const std::vector<Target>& enemies);
    // Counts the priority changes made through SetTargetPriority (the registry's enemy lists filter
    // on priority, so a list built before a change is built again).
    static uint64_t PriorityChanges();
    void NoticeATarget(const Target& newTarget);
    void ChooseTarget();
    void CheckIfWeStillHaveAwareness();
    void AlertAlliesOfEnemy_Shout();
    // After `time` seconds of game time, forgets every target.
    engine::Routine SetTimeUntilForgetTarget(float time);
    // Sounds are ignored for timeBetweenReactingToSounds seconds.
    engine::Routine SetTimeUntilNextSound();
    engine::Routine LoSLoop();
    engine::Routine TargetSelectionLoop();
    // Every agent of the scene (objects tagged "Enemy" with a record) wakes.
    void WakeUp();
    void SetMakeSoundGlobal() { MakeSoundDistance = 500; }
    void SetMakeSound3m() { MakeSoundDistance = 3; }

    // ---- state read by tests and the gun
    bool engaging() const { return engaging_; }
    float effectiveFOV() const { return effectiveFOV_; }
    const std::vector<Target>& enemyTargets() const { return enemyTargets_; }
    const std::vector<Target>& listOfCurrentlyNoticedTargets() const { return noticed_; }
    const std::vector<engine::Vector3>& lastKnownTargetPositions() const { return lastKnown_; }
    const std::vector<int>& targetIDs() const { return targetIDs_; }
    uint32_t layerMask() const { return layerMask_; }

private:
    friend class ControllerScript;
    // What the registry's enemy list of this record was made from (the controller's to keep): it
    // hands a new list only when one of these changed.
    struct EnemyListStamp {
        static constexpr size_t kTeams = 4;  // a record with more enemy teams is always handed one
        std::array<int, kTeams> teams{};     // the enemy teams
        size_t teamCount = 0;
        uint64_t teamChanges = 0;      // the controller's count of their entries' changes
        uint64_t priorityChanges = 0;  // PriorityChanges()
        bool valid = false;
        bool SameTeams(const std::vector<int>& t) const {
            return t.size() == teamCount && std::equal(t.begin(), t.end(), teams.begin());
        }
    };
    EnemyListStamp enemyListStamp_;

    bool HasClearLine(engine::Transform* from, engine::Transform* to) const;
    bool SearchesAsIdle() const;

    int myUniqueID = 0;
    std::vector<Target> enemyTargets_;
    std::vector<Target> noticed_;
    std::vector<engine::Vector3> lastKnown_;
    std::vector<int> targetIDs_;
    std::optional<Target> currentEnemyTarget_;
    bool engaging_ = false;
    float effectiveFOV_ = 0;
    uint32_t layerMask_ = 0;
    bool isPlaying = true;
    // The last line test and its answer, good while the physics of the mask's layers stands.
    struct LineTest {
        engine::Vector3 from, to;
        uint64_t version = 0;
        uint32_t mask = 0;
        bool hitTriggers = false;
        bool clear = false;
        bool valid = false;
    };
    mutable LineTest lastLine_;
};

}  // namespace game
