#pragma once
// One spawn gate of a base layout scene: it plays spawn slot `spawnPointID` of the defender's map
// (the server client's MapDefData) through the level spawner of its own object. At the scene start
// it reads, for every wave of the map, the unit placed on its slot and the template configured for
// that unit's type and level; the battle manager asks it for one unit per wave.
//
//   {"name": "Gate4", "components": [{"type": "AISpawner", ...}, {"type": "BSNPrefabPicker",
//    "fields": {"spawnPointID": 4}}]}
//
// Each (type, level) gets a template of its own, a copy of the shared "Prefabs/Enemy/BSN/" one with
// that level's data written on it, so two gates with one unit type at two levels make units with
// two healths, and the shared template is never changed. A slot whose unit type or level the table
// does not hold, or whose wave record is missing, is an empty slot (logged): nothing spawns there.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "foundation/BattleSimulationConfig.h"
#include "missionapi/Handle.h"
#include "missionapi/ILevel.h"

namespace game {

class BSNPrefabPicker : public engine::Behaviour {
public:
    static constexpr const char* BSN_AI_PREFAB_FOLDER = "Prefabs/Enemy/BSN/";

    int spawnPointID = 0;  // the slot, 1 to 10, this gate plays
    // One entry per wave (wave w at index w - 1): the configured template, the unit type and level;
    // none, -1 and -1 for an empty slot.
    std::vector<engine::Ref<engine::GameObject>> prefabs;
    std::vector<int> types;
    std::vector<int> levels;
    Handle<IAISpawner> spawner;

    int SpawnPointID() const { return spawnPointID; }

    // InitPrefabs, then the spawner of the same object.
    void Awake() override;
    void InitPrefabs();

    engine::GameObject* GetNewestPrefab(int currentWave) const;
    int GetNewestType(int currentWave) const;
    int GetNewestLevel(int currentWave) const;
    // The wave's unit, made by the spawner and tagged with its type and level; none for an empty
    // slot, a wave past the map's, or a spawner that holds its spawn (paused or off-screen only).
    engine::GameObject* Spawn(int currentWave);

    // The template of a unit type at a level with that level's data written on it (one per type
    // and level, made once per World); none (logged) when the table has no such type or level or
    // its template is missing.
    static engine::GameObject* GetPrefab(int type, int level);
    // Writes a level's data onto a unit template: speeds, health and shields, the gun's timing and
    // volleys, the dropped ammunition; a group whose component the template lacks is skipped (the
    // brain's and the health's with an error line, and the groups after it with them).
    static void SetEnemyAbility(engine::GameObject* unitTemplate,
                                const BattleSimulationEnemyConfig::LevelBased& level);

private:
    int WaveIndex(int currentWave) const;
};

// The position object of the first gate of `gates` that plays slot `id`, or none.
struct PrefabPickerArrayExtensions {
    static engine::Transform* GetSpawnGate(const std::vector<engine::Ref<BSNPrefabPicker>>& gates, int id);
};

}  // namespace game
