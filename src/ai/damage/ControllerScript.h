#pragma once
// The one controller of the enemy AI in a mission scene: the registry of every fighting participant
// (the player and each agent, through their perception records) with its team, the ally and enemy
// lists it hands each participant whenever the registry changes, the noise broadcast, the scene's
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
    // The registry to change (copied first when a walk holds it).
    std::vector<Target>& Registry() const;
    // The registry as it stands, for a walk.
    std::shared_ptr<const std::vector<Target>> Snapshot() const;
    // Both broadcasts: to the entries of `teams` (every team when null), active ones only if asked.
    void Broadcast(engine::Vector3 pos, float radius, const std::vector<int>* teams, bool activeOnly);

    mutable std::shared_ptr<std::vector<Target>> currentTargets_ = std::make_shared<std::vector<Target>>();
    mutable uint64_t changes_ = 0;  // entries added or dropped
    int currentID_ = 0;
    std::vector<Handle<ICoverNodeScript>> coverNodeScripts_;
    std::vector<engine::Vector3> currentDynamicCoverSpots_;
    std::map<std::string, engine::Ref<engine::GameObject>, std::less<>> ListCoverNodeGroup;
};

}  // namespace game
