#pragma once
// The battle of a base attack, one per base layout scene: it runs the defender's waves (the server
// client's MapDefData) one after the other through the scene's spawn gates, adds the gold weight
// of every unit killed, and records each unit (gate, type, level, spawn and death times, a position
// and heading sample every logInterval seconds of game time) into the player's replay ListEnemies.
//
//   scene start --startupDelayTime--> wave 1 (onStartMatch) --every unit gone--> wave 2 after
//   delayBetweenWaves (onSpawnNewWave) ... --last wave gone--> the mission manager's OnWin
//
// Game time is the mission manager's ScaledTimeSinceLevelLoad, which the time freeze slows down.
// The replay viewer switches this component off before it runs.
#include <optional>
#include <vector>

#include "engine/Component.h"
#include "engine/Events.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "foundation/MissionReplayData.h"
#include "missionapi/IModes.h"

namespace game {

class BSNPrefabPicker;

class BSNSpawningManager : public engine::Behaviour, public IBSNSpawningManager {
public:
    // The scene's battle (the kept one, else the first in the scene), or null.
    static BSNSpawningManager* Instance();

    std::vector<engine::Ref<BSNPrefabPicker>> bsnSpawner;  // the gates, in spawn order
    float startupDelayTime = 3;
    float delayBetweenWaves = 3;
    engine::CallbackList onStartMatch;
    engine::CallbackList onSpawnNewWave;
    float logInterval = 0.5f;
    float lastLog = -1;
    // The units of the current wave not yet gone (none until the match starts) and their open
    // replay records, entry for entry.
    std::optional<std::vector<engine::Ref<engine::GameObject>>> spawnedEnemy;
    std::vector<BsnEnemyData> trackingEnemies;
    bool isMatchRunning = false;
    float goldWeight = 0;
    int maxWaves = 0;  // the map's WaveNuber within the table's MaxWave (foundation/RecordChecks.h)

    void Awake() override;
    void Start() override;
    void Update() override;

    int currentWave() const { return _currentWave; }
    void AddGoldWeight(float amount);

    // ---- IBSNSpawningManager
    // Closes the records of the units still alive, last first (nothing while a replay plays).
    void LogRemainingEnemies() override;
    float TotalWeight() const override { return goldWeight; }

private:
    engine::Routine Init();
    engine::Routine SpawnNewWaveAfter(float delay);
    engine::Routine WaitGameSeconds(float seconds);
    // The wave becomes v clamped to 1 … maxWaves + 1; past the last wave the battle is won.
    void SetCurrentWave(int v);
    void SpawnNewWave();
    void EndCurrentWave();
    void LogEnemiesMovement();
    void RemoveTrackingEnemy(std::size_t index);
    float Now() const;

    int _currentWave = 0;
    bool won_ = false;  // past the last wave: no wave spawns or ends any more
};

}  // namespace game
