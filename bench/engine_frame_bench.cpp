// The frame loop's own cost per behaviour: 10,000 behaviours with an Update, and with a routine each.
#include <benchmark/benchmark.h>

#include "engine/Routine.h"
#include "engine/World.h"

namespace {

struct Ticker : engine::Behaviour {
    // The increment is nearly all the work an Update does here, so the measured time is mostly the
    // engine's cost of reaching each behaviour.
    int n = 0;
    void Update() override { ++n; }
};

struct Waiter : engine::Behaviour {
    int n = 0;
    // The routine suspends once per pass and never returns, so the number of live routines stays
    // at count for the whole run.
    engine::Routine Loop() {
        for (;;) {
            ++n;
            co_await engine::NextFrame{};
        }
    }
};

void FrameUpdateOnly(benchmark::State& state) {
    engine::World world;
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) engine::GameObject::Create("t")->AddComponent<Ticker>();
    // One frame before the timing starts, so that work done only on a first frame stays out of the
    // result.
    world.Step(1.0 / 30);
    for (auto _ : state) world.Step(1.0 / 30);
    // Inverting the rate gives time divided by behaviour updates: a 500 us frame over 10,000
    // behaviours shows as 50 ns.
    state.counters["ns_per_behaviour"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * count,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void FrameWithRoutines(benchmark::State& state) {
    engine::World world;
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        auto* w = engine::GameObject::Create("w")->AddComponent<Waiter>();
        // Waiter has no Start of its own, so its routine has to be started here.
        w->StartCoroutine(w->Loop());
    }
    world.Step(1.0 / 30);
    for (auto _ : state) world.Step(1.0 / 30);
    state.counters["ns_per_behaviour"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * count,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(FrameUpdateOnly)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(FrameWithRoutines)->Arg(10000)->Unit(benchmark::kMicrosecond);
