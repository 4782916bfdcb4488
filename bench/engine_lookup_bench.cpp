// Costs of the engine core that must follow the work, not the size of the world:
//   Find/*              lookups by type, interface, tag and name in a scene of 2,000 objects
//                       (30 enemies, one game manager, the rest props with a behaviour of their own)
//   TransformRead/D     reading the world position of a transform D deep, nothing changed
//   TransformLeafMove/D the deepest transform moved, then read (depth 1 and 64)
//   DestroyWithRoutines/N  N objects, each running a routine, destroyed in one frame (per object)
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "engine/Routine.h"
#include "engine/World.h"

namespace {

using namespace engine;
using Clock = std::chrono::steady_clock;

// Not derived from Behaviour, so a search for it has to match objects by an interface rather than
// by a component class. Enemy is the only implementer here, so the search should find the same
// objects as one for Enemy.
class ITargetable {
public:
    virtual ~ITargetable() = default;
    virtual int Priority() const = 0;
};

struct Prop : Behaviour {
    void Update() override {}
};
struct Enemy : Behaviour, ITargetable {
    int Priority() const override { return 1; }
    void Update() override {}
};
struct GameManager : Behaviour {
    void Update() override {}
};

struct LookupScene {
    World world;
    LookupScene() {
        for (int i = 0; i < 2000; ++i) {
            // Matches i = 0, 66, ... 1914, which is 30 enemies; 1980 is left out because 1980 / 66
            // is 30. The manager's index 1000 is no multiple of 66, so this branch can't swallow
            // it.
            if (i % 66 == 0 && i / 66 < 30) {
                GameObject* go = GameObject::Create("Enemy" + std::to_string(i));
                go->SetTag("Enemy");
                go->AddComponent<Enemy>();
            } else if (i == 1000) {
                GameObject::Create("GameManager")->AddComponent<GameManager>();
            } else {
                // 1,969 indices end up here. Those divisible by 4 also get a child, 484 in all, so
                // the scene holds 2,484 objects, not just the 2,000 of the loop.
                GameObject* go = GameObject::Create("Prop");
                go->AddComponent<Prop>();
                // Some hierarchy, as levels have.
                if (i % 4 == 0) GameObject::Create("Part")->transform()->SetParent(go->transform());
            }
        }
        world.Step(1.0 / 30);
    }
};

void FindObjectsOfTypeBench(benchmark::State& state) {
    LookupScene scene;
    size_t n = 0;
    for (auto _ : state) benchmark::DoNotOptimize(n = FindObjectsOfType<Enemy>().size());
    // Should read 30; another number means the scene or the lookup has changed and the timings no
    // longer compare.
    state.counters["found"] = static_cast<double>(n);
}

void FindObjectOfTypeBench(benchmark::State& state) {
    LookupScene scene;
    for (auto _ : state) benchmark::DoNotOptimize(FindObjectOfType<GameManager>());
}

void FindObjectsOfInterfaceBench(benchmark::State& state) {
    LookupScene scene;
    size_t n = 0;
    for (auto _ : state) benchmark::DoNotOptimize(n = FindObjectsOfType<ITargetable>().size());
    state.counters["found"] = static_cast<double>(n);
}

void FindGameObjectsWithTagBench(benchmark::State& state) {
    LookupScene scene;
    size_t n = 0;
    for (auto _ : state) benchmark::DoNotOptimize(n = GameObject::FindGameObjectsWithTag("Enemy").size());
    state.counters["found"] = static_cast<double>(n);
}

void FindByNameBench(benchmark::State& state) {
    LookupScene scene;
    // The name occurs once, on an object created about halfway through the scene, among many that
    // share the name Prop.
    for (auto _ : state) benchmark::DoNotOptimize(GameObject::Find("GameManager"));
}

// A chain of `depth` transforms; the last one is read.
struct Chain {
    World world;
    // Root first, deepest last, so back() is the leaf; at depth 1 the leaf is the root itself.
    std::vector<Transform*> t;
    explicit Chain(int depth) {
        for (int i = 0; i < depth; ++i) {
            Transform* x = GameObject::Create("t")->transform();
            // Parenting comes before the local pose is set, so each level ends with the same local
            // offset and rotation whatever its parent's pose.
            if (!t.empty()) x->SetParent(t.back(), false);
            x->SetLocalPosition(Vector3(0.1f, 0.2f, 0.3f));
            // With a turn at every level, the leaf's world position depends on the rotations above
            // it and not just on a sum of offsets.
            x->SetLocalRotation(Quaternion::Euler(1, 2, 3));
            t.push_back(x);
        }
    }
};

void TransformRead(benchmark::State& state) {
    Chain c(static_cast<int>(state.range(0)));
    Transform* leaf = c.t.back();
    for (auto _ : state) benchmark::DoNotOptimize(leaf->position());
}

void TransformLeafMove(benchmark::State& state) {
    Chain c(static_cast<int>(state.range(0)));
    Transform* leaf = c.t.back();
    float x = 0;
    for (auto _ : state) {
        // Moves the leaf between reads, so that a position kept from the previous read no longer
        // holds. The ancestors stay still, which leaves their part of the result unchanged.
        x += 0.001f;
        leaf->SetLocalPosition(Vector3(x, 0.2f, 0.3f));
        benchmark::DoNotOptimize(leaf->position());
    }
}

struct Runner : Behaviour {
    Routine Loop() {
        // Never finishes, so every object still has a live routine when it is destroyed.
        for (;;) co_await NextFrame{};
    }
};

// Each iteration needs a fresh world because the timed part uses up its objects. Building and
// tearing down happen with the timer paused, and a separate clock feeds the two counters.
void DestroyWithRoutines(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    double seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<World>();
        std::vector<GameObject*> objects;
        objects.reserve(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            GameObject* go = GameObject::Create("Bullet(Clone)");
            auto* r = go->AddComponent<Runner>();
            r->StartCoroutine(r->Loop());
            objects.push_back(go);
        }
        // Runs the routines up to a wait before the clock starts, so the timed frame meets them
        // suspended and not newly started.
        world->Step(1.0 / 30);
        state.ResumeTiming();
        auto t0 = Clock::now();
        for (GameObject* go : objects) Destroy(go);
        // Timed together with the Destroy calls, so that any work they leave to the frame is
        // counted too.
        world->Step(1.0 / 30);
        seconds += std::chrono::duration<double>(Clock::now() - t0).count();
        state.PauseTiming();
        // Released while paused, and before the next iteration builds its own, so two worlds never
        // exist at once here.
        world.reset();
        state.ResumeTiming();
    }
    // With n = 1000 and 0.05 s over 5 iterations, an iteration takes 0.01 s: 10 us per object and
    // 10 ms per frame.
    state.counters["us_per_object"] = seconds / static_cast<double>(state.iterations()) / n * 1e6;
    state.counters["ms_per_frame"] = seconds / static_cast<double>(state.iterations()) * 1e3;
}

}  // namespace

// The shared Find/ prefix lets one filter select all the lookups.
BENCHMARK(FindObjectsOfTypeBench)->Name("Find/ObjectsOfType");
BENCHMARK(FindObjectOfTypeBench)->Name("Find/ObjectOfType");
BENCHMARK(FindObjectsOfInterfaceBench)->Name("Find/ObjectsOfInterface");
BENCHMARK(FindGameObjectsWithTagBench)->Name("Find/GameObjectsWithTag");
BENCHMARK(FindByNameBench)->Name("Find/ByName");
BENCHMARK(TransformRead)->Arg(1)->Arg(64);
BENCHMARK(TransformLeafMove)->Arg(1)->Arg(64);
// If the cost follows the work, us_per_object stays about level from 1,000 to 16,000 objects while
// ms_per_frame grows some 16 times. The fixed count of 5 limits the untimed setup, which the
// library doesn't weigh when it picks a count itself.
BENCHMARK(DestroyWithRoutines)->Arg(1000)->Arg(16000)->Unit(benchmark::kMillisecond)->Iterations(5);
