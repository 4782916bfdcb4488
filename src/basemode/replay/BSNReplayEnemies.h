#pragma once
// The defenders of a base attack in the replay viewer: it brings back the unit records of the
// recording (MissionReplayData.ListEnemies, written by the battle's wave spawner), in place of the
// spawner and on its scene object. At set-up it makes every unit at its gate, inactive and at the
// replay scale; then it ticks every 0.5 s of scaled time: a unit appears once its spawn time has
// passed, takes its next recorded sample as target (and walks there over the next frames), and is
// killed once its dead time has passed. The replay is over when every unit is gone (1) or when the
// recorded run's end (real time) has passed (2); the viewer is then told to show its button.
//
// A unit whose samples run out before its dead time keeps its last target (it stands there).
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "foundation/MissionReplayData.h"

namespace engine {
class Animator;
}

namespace game {

class BSNPrefabPicker;

// Deep copies of the unit records (playback consumes its copy; the recording is never changed).
struct EnemyReplayDataExtensions {
    static std::vector<BsnEnemyData> Clone(const std::vector<BsnEnemyData>& list) { return list; }
    static BsnEnemyData Clone(const BsnEnemyData& record) { return record; }
};

class BSNReplayEnemies : public engine::Behaviour {
public:
    static constexpr float REPLAY_SCALE = 3.5f;
    static constexpr const char* kDieSprite = "Prefabs/DieSprite";

    std::vector<engine::Ref<engine::GameObject>> spawnedEnemies;  // entry i: the unit of record i
    std::vector<BsnEnemyData> replayData;  // the working copy; its samples are taken from the front
    std::vector<engine::Ref<BSNPrefabPicker>> spawnGates;
    float lastUpdate = -1;
    float updateInterval = 0.5f;
    std::vector<engine::Vector3> oldEnemiesPositions, enemiesPositions;
    std::vector<float> enemiesRotations, oldEnemiesRotations;
    std::vector<engine::Ref<engine::Animator>> enemyAnimators;
    float characterEndTime = 0;
    int forwardsMoveHash = 0, sidewaysMoveHash = 0, speedHash = 0;
    bool playerIsDead = false;
    engine::Ref<engine::GameObject> dieIndicatorPrefab;

    void InitReplayData(const MissionReplayData& replayDataPack);
    void GetSpawnGates();
    void SpawnEnemies();
    void InitTransforms();

    void Update() override;

    // 0 while the replay goes on, 1 once every unit is gone, 2 once the run's real end time passed.
    int GetEndGameResult();
    bool KilledAllEnemies() const;
    void EndReplay();
    void MoveAndRotate(int enemyIndex, float elapsedTime);
    void UpdateNewTransform(int enemyIndex);
    engine::Vector3 GetNewestPosition(int enemyIndex);
    engine::Vector3 GetNewestRotation(int enemyIndex);

private:
    void MarkDeath(const engine::Vector3& at);
    bool set_ = false;
};

}  // namespace game
