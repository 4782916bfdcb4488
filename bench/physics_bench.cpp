// Ray casts through Physics::Raycast against Bullet's own rayTest: 1,000 rays into a scene of 500
// boxes (static, rotated, of mixed sizes), the same rays for both.
//   Raycast/engine          Physics::Raycast as game code calls it (transforms synced per query)
//   Raycast/engine_nosync   the same with autoSyncTransforms off (synced once per step)
//   Raycast/bullet          btCollisionWorld::rayTest with a ClosestRayResultCallback
//   RaycastRatio            both timed in the same iteration: ns per ray each, and engine / bullet
#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <random>
#include <vector>

#include "engine/World.h"
#include "engine/physics/Physics.h"

namespace {

using namespace engine;

constexpr int kBoxes = 500;
constexpr int kRays = 1000;
constexpr float kRange = 100;

// Each benchmark builds its own scene, but the fixed seed gives them all the same boxes and rays.
// The world is a member, so it exists before the constructor body creates objects and outlives the
// ray lists.
struct RayScene {
    World world;
    std::vector<Vector3> origins, directions;

    RayScene() {
        std::mt19937 rng(20261227);
        std::uniform_real_distribution<float> pos(-50, 50), height(0, 20), size(0.5f, 4), angle(0, 360);
        for (int i = 0; i < kBoxes; ++i) {
            GameObject* go = GameObject::Create("Box");
            go->transform()->SetPosition(Vector3(pos(rng), height(rng), pos(rng)));
            go->transform()->SetRotation(Quaternion::Euler(angle(rng), angle(rng), angle(rng)));
            go->AddComponent<BoxCollider>()->size = Vector3(size(rng), size(rng), size(rng));
        }
        std::uniform_real_distribution<float> unit(-1, 1);
        for (int i = 0; i < kRays; ++i) {
            origins.emplace_back(pos(rng), height(rng), pos(rng));
            // Shrinking y before normalising tilts rays towards the horizontal, where the boxes
            // spread 100 m against 20 m of height. For example, (0.6, 1, 0.8) would climb at 45
            // degrees but becomes (0.6, 0.3, 0.8), about 17 degrees.
            Vector3 d(unit(rng), unit(rng) * 0.3f, unit(rng));
            // A vector shorter than about 0.001 has no dependable direction, so a fixed one
            // replaces it. Each pass still adds one direction per origin, which keeps the two
            // lists paired by index.
            directions.push_back(d.sqrMagnitude() > 1e-6f ? d.normalized() : Vector3(0, 0, 1));
        }
        // Colliders join Bullet; a second of steps lets the broadphase tree settle, as in a game.
        for (int i = 0; i < 30; ++i) world.Step(1.0 / 30);
    }

    // Returns the number of rays that hit, which gives callers a result to keep alive and a figure
    // to compare with BulletRays.
    int EngineRays() {
        int hits = 0;
        RaycastHit hit;
        for (int i = 0; i < kRays; ++i) hits += Physics::Raycast(origins[i], directions[i], hit, kRange);
        return hits;
    }

    // Casts against the engine's own Bullet world, so both sides test the same colliders. Nothing
    // moves after the constructor's steps, so no transform sync is needed here.
    int BulletRays() {
        btDiscreteDynamicsWorld* bw = world.GetSystem<PhysicsWorld>().bulletWorld();
        int hits = 0;
        for (int i = 0; i < kRays; ++i) {
            btVector3 from(origins[i].x, origins[i].y, origins[i].z);
            // Bullet takes two end points instead of a direction and a range. Directions have unit
            // length, so this segment is exactly as long as the engine's ray.
            Vector3 e = origins[i] + directions[i] * kRange;
            btVector3 to(e.x, e.y, e.z);
            // Made anew for each ray: the callback keeps the closest hit fraction so far, and a
            // reused one would discard farther hits of later rays.
            btCollisionWorld::ClosestRayResultCallback cb(from, to);
            bw->rayTest(from, to, cb);
            hits += cb.hasHit();
        }
        return hits;
    }
};

// Call after the timing loop, when the iteration count is final. The rate flag divides the value
// by the elapsed seconds and the invert flag flips it, leaving nanoseconds per ray: 10 iterations
// are 10,000 rays, or 1e-5, and over 2 ms that gives 0.005, inverted to 200.
void PerRay(benchmark::State& state, int hits) {
    state.counters["ns_per_ray"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kRays * 1e-9,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["hits"] = hits;
}

void RaycastEngine(benchmark::State& state) {
    RayScene scene;
    int hits = 0;
    for (auto _ : state) benchmark::DoNotOptimize(hits = scene.EngineRays());
    PerRay(state, hits);
}

void RaycastEngineNoSync(benchmark::State& state) {
    RayScene scene;
    // Switched off only once the scene is built and stepped. The boxes stay still from then on, so
    // the rays still meet them where they stand.
    Physics::SetAutoSyncTransforms(false);
    int hits = 0;
    for (auto _ : state) benchmark::DoNotOptimize(hits = scene.EngineRays());
    PerRay(state, hits);
}

void RaycastBullet(benchmark::State& state) {
    RayScene scene;
    int hits = 0;
    for (auto _ : state) benchmark::DoNotOptimize(hits = scene.BulletRays());
    PerRay(state, hits);
}

// Running both passes back to back in each iteration lets changes in clock speed or machine load
// fall on both sides alike, which steadies the ratio. The benchmark's own reported time covers the
// two passes together.
void RaycastRatio(benchmark::State& state) {
    RayScene scene;
    using clock = std::chrono::steady_clock;
    double engineNs = 0, bulletNs = 0;
    int engineHits = 0, bulletHits = 0;
    for (auto _ : state) {
        auto t0 = clock::now();
        benchmark::DoNotOptimize(engineHits = scene.EngineRays());
        auto t1 = clock::now();
        benchmark::DoNotOptimize(bulletHits = scene.BulletRays());
        auto t2 = clock::now();
        engineNs += std::chrono::duration<double, std::nano>(t1 - t0).count();
        bulletNs += std::chrono::duration<double, std::nano>(t2 - t1).count();
    }
    const double rays = static_cast<double>(state.iterations()) * kRays;
    state.counters["engine_ns_per_ray"] = engineNs / rays;
    state.counters["bullet_ns_per_ray"] = bulletNs / rays;
    // A ratio of summed times, not a mean of per-iteration ratios, so one odd iteration weighs
    // little. It is 0 if no Bullet time was measured.
    state.counters["ratio"] = bulletNs > 0 ? engineNs / bulletNs : 0;
    state.counters["engine_hits"] = engineHits;
    state.counters["bullet_hits"] = bulletHits;
}

}  // namespace

BENCHMARK(RaycastEngine)->Name("Raycast/engine")->Unit(benchmark::kMicrosecond);
BENCHMARK(RaycastEngineNoSync)->Name("Raycast/engine_nosync")->Unit(benchmark::kMicrosecond);
BENCHMARK(RaycastBullet)->Name("Raycast/bullet")->Unit(benchmark::kMicrosecond);
BENCHMARK(RaycastRatio)->Unit(benchmark::kMicrosecond);
