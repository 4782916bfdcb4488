/*
 * Drives a base battle with coroutines for the waits and a per-frame check for the fight itself.
 * Init waits out the startup delay and spawns wave 1; Update drops the units that are gone, and
 * when none is left EndCurrentWave raises the wave number and starts the delayed spawn of the next
 * one. spawnedEnemy and trackingEnemies are parallel lists, so a unit and its record must be added
 * and removed at the same index. isMatchRunning lets Update work, while won_, once set, stops
 * further waves.
 */
#include "basemode/battle/BSNSpawningManager.h"

#include <algorithm>

#include "basemode/battle/BSNPrefabPicker.h"
#include "engine/GameObject.h"
#include "engine/Serialize.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "foundation/ConfigManager.h"
#include "foundation/RecordChecks.h"
#include "foundation/UlqDebug.h"
#include "missionapi/BaseModeRun.h"
#include "missionapi/Directory.h"
#include "missionapi/IMission.h"
#include "missionapi/IPlayer.h"
#include "net/HTTP.h"

namespace game {

using namespace engine;

namespace {

// Gives a borrowed pointer, null without a run or a map. Callers look it up anew when they need
// it, and Init uses it only before its first wait.
const BSNMapInfo* FoughtMap() {
    const BaseModeRun* run = BaseModeRun::Current();
    return run && run->MapDefData() ? &*run->MapDefData() : nullptr;
}

}  // namespace

BSNSpawningManager* BSNSpawningManager::Instance() {
    return dynamic_cast<BSNSpawningManager*>(IBSNSpawningManager::Instance());
}

void BSNSpawningManager::Awake() {
    SetSceneSingleton<IBSNSpawningManager>(this);
}

void BSNSpawningManager::Start() {
    goldWeight = 0;
    StartCoroutine(Init());
}

// Waits, spawn and death times and the sampling timer all read this one clock, so their values can
// be compared; without a mission manager it falls back to the engine's level time.
float BSNSpawningManager::Now() const {
    if (IGameManager* gm = IGameManager::Instance()) return gm->ScaledTimeSinceLevelLoad();
    return Time::timeSinceLevelLoad();
}

// Polls Now() instead of counting real seconds, so a slowed game clock stretches the wait. Called
// at 10 with 3 seconds, it resumes on the first frame that reads 13 or more; even a wait of 0
// takes a frame.
Routine BSNSpawningManager::WaitGameSeconds(float seconds) {
    const float until = Now() + seconds;
    co_await NextFrame{};
    co_await WaitUntil{[this, until] { return Now() >= until; }};
}

Routine BSNSpawningManager::Init() {
    UlqDebug::Log("BSN: Start");
    const BSNMapInfo* map = FoughtMap();
    if (!map) UlqDebug::LogWarning("BSN: the server client holds no defender's map; the battle has no waves");
    // Without a map this is 0, so SetCurrentWave(1) below already lies past the last wave and wins
    // the battle right after the startup delay.
    maxWaves = map ? BattleWaves(*map, ConfigManager::instance().BsnCfg.get()) : 0;
    if (map && maxWaves != map->WaveNuber)
        UlqDebug::LogWarning(UlqDebug::Join({"BSN: the map's ", map->WaveNuber, " waves are more than a base has; ",
                                             maxWaves, " are fought"}));
    spawnedEnemy.reset();
    isMatchRunning = false;
    co_await WaitGameSeconds(startupDelayTime);
    UlqDebug::Log("BSN: Match started");
    // Must come before SpawnNewWave, which refuses to run while the list does not exist.
    spawnedEnemy.emplace();
    trackingEnemies.clear();
    SetCurrentWave(1);
    SpawnNewWave();
    onStartMatch.Execute();
    if (!won_) isMatchRunning = true;
}

void BSNSpawningManager::SetCurrentWave(int v) {
    // The upper bound is one past the last wave, which is the winning value: with 3 waves, 4 gets
    // through and wins, and 5 becomes 4.
    _currentWave = std::clamp(v, 1, maxWaves + 1);
    if (_currentWave <= maxWaves || won_) return;
    // Set before OnWin, so whatever that call triggers already finds the battle won, and a second
    // call returns above.
    won_ = true;
    UlqDebug::Log("BSN: Wave number reached limit");
    if (IGameManager* gm = IGameManager::Instance())
        gm->OnWin();
    else
        LogMissingOnce("GameManager (base battle won)", "no mission manager: the won battle ends nowhere");
    const BSNMapInfo* map = FoughtMap();
    UlqDebug::Log(
        UlqDebug::Join({"Collected Weight: ", goldWeight, "/", map ? map->GetTotalEnemyWeights() : 0.0f}));
    isMatchRunning = false;
}

void BSNSpawningManager::SpawnNewWave() {
    if (!spawnedEnemy) {
        UlqDebug::LogError("spawnedEnemy cannot be null when spawn a new wave");
        return;
    }
    if (won_) return;
    UlqDebug::Log(UlqDebug::Join({"BSN: Start Wave #", _currentWave}));
    for (const auto& gate : bsnSpawner) {
        if (!gate) continue;
        GameObject* unit = gate->Spawn(_currentWave);
        // An empty slot adds to neither list, which keeps unit i and record i together.
        if (!unit) continue;
        spawnedEnemy->emplace_back(unit);
        BsnEnemyData record;
        record.spawnGate = gate->SpawnPointID();
        record.type = gate->GetNewestType(_currentWave);
        record.level = gate->GetNewestLevel(_currentWave);
        record.spawnTime = Now();
        trackingEnemies.push_back(std::move(record));
    }
    // Set even when no gate made a unit: the next Update then finds the list empty and ends the
    // wave, so a wave of empty slots passes by and does not stall the battle.
    isMatchRunning = true;
}

void BSNSpawningManager::Update() {
    if (!isMatchRunning || !spawnedEnemy) return;
    auto& units = *spawnedEnemy;
    for (std::size_t i = 0; i < units.size();) {
        GameObject* unit = units[i].get();
        // A unit counts as gone when its reference is empty, it is inactive in the scene, or its
        // destruction is pending.
        if (unit && unit->activeInHierarchy() && !unit->destroyPending()) {
            ++i;
            continue;
        }
        // The index does not advance after a removal, because the next unit slides into its place.
        // With A, B, C and B gone, index 1 leaves both lists and C is checked at 1 next.
        units.erase(units.begin() + static_cast<std::ptrdiff_t>(i));
        RemoveTrackingEnemy(i);
    }
    // Sampling follows the removal, so gone units get no further sample.
    LogEnemiesMovement();
    if (units.empty()) EndCurrentWave();
}

// Closes one record with its death time and moves it to the player's replay. It leaves
// trackingEnemies even when there is no player to take it, since the unit's entry is gone as well.
void BSNSpawningManager::RemoveTrackingEnemy(std::size_t index) {
    if (index >= trackingEnemies.size()) return;  // closed already (the player died)
    BsnEnemyData record = std::move(trackingEnemies[index]);
    trackingEnemies.erase(trackingEnemies.begin() + static_cast<std::ptrdiff_t>(index));
    record.deadTime = Now();
    ITavikFPSController* player = FindMainPlayer();
    if (!player) {
        LogMissingOnce("TavikFPSController (base-attack replay)", "no player: the unit records are lost");
        return;
    }
    player->GetReplayData().ListEnemies.push_back(std::move(record));
}

void BSNSpawningManager::LogEnemiesMovement() {
    if (trackingEnemies.empty() || !spawnedEnemy) return;
    const float now = Now();
    // One timer serves all units. It restarts from the actual sample time: at an interval of 0.5,
    // a sample taken at 10.52 puts the next at 11.02 or later. The initial lastLog of -1 lets the
    // first call sample at once.
    if (now - lastLog < logInterval) return;
    lastLog = now;
    const auto& units = *spawnedEnemy;
    for (std::size_t i = 0; i < trackingEnemies.size() && i < units.size(); ++i) {
        GameObject* unit = units[i].get();
        if (!unit) continue;
        Transform* t = unit->transform();
        const Vector3 p = t->position();
        auto& record = trackingEnemies[i];
        // The four lists grow together, so entry k of each describes the same moment.
        record.positionsX.push_back(p.x);
        record.positionsY.push_back(p.y);
        record.positionsZ.push_back(p.z);
        record.rotationsY.push_back(t->eulerAngles().y);
    }
}

void BSNSpawningManager::EndCurrentWave() {
    // Switched off first, or Update would find the empty list again during the delay and end
    // another wave.
    isMatchRunning = false;
    UlqDebug::Log(UlqDebug::Join({"BSN: End Wave #", _currentWave}));
    // The number rises before the delay, so currentWave() names the coming wave during the pause.
    // After the last wave this call wins the battle, and the coroutine started below ends without
    // spawning.
    SetCurrentWave(_currentWave + 1);
    StartCoroutine(SpawnNewWaveAfter(delayBetweenWaves));
}

Routine BSNSpawningManager::SpawnNewWaveAfter(float delay) {
    co_await WaitGameSeconds(delay);
    if (won_) co_return;
    SpawnNewWave();
    if (_currentWave > 1) onSpawnNewWave.Execute();
}

void BSNSpawningManager::AddGoldWeight(float amount) {
    const float before = goldWeight;
    goldWeight += amount;
    UlqDebug::Log(UlqDebug::Join({"Collected Weight: ", before, "+", amount, " = ", goldWeight}));
}

void BSNSpawningManager::LogRemainingEnemies() {
    if (IGameManager* gm = IGameManager::Instance(); gm && gm->IsReplaying()) return;
    // Running from the back keeps the remaining indexes valid. The units stay in spawnedEnemy;
    // when they go later, RemoveTrackingEnemy finds no record at their index and returns.
    for (std::size_t i = trackingEnemies.size(); i-- > 0;) RemoveTrackingEnemy(i);
}

}  // namespace game

using engine::Behaviour;
using game::BSNSpawningManager;
// Lists only the settings; state of the running battle, such as goldWeight or spawnedEnemy, is
// left out.
TAVIK_REGISTER(BSNSpawningManager, Behaviour) {
    using M = BSNSpawningManager;
    c.Field("bsnSpawner", &M::bsnSpawner);
    c.Field("startupDelayTime", &M::startupDelayTime);
    c.Field("delayBetweenWaves", &M::delayBetweenWaves);
    c.Field("onStartMatch", &M::onStartMatch);
    c.Field("onSpawnNewWave", &M::onSpawnNewWave);
    c.Field("logInterval", &M::logInterval);
}
