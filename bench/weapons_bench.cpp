// The player's projectiles at mission scale, against bare ray casts of the same count, in a level
// of 1,500 static boxes:
//   BulletsInFlight/200     one physics step (one frame of 1/30 s with a fixed step of 1/30 s) with
//                           200 pooled player bullets flying at its start (spent ones are replaced
//                           between steps, untimed); each bullet moves and tests its stretch
//                           with one ray, as the bullets in flight do (the damage model's
//                           BulletScript when it is linked, else a stand-in doing exactly that)
//   EmptyStep               the same frame without bullets (what the bullets add is the difference)
//   RayCasts/200            200 bare ray casts of the same stretches (4 m from each bullet)
//   ShotgunVolley/N         one volley of N pellets asked (N + 1 fired: the grid draw, pool take,
//                           placement and arming of each pellet, the replay entry)
//   RayCasts/N+1            the same count of bare ray casts
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "engine/Registry.h"
#include "engine/Resources.h"
#include "engine/Serialize.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "foundation/ConfigManager.h"
#include "missionapi/IDamageModel.h"
#include "missionapi/MissionNames.h"
#include "missionapi/testing/MissionFakes.h"
#include "weapons/BulletManager.h"

namespace {

using namespace engine;

// A bullet in flight for when the damage model is not linked: one stretch of ray and a move per
// frame, as the real one.
class BenchBullet : public Behaviour, public game::IBulletScript {
public:
    float speed = 120;
    void InitBulletInfo(int, float, float s, float, float, Transform*) override {
        if (s > 0) speed = s;
    }
    bool CheckBulletHitMainPlayer(float) override { return false; }
    void SetAsHoming(Transform*) override {}
    void DisableBullet() override { gameObject()->SetActive(false); }
    void Update() override {
        Transform* t = transform();
        const float step = speed * Time::deltaTime();
        RaycastHit hit;
        if (Physics::Raycast(t->position(), t->forward(), hit, step)) {
            game::BulletInfo info(20.0f, 0);
            game::SendDamage(hit.collider->gameObject(), info);
            return DisableBullet();
        }
        t->SetPosition(t->position() + t->forward() * step);
    }
};
void DescribeBenchBullet(ClassBuilder<BenchBullet>&) {}
const bool kBenchBulletRegistered =
    RegisterClass<BenchBullet, Behaviour>("BenchBullet", &DescribeBenchBullet);

constexpr int kStaticBoxes = 1500;

// The asset root: $TAVIK_ASSETS, else the source tree's assets/ (found from this file's path, or
// from the program's place in the build tree when that path is relative to another folder).
std::filesystem::path AssetRoot() {
    if (const char* env = std::getenv("TAVIK_ASSETS")) return env;
    const auto fromSource = std::filesystem::path(__FILE__).parent_path().parent_path() / "assets";
    if (std::filesystem::exists(fromSource / "Resources")) return fromSource;
    std::error_code ec;
    auto dir = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path();
    for (int i = 0; i < 4 && !dir.empty(); ++i, dir = dir.parent_path())
        if (std::filesystem::exists(dir / "assets" / "Resources")) return dir / "assets";
    return fromSource;
}

struct Range {
    World world{[] {
        WorldOptions o;
        o.assetRoot = AssetRoot();
        return o;
    }()};
    game::BulletManager* bm = nullptr;
    std::mt19937 rng{20261227};
    std::vector<Vector3> origins, directions;

    Range() {
        (void)kBenchBulletRegistered;
        if (!Registry::Find("BulletScript")) {
            const std::string bullet =
                R"({"prefab": {"name": "B", "components": [{"type": "BenchBullet"}]}})";
            Resources::RegisterTemplate("Prefabs/PistolBullet", bullet);
            Resources::RegisterTemplate("Prefabs/ShotgunBullet", bullet);
        }
        game::ConfigManager::ReadBuiltInConfigs();
        Time::SetFixedDeltaTime(1.0f / 30);
        const float half = std::sqrt(static_cast<float>(kStaticBoxes)) * 2.5f;
        std::uniform_real_distribution<float> pos(-half, half), height(0, 12), size(0.5f, 4);
        for (int i = 0; i < kStaticBoxes; ++i) {
            GameObject* go = GameObject::Create("Wall");
            go->transform()->SetPosition(Vector3(pos(rng), height(rng), pos(rng)));
            go->AddComponent<BoxCollider>()->size = Vector3(size(rng), size(rng), size(rng));
        }
        auto* player = game::testing::FakeTavikFPSController::Create();
        GameObject* cam = GameObject::Create("MainCamera");
        cam->SetTag("MainCamera");
        cam->transform()->SetParent(player->transform(), false);
        player->camera = cam->AddComponent<Camera>();
        bm = game::BulletManager::Get();
        std::uniform_real_distribution<float> dir(-1, 1);
        for (int i = 0; i < 4096; ++i) {
            origins.emplace_back(pos(rng), height(rng), pos(rng));
            directions.push_back(Vector3(dir(rng), dir(rng) * 0.2f, dir(rng)).normalized());
        }
        world.Step(1.0 / 30);
    }

    int ActiveBullets() const {
        int n = 0;
        for (const auto& b : bm->MainPistolBulletPool->Objects()) n += b->activeSelf() ? 1 : 0;
        return n;
    }
    // Tops the bullets in flight up to `count`.
    void Fill(int count) {
        static int next = 0;
        for (int n = ActiveBullets(); n < count; ++n, ++next) {
            const auto i = static_cast<std::size_t>(next % static_cast<int>(origins.size()));
            const Vector3 euler = Quaternion::LookRotation(directions[i]).eulerAngles();
            bm->CreatePistolBullet(origins[i], euler, 40, 120, 0);
        }
        if (auto* player = game::FindMainPlayer()) player->GetReplayData().ListFire.clear();
    }
};

void BM_BulletsInFlight(benchmark::State& state) {
    Range range;
    const int count = static_cast<int>(state.range(0));
    double flying = 0;
    for (auto _ : state) {
        // Every timed step has exactly `count` bullets in flight (the spent ones are replaced).
        state.PauseTiming();
        range.Fill(count);
        flying += range.ActiveBullets();
        state.ResumeTiming();
        range.world.Step(1.0 / 30);
    }
    state.counters["bullets"] = flying / static_cast<double>(state.iterations());
}
BENCHMARK(BM_BulletsInFlight)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_EmptyStep(benchmark::State& state) {
    Range range;
    for (auto _ : state) range.world.Step(1.0 / 30);
}
BENCHMARK(BM_EmptyStep)->Unit(benchmark::kMicrosecond);

// Bare ray casts of the stretches the bullets in flight test: from each of `count` bullets placed
// as BulletsInFlight places them, along its heading, one step (4 m) long.
void BM_RayCasts(benchmark::State& state) {
    Range range;
    const int count = static_cast<int>(state.range(0));
    range.Fill(count);
    std::vector<Vector3> from, along;
    for (const auto& b : range.bm->MainPistolBulletPool->Objects()) {
        if (!b->activeSelf()) continue;
        from.push_back(b->transform()->position());
        along.push_back(b->transform()->forward());
    }
    for (auto _ : state) {
        int hits = 0;
        for (std::size_t i = 0; i < from.size(); ++i) {
            RaycastHit hit;
            hits += Physics::Raycast(from[i], along[i], hit, 120.0f / 30) ? 1 : 0;
        }
        benchmark::DoNotOptimize(hits);
    }
    state.counters["rays"] = static_cast<double>(from.size());
}
BENCHMARK(BM_RayCasts)->Arg(200)->Arg(11)->Arg(49)->Unit(benchmark::kMicrosecond);

void BM_ShotgunVolley(benchmark::State& state) {
    Range range;
    const int number = static_cast<int>(state.range(0));
    for (auto _ : state) {
        range.bm->CreateShotGunBullets(Vector3(0, 1.5f, 0), Vector3(0, 0, 0), number, 20, 90, 2);
        state.PauseTiming();
        for (const auto& p : range.bm->MainShotgunBulletPool->Objects()) p->SetActive(false);
        game::FindMainPlayer()->GetReplayData().ListFire.clear();
        state.ResumeTiming();
    }
    state.counters["pellets"] = number + 1;
}
BENCHMARK(BM_ShotgunVolley)->Arg(10)->Arg(48)->Unit(benchmark::kMicrosecond);

}  // namespace
