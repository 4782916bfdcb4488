// Whole frames of the base modes at 30 frames per second, driven through World::Step on the manual
// clock with the shipped scenes and templates:
//   BM_BaseBattleFrame  a base attack on layout 1 ("BSN_Layout1"): the real player walking (time
//                       runs while it moves) with a whole run of revive protection, the defender's
//                       waves of every unit type (zombies, boomers, dogs, shotgunners, riot shields,
//                       juggernauts) coming through the six gates, and the battle's recording (the
//                       player's track and each unit's record) running.
//   BM_BaseBattleScaling / BM_BaseBattleUnits  the same battle with 6 to 240 units (see there).
//   BM_ReplayFrame      the replay viewer over the player's own base beside a menu scene: the
//                       replay character walking a ten-minute recorded attack and six defenders
//                       played back from their records.
// Counters: ns_per_frame, share_pct (of the 33.3 ms frame), units (alive in the scene, sampled at
// the end) and, for the battle, samples (the recording's position samples at the end).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "BenchAssets.h"
#include "basemode/battle/BSNPrefabPicker.h"
#include "basemode/battle/BSNSpawningManager.h"
#include "basemode/battle/BsnEnemy.h"
#include "basemode/replay/BSNReplayEnemies.h"
#include "basemode/replay/PopupBSNReplay.h"
#include "basemode/replay/ReplayCharacter.h"
#include "basemode/testing/ReplayMenu.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/render/Camera.h"
#include "foundation/ConfigManager.h"
#include "foundation/MissionReplayData.h"
#include "foundation/PopupManager.h"
#include "missionapi/BaseModeRun.h"
#include "missionapi/IDamageModel.h"
#include "missionapi/IMission.h"
#include "missionapi/IPlayer.h"
#include "net/HTTP.h"
#include "ui/UICamera.h"
#include "ui/UIRoot.h"

namespace {

using namespace game;
using engine::GameObject;
using engine::SceneManager;

constexpr double kFrame = 1.0 / 30;
constexpr double kFrameNs = 1e9 / 30;

std::unique_ptr<engine::World> MakeWorld() {
    engine::WorldOptions o;
    o.assetRoot = tavik::bench::AssetRoot();
    o.seed = 20261228;
    auto world = std::make_unique<engine::World>(o);
    ConfigManager::ReadBuiltInConfigs();
    return world;
}

// Layout 1's six gates, three waves: every unit type at level 1, each wave shifted by one.
BSNMapInfo Defenders() {
    BSNMapInfo map;
    map.ID = 77;
    map.GID = 5;
    map.Layout = 1;
    map.WaveNuber = 3;
    for (int w = 0; w < 3; ++w) {
        BSNMapInfo::BSNWaveInfo wave;
        for (int slot = 1; slot <= 6; ++slot)
            wave.SetSlotData(slot, std::to_string(1 + (slot + w) % 6) + "_1");
        map.listWaveInfo.push_back(wave);
    }
    return map;
}

int UnitsAlive(engine::World& world) {
    int n = 0;
    for (BsnEnemy* u : world.FindObjectsOfType<BsnEnemy>()) {
        IHealthScript* h = u->GetComponent<IHealthScript>();
        if (h && h->health() > 0) ++n;
    }
    return n;
}

// An attacker with the AK in the first layout against Defenders(), its first frames stepped.
bool LoadBaseBattle(engine::World& world) {
    HTTP* http = HTTP::Instance();
    HTTPUserInfo user;
    user.GID = 9;
    user.Gamer.emplace();
    user.Gamer->BsnEquippedGun = static_cast<int>(WeaponName::AR_AK47);
    user.BSNGunInfoList = std::vector<BSNGunInfo>{{1, 9, static_cast<int>(WeaponName::AR_AK47), 2}};
    http->SetUserInfo(user);
    HTTPStartMissionResponse start;
    start.Type = MISSION_TYPE::BSN;
    start.SceneName = "BSN_Layout1";
    http->PreviousStartMissionResponse = start;
    BaseModeRun::Current()->SetMapDefData(Defenders());
    if (!SceneManager::LoadScene("BSN_Layout1")) return false;
    world.StepFrames(3, kFrame);
    return true;
}

void Report(benchmark::State& state, double ns, int units) {
    const double perFrame = ns / static_cast<double>(state.iterations());
    state.counters["ns_per_frame"] = perFrame;
    state.counters["share_pct"] = 100.0 * perFrame / kFrameNs;
    state.counters["units"] = units;
}

void BM_BaseBattleFrame(benchmark::State& state) {
    auto world = MakeWorld();
    if (!LoadBaseBattle(*world)) return state.SkipWithError("BSN_Layout1 did not load");
    ITavikFPSController* player = FindMainPlayer();
    if (!player) return state.SkipWithError("no player in the base scene");
    player->SetGodTimerWithoutVisualEffect(1e9f);
    // The player paces to and fro (time runs while it moves) through the start delay until the
    // first wave is out.
    int frame = 0;
    auto pace = [&] { engine::Input::SetAxis("Vertical", (frame++ / 45) % 2 == 0 ? 1.f : -1.f); };
    for (int i = 0; i < 30 * 20 && UnitsAlive(*world) == 0; ++i) {
        pace();
        world->Step(kFrame);
    }
    if (UnitsAlive(*world) == 0) return state.SkipWithError("no wave came out");

    double ns = 0;
    for (auto _ : state) {
        pace();
        const auto began = std::chrono::steady_clock::now();
        world->Step(kFrame);
        ns += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - began).count();
    }
    engine::Input::SetAxis("Vertical", 0);
    Report(state, ns, UnitsAlive(*world));
    state.counters["samples"] = static_cast<double>(player->GetReplayData().ListPos.size());
}

// ---- base battles of many units

// One timed frame, kept out of line so that a profile can take the timed frames alone
// (valgrind --tool=callgrind --toggle-collect='*TimedStep*').
[[gnu::noinline]] void TimedStep(engine::World& world) {
    world.Step(kFrame);
}

double CpuNs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
}

int EnvInt(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v && std::atoi(v) > 0 ? std::atoi(v) : fallback;
}

// The base battle of BM_BaseBattleFrame with `units` units: once the first wave is out, its gates
// send the rest, one unit a gate a frame, each tracked by the battle's recording like the wave's
// own.
struct Battle {
    std::unique_ptr<engine::World> world;
    int frame = 0;
    bool ok = false;

    void Pace() { engine::Input::SetAxis("Vertical", (frame++ / 45) % 2 == 0 ? 1.f : -1.f); }

    explicit Battle(int units) {
        world = MakeWorld();
        if (!LoadBaseBattle(*world)) return;
        ITavikFPSController* player = FindMainPlayer();
        if (!player) return;
        player->SetGodTimerWithoutVisualEffect(1e9f);
        for (int i = 0; i < 30 * 20 && UnitsAlive(*world) == 0; ++i) {
            Pace();
            world->Step(kFrame);
        }
        BSNSpawningManager* battle = BSNSpawningManager::Instance();
        if (!battle || !battle->spawnedEnemy || UnitsAlive(*world) == 0) return;
        int made = static_cast<int>(battle->spawnedEnemy->size());
        while (made < units) {
            for (const auto& gate : battle->bsnSpawner) {
                if (!gate || made >= units) continue;
                GameObject* unit = gate->Spawn(1);
                if (!unit) continue;
                battle->spawnedEnemy->emplace_back(unit);
                BsnEnemyData record;
                record.spawnGate = gate->SpawnPointID();
                record.type = gate->GetNewestType(1);
                record.level = gate->GetNewestLevel(1);
                if (IGameManager* gm = IGameManager::Instance()) record.spawnTime = gm->ScaledTimeSinceLevelLoad();
                battle->trackingEnemies.push_back(std::move(record));
                ++made;
            }
            Pace();
            world->Step(kFrame);
        }
        ok = UnitsAlive(*world) >= units;
    }
};

// Base battles of 6 to 240 units in interleaved rounds (TAVIK_BENCH_ROUNDS, 3): each plays
// TAVIK_BENCH_FRAMES frames (600) after its units are out, the player pacing, the units closing
// in and crowding round it. The table gives each battle's frame (processor time), as a multiple of
// the 6-unit battle's of the same round, and its second half's frame as a multiple of its first's.
void BM_BaseBattleScaling(benchmark::State& state) {
    const int rounds = EnvInt("TAVIK_BENCH_ROUNDS", 3), frames = EnvInt("TAVIK_BENCH_FRAMES", 600);
    const std::vector<int> sizes = {6, 24, 60, 120, 240};
    std::vector<std::vector<double>> ns(sizes.size()), ratio(sizes.size()), halves(sizes.size()),
        alive(sizes.size());
    for (auto _ : state) {
        for (int round = 0; round < rounds; ++round) {
            std::vector<double> frameNs(sizes.size());
            for (size_t k = 0; k < sizes.size(); ++k) {
                const size_t i = (k + static_cast<size_t>(round)) % sizes.size();
                Battle b(sizes[i]);
                if (!b.ok) return state.SkipWithError("the battle's units did not all come out");
                double half[2] = {0, 0};
                for (int f = 0; f < frames; ++f) {
                    b.Pace();
                    const double start = CpuNs();
                    TimedStep(*b.world);
                    half[f < frames / 2 ? 0 : 1] += CpuNs() - start;
                }
                frameNs[i] = (half[0] + half[1]) / frames;
                halves[i].push_back(half[1] / half[0]);
                alive[i].push_back(UnitsAlive(*b.world));
                engine::Input::SetAxis("Vertical", 0);
            }
            for (size_t i = 0; i < sizes.size(); ++i) {
                ns[i].push_back(frameNs[i]);
                ratio[i].push_back(frameNs[i] / frameNs[0]);
            }
        }
    }
    auto range = [](std::vector<double> v, const char* fmt) {
        std::sort(v.begin(), v.end());
        char buf[64];
        const std::string f = std::string(fmt) + "-" + fmt;
        std::snprintf(buf, sizeof buf, f.c_str(), v.front(), v.back());
        return std::string(buf);
    };
    std::printf("\n%-7s %-14s %-12s %-16s %s\n", "units", "cpu us/frame", "x 6 units", "2nd half x 1st", "alive");
    for (size_t i = 0; i < sizes.size(); ++i) {
        std::vector<double> us;
        for (double n : ns[i]) us.push_back(n / 1e3);
        std::printf("%-7d %-14s %-12s %-16s %s\n", sizes[i], range(us, "%.0f").c_str(),
                    range(ratio[i], "%.2f").c_str(), range(halves[i], "%.2f").c_str(),
                    range(alive[i], "%.0f").c_str());
        std::vector<double> r = ratio[i], h = halves[i];
        std::sort(r.begin(), r.end());
        std::sort(h.begin(), h.end());
        state.counters["x_" + std::to_string(sizes[i])] = r[r.size() / 2];
        state.counters["halves_" + std::to_string(sizes[i])] = h[h.size() / 2];
    }
    std::fflush(stdout);
}

// One battle of N units alone, for a profile (TAVIK_BENCH_ITERS frames, 600 unless set, after
// TAVIK_BENCH_SETTLE untimed ones).
void BM_BaseBattleUnits(benchmark::State& state) {
    Battle b(static_cast<int>(state.range(0)));
    if (!b.ok) return state.SkipWithError("the battle's units did not all come out");
    // Untimed frames first (TAVIK_BENCH_SETTLE, none unless set): a profile of the crowded battle.
    for (int f = 0, n = EnvInt("TAVIK_BENCH_SETTLE", 0); f < n; ++f) {
        b.Pace();
        b.world->Step(kFrame);
    }
    double ns = 0;
    for (auto _ : state) {
        b.Pace();
        const auto began = std::chrono::steady_clock::now();
        TimedStep(*b.world);
        ns += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - began).count();
    }
    engine::Input::SetAxis("Vertical", 0);
    Report(state, ns, UnitsAlive(*b.world));
}

// A ten-minute attack on layout 1: the attacker walks up and down the base, slowing now and then;
// six units (one per gate and type) come out over the first seconds and stay to the end.
MissionReplayData TenMinuteAttack() {
    MissionReplayData run;
    constexpr int kSamples = 1200;  // every half second
    for (int i = 1; i <= kSamples; ++i) {
        const float t = 0.5f * static_cast<float>(i);
        const float z = -17.0f + static_cast<float>(i % 40 < 20 ? i % 20 : 20 - i % 20);
        run.ListPos.push_back({static_cast<float>(i % 7) - 3.0f, 1, z, t});
        if (i % 10 == 0) run.ListRot.push_back({static_cast<float>((i * 17) % 360), t});
        if (i % 20 == 0)
            run.ListTimeScale.push_back({i % 40 == 0 ? 1.0f : 0.5f, i % 40 == 0 ? 0.033f : 0.0165f, t});
    }
    for (int gate = 1; gate <= 6; ++gate) {
        BsnEnemyData u;
        u.spawnGate = gate;
        u.type = gate;
        u.level = 1;
        u.spawnTime = static_cast<float>(gate);
        u.deadTime = 1e4f;  // alive to the end
        for (int k = 0; k < 200; ++k) {
            const float f = static_cast<float>(k) / 200.0f;
            u.positionsX.push_back(static_cast<float>(gate * 3 - 10) * (1 - f));
            u.positionsY.push_back(0);
            u.positionsZ.push_back(10.0f - 20.0f * f);
            u.rotationsY.push_back(180);
        }
        run.ListEnemies.push_back(u);
    }
    run.EndTime = 600;
    run.PlayerName = "Raider";
    return run;
}

void BM_ReplayFrame(benchmark::State& state) {
    auto world = MakeWorld();
    game::testing::SetPlayerOwningBase();
    game::testing::RegisterMenuShape();
    if (!SceneManager::LoadScene("Menu")) return state.SkipWithError("the menu scene did not load");
    world->StepFrames(2, kFrame);
    if (!PopupBSNReplay::Create(TenMinuteAttack().GenerateBinaryString()))
        return state.SkipWithError("the replay viewer did not open");
    // Until the attacker walks and every defender is out.
    auto playing = [&] {
        auto* attacker = world->FindObjectOfType<ReplayCharacter>();
        return attacker && attacker->enabled() && UnitsAlive(*world) == 6;
    };
    for (int i = 0; i < 30 * 20 && !playing(); ++i) world->Step(kFrame);
    if (!playing()) return state.SkipWithError("the replay did not start");

    double ns = 0;
    for (auto _ : state) {
        const auto began = std::chrono::steady_clock::now();
        world->Step(kFrame);
        ns += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - began).count();
    }
    Report(state, ns, UnitsAlive(*world));
    if (!world->FindObjectOfType<ReplayCharacter>()) state.SkipWithError("the replay ended inside the run");
}

}  // namespace

// Ten minutes of replay hold 18000 frames: the run stays well inside them.
BENCHMARK(BM_BaseBattleFrame)->Unit(benchmark::kMicrosecond)->Iterations(900);
BENCHMARK(BM_ReplayFrame)->Unit(benchmark::kMicrosecond)->Iterations(900);
BENCHMARK(BM_BaseBattleUnits)
    ->Arg(6)
    ->Arg(240)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(std::getenv("TAVIK_BENCH_ITERS") ? std::atoi(std::getenv("TAVIK_BENCH_ITERS")) : 600);
BENCHMARK(BM_BaseBattleScaling)->Iterations(1)->Unit(benchmark::kSecond);
