#pragma once
// Group spawners that keep enemies coming under a cap on the living: enemies fed onto patrol paths
// (PatrolSpawner), bursts through a bag of AISpawners (ZombieSwarmSpawner), scheduled and looping
// spawns of the AISpawner beside them (SpawnerTimer, SpawnerTimerLoop), a refill of the enemies
// still to kill (RemainEnemyManager) and the scene in which civilians turn into grenade throwers
// (KhungBoSpawner). NavmeshBuildBlockBox only holds data for level building.
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Serialize.h"
#include "mission/level/AISpawner.h"
#include "missionapi/Handle.h"
#include "missionapi/IAgent.h"
#include "missionapi/IDamageModel.h"
#include "missionapi/ILevel.h"
#include "missionapi/MissionTypes.h"

namespace game {

// A named patrol path: its nodes in order.
struct PatrolPath {
    std::string Name;
    std::vector<engine::Ref<engine::Transform>> Nodes;
};

class PatrolSpawner : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::GameObject>> AIPrefabs;
    std::vector<PatrolPath> ListPatrolPath;
    float delayToStart = 5;
    int MaxEnemyExist = 5;
    int MaxEnemySpawn = 10;
    float minDelay = 0.3f;
    float maxDelay = 0.5f;
    bool IsPaused = false;
    bool isDelaying = false;
    float SpawnCd = 0;
    int EnemySpawned = 0;

    void SetPause() { IsPaused = true; }
    void UnPause() { IsPaused = false; }

    void Start() override;
    void Update() override;

private:
    engine::Routine EndDelay();
    void SpawnOne();
};

class ZombieSwarmSpawner : public engine::Behaviour, public IZombieSwarmSpawner {
public:
    Handle<IControllerScript> AIController;
    std::vector<engine::Ref<AISpawner>> SpawnerList;
    float delayToStart = 5;
    int MaxEnemyExist = 5;
    int MaxEnemySpawn = 10;
    float minDelay = 0.3f;
    float maxDelay = 0.5f;
    int MinEnemyPerSpawn = 1;
    int MaxEnemyPerSpawn = 2;
    bool ShouldCheckAgentType = false;
    AgentType TypeOfAgentToCheck = AgentType::SOLIDER;
    bool IsPaused = false;
    bool isDelaying = false;
    std::vector<engine::Ref<AISpawner>> ListSpawner;  // the bag: spawners not used since it was filled
    float SpawnCd = 0;
    int EnemySpawned = 0;

    // IZombieSwarmSpawner
    void UnPause() override { IsPaused = false; }
    void SetPause() override { IsPaused = true; }
    void ResetEnemySpawned() override { EnemySpawned = 0; }

    // The living enemies that count against MaxEnemyExist.
    int AliveCount() const;

    void Start() override;
    void Update() override;

private:
    engine::Routine EndDelay();
    AISpawner* TakeFromBag();
};

class SpawnerTimer : public engine::Behaviour {
public:
    std::vector<float> TimeToSpawn;
    int Count = 0;
    bool IsPause = true;

    void UnPause() { IsPause = false; }
    void Update() override;
};

class SpawnerTimerLoop : public engine::Behaviour {
public:
    bool IsPause = true;
    float TimeBetweenEachSpawn = 5;
    int minSpawnEachTime = 1;
    int maxSpawnEachTime = 2;
    float cooldown = 0;

    void Pause() { IsPause = true; }
    // The first burst comes on the next frame.
    void UnPause();

    void Start() override;
    void Update() override;
};

class RemainEnemyManager : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> SpawnPoint;
    engine::Ref<engine::GameObject> AIPrefab;
    float NumberEnemies = 0;
    float remainEnemies = 0;
    float range = 10;

    void KillOneEnemy();
    void StartSpawn();

    void Start() override;

private:
    void CreateOne();
    engine::Vector3 RandomNavMeshPoint() const;
};

class KhungBoSpawner : public engine::Behaviour {
public:
    std::vector<Handle<IBaseScript>> ListDanThuong;
    engine::Ref<engine::GameObject> LuuDan;
    bool NeedSpawn = true;
    int KhungBoCount = 0;
    Handle<IControllerScript> AIControllerScript;
    engine::Ref<engine::GameObject> KhungBoGroup;
    bool isEnd = false;
    bool NeedStartEnding = false;

    void CallDelaySpawnKhungBo();
    // One civilian turns into a grenade thrower; after six, the ending is due.
    void SpawnKhungBo();
    engine::Routine DelaySpawnKhungBo();

    void Start() override;
    void Update() override;
};

class NavmeshBuildBlockBox : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::GameObject>> newObjects;
    float MinBoxHeight = 3.9f;
};

}  // namespace game

namespace engine {
template <>
struct FieldCodec<game::PatrolPath> {
    static bool Read(const json& j, game::PatrolPath& v, LoadContext& ctx);
    static void Write(const game::PatrolPath& v, json& j, SaveContext& ctx);
};
}  // namespace engine
