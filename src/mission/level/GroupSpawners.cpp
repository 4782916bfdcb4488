/*
 * Brings enemies into a mission by several pacing rules. PatrolSpawner and ZombieSwarmSpawner wait
 * out a start delay, then spawn on a random cooldown that runs only while few enough enemies live,
 * up to a fixed total. SpawnerTimer and SpawnerTimerLoop work purely by the clock and drive the
 * AISpawner on their own object. RemainEnemyManager creates those left of a number that kills
 * reduce, and KhungBoSpawner arms members of an existing group one call at a time before it starts
 * an ending. The living are counted through the agent registry, and random picks go through
 * level::DrawIndex.
 */
#include "mission/level/GroupSpawners.h"

#include <algorithm>

#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "foundation/UlqDebug.h"
#include "mission/level/LevelScript.h"
#include "missionapi/DamageRecords.h"
#include "missionapi/Directory.h"
#include "missionapi/IPlayer.h"
#include "missionapi/MissionNames.h"

namespace game {

using namespace engine;

namespace {

// The living enemies of team 1 in a registry; 0 (logged once) without one.
int EnemiesAlive(IControllerScript* registry, const char* who) {
    // A count of 0 is below any positive limit, so without a registry the cooldowns keep running
    // and only the total cap holds the spawners back.
    if (!registry) {
        LogMissingOnce(std::string(who) + ".registry", "no agent registry: no living enemies are counted");
        return 0;
    }
    return registry->GetTargetCountByTeam(names::kEnemyTeam);
}

// Looks on the caller's own object only; the callers must handle null, which is logged once for
// each name.
AISpawner* SpawnerBeside(Behaviour* self, const char* who) {
    auto* spawner = self->GetComponent<AISpawner>();
    if (!spawner)
        LogMissingOnce(std::string(who) + ".AISpawner", "no AISpawner on its object: nothing spawns");
    return spawner;
}

}  // namespace

// ---- PatrolSpawner

void PatrolSpawner::Start() {
    // The flag is set before the coroutine starts and holds Update back until EndDelay clears it.
    // A delay of zero or less skips the coroutine.
    isDelaying = delayToStart > 0;
    if (isDelaying) StartCoroutine(EndDelay());
}

Routine PatrolSpawner::EndDelay() {
    co_await WaitForSeconds{delayToStart};
    isDelaying = false;
}

void PatrolSpawner::Update() {
    if (IsPaused || isDelaying) return;
    // Spawning depends on the cooldown and the total alone; the number alive acts only through the
    // cooldown below.
    if (SpawnCd <= 0 && EnemySpawned < MaxEnemySpawn) {
        // Counts the attempt before SpawnOne runs, so a draw that finds no usable path or template
        // also uses up one of MaxEnemySpawn.
        ++EnemySpawned;
        SpawnOne();
        SpawnCd = Random::Range(minDelay, maxDelay);
    }
    // The cooldown stands still while the level is full. With MaxEnemyExist at 5 and five alive, a
    // remaining 1.2 s stays 1.2 s until one dies, and only then runs down.
    if (EnemiesAlive(IControllerScript::currentController(), "PatrolSpawner") < MaxEnemyExist)
        SpawnCd -= Time::deltaTime();
}

// Draws a path and a template independently, puts the enemy at the start of the path and hands it
// the nodes to walk.
void PatrolSpawner::SpawnOne() {
    auto path = level::DrawIndex(ListPatrolPath.size(), "PatrolSpawner", "ListPatrolPath");
    auto templ = level::DrawIndex(AIPrefabs.size(), "PatrolSpawner", "AIPrefabs");
    if (!path || !templ) return;
    const PatrolPath& p = ListPatrolPath[*path];
    GameObject* prefab = AIPrefabs[*templ].get();
    // The first node is the spawn position, so it must exist; gaps further along the path are
    // tolerated and left out below.
    if (p.Nodes.empty() || !p.Nodes.front() || !prefab) {
        UlqDebug::LogWarning("PatrolSpawner: path '" + p.Name +
                             "' has no first node, or the template is gone");
        return;
    }
    const Vector3 first = p.Nodes.front()->position();
    // Prefers a point on the navigation mesh near the node and falls back on the node itself when
    // there is none.
    const Vector3 at = level::NavMeshPointNear(first, 5).value_or(first);
    GameObject* enemy = Instantiate(prefab, at, Quaternion::identity);
    level::WarpAgent(enemy, at);
    std::vector<Transform*> nodes;
    for (const auto& n : p.Nodes)
        if (n) nodes.push_back(n.get());
    // The nodes are given after placement, and a template without a brain simply stays where it
    // was put.
    if (IBaseScript* brain = enemy->GetComponent<IBaseScript>()) brain->SetPatrolNodes(nodes);
}

// ---- ZombieSwarmSpawner

void ZombieSwarmSpawner::Start() {
    // One inside an object template (a boss's troop drop) cannot name the scene's registry, which
    // is the one its count is of: it takes the scene's own.
    if (!AIController) AIController = IControllerScript::currentController();
    isDelaying = delayToStart > 0;
    if (isDelaying) StartCoroutine(EndDelay());
}

Routine ZombieSwarmSpawner::EndDelay() {
    co_await WaitForSeconds{delayToStart};
    isDelaying = false;
}

int ZombieSwarmSpawner::AliveCount() const {
    // (Unlinked and made before the scene had one: the scene's registry as it is now.)
    IControllerScript* registry = AIController ? AIController.get() : IControllerScript::currentController();
    // Without the type check the whole enemy team counts toward MaxEnemyExist; with it, only
    // agents of TypeOfAgentToCheck do. A missing registry takes the first path too, where it is
    // logged and counted as 0.
    if (!registry || !ShouldCheckAgentType) return EnemiesAlive(registry, "ZombieSwarmSpawner");
    return registry->GetTargetCountByTeamAndAgentType(names::kEnemyTeam, TypeOfAgentToCheck);
}

// Draws without putting back: ListSpawner is a bag refilled from SpawnerList when empty. With
// three spawners each is used once before any repeats, though the last of one round may be the
// first of the next. Returns null when no living spawner is left.
AISpawner* ZombieSwarmSpawner::TakeFromBag() {
    // Spawners destroyed since the last refill are dropped first, so the index drawn below points
    // at a live one.
    std::erase_if(ListSpawner, [](const Ref<AISpawner>& s) { return !s; });
    if (ListSpawner.empty())
        for (const auto& s : SpawnerList)
            if (s) ListSpawner.push_back(s);
    auto i = level::DrawIndex(ListSpawner.size(), "ZombieSwarmSpawner", "SpawnerList");
    if (!i) return nullptr;
    AISpawner* spawner = ListSpawner[*i].get();
    ListSpawner.erase(ListSpawner.begin() + static_cast<std::ptrdiff_t>(*i));
    return spawner;
}

void ZombieSwarmSpawner::Update() {
    if (IsPaused || isDelaying) return;
    if (SpawnCd <= 0 && EnemySpawned < MaxEnemySpawn) {
        // The integer range leaves out its upper end, so the + 1 makes MaxEnemyPerSpawn itself
        // possible.
        int n = Random::Range(MinEnemyPerSpawn, MaxEnemyPerSpawn + 1);
        // Cuts the last wave to fit the total: with MaxEnemySpawn at 10 and 8 spawned, a draw of 4
        // becomes 2.
        n = std::min(n, MaxEnemySpawn - EnemySpawned);
        for (int k = 0; k < n; ++k)
            if (AISpawner* spawner = TakeFromBag()) spawner->Spawn();
        // Adds the size of the wave, not the number of enemies seen to appear, so each call to
        // Spawn is taken as one enemy.
        EnemySpawned += n;
        SpawnCd = Random::Range(minDelay, maxDelay);
    }
    // As in PatrolSpawner, the wait for the next wave is frozen while the limit of living enemies
    // is reached.
    if (AliveCount() < MaxEnemyExist) SpawnCd -= Time::deltaTime();
}

// ---- SpawnerTimer, SpawnerTimerLoop

void SpawnerTimer::Update() {
    // Count is the entry now running; once it passes the end of the list the timer has nothing
    // more to do.
    if (IsPause || Count < 0 || Count >= static_cast<int>(TimeToSpawn.size())) return;
    // A reference, so the list itself is counted down and its loaded values are used up. Entries
    // run one after another: {2, 3} spawns after about 2 s and again about 3 s later, not at 3 s.
    float& left = TimeToSpawn[static_cast<std::size_t>(Count)];
    left -= Time::deltaTime();
    if (left >= 0) return;
    if (AISpawner* spawner = SpawnerBeside(this, "SpawnerTimer")) spawner->Spawn();
    ++Count;
}

void SpawnerTimerLoop::Start() {
    // The first spawn comes after a full interval unless UnPause cuts the wait short.
    cooldown = TimeBetweenEachSpawn;
}

void SpawnerTimerLoop::UnPause() {
    IsPause = false;
    // Clearing the cooldown makes the next Update spawn at once instead of waiting for the rest of
    // the interval.
    cooldown = 0;
}

void SpawnerTimerLoop::Update() {
    if (IsPause) return;
    cooldown -= Time::deltaTime();
    if (cooldown > 0) return;
    // Restarts from the full interval, so any time by which the frame overshot is dropped and not
    // carried over.
    cooldown = TimeBetweenEachSpawn;
    // Both limits are included: 1 and 3 give 1, 2 or 3 spawns, all from the one AISpawner in the
    // same frame.
    const int n = Random::Range(minSpawnEachTime, maxSpawnEachTime + 1);
    if (AISpawner* spawner = SpawnerBeside(this, "SpawnerTimerLoop"))
        for (int k = 0; k < n; ++k) spawner->Spawn();
}

// ---- RemainEnemyManager

void RemainEnemyManager::Start() {
    remainEnemies = NumberEnemies;
}

// Only lowers the number; no enemy is touched, so the caller must report each kill once.
void RemainEnemyManager::KillOneEnemy() {
    remainEnemies -= 1;
    UlqDebug::Log({"Remain Enemy : ", remainEnemies});
}

void RemainEnemyManager::StartSpawn() {
    UlqDebug::Log({"Start Spawn Remain Enemy : ", remainEnemies});
    if (NumberEnemies <= 0 || !AIPrefab || !SpawnPoint) return;
    // Creates what the kills have left: 10 enemies less 4 kills gives i from 0 to 5, six in all. A
    // remainder of zero or less creates none. The number is not lowered here, so a second call
    // creates as many again.
    for (int i = 0; static_cast<float>(i) < remainEnemies; ++i) CreateOne();
}

// Tries random points in a sphere around SpawnPoint and takes the first with navigation mesh close
// by. The limit of 30 tries keeps a badly placed point from stalling the frame. SpawnPoint must be
// set, which StartSpawn has checked.
Vector3 RemainEnemyManager::RandomNavMeshPoint() const {
    for (int attempt = 0; attempt < 30; ++attempt) {
        const Vector3 probe = SpawnPoint->position() + Random::insideUnitSphere() * range;
        NavMeshHit hit;
        if (NavMesh::SamplePosition(probe, hit, 1, NavMesh::AllAreas)) return hit.position;
    }
    return Vector3::zero;
}

void RemainEnemyManager::CreateOne() {
    GameObject* enemy = Instantiate(AIPrefab.get());
    // An enemy that walks on the navigation mesh must start on it; one without an agent is just
    // placed beside SpawnPoint, up to 5 units along x and z at the same height.
    if (enemy->GetComponent<NavMeshAgent>()) {
        const Vector3 at = RandomNavMeshPoint();
        enemy->transform()->SetPosition(at);
        level::WarpAgent(enemy, at);
    } else {
        enemy->transform()->SetPosition(SpawnPoint->position() +
                                        Vector3(Random::Range(0.0f, 5.0f), 0, Random::Range(0.0f, 5.0f)));
    }
    enemy->transform()->SetLocalScale(Vector3(1.2f, 1.2f, 1.2f));
    if (ITargetScript* record = enemy->GetComponent<ITargetScript>()) record->SetAIWakeUp();
}

// ---- KhungBoSpawner

void KhungBoSpawner::Start() {
    if (NeedSpawn) CallDelaySpawnKhungBo();
}

// Arms the first one immediately, in spite of the name; the one-second wait is in
// DelaySpawnKhungBo.
void KhungBoSpawner::CallDelaySpawnKhungBo() {
    SpawnKhungBo();
}

Routine KhungBoSpawner::DelaySpawnKhungBo() {
    co_await WaitForSeconds{1};
    SpawnKhungBo();
}

void KhungBoSpawner::SpawnKhungBo() {
    // Starting from a count of 0, six calls go on to arm someone, and the seventh finds 6 and asks
    // for the ending, which Update then carries out.
    if (KhungBoCount > 5) {
        NeedStartEnding = true;
        return;
    }
    // The call counts even if nobody is left to arm, so an empty list cannot keep the ending from
    // being reached.
    ++KhungBoCount;
    // Dead handles go first, as the entry drawn below is used without a null check.
    std::erase_if(ListDanThuong, [](const Handle<IBaseScript>& b) { return !b; });
    auto i = level::DrawIndex(ListDanThuong.size(), "KhungBoSpawner", "ListDanThuong");
    if (!i) return;
    IBaseScript* civilian = ListDanThuong[*i].get();
    if (IGunScript* gun = civilian->gunScript()) {
        gun->SetSecondaryFireObject(LuuDan.get());
        gun->SetMinTimeBetweenSecondaryFire(1.5f);
        gun->SetOddsToSecondaryFire(1);
    }
    // Whatever was to run on this agent's death is removed, so killing it once armed no longer
    // sets those callbacks off.
    civilian->onAIDieTrigger().Clear();
    // Taken off the list, so it is neither drawn again nor hurt when the ending goes through those
    // who remain.
    ListDanThuong.erase(ListDanThuong.begin() + static_cast<std::ptrdiff_t>(*i));
}

void KhungBoSpawner::Update() {
    if (!NeedStartEnding || isEnd) return;
    // Set at once so that the ending runs a single time, although NeedStartEnding stays true.
    isEnd = true;
    // Goes through a copy, because damage can set off other code, and a change to ListDanThuong
    // during the loop would invalidate its iterators.
    for (const auto& brain : std::vector<Handle<IBaseScript>>(ListDanThuong)) {
        if (!brain) continue;
        // Cleared before the damage, so deaths caused here do not run the death callbacks.
        brain->onAIDieTrigger().Clear();
        if (IHealthScript* health = GameObjectOf(brain.get())->GetComponent<IHealthScript>())
            health->Damage(DamageInfo(100, 3, DamageType::OTHER, gameObject(), false));
    }
    if (KhungBoGroup) KhungBoGroup->SetActive(true);
    if (ITavikFPSController* player = level::MainPlayer()) {
        if (ITargetScript* record = player->GetTargetScript()) record->SetTargetPriority(100);
    } else {
        LogMissingOnce("KhungBoSpawner.player", "no player to become the attackers' target");
    }
    IControllerScript* registry = AIControllerScript.get();
    if (!registry) registry = IControllerScript::currentController();
    // Comes last, when the group is active and the player's priority is raised, so the lists are
    // rebuilt from the final state.
    if (registry) registry->UpdateAllEnemiesEnemyLists();
}

}  // namespace game

namespace engine {

bool FieldCodec<game::PatrolPath>::Read(const json& j, game::PatrolPath& v, LoadContext& ctx) {
    if (!j.is_object()) return false;
    bool ok = game::level::ReadRecordMember(j, "Name", v.Name, ctx);
    // The &= does not short-circuit, so Nodes is read even when Name fails, and the result is true
    // only if both succeed.
    ok &= game::level::ReadRecordMember(j, "Nodes", v.Nodes, ctx);
    return ok;
}

void FieldCodec<game::PatrolPath>::Write(const game::PatrolPath& v, json& j, SaveContext& ctx) {
    // Starts from a fresh object, so anything j held before is dropped.
    j = json::object();
    game::level::WriteRecordMember(j, "Name", v.Name, ctx);
    game::level::WriteRecordMember(j, "Nodes", v.Nodes, ctx);
}

}  // namespace engine

using engine::Behaviour;
using namespace game;

TAVIK_REGISTER(PatrolSpawner, Behaviour) {
    c.Field("AIPrefabs", &PatrolSpawner::AIPrefabs);
    c.Field("ListPatrolPath", &PatrolSpawner::ListPatrolPath);
    c.Field("delayToStart", &PatrolSpawner::delayToStart);
    c.Field("MaxEnemyExist", &PatrolSpawner::MaxEnemyExist);
    c.Field("MaxEnemySpawn", &PatrolSpawner::MaxEnemySpawn);
    c.Field("minDelay", &PatrolSpawner::minDelay);
    c.Field("maxDelay", &PatrolSpawner::maxDelay);
    c.Field("IsPaused", &PatrolSpawner::IsPaused);
    c.Method("SetPause", &PatrolSpawner::SetPause);
    c.Method("UnPause", &PatrolSpawner::UnPause);
}

// EnemySpawned is not a registered field, but ResetEnemySpawned is callable by name.
TAVIK_REGISTER(ZombieSwarmSpawner, Behaviour) {
    c.Field("AIController", &ZombieSwarmSpawner::AIController);
    c.Field("SpawnerList", &ZombieSwarmSpawner::SpawnerList);
    c.Field("delayToStart", &ZombieSwarmSpawner::delayToStart);
    c.Field("MaxEnemyExist", &ZombieSwarmSpawner::MaxEnemyExist);
    c.Field("MaxEnemySpawn", &ZombieSwarmSpawner::MaxEnemySpawn);
    c.Field("minDelay", &ZombieSwarmSpawner::minDelay);
    c.Field("maxDelay", &ZombieSwarmSpawner::maxDelay);
    c.Field("MinEnemyPerSpawn", &ZombieSwarmSpawner::MinEnemyPerSpawn);
    c.Field("MaxEnemyPerSpawn", &ZombieSwarmSpawner::MaxEnemyPerSpawn);
    c.Field("ShouldCheckAgentType", &ZombieSwarmSpawner::ShouldCheckAgentType);
    c.Field("TypeOfAgentToCheck", &ZombieSwarmSpawner::TypeOfAgentToCheck);
    c.Field("IsPaused", &ZombieSwarmSpawner::IsPaused);
    c.Method("SetPause", &ZombieSwarmSpawner::SetPause);
    c.Method("UnPause", &ZombieSwarmSpawner::UnPause);
    c.Method("ResetEnemySpawned", &ZombieSwarmSpawner::ResetEnemySpawned);
}

// Count is registered along with the times, so loaded data can begin at a later entry.
TAVIK_REGISTER(SpawnerTimer, Behaviour) {
    c.Field("TimeToSpawn", &SpawnerTimer::TimeToSpawn);
    c.Field("Count", &SpawnerTimer::Count);
    c.Field("IsPause", &SpawnerTimer::IsPause);
    c.Method("UnPause", &SpawnerTimer::UnPause);
}

TAVIK_REGISTER(SpawnerTimerLoop, Behaviour) {
    c.Field("IsPause", &SpawnerTimerLoop::IsPause);
    c.Field("TimeBetweenEachSpawn", &SpawnerTimerLoop::TimeBetweenEachSpawn);
    c.Field("minSpawnEachTime", &SpawnerTimerLoop::minSpawnEachTime);
    c.Field("maxSpawnEachTime", &SpawnerTimerLoop::maxSpawnEachTime);
    c.Method("Pause", &SpawnerTimerLoop::Pause);
    c.Method("UnPause", &SpawnerTimerLoop::UnPause);
}

TAVIK_REGISTER(RemainEnemyManager, Behaviour) {
    c.Field("SpawnPoint", &RemainEnemyManager::SpawnPoint);
    c.Field("AIPrefab", &RemainEnemyManager::AIPrefab);
    c.Field("NumberEnemies", &RemainEnemyManager::NumberEnemies);
    c.Field("range", &RemainEnemyManager::range);
    c.Method("KillOneEnemy", &RemainEnemyManager::KillOneEnemy);
    c.Method("StartSpawn", &RemainEnemyManager::StartSpawn);
}

// KhungBoCount is loaded data, so a scene can start nearer to the ending: with 4, only two calls
// arm someone before the third asks for it.
TAVIK_REGISTER(KhungBoSpawner, Behaviour) {
    c.Field("ListDanThuong", &KhungBoSpawner::ListDanThuong);
    c.Field("LuuDan", &KhungBoSpawner::LuuDan);
    c.Field("NeedSpawn", &KhungBoSpawner::NeedSpawn);
    c.Field("KhungBoCount", &KhungBoSpawner::KhungBoCount);
    c.Field("AIControllerScript", &KhungBoSpawner::AIControllerScript);
    c.Field("KhungBoGroup", &KhungBoSpawner::KhungBoGroup);
    c.Method("CallDelaySpawnKhungBo", &KhungBoSpawner::CallDelaySpawnKhungBo);
    c.Method("SpawnKhungBo", &KhungBoSpawner::SpawnKhungBo);
    c.Method("DelaySpawnKhungBo", &KhungBoSpawner::DelaySpawnKhungBo);
}

TAVIK_REGISTER(NavmeshBuildBlockBox, Behaviour) {
    c.Field("newObjects", &NavmeshBuildBlockBox::newObjects);
    c.Field("MinBoxHeight", &NavmeshBuildBlockBox::MinBoxHeight);
}
