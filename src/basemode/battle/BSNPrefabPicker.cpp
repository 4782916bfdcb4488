/*
 * Decides which enemy unit a spawn gate sends out in each wave of a base battle, and spawns it. On
 * waking, a gate reads its own slot from every wave of the defender's map held by the run and
 * turns each filled slot into a unit template with that level's stats. The templates sit in a
 * cache shared across the World, so gates using the same type and level share one. Spawn later
 * looks up the wave's template, hands it to the gate's spawner and tags the new unit with its type
 * and level.
 */
#include "basemode/battle/BSNPrefabPicker.h"

#include <map>
#include <utility>

#include <nlohmann/json.hpp>

#include "basemode/battle/BsnEnemy.h"
#include "engine/GameObject.h"
#include "engine/Loader.h"
#include "engine/Resources.h"
#include "engine/Serialize.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "foundation/ConfigManager.h"
#include "foundation/RecordChecks.h"
#include "foundation/UlqDebug.h"
#include "missionapi/BaseModeRun.h"
#include "missionapi/IAgent.h"
#include "missionapi/IDamageModel.h"
#include "net/HTTP.h"

namespace game {

using namespace engine;

namespace {

// The configured unit templates of the World, one per (type, level). They are templates
// themselves (never awake), so the level data is in place before any unit made from them wakes.
class BsnUnitTemplates : public EngineSystem {
public:
    explicit BsnUnitTemplates(World&) {}
    // Keyed by type, then level, and kept with the World rather than with a gate, so a second gate
    // asking for type 3 at level 2 gets the template the first one built.
    std::map<std::pair<int, int>, Ref<GameObject>> byTypeAndLevel;
};

// Copies by saving the object and building it again in the prototype scene. The copy is needed
// because SetEnemyAbility writes into its target: two levels of a type load the same resource, and
// writing to that directly would let the later level overwrite the earlier one.
GameObject* TemplateCopy(GameObject* shared) {
    World& world = World::Current();
    GameObject* copy = BuildObject(SaveObject(shared), world.prototypeScene(), nullptr, shared->name());
    if (copy) copy->SetName(shared->name());
    return copy;
}

const BattleSimulationConfig* Table() {
    const auto& cfg = ConfigManager::instance().BsnCfg;
    return cfg ? cfg.get() : nullptr;
}

}  // namespace

// The unit templates are ready once this returns. A gate without a spawner keeps its wave data,
// but Spawn then returns null for it.
void BSNPrefabPicker::Awake() {
    InitPrefabs();
    spawner = GetComponent<IAISpawner>();
    if (!spawner) UlqDebug::LogError("BSNPrefabPicker '" + gameObject()->name() + "' has no AISpawner");
}

// Can be run again: the three lists are emptied first. They stay parallel, one entry per wave, and
// an empty wave keeps null, -1, -1. With three waves and nothing in the second, prefabs is {A,
// null, C} and both number lists hold -1 in the middle. Without a run or a defender's map there
// are zero waves, and all lookups come back empty.
void BSNPrefabPicker::InitPrefabs() {
    prefabs.clear();
    types.clear();
    levels.clear();
    const BaseModeRun* run = BaseModeRun::Current();
    const BSNMapInfo* map = run && run->MapDefData() ? &*run->MapDefData() : nullptr;
    // The battle's waves (BSNSpawningManager): the map's, within the table's limit.
    const int waves = map ? BattleWaves(*map, ConfigManager::instance().BsnCfg.get()) : 0;
    prefabs.resize(static_cast<std::size_t>(waves));
    types.assign(static_cast<std::size_t>(waves), -1);
    levels.assign(static_cast<std::size_t>(waves), -1);
    for (int i = 0; i < waves; ++i) {
        // The wave count and the number of wave records come from different places, so the index
        // is checked before the record is read. The entry remains in the lists, which keeps later
        // waves at their own index.
        if (static_cast<std::size_t>(i) >= map->listWaveInfo.size()) {
            UlqDebug::LogWarning(UlqDebug::Join({"BSN: map ", map->ID, " has no record of wave ", i + 1,
                                                 "; gate ", spawnPointID, " stays empty in it"}));
            continue;
        }
        const auto slot =
            BSNMapInfo::GetSlotData(map->listWaveInfo[static_cast<std::size_t>(i)].GetSlot(spawnPointID));
        // An empty slot is an ordinary choice of the base's owner, so it is passed over without a
        // warning, unlike an unknown unit below.
        if (!slot) continue;
        GameObject* tmpl = GetPrefab(slot->SoldierType, slot->SoldierLevel);
        if (!tmpl) {
            UlqDebug::LogWarning(
                UlqDebug::Join({"BSN: unit ", slot->SoldierType, "_", slot->SoldierLevel, " of wave ", i + 1,
                                " on gate ", spawnPointID, " is unknown; the slot stays empty"}));
            continue;
        }
        // The three entries are written together and only once the template exists, so a type
        // other than -1 means there is a unit to spawn.
        prefabs[static_cast<std::size_t>(i)] = tmpl;
        types[static_cast<std::size_t>(i)] = slot->SoldierType;
        levels[static_cast<std::size_t>(i)] = slot->SoldierLevel;
    }
}

// Callers count waves from one, the lists from zero. With three waves, 1 gives 0 and 3 gives 2,
// while 0 and 4 give -1, which the lookups turn into null or -1 instead of reading outside the
// lists.
int BSNPrefabPicker::WaveIndex(int currentWave) const {
    if (currentWave < 1 || currentWave > static_cast<int>(prefabs.size())) return -1;
    return currentWave - 1;
}

GameObject* BSNPrefabPicker::GetNewestPrefab(int currentWave) const {
    const int i = WaveIndex(currentWave);
    return i < 0 ? nullptr : prefabs[static_cast<std::size_t>(i)].get();
}

int BSNPrefabPicker::GetNewestType(int currentWave) const {
    const int i = WaveIndex(currentWave);
    return i < 0 ? -1 : types[static_cast<std::size_t>(i)];
}

int BSNPrefabPicker::GetNewestLevel(int currentWave) const {
    const int i = WaveIndex(currentWave);
    return i < 0 ? -1 : levels[static_cast<std::size_t>(i)];
}

// Returns null when the wave is out of range, its slot is empty, the gate has no spawner, or the
// spawner makes nothing; the caller has to expect that.
GameObject* BSNPrefabPicker::Spawn(int currentWave) {
    GameObject* tmpl = GetNewestPrefab(currentWave);
    IAISpawner* s = spawner.get();
    if (!tmpl || !s) return nullptr;
    // The spawner is given its template anew on each call, because the gate's unit can differ from
    // wave to wave.
    s->SetAIPrefabs(tmpl);
    GameObject* unit = s->SpawnAIGameObject();
    if (!unit) return nullptr;
    // The tag is filled on the spawned unit, not on the template, so these two values are not yet
    // set while the spawner is creating it.
    if (auto* tag = unit->GetComponent<BsnEnemy>()) {
        tag->enemyType = GetNewestType(currentWave);
        tag->enemyLevel = GetNewestLevel(currentWave);
    } else {
        UlqDebug::LogWarning("BSN: unit '" + unit->name() +
                             "' carries no BsnEnemy; its death weighs nothing");
    }
    return unit;
}

// Null means no table, no row for the type, no data for the level, or a resource that did not load
// or copy. Failures are not cached, so the next request tries again.
GameObject* BSNPrefabPicker::GetPrefab(int type, int level) {
    const BattleSimulationConfig* cfg = Table();
    if (!cfg) {
        UlqDebug::LogError("BSN: no base-attack table is loaded");
        return nullptr;
    }
    auto& cache = World::Current().GetSystem<BsnUnitTemplates>().byTypeAndLevel;
    // An entry whose object is gone counts as missing; the template is then rebuilt and the entry
    // overwritten below.
    if (auto it = cache.find({type, level}); it != cache.end() && it->second) return it->second.get();
    const BattleSimulationEnemyConfig* row = cfg->GetEnemyConfig(type);
    if (!row) return nullptr;
    const BattleSimulationEnemyConfig::LevelBased* data = row->GetEnemyLevelConfig(level);
    if (!data) return nullptr;
    GameObject* shared =
        Resources::Load<GameObject>(std::string(BSN_AI_PREFAB_FOLDER) + row->UnityPrefabName);
    if (!shared) return nullptr;
    GameObject* configured = TemplateCopy(shared);
    if (!configured) return nullptr;
    // The stats go in before the template is cached, so later callers receive a finished one.
    SetEnemyAbility(configured, *data);
    cache[{type, level}] = configured;
    return configured;
}

// Works through brain, health, gun and drop in that order and stops at the first one missing. What
// was set before stays, and the rest keeps the prefab's values: a unit without a gun gets its
// speeds and health, but neither gun settings nor the level's ammo drop.
void BSNPrefabPicker::SetEnemyAbility(GameObject* unit,
                                      const BattleSimulationEnemyConfig::LevelBased& level) {
    if (!unit) return;
    IBaseScript* brain = unit->GetComponent<IBaseScript>();
    if (!brain) {
        UlqDebug::LogError("No BaseScript component attached to " + unit->name());
        return;
    }
    brain->SetMaxSpeed(level.BaseScript.MaxSpeed);
    brain->SetAlertSpeed(level.BaseScript.AlertSpeed);
    IHealthScript* health = unit->GetComponent<IHealthScript>();
    if (!health) {
        UlqDebug::LogError("No HealthScript component attached to " + unit->name());
        return;
    }
    health->SetHealth(level.HealthScript.Health);
    health->SetShields(level.HealthScript.Shields);
    IGunScript* gun = unit->GetComponent<IGunScript>();
    if (!gun) {
        UlqDebug::LogWarning("No GunScript component attached to " + unit->name());
        return;
    }
    const auto& g = level.GunScript;
    gun->SetDelayFiringTime(g.DelayTimeBeforeFire);
    gun->SetOddsToSecondaryFire(g.SecondaryFireParams.SecondaryFireOdd);
    gun->SetMinPauseTime(g.RateOfFireParams.MinTimeBetweenVolleys);
    gun->SetRandomPauseTimeAdd(g.RateOfFireParams.MaxExtraTimeBetweenVolleys);
    gun->SetMinRoundsPerVolley(g.RateOfFireParams.MinRoundsPerVolleys);
    gun->SetMaxRoundsPerVolley(g.RateOfFireParams.MaxRoundsPerVolleys);
    gun->SetRateOfFire(g.RateOfFireParams.RateOfFire);
    gun->SetPelletsPerShot(g.RateOfFireParams.PelletPerShot);
    IAIDrop* drop = unit->GetComponent<IAIDrop>();
    if (!drop) {
        UlqDebug::LogWarning("No AIDrop component attached to " + unit->name());
        return;
    }
    drop->SetDropAmmo(level.AIDropScript.DropAmmo);
}

// Null gates are skipped and the first match in list order wins if two gates share an id. An id no
// gate has gives null.
Transform* PrefabPickerArrayExtensions::GetSpawnGate(const std::vector<Ref<BSNPrefabPicker>>& gates, int id) {
    for (const auto& gate : gates)
        if (gate && gate->SpawnPointID() == id) return gate->transform();
    return nullptr;
}

}  // namespace game

using engine::Behaviour;
using game::BSNPrefabPicker;
TAVIK_REGISTER(BSNPrefabPicker, Behaviour) {
    // This number ties a gate to its slot in each wave record. It is read in InitPrefabs, so a
    // change after waking has no effect on the units until that runs again.
    c.Field("spawnPointID", &BSNPrefabPicker::spawnPointID);
}
