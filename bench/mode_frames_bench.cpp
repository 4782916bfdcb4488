// Whole frames of the base modes at 30 frames per second, driven through World::Step on the manual
// clock with the shipped scenes and templates:
//   BM_BaseBattleFrame  a base attack on layout 1 ("BSN_Layout1"): the real player walking (time
//                       runs while it moves) with a whole run of revive protection, the defender's
//                       waves of every unit type (zombies, boomers, dogs, shotgunners, riot shields,
//                       juggernauts) coming through the six gates, and the battle's recording (the
//                       player's track and each unit's record) running.
//   BM_ReplayFrame      the replay viewer over the player's own base beside a menu scene: the
//                       replay character walking a ten-minute recorded attack and six defenders
//                       played back from their records.
// Counters: ns_per_frame, share_pct (of the 33.3 ms frame), units (alive in the scene, sampled at
// the end) and, for the battle, samples (the recording's position samples at the end).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "BenchAssets.h"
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
#include "missionapi/IDamageModel.h"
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

void Report(benchmark::State& state, double ns, int units) {
    const double perFrame = ns / static_cast<double>(state.iterations());
    state.counters["ns_per_frame"] = perFrame;
    state.counters["share_pct"] = 100.0 * perFrame / kFrameNs;
    state.counters["units"] = units;
}

void BM_BaseBattleFrame(benchmark::State& state) {
    auto world = MakeWorld();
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
    http->MapDefData = Defenders();
    if (!SceneManager::LoadScene("BSN_Layout1")) return state.SkipWithError("BSN_Layout1 did not load");
    world->StepFrames(3, kFrame);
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
