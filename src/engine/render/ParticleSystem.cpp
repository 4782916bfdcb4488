/*
 * Simulates particles as a plain list of remaining lifetimes, without positions. Step scales the
 * frame time and hands it to Advance, which ages the list, emits from bursts and the steady rate,
 * and ends in CheckFinished. Play, Stop, Pause, Clear and Simulate act on the system and, if
 * asked, those in its children. The state, the emitting flag and the list together decide when a
 * run is over, and the stop action then fires at most once per Restart.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Serialize.h"
#include "engine/World.h"
#include "engine/render/RenderSystem.h"

namespace engine {

namespace {
// A cycle shorter than this is taken as this long (keeps a zero duration from spinning).
constexpr float kMinDuration = 0.001f;
// Lives at or below this have run out (absorbs rounding of many small steps).
constexpr float kDead = 1e-6f;

// Time of firing number `firing`, counted from 0: time 1 and interval 0.5 give 1, 1.5, 2. The
// floor on the interval keeps times rising, so loops over a burst with no cycle limit can end.
float BurstTime(const ParticleBurst& b, int firing) {
    return b.time + static_cast<float>(firing) * std::max(b.repeatInterval, 0.0001f);
}
}  // namespace

// ---------------------------------------------------------------- JSON of the modules

void to_json(nlohmann::json& j, const ParticleMainModule& m) {
    j = {{"duration", m.duration},
         {"loop", m.loop},
         {"startLifetime", m.startLifetime},
         {"startSpeed", m.startSpeed},
         {"startSize", m.startSize},
         {"startColor", {m.startColor.r, m.startColor.g, m.startColor.b, m.startColor.a}},
         {"startDelay", m.startDelay},
         {"simulationSpeed", m.simulationSpeed},
         {"playOnAwake", m.playOnAwake},
         {"maxParticles", m.maxParticles},
         {"useUnscaledTime", m.useUnscaledTime},
         {"stopAction", static_cast<int>(m.stopAction)}};
}

// Missing keys take the defaults of a fresh module, not the values m already had. Because m is
// assigned last, a value of the wrong type throws and leaves it unchanged.
void from_json(const nlohmann::json& j, ParticleMainModule& m) {
    ParticleMainModule o;
    o.duration = j.value("duration", o.duration);
    o.loop = j.value("loop", o.loop);
    o.startLifetime = j.value("startLifetime", o.startLifetime);
    o.startSpeed = j.value("startSpeed", o.startSpeed);
    o.startSize = j.value("startSize", o.startSize);
    if (auto it = j.find("startColor"); it != j.end()) {
        auto c = it->get<std::vector<float>>();
        // Three numbers give alpha 1; an array of any other length than 3 or 4 keeps the default
        // colour.
        if (c.size() == 3 || c.size() == 4) o.startColor = Color(c[0], c[1], c[2], c.size() == 4 ? c[3] : 1.0f);
    }
    o.startDelay = j.value("startDelay", o.startDelay);
    o.simulationSpeed = j.value("simulationSpeed", o.simulationSpeed);
    o.playOnAwake = j.value("playOnAwake", o.playOnAwake);
    o.maxParticles = j.value("maxParticles", o.maxParticles);
    o.useUnscaledTime = j.value("useUnscaledTime", o.useUnscaledTime);
    o.stopAction = static_cast<ParticleSystemStopAction>(j.value("stopAction", static_cast<int>(o.stopAction)));
    m = o;
}

void to_json(nlohmann::json& j, const ParticleBurst& b) {
    j = {{"time", b.time}, {"count", b.count}, {"cycleCount", b.cycleCount}, {"repeatInterval", b.repeatInterval}};
}

void from_json(const nlohmann::json& j, ParticleBurst& b) {
    ParticleBurst o;
    o.time = j.value("time", o.time);
    o.count = j.value("count", o.count);
    o.cycleCount = j.value("cycleCount", o.cycleCount);
    o.repeatInterval = j.value("repeatInterval", o.repeatInterval);
    b = o;
}

void to_json(nlohmann::json& j, const ParticleEmissionModule& m) {
    j = {{"enabled", m.enabled}, {"rateOverTime", m.rateOverTime}, {"bursts", m.bursts}};
}

void from_json(const nlohmann::json& j, ParticleEmissionModule& m) {
    ParticleEmissionModule o;
    o.enabled = j.value("enabled", o.enabled);
    o.rateOverTime = j.value("rateOverTime", o.rateOverTime);
    if (auto it = j.find("bursts"); it != j.end()) o.bursts = it->get<std::vector<ParticleBurst>>();
    m = std::move(o);
}

// ---------------------------------------------------------------- control

std::vector<ParticleSystem*> ParticleSystem::Family(bool withChildren) const {
    // This system comes first and is skipped in the search result, so it is not handled twice. The
    // const_cast lets the const IsAlive use the same list.
    std::vector<ParticleSystem*> out{const_cast<ParticleSystem*>(this)};
    if (withChildren && gameObject())
        for (ParticleSystem* p : gameObject()->GetComponentsInChildren<ParticleSystem>(true))
            if (p != this) out.push_back(p);
    return out;
}

// Rewinds the emission side only. Particles still in lives_ live on, and callers that want an
// empty start clear the list first.
void ParticleSystem::Restart() {
    state_ = State::Playing;
    emitting_ = true;
    stopActionPending_ = true;
    time_ = 0.0f;
    delayLeft_ = std::max(0.0f, mainModule.startDelay);
    rateAccumulator_ = 0.0;
    burstsFired_.assign(emissionModule.bursts.size(), 0);
}

// A paused system resumes where it was, a stopped one starts over, and a playing one is left
// alone.
void ParticleSystem::Play(bool withChildren) {
    for (ParticleSystem* p : Family(withChildren)) {
        if (p->state_ == State::Paused) {
            p->state_ = State::Playing;
        } else if (p->state_ == State::Stopped) {
            p->Restart();
        }
    }
}

// Without the clearing behaviour, living particles run out their time: Step keeps advancing a
// stopped system until its list is empty, and the stop action waits until then.
void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
    for (ParticleSystem* p : Family(withChildren)) {
        p->state_ = State::Stopped;
        p->emitting_ = false;
        p->time_ = 0.0f;
        p->delayLeft_ = 0.0f;
        if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) p->lives_.clear();
        p->CheckFinished();
    }
}

void ParticleSystem::Pause(bool withChildren) {
    for (ParticleSystem* p : Family(withChildren))
        if (p->state_ == State::Playing) p->state_ = State::Paused;
}

void ParticleSystem::Clear(bool withChildren) {
    for (ParticleSystem* p : Family(withChildren)) {
        p->lives_.clear();
        p->CheckFinished();
    }
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    for (ParticleSystem* p : Family(withChildren))
        if (!p->lives_.empty() || (p->state_ != State::Stopped && p->emitting_)) return true;
    return false;
}

// Jumps ahead by t without applying simulationSpeed and leaves the system paused, so Step does not
// move it until Play is called.
void ParticleSystem::Simulate(float t, bool withChildren, bool restart, bool /*fixedTimeStep*/) {
    for (ParticleSystem* p : Family(withChildren)) {
        if (restart || p->state_ == State::Stopped) {
            p->lives_.clear();
            p->Restart();
        } else {
            p->state_ = State::Playing;
        }
        p->Advance(std::max(0.0f, t));
        // A system that finished inside Advance is already Stopped and must stay so, or a later
        // Play would resume it instead of restarting.
        if (p->state_ == State::Playing) p->state_ = State::Paused;
    }
}

// Works in any state and gives each particle its full lifetime. Requests beyond maxParticles are
// dropped.
void ParticleSystem::Emit(int count) {
    const float life = mainModule.startLifetime;
    if (life <= 0.0f) return;
    for (int i = 0; i < count && static_cast<int>(lives_.size()) < mainModule.maxParticles; ++i) lives_.push_back(life);
}

void ParticleSystem::SetTime(float t) {
    float duration = std::max(mainModule.duration, kMinDuration);
    time_ = Mathf::Clamp(t, 0.0f, duration);
    // Bursts before the new time count as fired.
    burstsFired_.assign(emissionModule.bursts.size(), 0);
    // A burst exactly at the new time is still due. For a burst at 1 repeating every 0.5,
    // SetTime(2) counts the firings at 1 and 1.5 and leaves the one at 2.
    for (size_t i = 0; i < emissionModule.bursts.size(); ++i) {
        const auto& b = emissionModule.bursts[i];
        int& f = burstsFired_[i];
        while ((b.cycleCount <= 0 || f < b.cycleCount) && BurstTime(b, f) < time_) ++f;
    }
}

// ---------------------------------------------------------------- simulation

void ParticleSystem::Step(float dt) {
    if (state_ == State::Paused) return;
    if (state_ == State::Stopped && lives_.empty()) return;
    Advance(dt * mainModule.simulationSpeed);
}

void ParticleSystem::EmitAt(float offset, float dt, int count) {
    // A particle born `offset` seconds into a step of dt seconds has dt - offset of its life behind it.
    const float life = mainModule.startLifetime - (dt - offset);
    // Particles that would be dead by the end of the step are not added, so they take no room
    // under maxParticles. With lifetime 1, dt 0.5 and offset 0.2, the particle enters with 0.7
    // left.
    if (life <= kDead) return;
    for (int i = 0; i < count && static_cast<int>(lives_.size()) < mainModule.maxParticles; ++i) lives_.push_back(life);
}

void ParticleSystem::Advance(float dt) {
    // Written as a negated test so that NaN is turned away along with zero and negative steps.
    if (!(dt > 0.0f)) {
        CheckFinished();
        return;
    }
    // Ageing comes before emission because EmitAt already deducts the rest of the step from
    // newborns; the other order would age them twice.
    for (float& l : lives_) l -= dt;
    std::erase_if(lives_, [](float l) { return l <= kDead; });

    if (state_ == State::Playing && emitting_) {
        const float duration = std::max(mainModule.duration, kMinDuration);
        const float lifetime = mainModule.startLifetime;
        const auto& em = emissionModule;
        // Keeps the index below valid when the burst list was resized since the last restart.
        if (burstsFired_.size() != em.bursts.size()) burstsFired_.assign(em.bursts.size(), 0);
        float consumed = 0.0f;
        // The delay uses up the front of the step: 0.3 left and dt 0.5 leave 0.2 for emission.
        // Only Restart sets it, so looping does not repeat it.
        if (delayLeft_ > 0.0f) {
            float d = std::min(delayLeft_, dt);
            delayLeft_ -= d;
            consumed += d;
        }
        // Cuts the step at cycle ends. With duration 1, time_ 0.8 and dt 0.5, a looping system
        // runs a piece of 0.2, wraps to 0 and runs a piece of 0.3.
        while (consumed < dt && emitting_) {
            const float step = std::min(dt - consumed, duration - time_);
            if (em.enabled) {
                for (size_t i = 0; i < em.bursts.size(); ++i) {
                    const auto& b = em.bursts[i];
                    int& fired = burstsFired_[i];
                    while (b.cycleCount <= 0 || fired < b.cycleCount) {
                        float at = BurstTime(b, fired);
                        // The end of a piece is excluded, so a burst on the border belongs to the
                        // next piece and fires once. Bursts at or past the duration do not fire.
                        if (at >= duration || at >= time_ + step) break;
                        EmitAt(consumed + std::max(0.0f, at - time_), dt, b.count);
                        ++fired;
                    }
                }
                if (em.rateOverTime > 0.0f && lifetime > 0.0f) {
                    const double rate = em.rateOverTime;
                    const double acc0 = rateAccumulator_;
                    // Births fall where the running total passes a whole number. At rate 10 a
                    // piece of 0.25 gives 2.5: particles at 0.1 and 0.2, with 0.5 carried over, so
                    // the next such piece gives three.
                    const double acc1 = acc0 + rate * step;
                    const int64_t last = static_cast<int64_t>(std::floor(acc1));
                    // Only particles born in the last `lifetime` seconds of the step are still alive.
                    int64_t first = static_cast<int64_t>(std::floor(acc0)) + 1;
                    // Skips births that would be dead already, which bounds the loop on long
                    // steps. From a zero total, rate 10, lifetime 1 and a single piece of 5
                    // seconds start at 41 and end at 50.
                    first = std::max(first, static_cast<int64_t>(std::floor(acc0 + (dt - lifetime - consumed) * rate)) + 1);
                    for (int64_t k = first; k <= last; ++k) {
                        if (static_cast<int>(lives_.size()) >= mainModule.maxParticles) break;
                        EmitAt(consumed + static_cast<float>((static_cast<double>(k) - acc0) / rate), dt, 1);
                    }
                    rateAccumulator_ = acc1 - std::floor(acc1);
                }
            }
            time_ += step;
            consumed += step;
            // The tolerance closes a cycle that rounding left just short of its end.
            if (time_ >= duration - 1e-6f) {
                if (mainModule.loop) {
                    time_ = 0.0f;
                    // Bursts fire again in the new cycle, while rateAccumulator_ is kept so the
                    // steady rate runs evenly across the wrap.
                    burstsFired_.assign(em.bursts.size(), 0);
                } else {
                    time_ = duration;
                    // Ends the loop, but the state stays Playing until CheckFinished finds the
                    // list empty.
                    emitting_ = false;
                }
            }
        }
    }
    CheckFinished();
}

void ParticleSystem::CheckFinished() {
    if (state_ == State::Playing && !emitting_ && lives_.empty()) state_ = State::Stopped;
    if (state_ != State::Stopped || !lives_.empty() || !stopActionPending_) return;
    // Cleared before the action runs, so a CheckFinished reached during or after it cannot run the
    // action again.
    stopActionPending_ = false;
    switch (mainModule.stopAction) {
        case ParticleSystemStopAction::Disable:
            if (gameObject()) gameObject()->SetActive(false);
            break;
        case ParticleSystemStopAction::Destroy:
            if (gameObject()) Destroy(gameObject());
            break;
        case ParticleSystemStopAction::None:
            break;
    }
}

void ParticleSystem::OnEnable() {
    RenderSystem::Current().Add(this);
    // Starts this system only, whatever its children are set to.
    if (mainModule.playOnAwake && state_ != State::Playing) Play(false);
}

// Drops all particles and disarms the stop action, so disabling an object does not count as
// finishing.
void ParticleSystem::OnDisable() {
    stopActionPending_ = false;
    state_ = State::Stopped;
    emitting_ = false;
    time_ = 0.0f;
    lives_.clear();
    // Find may give null, in which case there is nothing to leave.
    if (RenderSystem* rs = RenderSystem::Find()) rs->Remove(this);
}

TAVIK_REGISTER(ParticleSystem, Behaviour) {
    c.Field("main", &ParticleSystem::mainModule);
    c.Field("emission", &ParticleSystem::emissionModule);
    c.Method("Play", &ParticleSystem::PlayAll);
    c.Method("Stop", &ParticleSystem::StopAll);
    c.Method("Pause", &ParticleSystem::PauseAll);
    c.Method("Clear", &ParticleSystem::ClearAll);
}

TAVIK_REGISTER(ParticleSystemRenderer, Renderer) {}

}  // namespace engine
