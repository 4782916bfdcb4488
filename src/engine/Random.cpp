/*
 * Draws numbers, points and rotations from one Mersenne Twister shared by the whole program. Each
 * draw goes through NextUInt, so after seeding or restoring a state the same calls give the same
 * results. The points and rotations are found by rejection and take a varying number of draws,
 * which matters when counting for Skip.
 */
#include "engine/Random.h"

namespace engine {

namespace {

std::mt19937& Generator() {
    static std::mt19937 gen;  // default seed until InitState
    return gen;
}

// [0, 1) with 24 random bits: every value is an exact float.
float Unit24() {
    return static_cast<float>(Random::NextUInt() >> 8) * (1.0f / 16777216.0f);
}

// [-1, 1)
float Signed24() {
    return Unit24() * 2.0f - 1.0f;
}

// A uniform integer in [0, span) for span >= 1, without modulo bias.
uint32_t Below(uint32_t span) {
    // For span 6 this is 4: refusing 0 to 3 leaves 4294967292 values, exactly 715827882 for each
    // remainder.
    uint32_t threshold = (0u - span) % span;  // 2^32 mod span
    uint32_t r = Random::NextUInt();
    while (r < threshold) r = Random::NextUInt();
    return r % span;
}

}  // namespace

uint32_t Random::NextUInt() {
    return static_cast<uint32_t>(Generator()());
}

void Random::Skip(uint64_t count) {
    Generator().discard(count);
}

void Random::InitState(uint32_t seed) {
    Generator().seed(seed);
}

RandomState Random::State() {
    return RandomState{Generator()};
}

void Random::SetState(const RandomState& state) {
    Generator() = state.engine;
}

int Random::Range(int min, int max) {
    // Equal bounds return without a draw, so the sequence does not advance.
    if (min == max) return min;
    if (min < max) {
        auto span = static_cast<uint32_t>(static_cast<int64_t>(max) - static_cast<int64_t>(min));
        return static_cast<int>(static_cast<int64_t>(min) + Below(span));
    }
    // Swapped bounds: (max, min].
    auto span = static_cast<uint32_t>(static_cast<int64_t>(min) - static_cast<int64_t>(max));
    // Range(5, 2) has span 3 and gives 5, 4 or 3.
    return static_cast<int>(static_cast<int64_t>(min) - Below(span));
}

float Random::value() {
    return static_cast<float>(static_cast<double>(NextUInt()) / 4294967295.0);
}

float Random::Range(float min, float max) {
    double t = static_cast<double>(NextUInt()) / 4294967295.0;
    double v = static_cast<double>(min) + (static_cast<double>(max) - static_cast<double>(min)) * t;
    auto r = static_cast<float>(v);
    float lo = min < max ? min : max, hi = min < max ? max : min;
    // Rounding to float can land just outside the bounds, so the result is clamped.
    return r < lo ? lo : (r > hi ? hi : r);
}

Vector3 Random::insideUnitSphere() {
    for (;;) {
        // Braces evaluate left to right, which fixes which draw becomes which coordinate.
        Vector3 p{Signed24(), Signed24(), Signed24()};
        if (p.sqrMagnitude() <= 1.0f) return p;
    }
}

Vector2 Random::insideUnitCircle() {
    for (;;) {
        Vector2 p{Signed24(), Signed24()};
        if (p.sqrMagnitude() <= 1.0f) return p;
    }
}

Vector3 Random::onUnitSphere() {
    for (;;) {
        Vector3 p{Signed24(), Signed24(), Signed24()};
        float sqr = p.sqrMagnitude();
        // Points very near the centre are redrawn, as dividing by their tiny length would be
        // imprecise or, at zero, undefined.
        if (sqr <= 1.0f && sqr > 1e-4f) return p / std::sqrt(sqr);
    }
}

Quaternion Random::rotation() {
    // A point uniform in the 4-ball, pushed to its surface, is a uniform rotation.
    for (;;) {
        Quaternion q{Signed24(), Signed24(), Signed24(), Signed24()};
        float sqr = Quaternion::Dot(q, q);
        if (sqr <= 1.0f && sqr > 1e-4f) {
            float n = std::sqrt(sqr);
            return {q.x / n, q.y / n, q.z / n, q.w / n};
        }
    }
}

}  // namespace engine
