// One whole mission frame at 30 frames per second, driven through World::Step on the manual clock:
// the real player (Prefabs/Player/MainPlayer, an assault rifle picked up, "Fire1" held and the look
// axis swinging), 30 soldiers (Prefabs/AI/Soldier) engaging it from a ring around a walled arena
// with low walls and cover nodes, on a navigation mesh built from the floor and walls, about 200
// enemy bullets in flight, physics, animators, the HUD root (GUI/HUD/GUIManager) and the mission
// manager (GameManager), all in a scene named after the first chapter's second mission.
//
// The soldiers stay alive through their designed health (HealthScript "health") and the mission
// does not end through its designed kill count ("EnemyCountToWin"). The player's hit rule has no
// designer field for invulnerability (the console's "GodModeCheat" is not part of it), so the
// player gets a revive protection as long as the run, set once before the timed loop: hits still
// reach the player and are turned away by its own rule. A feeder turret tops the bullets in flight
// up to 200, the soldiers' own counted, from the bullet manager's pool; its cost is its own group.
//
// The setups take the soldiers, the bullets in flight and the cover nodes as parameters (the base
// frame: 30 soldiers, 200 bullets, 32 nodes); BM_MissionScaling plays several in interleaved rounds
// and prints each as a multiple of the base frame of its round (see there).
//
// Counters:
//   ns_per_frame          the frame's time
//   share_pct             that time as a share of the 33.3 ms frame of 30 fps
//   bullets, engaged, in_cover, player_alive   what the frame held, sampled every 16th frame
//   <group>_pct           each group's share of the 33.3 ms frame (BM_MissionFrame only);
//                         probed_pct is their sum
//
// How the breakdown is measured (per phase, in the same run): the World calls behaviours in the
// order they were made and engine systems in the order they were made. The fixture makes a marker
// behaviour before each group of objects (weapons: the bullet manager, its pools grown to what the
// frame uses, and the player's gun; mission: GameManager; hud: the HUD root; player: MainPlayer,
// its character controller's moves too; agents_ai: the agents' controller and the soldiers with
// everything they make when they start, their name panels too) and a probe system before each of physics,
// navigation, animation and the other engine systems (audio, render state). Each marker and probe reads the
// clock when it is called, in FixedUpdate, Update and LateUpdate and in the systems' fixed step, after-update
// and after-late-update, and charges the time since the previous reading to the group that was open.
// "routines" is what runs after the last marker: routines resumed after Update, of every
// subsystem (the agents' perception loops and AI cycles are most of it), and the objects made
// during the timed run (the HUD's threat marker of a soldier, made at its first shot; the first
// shots come over the first minutes of game time). "engine" is what the engine does around the
// groups (input, Start calls, fixed-step routines, delayed calls, destruction). The
// agents' navigation mesh steering is "navigation", their animators "animators"; "agents_ai" is
// their brains, behaviours, cover search, perception records, guns, aim and animation drivers.
// World poses of moved transforms are refreshed by their first reader, so some of that cost lands
// on whoever reads first. The readings cost about two clock reads per group and phase;
// BM_MissionFrameUnprobed runs the same frame without them, for comparison. TAVIK_BENCH_LOG=1 shows
// the log and which objects each group holds (after the set-up and after the timed run).
#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "BenchAssets.h"
#include "ai/agent/CoverSearch.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Layers.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Serialize.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/NavigationWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Asset.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "foundation/ConfigManager.h"
#include "missionapi/MissionApi.h"

namespace {

using namespace engine;
using namespace game;
using json = nlohmann::json;

// What a mission frame holds: the base setup is 30 soldiers, 200 bullets and 32 cover nodes.
struct Setup {
    int soldiers = 30;
    int bullets = 200;
    int covers = 32;
};
constexpr double kFrame = 1.0 / 30;
constexpr double kFrameNs = 1e9 / 30;

using tavik::bench::AssetRoot;

// This thread's processor time in nanoseconds: steadier than the wall clock on a loaded machine.
double CpuNs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
}

// ---- the per-phase clock

enum Group {
    kEngine,
    kMission,
    kHud,
    kPlayer,
    kWeapons,
    kAgentsAI,
    kPhysics,
    kNavigation,
    kAnimators,
    kOtherSystems,
    kRoutines,
    kFeeder,
    kGroups
};
constexpr std::array<const char*, kGroups> kGroupNames = {
    "engine",  "mission",    "hud",       "player",        "weapons",  "agents_ai",
    "physics", "navigation", "animators", "other_systems", "routines", "feeder"};

struct PhaseClock {
    bool on = false;
    int open = kEngine;
    std::chrono::steady_clock::time_point last;
    std::array<double, kGroups> ns{};

    void Mark(int group) {
        if (!on) return;
        const auto now = std::chrono::steady_clock::now();
        ns[static_cast<size_t>(open)] += std::chrono::duration<double, std::nano>(now - last).count();
        last = now;
        open = group;
    }
    void Begin() {
        if (!on) return;
        last = std::chrono::steady_clock::now();
        open = kEngine;
    }
};
PhaseClock g_clock;

// Opens its group in each of the three callback phases.
class PhaseMarker : public Behaviour {
public:
    int group = kEngine;
    void FixedUpdate() override { g_clock.Mark(group); }
    void Update() override { g_clock.Mark(group); }
    void LateUpdate() override { g_clock.Mark(group); }
};

void Marker(int group) {
    GameObject::Create("PhaseMarker")->AddComponent<PhaseMarker>()->group = group;
}

// Opens its groups before the engine system made after it.
template <int Fixed, int After, int AfterLate>
class PhaseProbe : public EngineSystem {
public:
    explicit PhaseProbe(World&) {}
    void FixedStep(float) override { g_clock.Mark(Fixed); }
    void AfterUpdate(float) override { g_clock.Mark(After); }
    void AfterLateUpdate(float) override { g_clock.Mark(AfterLate); }
};

// ---- the feeder turret: tops the bullets in flight up to `bullets` (a tenth of them, at least 20, a
// frame at most), fired at the player from 28 m away through the manager's pool

class BulletFeeder : public Behaviour {
public:
    Ref<Transform> target;
    int bullets = 200;
    int inFlight = 0;  // every shooter's bullets, counted before the top-up
    void Update() override {
        IBulletManager* bm = IBulletManager::Instance();
        if (!bm || !target) return;
        const int flying = static_cast<int>(FindObjectsOfType<IBulletScript>().size());
        inFlight = flying;
        const Vector3 aim = target->position();
        const int perFrame = std::max(20, bullets / 10);
        for (int i = flying; i < bullets && i < flying + perFrame; ++i) {
            const float a = Random::Range(0.f, 6.2831853f);
            const Vector3 from = aim + Vector3(std::cos(a) * 28, 1.4f, std::sin(a) * 28);
            const Vector3 to =
                aim + Vector3(Random::Range(-4.f, 4.f), Random::Range(0.5f, 2.f), Random::Range(-4.f, 4.f));
            GameObject* go = bm->CreateAIBullet(from, Quaternion::LookRotation(to - from));
            if (!go) return;
            if (auto* bullet = go->GetComponent<IBulletScript>())
                bullet->InitBulletInfo(1, 1, 40, 0, 0, transform());
        }
    }
};

// ---- the mission

json LoadJson(World& world, const std::string& path) {
    auto text = world.resources().ReadAssetFile("Resources/" + path + ".json");
    return text ? json::parse(*text, nullptr, false) : json();
}

json& ComponentOf(json& prefab, const std::string& type) {
    for (json& c : prefab["components"])
        if (c.value("type", "") == type) return c["fields"];
    static json none;
    return none;
}

struct Mission {
    std::unique_ptr<World> world;
    ITavikFPSController* player = nullptr;
    std::vector<IBaseScript*> agents;
    BulletFeeder* feeder = nullptr;
    Setup setup;
    int levelParts = 8;
    double bulletSetupMs = 0;  // growing the bullet pools and the frame after (processor time)
    double buildMs = 0;        // the arena, nodes, player and soldiers made and started (processor time)
    double setupMs = 0;        // the whole set-up, its eight seconds of fight too (processor time)

    explicit Mission(Setup s) : setup(s) {
        const double setupStart = CpuNs();
        Log::SetLevel(std::getenv("TAVIK_BENCH_LOG") ? LogLevel::Info : LogLevel::Error);
        WorldOptions o;
        o.assetRoot = AssetRoot();
        o.seed = 20261227;
        world = std::make_unique<World>(o);
        // The probes sit before the systems they time, the markers before their groups.
        world->GetSystem<PhaseProbe<kPhysics, kPhysics, kPhysics>>();
        world->GetSystem<PhysicsWorld>();
        world->GetSystem<PhaseProbe<kEngine, kNavigation, kNavigation>>();
        world->GetSystem<NavigationWorld>();
        world->GetSystem<PhaseProbe<kEngine, kAnimators, kAnimators>>();
        world->GetSystem<AnimationSystem>();
        world->GetSystem<PhaseProbe<kEngine, kOtherSystems, kOtherSystems>>();
        world->GetSystem<AudioSystem>();
        world->GetSystem<RenderSystem>();
        world->GetSystem<RuntimeAssets>();
        world->GetSystem<GraphicsState>();
        world->GetSystem<PhaseProbe<kEngine, kEngine, kEngine>>();

        ConfigManager::ReadBuiltInConfigs();
        levelParts = LayerMask::NameToLayer(names::kLayerLevelParts);
        ResourceCache& res = world->resources();

        // The soldiers' designer fields in the mission's copy of their template.
        json soldier = LoadJson(*world, "Prefabs/AI/Soldier");
        ComponentOf(soldier["prefab"], "HealthScript")["health"] = 1e9;
        res.RegisterTemplate("Bench/Soldier", soldier.dump());

        json manager = {
            {"prefab",
             {{"name", "GameManager"},
              {"components",
               json::array({{{"type", "GameManager"},
                             {"fields", {{"MissionType", 0}, {"EnemyCountToWin", 1000000}}}}})}}}};
        res.RegisterTemplate("Bench/GameManager", manager.dump());
        SceneManager::RegisterScene("C1L2", R"({"objects": []})");
        SceneManager::LoadScene("C1L2");

        Marker(kEngine);
        // The bullet manager and its pools, grown to what the frame keeps in flight.
        Marker(kWeapons);
        const double poolStart = CpuNs();
        if (IBulletManager* bm = IBulletManager::Instance()) {
            std::vector<GameObject*> taken;
            const Vector3 away(0, -500, 0);
            for (int i = 0; i < setup.bullets + 60; ++i)
                taken.push_back(bm->CreateAIBullet(away, Quaternion::identity));
            for (int i = 0; i < 40; ++i) {
                taken.push_back(bm->CreateBulletHitEff(away, Quaternion::identity, false));
                taken.push_back(bm->CreateBulletMissEff(away, Quaternion::identity));
                taken.push_back(bm->CreatePistolBullet(away, Vector3(90, 0, 0), 0, 1, 0));
            }
            for (GameObject* go : taken)
                if (go) go->SetActive(false);
        }
        world->Step(kFrame);
        bulletSetupMs = (CpuNs() - poolStart) / 1e6;

        Marker(kMission);
        if (GameObject* gm = Instantiate(Resources::Load<GameObject>("Bench/GameManager")))
            gm->SetName(names::kGameManager);
        world->Step(kFrame);

        Marker(kHud);
        // Found by its object's name, as a mission scene holds it.
        if (GameObject* hud = Instantiate(Resources::Load<GameObject>("GUI/HUD/GUIManager")))
            hud->SetName(names::kGUIManager);
        world->Step(kFrame);

        // The agents' controller: every perception record, the player's too, registers with it.
        Marker(kAgentsAI);
        const int sight = 1 << levelParts;
        res.RegisterTemplate(
            "Bench/AIController",
            json{{"prefab",
                  {{"name", "AIController"},
                   {"components",
                    json::array({{{"type", "ControllerScript"}, {"fields", {{"layerMask", sight}}}}})}}}}
                .dump());
        res.RegisterTemplate(
            "Bench/Cover",
            json{{"prefab",
                  {{"name", "Cover"},
                   {"tag", "Cover"},
                   {"components",
                    json::array({{{"type", "CoverNodeScript"},
                                  {"fields", {{"layerMask", sight}, {"SightNodeOffSet", {0, 1.5, 0}}}}}})}}}}
                .dump());
        BuildArena();
        MakeCovers();  // before the controller wakes: it lists them then
        Instantiate(Resources::Load<GameObject>("Bench/AIController"));

        Input::RegisterVirtualAxis("Horizontal");
        Input::RegisterVirtualAxis("Vertical");
        Input::RegisterVirtualAxis("Mouse X");
        Input::RegisterVirtualAxis("Mouse Y");
        for (const char* b : {"Jump", "Submit", "Fire1", "Fire2"}) Input::RegisterVirtualButton(b);

        Marker(kPlayer);
        GameObject* pgo = Instantiate(Resources::Load<GameObject>("Prefabs/Player/MainPlayer"),
                                      Vector3(0, 0.96f, 0), Quaternion::identity);
        player = pgo ? pgo->GetComponent<ITavikFPSController>() : nullptr;
        world->StepFrames(2, kFrame);

        Marker(kWeapons);
        if (player) {
            // A gun picked up, and a whole run of revive protection.
            player->SetWeaponMode(WeaponMode::ASSAULT_RIFLE, WeaponName::AR_AK47, 1000000, nullptr);
            player->SetGodTimerWithoutVisualEffect(1e9f);
        }

        Marker(kAgentsAI);  // the navigation mesh is built from the floor and walls at its first use
        for (int i = 0; i < setup.soldiers; ++i) SpawnSoldier(i, setup.soldiers);
        world->StepFrames(2, kFrame);  // what the agents make when they start (name panels, guns)
        buildMs = (CpuNs() - setupStart) / 1e6;

        // The fight starts: what it makes is the HUD's (the threat markers of the soldiers that fire).
        Marker(kHud);
        Input::Press("Fire1");
        world->RunFor(6, kFrame);  // awake, engaged, in cover, firing

        Marker(kFeeder);
        feeder = GameObject::Create("BulletFeeder")->AddComponent<BulletFeeder>();
        feeder->target = pgo ? pgo->transform() : nullptr;
        feeder->bullets = setup.bullets;
        Marker(kRoutines);
        world->RunFor(2, kFrame);  // the bullets in flight
        setupMs = (CpuNs() - setupStart) / 1e6;
        if (std::getenv("TAVIK_BENCH_LOG")) DumpOrder();
    }

    // The i-th of n soldiers on three rings around the player.
    void SpawnSoldier(int i, int n) {
        const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(n);
        const float r = 14 + static_cast<float>(i % 3) * 3;
        GameObject* go = Instantiate(Resources::Load<GameObject>("Bench/Soldier"),
                                     Vector3(std::cos(a) * r, 0, std::sin(a) * r), Quaternion::identity);
        if (auto* brain = go ? go->GetComponent<IBaseScript>() : nullptr) agents.push_back(brain);
    }

    void Box(const char* name, Vector3 at, Vector3 size, bool walkable) {
        GameObject* go = GameObject::Create(name);
        go->SetLayer(levelParts);
        go->transform()->SetPosition(at);
        go->AddComponent<BoxCollider>()->size = size;
        go->AddComponent<NavMeshSource>()->walkable = walkable;
    }

    void BuildArena() {
        Box("Floor", {0, -0.5f, 0}, {70, 1, 70}, true);
        for (int i = 0; i < 4; ++i) {
            const float s = (i & 1) ? 1.f : -1.f;
            const bool x = i < 2;
            Box("Wall", x ? Vector3(s * 35, 2, 0) : Vector3(0, 2, s * 35),
                x ? Vector3(1, 4, 70) : Vector3(70, 4, 1), false);
        }
        // Low walls between the ring of soldiers and the player.
        for (int i = 0; i < 8; ++i) {
            const float a = 6.2831853f * (static_cast<float>(i) + 0.5f) / 8;
            GameObject* go = GameObject::Create("LowWall");
            go->SetLayer(levelParts);
            go->transform()->SetPosition({std::cos(a) * 10, 0.5f, std::sin(a) * 10});
            go->transform()->SetRotation(Quaternion::Euler(0, -a * 57.29578f, 0));
            go->AddComponent<BoxCollider>()->size = {0.5f, 1, 5};
            go->AddComponent<NavMeshSource>()->walkable = false;
        }
    }

    // Cover nodes behind the low walls, as seen from the player, spread along them.
    void MakeCovers() {
        const int covers = setup.covers;
        for (int i = 0; i < covers; ++i) {
            const int wall = i % 8, slot = i / 8, perWall = (covers + 7) / 8;
            const float a = 6.2831853f * (static_cast<float>(wall) + 0.5f) / 8;
            const Vector3 out(std::cos(a), 0, std::sin(a));
            const Vector3 along(-std::sin(a), 0, std::cos(a));
            const float t =
                perWall > 1 ? -2 + 4 * static_cast<float>(slot) / static_cast<float>(perWall - 1) : 0;
            Instantiate(Resources::Load<GameObject>("Bench/Cover"), out * 11 + along * t,
                        Quaternion::identity);
        }
    }

    // Which objects each group holds (roots and children in creation order, counted by name).
    void DumpOrder() const {
        std::string open = "engine", last;
        int run = 0;
        auto flush = [&] {
            if (run) std::fprintf(stderr, "  [%s] %s x%d\n", open.c_str(), last.c_str(), run);
            run = 0;
        };
        for (GameObject* go : world->Objects()) {
            if (auto* m = go->GetComponent<PhaseMarker>()) {
                flush();
                open = kGroupNames[static_cast<size_t>(m->group)];
                continue;
            }
            std::string n = go->name();
            if (n.find("_UID") != std::string::npos) n = n.substr(0, n.find("_UID"));
            if (n != last) flush();
            last = n;
            ++run;
        }
        flush();
    }

    bool Whole() const {
        return player && static_cast<int>(agents.size()) == setup.soldiers && IGameManager::Instance() &&
               IGUIManager::Instance() && IBulletManager::Instance();
    }

    int Engaged() const {
        int n = 0;
        for (IBaseScript* a : agents) n += a->IsEnaging() ? 1 : 0;
        return n;
    }
    int InCover() const {
        int n = 0;
        for (IBaseScript* a : agents) n += a->HaveCover() ? 1 : 0;
        return n;
    }
};

int EnvInt(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v && std::atoi(v) > 0 ? std::atoi(v) : fallback;
}

// One timed frame, kept out of line so that a profile can take the timed frames alone
// (valgrind --tool=callgrind --toggle-collect='*TimedFrame*').
[[gnu::noinline]] void TimedFrame(World& world, int frame) {
    Input::SetAxis("Mouse X", (frame & 8) ? 0.4f : -0.4f);
    world.Step(kFrame);
}

void Run(benchmark::State& state, bool probed) {
    Mission m({static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
               static_cast<int>(state.range(2))});
    if (!m.Whole()) {
        state.SkipWithError("the mission is not whole (a library's scene classes not registered?)");
        return;
    }
    // Untimed frames first (TAVIK_BENCH_SETTLE, none unless set): a profile of the settled frame.
    for (int f = 0, n = EnvInt("TAVIK_BENCH_SETTLE", 0); f < n; ++f) {
        Input::SetAxis("Mouse X", (f & 8) ? 0.4f : -0.4f);
        m.world->Step(kFrame);
    }
    g_clock = PhaseClock{};
    g_clock.on = probed;
    long samples = 0;
    double bullets = 0, engaged = 0, inCover = 0;
    int frame = 0;
    CoverSearchShared& cover = m.world->GetSystem<CoverSearchShared>();
    const uint64_t waitsBefore = cover.waits();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        g_clock.Begin();
        TimedFrame(*m.world, frame);
        g_clock.Mark(kEngine);
        if (++frame % 16 == 0) {
            ++samples;
            bullets += m.feeder->inFlight;
            engaged += m.Engaged();
            inCover += m.InCover();
        }
    }
    if (std::getenv("TAVIK_BENCH_LOG")) m.DumpOrder();
    const double loopNs =
        std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    const double iters = static_cast<double>(state.iterations());
    if (iters > 0) state.counters["share_pct"] = 100 * loopNs / iters / kFrameNs;
    state.counters["ns_per_frame"] =
        benchmark::Counter(iters, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["agents"] = static_cast<double>(m.agents.size());
    if (samples > 0) {
        state.counters["bullets"] = bullets / static_cast<double>(samples);
        state.counters["engaged"] = engaged / static_cast<double>(samples);
        state.counters["in_cover"] = inCover / static_cast<double>(samples);
    }
    state.counters["player_alive"] = m.player && !m.player->DeadAlready() ? 1 : 0;
    state.counters["in_cover_at_end"] = m.InCover();
    // Cover searches that waited for their turn to make line tests, per frame.
    if (iters > 0) state.counters["cover_waits"] = static_cast<double>(cover.waits() - waitsBefore) / iters;
    state.counters["bullet_setup_ms"] = m.bulletSetupMs;
    state.counters["setup_ms"] = m.setupMs;
    state.counters["build_ms"] = m.buildMs;
    if (probed && iters > 0) {
        double total = 0;
        for (int g = 0; g < kGroups; ++g) {
            const double perFrame = g_clock.ns[static_cast<size_t>(g)] / iters;
            total += perFrame;
            state.counters[std::string(kGroupNames[static_cast<size_t>(g)]) + "_pct"] =
                100 * perFrame / kFrameNs;
        }
        state.counters["probed_pct"] = 100 * total / kFrameNs;
    }
    g_clock.on = false;
}

void BM_MissionFrame(benchmark::State& state) {
    Run(state, true);
}
void BM_MissionFrameUnprobed(benchmark::State& state) {
    Run(state, false);
}

// ---- the scaling table: every setup as a multiple of the base frame, in interleaved rounds

// Mean processor time of `frames` frames, in nanoseconds.
double FrameNs(Mission& m, int frames) {
    const double start = CpuNs();
    for (int f = 0; f < frames; ++f) TimedFrame(*m.world, f);
    return (CpuNs() - start) / frames;
}

// One more soldier at what the mission holds: its Instantiate (it registers with the controller and
// every participant's lists are brought up to date), the median of five, in milliseconds.
double SpawnMs(Mission& m) {
    std::vector<double> costs;
    for (int k = 0; k < 5; ++k) {
        m.world->Step(kFrame);
        const double start = CpuNs();
        m.SpawnSoldier(k * 7, 35);
        costs.push_back((CpuNs() - start) / 1e6);
    }
    std::sort(costs.begin(), costs.end());
    return costs[costs.size() / 2];
}

// One more soldier at 300 targets, alone (for a profile of the registration): each iteration steps
// a frame untimed and times the spawn; the soldiers spawned are destroyed between iterations.
void BM_MissionSpawn(benchmark::State& state) {
    Mission m({static_cast<int>(state.range(0)), 200, 8});
    if (!m.Whole()) {
        state.SkipWithError("the mission is not whole");
        return;
    }
    int k = 0;
    for (auto _ : state) {
        state.PauseTiming();
        m.world->Step(kFrame);
        const size_t before = m.agents.size();
        state.ResumeTiming();
        m.SpawnSoldier(k++ * 7, 35);
        state.PauseTiming();
        if (m.agents.size() > before) {
            engine::Destroy(GameObjectOf(m.agents.back()));
            m.agents.pop_back();
        }
        state.ResumeTiming();
    }
}

struct Row {
    Setup setup;
    const char* what;
    std::vector<double> ns, ratio;
    std::vector<double> extra;  // spawn ms or bullet set-up ms, where the row measures it
    std::vector<double> buildMs, setupMs, inCover;
};

std::string Range(std::vector<double> v, const char* fmt) {
    if (v.empty()) return "-";
    std::sort(v.begin(), v.end());
    char buf[64];
    if (v.size() == 1 || v.front() == v.back())
        std::snprintf(buf, sizeof buf, fmt, v.front());
    else {
        std::string f = std::string(fmt) + "-" + fmt;
        std::snprintf(buf, sizeof buf, f.c_str(), v.front(), v.back());
    }
    return buf;
}

// Builds each setup in turn (the order rotates every round), lets it settle for
// TAVIK_BENCH_SETTLE frames (300: a thousand soldiers first turn to the noise of each other's
// shots, then take cover), plays TAVIK_BENCH_FRAMES frames (1500) and prints each setup's frame
// (processor time) as a multiple of the base frame of the same round, over TAVIK_BENCH_ROUNDS
// rounds (3), with its build (processor time until the arena, the nodes, the player and the
// soldiers are made and started), its whole set-up (the build and eight seconds of fight) and the
// soldiers holding cover at the end. The base row and the 300-soldier row with 8 cover nodes also
// give the cost of one spawn at their number of targets, the 5,000-bullet row the set-up of its
// bullet pools.
void BM_MissionScaling(benchmark::State& state) {
    const int rounds = EnvInt("TAVIK_BENCH_ROUNDS", 3), frames = EnvInt("TAVIK_BENCH_FRAMES", 1500);
    const int settle = EnvInt("TAVIK_BENCH_SETTLE", 300);
    std::vector<Row> rows = {{{30, 200, 32}, "spawn ms", {}, {}, {}, {}, {}},
                             {{100, 200, 8}, "", {}, {}, {}, {}, {}},
                             {{300, 200, 8}, "spawn ms", {}, {}, {}, {}, {}},
                             {{300, 200, 320}, "", {}, {}, {}, {}, {}},
                             {{1000, 200, 1040}, "", {}, {}, {}, {}, {}},
                             {{30, 5000, 32}, "set-up ms", {}, {}, {}, {}, {}}};
    for (auto _ : state) {
        for (int round = 0; round < rounds; ++round) {
            std::vector<double> ns(rows.size());
            for (size_t k = 0; k < rows.size(); ++k) {
                const size_t i = (k + static_cast<size_t>(round)) % rows.size();
                Row& row = rows[i];
                Mission m(row.setup);
                if (!m.Whole()) {
                    state.SkipWithError("the mission is not whole");
                    return;
                }
                row.buildMs.push_back(m.buildMs);
                row.setupMs.push_back(m.setupMs);
                FrameNs(m, settle);
                ns[i] = FrameNs(m, frames);
                row.inCover.push_back(m.InCover());
                if (row.setup.bullets > 1000) row.extra.push_back(m.bulletSetupMs);
                if (i == 0 || (row.setup.soldiers == 300 && row.setup.covers < row.setup.soldiers))
                    row.extra.push_back(SpawnMs(m));
            }
            for (size_t i = 0; i < rows.size(); ++i) {
                rows[i].ns.push_back(ns[i]);
                rows[i].ratio.push_back(ns[i] / ns[0]);
            }
        }
    }
    std::printf("\n%-9s %-8s %-7s %-14s %-12s %-10s %-12s %-12s %-10s %s\n", "soldiers", "bullets", "covers",
                "cpu us/frame", "x base", "% of frame", "build ms", "set-up ms", "in cover", "extra");
    for (const Row& row : rows) {
        std::vector<double> us, pct;
        for (double n : row.ns) {
            us.push_back(n / 1e3);
            pct.push_back(100 * n / kFrameNs);
        }
        std::printf("%-9d %-8d %-7d %-14s %-12s %-10s %-12s %-12s %-10s %s %s\n", row.setup.soldiers,
                    row.setup.bullets, row.setup.covers, Range(us, "%.0f").c_str(), Range(row.ratio, "%.2f").c_str(),
                    Range(pct, "%.1f").c_str(), Range(row.buildMs, "%.0f").c_str(), Range(row.setupMs, "%.0f").c_str(),
                    Range(row.inCover, "%.0f").c_str(), row.extra.empty() ? "" : row.what,
                    row.extra.empty() ? "" : Range(row.extra, "%.2f").c_str());
    }
    std::fflush(stdout);
    for (size_t i = 0; i < rows.size(); ++i) {
        std::vector<double> r = rows[i].ratio;
        std::sort(r.begin(), r.end());
        state.counters["x_" + std::to_string(rows[i].setup.soldiers) + "_" +
                       std::to_string(rows[i].setup.bullets) + "_" + std::to_string(rows[i].setup.covers)] =
            r[r.size() / 2];
    }
}

}  // namespace

// The arguments are the soldiers, the bullets in flight and the cover nodes behind the eight low
// walls: more nodes than soldiers, or too few (a soldier without a node looks for cover along the
// walls).
BENCHMARK(BM_MissionFrame)
    ->Args({30, 200, 32})
    ->Args({30, 200, 8})
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(3);
BENCHMARK(BM_MissionFrameUnprobed)->Args({30, 200, 32})->Unit(benchmark::kMicrosecond)->MinTime(3);
// Any setup alone, for a profile: --benchmark_filter=MissionSetup/300/200/8 (TAVIK_BENCH_ITERS
// frames, 1500 unless set: fewer for a run under valgrind)
BENCHMARK(BM_MissionFrameUnprobed)
    ->Name("BM_MissionSetup")
    ->ArgsProduct({{30, 100, 300}, {200, 5000}, {8, 320}})
    ->Args({30, 200, 32})
    ->Args({1000, 200, 1040})
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(std::getenv("TAVIK_BENCH_ITERS") ? std::atoi(std::getenv("TAVIK_BENCH_ITERS")) : 1500);
BENCHMARK(BM_MissionSpawn)->Arg(30)->Arg(300)->Unit(benchmark::kMicrosecond)->Iterations(200);
BENCHMARK(BM_MissionScaling)->Iterations(1)->Unit(benchmark::kSecond);
