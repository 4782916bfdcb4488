#pragma once
// The clock and the game's view of time.
#include <atomic>
#include <chrono>
#include <cstdint>

namespace engine {

// Real time source, and the wall clock of the game's dates (see WallClock.h). Tests and the
// headless runner use ManualClock to step exact real time; its wall clock moves with it.
class Clock {
public:
    virtual ~Clock() = default;
    virtual double Now() = 0;  // seconds, monotonic
    // The date and time of day. By default the system's; safe from any thread.
    virtual std::chrono::system_clock::time_point WallNow() { return std::chrono::system_clock::now(); }
};

class ManualClock final : public Clock {
public:
    // The wall clock starts at the system's time when the clock is made, unless given.
    ManualClock() : ManualClock(std::chrono::system_clock::now()) {}
    explicit ManualClock(std::chrono::system_clock::time_point wallStart) { SetWallTime(wallStart); }

    double Now() override { return now_.load(std::memory_order_relaxed); }
    void Advance(double seconds) { now_.store(Now() + seconds, std::memory_order_relaxed); }
    void Set(double seconds) { now_.store(seconds, std::memory_order_relaxed); }

    // The start's wall time plus the seconds stepped since (Advance and Set move both clocks).
    std::chrono::system_clock::time_point WallNow() override;
    // The wall clock reads `wall` now, and moves on from there with the clock.
    void SetWallTime(std::chrono::system_clock::time_point wall);

private:
    std::atomic<double> now_{0};
    std::atomic<int64_t> wallAtZeroNs_{0};  // the wall time at Now() == 0, ns since 1970
};

class SteadyClock final : public Clock {
public:
    double Now() override;
};

struct TimeState {
    float timeScale = 1.0f;
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;  // one frame never advances game time by more
    double time = 0;                        // scaled, since start
    double unscaledTime = 0;
    double fixedTime = 0;
    double realtimeSinceStartup = 0;
    double levelLoadTime = 0;               // `time` when the last single scene load finished
    int64_t frameCount = 0;
    bool inFixedStep = false;
    double fixedAccumulator = 0;
};

// Static facade over the current World's time.
class Time {
public:
    static float timeScale();
    // Clamped to 0 … 100 (logged); NaN and infinities are refused (logged) and the scale stays.
    static void SetTimeScale(float s);
    static float deltaTime();          // fixedDeltaTime while in a fixed step
    static float unscaledDeltaTime();
    static float fixedDeltaTime();
    // A step within kMinFixedDeltaTime … kMaxFixedDeltaTime; any other value (NaN, infinities
    // included) is refused with a log line and the step stays.
    static void SetFixedDeltaTime(float dt);
    static constexpr float kMinFixedDeltaTime = 0.001f;
    static constexpr float kMaxFixedDeltaTime = 10.0f;
    static float maximumDeltaTime();
    static void SetMaximumDeltaTime(float dt);
    static float time();               // fixed time while in a fixed step
    static double timeAsDouble();
    static float unscaledTime();
    static float fixedTime();
    static float realtimeSinceStartup();
    static float timeSinceLevelLoad();
    static int frameCount();
};

}  // namespace engine
