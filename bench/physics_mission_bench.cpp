// Physics at mission scale: static level geometry (1,500 boxes, and 10,000), 30 enemies with 12
// kinematic hit-box bones each, all enemies moved and posed every frame, then 350 ray casts.
//   MissionRays/auto/N        the casts with the default sync before each query (the moves of the
//                             frame reach Bullet in the first one)
//   MissionRays/explicit/N    the same casts after one explicit SyncTransforms (not timed)
//   MissionRaysRatio/N/M      both in one run: the auto casts against one SyncTransforms and the
//                             casts (ratio), and against the casts alone (ratio_casts_only);
//                             M = 1: the enemies move every frame, 0: nothing moves
//   MissionFrame/N            a whole frame: the moves, the frame's fixed steps, the casts
//   FixedStepIdle/N           one fixed step of the physics layer with nothing moving, against
//                             Bullet's own stepSimulation of the same world (ratio)
//   AddBody/N                 a new box with a Rigidbody joining a scene of N static boxes (per body)
#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <cmath>
#include <random>
#include <vector>

#include "engine/Time.h"
#include "engine/World.h"
#include "engine/physics/Physics.h"

namespace {

using namespace engine;
using Clock = std::chrono::steady_clock;

constexpr int kEnemies = 30;
constexpr int kBones = 12;
constexpr int kRays = 350;

struct MissionScene {
    World world;
    std::vector<Transform*> enemies;
    std::vector<Transform*> bones;
    std::vector<Vector3> origins, directions;
    int frame = 0;

    explicit MissionScene(int staticBoxes) {
        Time::SetFixedDeltaTime(1.0f / 50);
        std::mt19937 rng(20261227);
        const float half = std::sqrt(static_cast<float>(staticBoxes)) * 2.5f;
        std::uniform_real_distribution<float> pos(-half, half), height(0, 12), size(0.5f, 4), angle(0, 360);
        for (int i = 0; i < staticBoxes; ++i) {
            GameObject* go = GameObject::Create("Wall");
            go->transform()->SetPosition(Vector3(pos(rng), height(rng), pos(rng)));
            go->transform()->SetRotation(Quaternion::Euler(0, angle(rng), 0));
            go->AddComponent<BoxCollider>()->size = Vector3(size(rng), size(rng), size(rng));
        }
        // A humanoid's hit boxes: parent, local position, radius, height, axis.
        struct BoneDef {
            int parent;  // -1: the enemy's root
            Vector3 at;
            float radius, height;
            int axis;
        };
        static const BoneDef kSkeleton[kBones] = {
            {-1, {0, 1.0f, 0}, 0.15f, 0.35f, 0},     // hips
            {0, {0, 0.2f, 0}, 0.14f, 0.3f, 1},       // spine
            {1, {0, 0.25f, 0}, 0.17f, 0.4f, 0},      // chest
            {2, {0, 0.35f, 0}, 0.12f, 0.3f, 1},      // head
            {2, {-0.3f, 0.05f, 0}, 0.06f, 0.3f, 0},  // upper arms
            {4, {-0.3f, 0, 0}, 0.05f, 0.3f, 0},      // lower arms
            {2, {0.3f, 0.05f, 0}, 0.06f, 0.3f, 0},    {6, {0.3f, 0, 0}, 0.05f, 0.3f, 0},
            {0, {-0.12f, -0.3f, 0}, 0.08f, 0.45f, 1},  // upper legs
            {8, {0, -0.45f, 0}, 0.06f, 0.45f, 1},      // lower legs
            {0, {0.12f, -0.3f, 0}, 0.08f, 0.45f, 1},  {10, {0, -0.45f, 0}, 0.06f, 0.45f, 1},
        };
        for (int e = 0; e < kEnemies; ++e) {
            GameObject* enemy = GameObject::Create("Enemy");
            enemy->transform()->SetPosition(Vector3(pos(rng), 0, pos(rng)));
            enemies.push_back(enemy->transform());
            std::vector<Transform*> own;
            for (const BoneDef& d : kSkeleton) {
                GameObject* bone = GameObject::Create("Bone");
                bone->transform()->SetParent(
                    d.parent < 0 ? enemy->transform() : own[static_cast<size_t>(d.parent)], false);
                bone->transform()->SetLocalPosition(d.at);
                auto* hitBox = bone->AddComponent<CapsuleCollider>();
                hitBox->radius = d.radius;
                hitBox->height = d.height;
                hitBox->direction = d.axis;
                bone->AddComponent<Rigidbody>()->isKinematic = true;
                own.push_back(bone->transform());
                bones.push_back(bone->transform());
            }
        }
        std::uniform_real_distribution<float> unit(-1, 1);
        for (int i = 0; i < kRays; ++i) {
            origins.emplace_back(pos(rng), height(rng), pos(rng));
            Vector3 d(unit(rng), unit(rng) * 0.3f, unit(rng));
            directions.push_back(d.sqrMagnitude() > 1e-6f ? d.normalized() : Vector3(0, 0, 1));
        }
        for (int i = 0; i < 30; ++i) world.Step(1.0 / 30);
    }

    // What a frame of the game does to the enemies: they walk and their animation poses the bones.
    void MoveEnemies() {
        ++frame;
        const float t = static_cast<float>(frame) * 0.033f;
        for (size_t e = 0; e < enemies.size(); ++e)
            enemies[e]->Translate(Vector3(std::sin(t + static_cast<float>(e)) * 0.05f, 0, 0.05f),
                                  Space::World);
        for (size_t b = 0; b < bones.size(); ++b)
            bones[b]->SetLocalRotation(Quaternion::Euler(std::sin(t + static_cast<float>(b)) * 10, 0, 0));
    }

    int Rays() {
        int hits = 0;
        RaycastHit hit;
        for (int i = 0; i < kRays; ++i) hits += Physics::Raycast(origins[i], directions[i], hit, 60);
        return hits;
    }
};

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

void MissionRaysAuto(benchmark::State& state) {
    MissionScene scene(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        scene.MoveEnemies();
        auto t0 = Clock::now();
        benchmark::DoNotOptimize(scene.Rays());
        state.SetIterationTime(Seconds(Clock::now() - t0));
    }
}

void MissionRaysExplicit(benchmark::State& state) {
    MissionScene scene(static_cast<int>(state.range(0)));
    Physics::SetAutoSyncTransforms(false);
    for (auto _ : state) {
        scene.MoveEnemies();
        Physics::SyncTransforms();
        auto t0 = Clock::now();
        benchmark::DoNotOptimize(scene.Rays());
        state.SetIterationTime(Seconds(Clock::now() - t0));
    }
}

void MissionRaysRatio(benchmark::State& state) {
    MissionScene scene(static_cast<int>(state.range(0)));
    const bool moving = state.range(1) != 0;
    double autoS = 0, syncS = 0, castsS = 0;
    int autoHits = 0, explicitHits = 0;
    for (auto _ : state) {
        Physics::SetAutoSyncTransforms(true);
        if (moving) scene.MoveEnemies();
        auto t0 = Clock::now();
        benchmark::DoNotOptimize(autoHits = scene.Rays());
        autoS += Seconds(Clock::now() - t0);

        Physics::SetAutoSyncTransforms(false);
        if (moving) scene.MoveEnemies();
        t0 = Clock::now();
        Physics::SyncTransforms();
        auto t1 = Clock::now();
        benchmark::DoNotOptimize(explicitHits = scene.Rays());
        syncS += Seconds(t1 - t0);
        castsS += Seconds(Clock::now() - t1);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["auto_us"] = autoS / n * 1e6;          // casts, the frame's moves synced in them
    state.counters["sync_us"] = syncS / n * 1e6;          // the explicit SyncTransforms
    state.counters["casts_us"] = castsS / n * 1e6;        // the casts after it
    state.counters["ratio"] = autoS / (syncS + castsS);   // against one sync and the casts
    state.counters["ratio_casts_only"] = autoS / castsS;  // against the casts alone
    state.counters["hits"] = autoHits;
    state.counters["hits_explicit"] = explicitHits;
}

// The sync alone: the frame's moves brought to Bullet by a query that finds nothing.
void SyncMoves(benchmark::State& state) {
    MissionScene scene(static_cast<int>(state.range(0)));
    RaycastHit hit;
    for (auto _ : state) {
        scene.MoveEnemies();
        auto t0 = Clock::now();
        benchmark::DoNotOptimize(Physics::Raycast(Vector3(0, 1000, 0), Vector3::up, hit, 1));
        state.SetIterationTime(Seconds(Clock::now() - t0));
    }
}

// A whole frame of the mission: enemies move, the frame's fixed steps, then the casts.
void MissionFrame(benchmark::State& state) {
    MissionScene scene(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        scene.MoveEnemies();
        scene.world.Step(1.0 / 30);
        benchmark::DoNotOptimize(scene.Rays());
    }
}

void FixedStepIdle(benchmark::State& state) {
    MissionScene scene(static_cast<int>(state.range(0)));
    PhysicsWorld& pw = scene.world.GetSystem<PhysicsWorld>();
    btDiscreteDynamicsWorld* bw = pw.bulletWorld();
    const float dt = Time::fixedDeltaTime();
    double engineS = 0, bulletS = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        pw.FixedStep(dt);
        auto t1 = Clock::now();
        bw->stepSimulation(dt, 0, dt);
        engineS += Seconds(t1 - t0);
        bulletS += Seconds(Clock::now() - t1);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["engine_us"] = engineS / n * 1e6;
    state.counters["bullet_us"] = bulletS / n * 1e6;
    state.counters["ratio"] = bulletS > 0 ? engineS / bulletS : 0;
}

void AddBody(benchmark::State& state) {
    MissionScene scene(static_cast<int>(state.range(0)));
    RaycastHit hit;
    int64_t bodies = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        GameObject* go = GameObject::Create("Crate");
        go->transform()->SetPosition(Vector3(0, 30, 0));
        go->AddComponent<BoxCollider>();
        go->AddComponent<Rigidbody>()->AddForce(Vector3(0, 1, 0), ForceMode::Impulse);  // joins at once
        state.SetIterationTime(Seconds(Clock::now() - t0));
        DestroyImmediate(go);
        ++bodies;
    }
    state.counters["bodies"] = static_cast<double>(bodies);
}

}  // namespace

BENCHMARK(MissionRaysAuto)
    ->Name("MissionRays/auto")
    ->Arg(1500)
    ->Arg(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(MissionRaysExplicit)
    ->Name("MissionRays/explicit")
    ->Arg(1500)
    ->Arg(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(MissionRaysRatio)
    ->ArgNames({"boxes", "moving"})
    ->ArgsProduct({{1500, 10000}, {1, 0}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(SyncMoves)->Arg(1500)->Arg(10000)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(MissionFrame)->Arg(1500)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(FixedStepIdle)->Arg(1500)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(AddBody)->Arg(200)->Arg(2000)->UseManualTime()->Unit(benchmark::kMicrosecond);
