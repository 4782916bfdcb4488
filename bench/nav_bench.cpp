// Navigation costs on a 100 m x 100 m floor with 60 box obstacles:
//   - one step of 100 agents walking to far destinations (NavigationWorld::AfterUpdate);
//   - a path query across the mesh through NavMesh::CalculatePath, beside Detour's own
//     findNearestPoly x2 + findPath + findStraightPath for the same query (the layer's overhead is
//     the ratio of the two).
#include <benchmark/benchmark.h>

#include <recastnavigation/DetourNavMeshQuery.h>

#include <memory>
#include <vector>

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/World.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavigationWorld.h"

using namespace engine;

namespace {

// A 100 m floor with its obstacles and walkers. The generator starts from the same state in each
// arena and the obstacles are drawn before the agents, so the obstacle layout doesn't depend on
// agentCount and both path benchmarks query the same one.
struct Arena {
    std::unique_ptr<World> world;
    NavigationWorld* nav = nullptr;
    std::vector<NavMeshAgent*> agents;
    uint32_t rng = 12345;

    // Unsigned overflow wraps the state modulo 2^32. The top 24 bits are kept because a float
    // holds them exactly, so the result stays below 1: the largest state gives 16777215 /
    // 16777216.
    float Next() {
        rng = rng * 1664525u + 1013904223u;
        return static_cast<float>(rng >> 8) / static_cast<float>(1u << 24);
    }
    // Draws points up to 2 m inside the floor's edge until one lies within 1 m of the mesh, and
    // returns the mesh position found. After 100 misses it returns the origin, which isn't checked
    // against the mesh.
    Vector3 RandomPoint() {
        for (int tries = 0; tries < 100; ++tries) {
            NavMeshHit hit;
            Vector3 p(Next() * 96 - 48, 0, Next() * 96 - 48);
            if (nav->SamplePosition(p, hit, 1.0f, NavMesh::AllAreas)) return hit.position;
        }
        return Vector3::zero;
    }

    explicit Arena(int agentCount) {
        Log::SetLevel(LogLevel::Warn);
        world = std::make_unique<World>();
        nav = &world->GetSystem<NavigationWorld>();
        NavMeshBuildInput in;
        // Centred at -0.1 and 0.2 thick, so the walking surface is at y = 0, the height that the
        // random points and kFrom/kTo use.
        in.AddBox({0, -0.1f, 0}, {100, 0.2f, 100});
        for (int i = 0; i < 60; ++i) {
            // Centres stay within 45 m and sides under 5 m, so a box reaches at most 47.5 m out
            // and never overhangs the floor.
            Vector3 c(Next() * 90 - 45, 1, Next() * 90 - 45);
            in.AddBox(c, {1 + Next() * 4, 2, 1 + Next() * 4}, NavArea::NotWalkable);
        }
        if (!nav->Build(in, NavMeshBuildSettings{})) std::abort();
        for (int i = 0; i < agentCount; ++i) {
            GameObject* go = GameObject::Create("Agent");
            go->transform()->SetPosition(RandomPoint());
            auto* a = go->AddComponent<NavMeshAgent>();
            a->SetDestination(RandomPoint());
            agents.push_back(a);
        }
    }
};

void BM_AgentsStep(benchmark::State& state) {
    Arena arena(100);
    int n = 0;
    for (auto _ : state) {
        // Called directly instead of through World::Step, so only navigation work is timed.
        arena.nav->AfterUpdate(1.0f / 30);
        // Every 64 steps, about 2.1 simulated seconds, agents within 1 m of their goal get a new
        // one; otherwise the crowd would come to rest and the steps would get cheaper. Choosing
        // the points runs path-free mesh lookups, kept out of the timing.
        if (++n % 64 == 0) {
            state.PauseTiming();
            for (auto* a : arena.agents)
                if (a->remainingDistance() < 1.0f) a->SetDestination(arena.RandomPoint());
            state.ResumeTiming();
        }
    }
    state.counters["agents"] = 100;
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_AgentsStep)->Unit(benchmark::kMicrosecond);

const Vector3 kFrom{-47, 0, -47};
const Vector3 kTo{47, 0, 47};

void BM_PathFacade(benchmark::State& state) {
    Arena arena(0);
    NavMeshPath path;
    for (auto _ : state) {
        bool ok = NavMesh::CalculatePath(kFrom, kTo, NavMesh::AllAreas, path);
        benchmark::DoNotOptimize(ok);
    }
    state.counters["corners"] = static_cast<double>(path.corners.size());
}
BENCHMARK(BM_PathFacade)->Unit(benchmark::kMicrosecond);

void BM_PathDetourRaw(benchmark::State& state) {
    Arena arena(0);
    dtNavMeshQuery* q = arena.nav->query();
    dtQueryFilter filter;
    // The same area mask as the facade's query, and the layer's own search extents below, keep the
    // two benchmarks comparable.
    NavigationWorld::FillFilter(filter, NavMesh::AllAreas);
    const Vector3 e = arena.nav->pathExtents();
    const float ext[3] = {e.x, e.y, e.z};
    const float a[3] = {kFrom.x, kFrom.y, kFrom.z};
    const float b[3] = {kTo.x, kTo.y, kTo.z};
    // Allocated once, outside the timed loop. The sizes must match the limits of 1024 polygons and
    // 256 corners passed to the calls below.
    std::vector<dtPolyRef> polys(1024);
    std::vector<float> straight(256 * 3);
    int ns = 0;
    for (auto _ : state) {
        float sp[3], ep[3];
        dtPolyRef s = 0, t = 0;
        q->findNearestPoly(a, ext, &filter, &s, sp);
        q->findNearestPoly(b, ext, &filter, &t, ep);
        int n = 0;
        q->findPath(s, t, sp, ep, &filter, polys.data(), &n, 1024);
        q->findStraightPath(sp, ep, polys.data(), n, straight.data(), nullptr, nullptr, &ns, 256);
        benchmark::DoNotOptimize(ns);
    }
    state.counters["corners"] = ns;
}
BENCHMARK(BM_PathDetourRaw)->Unit(benchmark::kMicrosecond);

}  // namespace
