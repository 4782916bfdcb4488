/*
 * Sums an ocean's waves into a water height and a sideways shift at a point. Both samplers turn
 * each stored wave into a Term for the current wave time through Prepare and skip the waves it
 * refuses, so one bad entry does not spoil the sum. Awake claims the World's singleton slot, which
 * instance() reads and OnDestroy gives up; Start sets the time the phases run from.
 */
#include "engine/Ocean.h"

#include <nlohmann/json.hpp>

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Serialize.h"
#include "engine/Time.h"
#include "engine/World.h"

namespace engine {

void to_json(nlohmann::json& j, const OceanWave& w) {
    j = nlohmann::json{{"amplitude", w.amplitude}, {"wavelength", w.wavelength}, {"direction", w.direction},
                       {"speed", w.speed}, {"phase", w.phase}};
}

// A missing key takes the struct's default, not what `w` held before.
void from_json(const nlohmann::json& j, OceanWave& w) {
    OceanWave d;
    w.amplitude = j.value("amplitude", d.amplitude);
    w.wavelength = j.value("wavelength", d.wavelength);
    w.direction = j.value("direction", d.direction);
    w.speed = j.value("speed", d.speed);
    w.phase = j.value("phase", d.phase);
}

namespace {

constexpr double kGravity = 9.81;
constexpr double kTwoPi = 6.283185307179586;

struct Term {
    double amplitude, k, dx, dz, phase;
};

// A wave as numbers, or none for one that cannot be (a wavelength of 0 or less, or not a number).
bool Prepare(const OceanWave& w, double t, Term& out) {
    if (!(w.wavelength > 0) || !std::isfinite(w.wavelength) || !std::isfinite(w.amplitude) ||
        !std::isfinite(w.direction) || !std::isfinite(w.speed) || !std::isfinite(w.phase))
        return false;
    const double k = kTwoPi / w.wavelength;
    // Example: a wavelength of 40 with speed 0 gives k = 0.157 and c = sqrt(9.81 / 0.157), about
    // 7.9 m/s.
    const double c = w.speed > 0 ? w.speed : std::sqrt(kGravity / k);
    const double a = w.direction * Mathf::Deg2Rad;
    out = {w.amplitude, k, std::sin(a), std::cos(a), w.phase - k * c * t};
    return true;
}

}  // namespace

Ocean* Ocean::instance() {
    if (!World::HasCurrent()) return nullptr;
    return World::Current().Singleton<Ocean>().get();
}

void Ocean::Awake() {
    // A second ocean leaves the slot alone, and OnDestroy clears it only for the ocean that holds
    // it.
    auto& slot = World::Current().Singleton<Ocean>();
    if (!slot) slot = this;
}

void Ocean::Start() { startTime_ = Time::timeAsDouble(); }

void Ocean::OnDestroy() {
    auto& slot = World::Current().Singleton<Ocean>();
    if (slot.get() == this) slot = nullptr;
}

bool Ocean::canSample() const { return isActiveAndEnabled() && started(); }

double Ocean::waveTime() const { return started() ? Time::timeAsDouble() - startTime_ : 0.0; }

float Ocean::maxWaveHeight() const {
    double sum = 0;
    Term term{};
    // Time 0 will do, since the amplitude does not depend on it. The default waves give 0.5 + 0.25
    // + 0.12 = 0.87.
    for (const auto& w : waves)
        if (Prepare(w, 0, term)) sum += std::abs(term.amplitude);
    return static_cast<float>(sum);
}

float Ocean::GetWaterHeightAtLocation(float x, float z) const {
    const double t = waveTime();
    double h = transform()->position().y;
    Term w{};
    for (const auto& wave : waves)
        if (Prepare(wave, t, w)) h += w.amplitude * std::cos(w.k * (w.dx * x + w.dz * z) + w.phase);
    return static_cast<float>(h);
}

float Ocean::GetChoppyAtLocation(float x, float z) const {
    if (!std::isfinite(choppyScale) || choppyScale == 0) return 0;
    const double t = waveTime();
    double d = 0;
    Term w{};
    // A wave at direction 0 has dx = 0 and runs along z, so it adds nothing to this shift along x.
    for (const auto& wave : waves)
        if (Prepare(wave, t, w)) d -= w.amplitude * w.dx * std::sin(w.k * (w.dx * x + w.dz * z) + w.phase);
    return static_cast<float>(choppyScale * d);
}

TAVIK_REGISTER(Ocean, Behaviour) {
    c.Field("choppyScale", &Ocean::choppyScale);
    c.Field("waves", &Ocean::waves);
}

}  // namespace engine
