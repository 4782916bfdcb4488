#pragma once
// The one controller of the enemy AI in a mission scene: the registry of every fighting participant
// (the player and each agent, through their perception records) with its team, the ally and enemy
// lists it hands each participant whenever the registry changes (a registration or removal hands a
// new list only to the participants whose enemies it changed; UpdateAllEnemiesEnemyLists to every
// one), the noise broadcast, the scene's
// line-of-sight mask, its cover nodes and the dynamic cover spots in use, and the optional
// replacement of the behaviour settings of agents as they register.
//
// Entries are kept as handles: an entry whose participant is gone is dropped the next time the
// registry is walked, never read. A walk that calls out (the list updates, the noise broadcast) walks
// the registry as it stood when the walk began; the registry is shared with such walks and copied
// only when it changes during one.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "missionapi/Handle.h"
#include "missionapi/IAgent.h"
#include "missionapi/IDamageModel.h"
#include "missionapi/MissionTypes.h"

namespace game {

class TargetScript;

class ControllerScript : public engine::Behaviour, public IControllerScript {
public:
    // ---- designer settings
    float minDistForDynamicCoverSimilarity = 3;  // squared at creation
    uint32_t layerMask = 0;                      // blocks sight and melee line tests
    bool ShouldReplaceAISetting = false;
    AIType ReplaceCombatBehaviour = AIType::Custom;
    IdleBehaviour ReplaceIdleBehaviour = IdleBehaviour::Custom;
    float ReplaceFOVAngle = 0;
    float ReplaceLOSRange = 0;

    void Awake() override;

    // ---- IControllerScript
    int AddTarget(int teamID, engine::Transform* transformToAdd, ITargetScript* script) override;
    void RemoveTargetFromTargetList(int id) override;
    void UpdateAllEnemiesEnemyLists() override;
    std::vector<Target> GetCurrentTargets() const override;
    std::vector<Target> GetCurrentTargetsWithIDs(const std::vector<int>& ids) const override;
    std::vector<engine::Transform*> GetCurrentAIsWithIDs(const std::vector<int>& ids) const override;
    std::vector<Target> GetCurrentAIsWithinRadius(const std::vector<int>& ids, float rad,
                                                  engine::Vector3 origin) const override;
    int GetTargetCountByTeam(int team_id) const override;
    int GetTargetCountByTeamAndAgentType(int team_id, AgentType agentType) const override;
    void CreateSound(engine::Vector3 pos, float radius, const std::vector<int>& teams) override;
    void CreateSound(engine::Vector3 pos, float radius) override;
    uint32_t GetLayerMask() const override { return layerMask; }
    std::vector<ICoverNodeScript*> GetCovers() const override;
    engine::GameObject* GetCoverNodeGroupObject(const std::string& coverNodegroupName) override;
    bool isDynamicCoverSpotCurrentlyUsed(engine::Vector3 spot) const override;
    void AddACoverSpot(engine::Vector3 spot) override;
    void RemoveACoverSpot(engine::Vector3 spot) override;

    // ---- setting replacement (level scripting calls these by name)
    void TurnOnReplaceAISetting();
    void ReplaceAllAISetting();
    void ReplaceAISetting(const Target& t);

    // The registry in registration order (participants that are gone are dropped first).
    const std::vector<Target>& currentTargets() const;
    int currentID() const { return currentID_; }

private:
    // Drops the entries whose participant is gone.
    void Prune() const;
    // Counts an entry of `team` added or dropped.
    void Changed(int team) const;
    // Grows whenever an entry of one of `teams` is added or dropped.
    uint64_t TeamStamp(const std::vector<int>& teams) const;
    // Hands each perception record its enemy list: every record when `all`, else only those whose
    // list the registry's changes since it was made touch (its enemy teams' entries, a priority, its
    // enemy teams themselves).
    void UpdateEnemyLists(bool all);
    // The registry to change (copied first when a walk holds it).
    std::vector<Target>& Registry() const;
    // The registry as it stands, for a walk.
    std::shared_ptr<const std::vector<Target>> Snapshot() const;
    // Both broadcasts: to the entries of `teams` (every team when null), active ones only if asked.
    void Broadcast(engine::Vector3 pos, float radius, const std::vector<int>* teams, bool activeOnly);

    // Where each team's entries stand in one state of the registry, in registry order: a sound to
    // some teams walks only theirs.
    struct TeamIndex {
        const std::vector<Target>* of = nullptr;
        uint64_t at = 0;  // `changes_` when built
        std::vector<std::pair<int, std::vector<uint32_t>>> teams;
        // Per entry, its record when it is the scene's own perception record (read only while the
        // entry's handle is alive), else null.
        std::vector<TargetScript*> records;
        const std::vector<uint32_t>* Find(int team) const;
    };
    // The index of `snapshot` (the registry as it stands), built again after a change.
    std::shared_ptr<const TeamIndex> IndexOf(
        const std::shared_ptr<const std::vector<Target>>& snapshot) const;

    mutable std::shared_ptr<std::vector<Target>> currentTargets_ = std::make_shared<std::vector<Target>>();
    mutable uint64_t changes_ = 0;                               // entries added or dropped
    mutable std::vector<std::pair<int, uint64_t>> teamChanges_;  // the same, per team
    mutable std::shared_ptr<const TeamIndex> teamIndex_;
    int currentID_ = 0;
    std::vector<Handle<ICoverNodeScript>> coverNodeScripts_;
    std::vector<engine::Vector3> currentDynamicCoverSpots_;
    std::map<std::string, engine::Ref<engine::GameObject>, std::less<>> ListCoverNodeGroup;
};

}  // namespace game
