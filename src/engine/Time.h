#pragma once
// The clock and the game's view of time.
#include <cstdint>

namespace engine {

// Real time source. Tests and the headless runner use ManualClock to step exact real time.
class Clock {
public:
    virtual ~Clock() = default;
    virtual double Now() = 0;  // seconds, monotonic
};

class ManualClock final : public Clock {
public:
    double Now() override { return now_; }
    void Advance(double seconds) { now_ += seconds; }
    void Set(double seconds) { now_ = seconds; }

private:
    double now_ = 0;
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
    static void SetTimeScale(float s);
    static float deltaTime();          // fixedDeltaTime while in a fixed step
    static float unscaledDeltaTime();
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float dt);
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
