// Replay wire form: writing and reading the replay of a ten-minute run, beside a plain Base64
// encode of the same packed bytes. Throughput counts the packed list bytes plus the enemy JSON.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "foundation/MissionReplayData.h"
#include "platform/Base64.h"

namespace {

using game::MissionReplayData;

// Ten minutes sampled as densely as the recorder allows: a position and a heading every 0.1 s,
// a jump every 2 s, a weapon change every 10 s, a time-scale change every 0.2 s and five shots a
// second; with `enemies` units of 600 samples each for a base-attack run.
MissionReplayData TenMinuteRun(int enemies) {
    MissionReplayData run;
    const int samples = 6000;
    for (int i = 0; i < samples; ++i) {
        const float t = 0.1f * static_cast<float>(i);
        run.ListPos.push_back({t * 0.5f, 1.0f, -t, t});
        run.ListRot.push_back({static_cast<float>(i % 360), t});
        if (i % 2 == 0) run.ListTimeScale.push_back({i % 4 == 0 ? 1.0f : 0.03f, 0.033f, t});
        if (i % 20 == 0) {
            game::OtherData a, b;
            a.SetJumpStart(t);
            b.SetJumpEnd(t + 0.6f);
            run.ListOther.push_back(a);
            run.ListOther.push_back(b);
        }
        if (i % 100 == 0) {
            game::OtherData c;
            c.SetChangeWeapon(t, 10, 7);
            run.ListOther.push_back(c);
        }
        if (i % 2 == 0) run.ListFire.push_back({t, 1, 2, 3, 0, static_cast<float>(i % 360), 0, 25, 300, 1});
    }
    for (int e = 0; e < enemies; ++e) {
        game::BsnEnemyData u;
        u.spawnGate = e % 4;
        u.type = e % 3;
        u.level = 1 + e % 5;
        u.spawnTime = static_cast<float>(e);
        u.deadTime = static_cast<float>(e) + 60.0f;
        for (int s = 0; s < 600; ++s) {
            u.positionsX.push_back(0.25f * static_cast<float>(s));
            u.positionsY.push_back(0);
            u.positionsZ.push_back(-0.5f * static_cast<float>(s));
            u.rotationsY.push_back(static_cast<float>(s % 360));
        }
        run.ListEnemies.push_back(std::move(u));
    }
    run.EndTime = 600;
    return run;
}

std::size_t PackedBytes(const MissionReplayData& r) {
    return 4 * (4 * r.ListPos.size() + 2 * r.ListRot.size() + 2 * r.ListOther.size() + 3 * r.ListTimeScale.size() +
                10 * r.ListFire.size());
}

std::int64_t PayloadBytes(const MissionReplayData& r) {
    return static_cast<std::int64_t>(PackedBytes(r) + r.GenerateBinaryString().ListEnemiesString.size());
}

void BM_ReplayEncode(benchmark::State& state) {
    const MissionReplayData run = TenMinuteRun(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(run.GenerateBinaryString());
    state.SetBytesProcessed(state.iterations() * PayloadBytes(run));
    state.counters["wire_KB"] = static_cast<double>(platform::ToJsonText(run.GenerateBinaryString()).size()) / 1024.0;
}

void BM_ReplayDecode(benchmark::State& state) {
    const MissionReplayData run = TenMinuteRun(static_cast<int>(state.range(0)));
    const game::MissionReplayBinaryString wire = run.GenerateBinaryString();
    for (auto _ : state) benchmark::DoNotOptimize(wire.ConvertToReplayData());
    state.SetBytesProcessed(state.iterations() * PayloadBytes(run));
}

// The reference: Base64 of a buffer as long as the run's packed lists.
void BM_Base64EncodeSameBytes(benchmark::State& state) {
    const MissionReplayData run = TenMinuteRun(0);
    std::vector<std::uint8_t> bytes(PackedBytes(run));
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 131u);
    for (auto _ : state) benchmark::DoNotOptimize(platform::Base64Encode(platform::ByteView(bytes)));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}

void BM_Base64DecodeSameBytes(benchmark::State& state) {
    const MissionReplayData run = TenMinuteRun(0);
    std::vector<std::uint8_t> bytes(PackedBytes(run));
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 131u);
    const std::string text = platform::Base64Encode(platform::ByteView(bytes));
    for (auto _ : state) benchmark::DoNotOptimize(platform::Base64Decode(text));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}

}  // namespace

// Arg: enemy units (0: a story or player-versus-player run; 40: a base-attack run).
BENCHMARK(BM_ReplayEncode)->Arg(0)->Arg(40)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReplayDecode)->Arg(0)->Arg(40)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Base64EncodeSameBytes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Base64DecodeSameBytes)->Unit(benchmark::kMicrosecond);
