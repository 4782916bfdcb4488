#pragma once
// Particle systems as counts with lifetimes: each live particle is only its remaining life, so
// counts, "is alive" and "is playing" follow the settings exactly and deterministically; nothing is
// drawn and particles have no positions.
//
// A playing system runs cycles of main().duration seconds (after startDelay), emitting
// emission().rateOverTime particles a second plus its bursts; each particle lives startLifetime
// seconds. Without loop, emission ends at the end of the first cycle and the system stops by itself
// once its last particle has died (isPlaying turns false then). Stop ends emission at once (the
// live particles still run out unless asked to clear). The render system steps every enabled
// system after Update with the frame's scaled time (unscaled with useUnscaledTime) times
// simulationSpeed. Children are the particle systems on the object's descendants.
//
// Scene files: {"main": {"duration": 2, "loop": false, ...}, "emission": {"rateOverTime": 0,
// "bursts": [{"time": 0, "count": 30}]}} (missing keys keep their defaults).
#include <nlohmann/json_fwd.hpp>

#include <vector>

#include "engine/Math.h"
#include "engine/render/Renderer.h"

namespace engine {

enum class ParticleSystemStopBehavior { StopEmittingAndClear = 0, StopEmitting = 1 };
// What happens to the object once the system has stopped and its particles are gone.
enum class ParticleSystemStopAction { None = 0, Disable = 1, Destroy = 2 };

struct ParticleMainModule {
    float duration = 5.0f;
    bool loop = true;
    float startLifetime = 5.0f;
    float startSpeed = 5.0f;
    float startSize = 1.0f;
    Color startColor = Color::white;
    float startDelay = 0.0f;
    float simulationSpeed = 1.0f;
    bool playOnAwake = true;
    int maxParticles = 1000;
    bool useUnscaledTime = false;
    ParticleSystemStopAction stopAction = ParticleSystemStopAction::None;
};

struct ParticleBurst {
    float time = 0.0f;      // seconds into the cycle
    int count = 30;
    int cycleCount = 1;     // how many times per cycle; 0 repeats for the whole cycle
    float repeatInterval = 0.01f;
};

struct ParticleEmissionModule {
    bool enabled = true;
    float rateOverTime = 10.0f;
    std::vector<ParticleBurst> bursts;
    int burstCount() const { return static_cast<int>(bursts.size()); }
    void SetBursts(std::vector<ParticleBurst> b) { bursts = std::move(b); }
};

void to_json(nlohmann::json& j, const ParticleMainModule& m);
void from_json(const nlohmann::json& j, ParticleMainModule& m);
void to_json(nlohmann::json& j, const ParticleBurst& b);
void from_json(const nlohmann::json& j, ParticleBurst& b);
void to_json(nlohmann::json& j, const ParticleEmissionModule& m);
void from_json(const nlohmann::json& j, ParticleEmissionModule& m);

class ParticleSystem : public Behaviour {
public:
    ParticleMainModule mainModule;
    ParticleEmissionModule emissionModule;
    ParticleMainModule& main() { return mainModule; }
    const ParticleMainModule& main() const { return mainModule; }
    ParticleEmissionModule& emission() { return emissionModule; }

    // Starts (from the beginning of a cycle) a stopped system, resumes a paused one; a playing
    // one goes on.
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true,
              ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    void Pause(bool withChildren = true);
    // Removes every live particle (the state stays as it is).
    void Clear(bool withChildren = true);
    // Live particles, or emission still to come.
    bool IsAlive(bool withChildren = true) const;
    // Runs t seconds at once (restart: from the beginning, live particles cleared) and leaves the
    // system paused there (or stopped when it ran out).
    void Simulate(float t, bool withChildren = true, bool restart = true, bool fixedTimeStep = true);
    // Adds count particles now (stepped even on a stopped system until they die).
    void Emit(int count);

    bool isPlaying() const { return state_ == State::Playing; }
    bool isPaused() const { return state_ == State::Paused; }
    bool isStopped() const { return state_ == State::Stopped; }
    bool isEmitting() const { return state_ == State::Playing && emitting_; }
    // Seconds into the current cycle.
    float time() const { return time_; }
    void SetTime(float t);
    int particleCount() const { return static_cast<int>(lives_.size()); }

    // One frame (the render system calls it) of dt seconds, before simulationSpeed.
    void Step(float dt);

    void OnEnable() override;
    void OnDisable() override;

    // For calls by name (callback lists, SendMessage): the same with children.
    void PlayAll() { Play(true); }
    void StopAll() { Stop(true); }
    void PauseAll() { Pause(true); }
    void ClearAll() { Clear(true); }

private:
    enum class State { Stopped, Playing, Paused };
    std::vector<ParticleSystem*> Family(bool withChildren) const;
    void Restart();
    void Advance(float dt);
    void EmitAt(float offset, float dt, int count);
    void CheckFinished();

    State state_ = State::Stopped;
    bool emitting_ = false;
    bool stopActionPending_ = false;
    float time_ = 0.0f;
    float delayLeft_ = 0.0f;
    double rateAccumulator_ = 0.0;
    std::vector<int> burstsFired_;
    std::vector<float> lives_;  // remaining seconds of each live particle
};

// The renderer part of a particle system (sorting, materials).
class ParticleSystemRenderer : public Renderer {};

}  // namespace engine
