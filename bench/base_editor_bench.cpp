// The base editor on its shipped template: one frame of the open editor with every slot of every
// wave of the largest layout taken (the counts are recomputed from the pages each frame, every icon
// and slot does its frame), and the first display, which builds the pages of every layout and wave.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "BenchAssets.h"
#include "basemode/editor/GUIContainerBase.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "foundation/ConfigManager.h"
#include "net/HTTP.h"
#include "ui/UIRoot.h"

namespace {

using tavik::bench::AssetRoot;

// A World with the tables read and a player whose base is layout 3 with every slot of every wave
// holding a soldier.
std::unique_ptr<engine::World> MakeWorld() {
    engine::WorldOptions o;
    o.assetRoot = AssetRoot();
    auto world = std::make_unique<engine::World>(o);
    if (!game::ConfigManager::ReadBuiltInConfigs()) return nullptr;
    const auto& cfg = *game::ConfigManager::instance().BsnCfg;
    game::HTTPUserInfo user;
    user.Gamer = game::GamerInfo{};
    user.Gamer->BaseMapID = 3;
    game::BSNMapInfo map;
    map.ID = 3;
    map.Layout = 3;
    map.SlotUnlockedStatus = 0x3FF;
    map.WaveNuber = cfg.MaxWave;
    for (int w = 0; w < cfg.MaxWave; ++w) {
        game::BSNMapInfo::BSNWaveInfo wave;
        for (int s = 1; s <= 10; ++s) wave.SetSlotData(s, std::to_string(1 + (s + w) % 5) + "_1");
        map.listWaveInfo.push_back(wave);
    }
    user.BSNMapInfoList = std::vector<game::BSNMapInfo>{map};
    user.BSNSoldierInfoList = std::vector<game::BSNSoldierInfo>{};
    for (int t = 1; t <= 5; ++t) user.BSNSoldierInfoList->push_back({t, 0, t, 1});
    game::HTTP::Instance()->SetUserInfo(std::move(user));
    engine::GameObject* root = engine::GameObject::Create("UI Root");
    root->AddComponent<ui::UIRoot>()->manualHeight = 720;
    return world;
}

game::GUIContainerBase* OpenEditor() {
    engine::GameObject* proto = engine::Resources::LoadTemplate("GUI/Containers/GUIContainerBase");
    engine::GameObject* root = engine::GameObject::Find("UI Root");
    if (!proto || !root) return nullptr;
    auto* c = engine::Instantiate(proto, root->transform())->GetComponent<game::GUIContainerBase>();
    if (!c) return nullptr;
    c->Create(nullptr);
    c->Display();
    return c;
}

void EditorFrame(benchmark::State& state) {
    auto world = MakeWorld();
    game::GUIContainerBase* c = world ? OpenEditor() : nullptr;
    if (!c) {
        state.SkipWithError("no editor template");
        return;
    }
    world->StepFrames(15);
    double ns = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        world->Step(1.0 / 30);
        ns += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
    }
    state.counters["soldiers_counted"] = c->TotalCurrentMobs();
    // The frame's share of the 33.3 ms a frame has at 30 frames a second.
    state.counters["frame_share_pct"] = ns / static_cast<double>(state.iterations()) / (1e9 / 30) * 100;
}

void EditorFirstDisplay(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto world = MakeWorld();
        if (!world) {
            state.SkipWithError("no tables");
            return;
        }
        state.ResumeTiming();
        benchmark::DoNotOptimize(OpenEditor());
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
}

}  // namespace

BENCHMARK(EditorFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(EditorFirstDisplay)->Unit(benchmark::kMillisecond)->Iterations(5);
