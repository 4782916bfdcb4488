// Loading the ten built-in configuration tables: ConfigManager::ReadAllConfig on the texts held in
// memory (mapping, steps after parsing, the unlock trees), the same through ReadBuiltInConfigs (with
// the asset loads), and nlohmann's bare parse of the same texts for comparison.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/Log.h"
#include "engine/World.h"
#include "foundation/ConfigManager.h"

namespace {

// The asset root: $TAVIK_ASSETS, else the source tree's assets/.
std::filesystem::path AssetRoot() {
    // A set variable wins without a check that the folder exists, and even an empty value counts
    // as set, since only a null pointer falls through.
    if (const char* env = std::getenv("TAVIK_ASSETS")) return env;
    // Two steps up from this source file: /src/bench/config_bench.cpp gives /src, hence
    // /src/assets.
    return std::filesystem::path(__FILE__).parent_path().parent_path() / "assets";
}

// The pointers in all refer to this object's own strings, so a copy would still point into the
// original; use it by reference, as Texts() hands it out.
struct BuiltInTexts {
    // In the parameter order of ReadAllConfig.
    std::string other, gun, chapter, unlock, farm, weekly, achievement, reward, challenge, bsn;
    std::size_t bytes = 0;

    BuiltInTexts() {
        const auto dir = AssetRoot() / "Resources" / "Config";
        // Binary mode keeps bytes equal to the size on disk. A file that can't be opened raises
        // nothing here: it gives an empty text and adds 0 to bytes.
        auto read = [&](const char* name) {
            std::ifstream in(dir / (std::string(name) + ".json"), std::ios::binary);
            std::stringstream s;
            s << in.rdbuf();
            bytes += s.str().size();
            return s.str();
        };
        other = read("Other");
        gun = read("Gun");
        chapter = read("Chapter");
        unlock = read("UnlockSystem");
        farm = read("FarmMission");
        weekly = read("WeeklyEvent");
        achievement = read("Achievement");
        reward = read("PVPRewardInfor");
        challenge = read("WiningChallenge");
        bsn = read("BattleSimulationNetwork");
    }
    const std::string* all[10] = {&other, &gun, &chapter, &unlock, &farm, &weekly, &achievement, &reward,
                                  &challenge, &bsn};
};

// The files are read once, on the first call, and shared by the benchmarks. Callers that need the
// texts in their loop fetch them before it, which keeps disk reads out of the timing.
const BuiltInTexts& Texts() {
    static const BuiltInTexts t;
    return t;
}

void BM_ReadAllConfig(benchmark::State& state) {
    const auto& t = Texts();
    engine::Log::SetConsole(false);
    // One manager serves all iterations, so every pass after the first reads into an object that
    // has already been loaded.
    game::ConfigManager cm;
    for (auto _ : state) {
        auto r = cm.ReadAllConfig(t.other, t.gun, t.chapter, t.unlock, t.farm, t.weekly, t.achievement, t.reward,
                                  t.challenge, t.bsn);
        if (!r) state.SkipWithError(r.error.c_str());
        benchmark::DoNotOptimize(cm.OtherCfg());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * t.bytes));
}
BENCHMARK(BM_ReadAllConfig)->Unit(benchmark::kMicrosecond);

void BM_ReadBuiltInConfigs(benchmark::State& state) {
    engine::Log::SetConsole(false);
    engine::WorldOptions o;
    o.assetRoot = AssetRoot();
    // Built before the loop, so that the asset root is in place for the first read and the world's
    // construction isn't timed.
    engine::World world(o);
    for (auto _ : state) {
        auto r = game::ConfigManager::ReadBuiltInConfigs();
        if (!r) state.SkipWithError(r.error.c_str());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Texts().bytes));
}
BENCHMARK(BM_ReadBuiltInConfigs)->Unit(benchmark::kMicrosecond);

void BM_NlohmannBareParse(benchmark::State& state) {
    const auto& t = Texts();
    for (auto _ : state) {
        for (const std::string* text : t.all) {
            // The false argument turns off exceptions: malformed text gives a discarded value
            // instead of ending the program. One iteration parses all ten texts, which is why
            // t.bytes is the amount per iteration.
            auto j = nlohmann::json::parse(*text, nullptr, false);
            benchmark::DoNotOptimize(j);
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * t.bytes));
}
BENCHMARK(BM_NlohmannBareParse)->Unit(benchmark::kMicrosecond);

}  // namespace
