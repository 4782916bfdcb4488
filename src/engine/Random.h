#pragma once
// The engine's shared random generator. Main thread only.
//
// Backed by std::mt19937; every value is derived from its raw 32-bit outputs by code of our own
// (no std::uniform_*_distribution), so one seed gives the same sequence with every compiler and
// standard library. The World seeds it when it is created, so each test starts from the same state.
// Before any InitState the generator holds std::mt19937's default seed (5489).
#include "engine/Math.h"

#include <cstdint>
#include <random>

namespace engine {

// A saved generator state (copyable; compare with ==).
struct RandomState {
    std::mt19937 engine;
};
inline bool operator==(const RandomState& a, const RandomState& b) {
    return a.engine == b.engine;
}
inline bool operator!=(const RandomState& a, const RandomState& b) {
    return !(a == b);
}

class Random {
public:
    Random() = delete;

    static void InitState(uint32_t seed);
    static RandomState State();
    static void SetState(const RandomState& state);

    // An int in [min, max) when min < max; min when min == max. With the bounds swapped
    // (max < min) the result lies in (max, min], mirroring the ordinary case.
    static int Range(int min, int max);
    // A float in [min, max], both bounds inclusive (either order of the bounds).
    static float Range(float min, float max);
    // Mixed arguments with a floating-point one (Range(0, 2.5f)) use the float overload.
    template <class A, class B>
    requires detail::MixedFloatArgs<A, B>
    static float Range(A min, B max) { return Range(static_cast<float>(min), static_cast<float>(max)); }
    // A float in [0, 1], both inclusive.
    static float value();

    // A uniformly distributed point inside (or on) the unit sphere / circle.
    static Vector3 insideUnitSphere();
    static Vector2 insideUnitCircle();
    // A uniformly distributed point on the unit sphere.
    static Vector3 onUnitSphere();
    // A uniformly distributed rotation.
    static Quaternion rotation();

    // The next raw 32-bit output of the generator.
    static uint32_t NextUInt();
    // Moves the generator on by `count` outputs, as that many draws would, without making them.
    static void Skip(uint64_t count);
};

}  // namespace engine
