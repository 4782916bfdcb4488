// The time-scale records of a replay, applied to the engine as the replayed attacker applies them:
// the input is an EndTime and a list of (time scale, physics step, real time) triples as raw
// floats. Every record, accepted by the run's check or not, goes through the engine's setters and
// a frame follows: no frame may take more fixed steps than its game time (the largest frame time
// at the scale in force) over the step in force, which is never below the engine's floor, and the
// clocks stay numbers. A run the check accepts sets only the game's own scales and steps.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "FuzzSupport.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "foundation/RecordChecks.h"

namespace {

struct StepCounter : engine::Behaviour {
    int steps = 0;
    void FixedUpdate() override { ++steps; }
};

float FloatAt(const std::uint8_t* data, std::size_t at) {
    float f;
    std::memcpy(&f, data + at, sizeof f);
    return f;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    if (size < 4) return 0;
    game::MissionReplayData run;
    run.EndTime = FloatAt(data, 0);
    run.ListPos.push_back({0, 0, 0, 0});
    run.ListRot.push_back({0, 0});
    constexpr std::size_t kMaxRecords = 8;  // a frame each: enough to meet every kind of value
    for (std::size_t at = 4; at + 12 <= size && run.ListTimeScale.size() < kMaxRecords; at += 12)
        run.ListTimeScale.push_back({FloatAt(data, at), FloatAt(data, at + 4), FloatAt(data, at + 8)});

    const bool accepted = !game::CheckRun(run, game::RunKind::BaseAttack, nullptr);
    if (accepted)
        for (const auto& t : run.ListTimeScale)
            if (!(t.timeScale >= 0 && t.timeScale <= game::RunLimits::kMaxTimeScale) ||
                !(t.fixedDeltaTime >= game::RunLimits::kMinFixedDeltaTime &&
                  t.fixedDeltaTime <= game::RunLimits::kMaxFixedDeltaTime))
                std::abort();

    // One World for every input (making one costs far more than the frames): each input starts
    // from the engine's own scale and step.
    static engine::World world;
    static StepCounter* counter = [] {
        auto* c = engine::GameObject::Create("Counter")->AddComponent<StepCounter>();
        world.Step(0.0);
        return c;
    }();
    constexpr double kFrame = 1.0 / 300.0;  // short frames: the bound is the same, the steps fewer
    // What the last input left over is stepped away first (a frame of no game time).
    engine::Time::SetTimeScale(0);
    engine::Time::SetFixedDeltaTime(0.02f);
    world.Step(kFrame);
    engine::Time::SetTimeScale(1);
    for (const auto& t : run.ListTimeScale) {
        // What the last frames left over is less than the step they took.
        const double leftOver = engine::Time::fixedDeltaTime();
        engine::Time::SetTimeScale(t.timeScale);
        engine::Time::SetFixedDeltaTime(t.fixedDeltaTime);
        const float step = engine::Time::fixedDeltaTime();
        if (!(step >= engine::Time::kMinFixedDeltaTime)) std::abort();
        const double frame = std::min(kFrame, static_cast<double>(engine::Time::maximumDeltaTime()));
        const int most = static_cast<int>(std::ceil((frame * engine::Time::timeScale() + leftOver) / step)) + 2;
        const int before = counter->steps;
        world.Step(kFrame);
        if (counter->steps - before > most) std::abort();
        if (!std::isfinite(engine::Time::time()) || !std::isfinite(engine::Time::timeScale()) ||
            !std::isfinite(engine::Time::fixedDeltaTime()))
            std::abort();
    }
    return 0;
}
