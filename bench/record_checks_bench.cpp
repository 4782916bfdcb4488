// The checks of another player's records: how long the refusal of each crafted record takes (20,000
// and 300,000 unit records, a 10 MB run, a map of 10^7 waves) beside reading and checking the
// largest run a player may store. A refusal that the texts' sizes already tell reads nothing.
#include <benchmark/benchmark.h>

#include <string>

#include "foundation/RecordChecks.h"
#include "load/LargeRun.h"  // the game server's

namespace {

using namespace game;

// Built on the first call and shared by the benchmarks. The crafted units use type 1 at level 1
// and the crafted map uses layout 1, so those ids have entries here.
const BattleSimulationConfig& Table() {
    static const BattleSimulationConfig table = [] {
        BattleSimulationConfig t;
        t.MaxWave = 5;
        t.MaxEnemyPerWave = 8;
        for (int type = 1; type <= 6; ++type) {
            BattleSimulationEnemyConfig e;
            e.Type = type;
            e.LevelBasedCfgList.resize(5);
            t.EnemyCfgList.push_back(e);
        }
        BattleSimulationLayoutConfig l;
        l.ID = 1;
        l.MaxSpawnPoint = 6;
        t.LayoutCfgList.push_back(l);
        return t;
    }();
    return table;
}

// Each refusal benchmark that starts from this small run replaces one of its texts, so differences
// between them come from that text alone. The sample times rise and stay below EndTime.
MissionReplayBinaryString ShortRun() {
    MissionReplayData run;
    run.ListPos = {{0, 1, 0, 0.5f}, {1, 1, 0, 1}};
    run.ListRot = {{0, 0.5f}};
    run.EndTime = 30;
    return run.GenerateBinaryString();
}

// An accepted record marks the benchmark as failed, so a changed limit cannot pass unnoticed as a
// fast refusal. The bytes counted are the two texts that callers inflate.
void Refuse(benchmark::State& state, const MissionReplayBinaryString& wire) {
    std::string why;
    for (auto _ : state) {
        auto run = ReadCheckedRun(wire, RunKind::BaseAttack, &Table(), &why);
        if (run) state.SkipWithError("accepted");
        benchmark::DoNotOptimize(run);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(wire.ListEnemiesString.size() + wire.ListFireString.size()));
}

void BM_Refuse20000Units(benchmark::State& state) {
    MissionReplayBinaryString wire = ShortRun();
    wire.ListEnemiesString = "[";
    // Each unit is 51 characters; with the commas and brackets the text comes to 1,040,001.
    for (int i = 0; i < 20000; ++i)
        wire.ListEnemiesString += std::string(i ? "," : "") + R"({"spawnGate":1,"type":1,"level":1,"positionsX":[1]})";
    wire.ListEnemiesString += "]";
    Refuse(state, wire);
}
BENCHMARK(BM_Refuse20000Units);

void BM_Refuse300000EmptyUnits(benchmark::State& state) {
    MissionReplayBinaryString wire = ShortRun();
    // The first unit is already in the opening text, so the loop starts at 1. The whole is 900,001
    // characters, shorter than the 20,000-unit text with fifteen times the units.
    wire.ListEnemiesString = "[{}";
    for (int i = 1; i < 300000; ++i) wire.ListEnemiesString += ",{}";
    wire.ListEnemiesString += "]";
    Refuse(state, wire);
}
BENCHMARK(BM_Refuse300000EmptyUnits);

void BM_RefuseA10MBRun(benchmark::State& state) {
    MissionReplayBinaryString wire = ShortRun();
    // 'A' is a valid Base64 character, so the text is well formed: 10,485,760 characters, a
    // multiple of four, stand for 7,864,320 zero bytes.
    wire.ListFireString.assign(std::size_t{10} << 20, 'A');
    Refuse(state, wire);
}
BENCHMARK(BM_RefuseA10MBRun);

void BM_ReadTheLargestAllowedRun(benchmark::State& state) {
    const MissionReplayBinaryString wire = gameserver::LargestRun();
    std::string why;
    for (auto _ : state) {
        auto run = ReadCheckedRun(wire, RunKind::BaseAttack, &Table(), &why);
        // This run must be accepted; if it is not, the checker's own reason becomes the error
        // shown.
        if (!run) state.SkipWithError(why.c_str());
        benchmark::DoNotOptimize(run);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(wire.ListPosString.size() + wire.ListFireString.size()));
}
BENCHMARK(BM_ReadTheLargestAllowedRun)->Unit(benchmark::kMillisecond);

void BM_RefuseAMapOfTenMillionWaves(benchmark::State& state) {
    BSNMapInfo map;
    map.Layout = 1;
    // The count claims far more waves than the two entries in the list and the table's MaxWave of
    // 5. BattleWaves is timed on the same map whatever CheckBaseMap answers.
    map.WaveNuber = 10'000'000;
    map.listWaveInfo.resize(2);
    map.listWaveInfo[0].Slot1 = "1_1";
    for (auto _ : state) {
        auto why = CheckBaseMap(map, Table());
        benchmark::DoNotOptimize(why);
        benchmark::DoNotOptimize(BattleWaves(map, &Table()));
    }
}
BENCHMARK(BM_RefuseAMapOfTenMillionWaves);

}  // namespace
