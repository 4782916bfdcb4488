#pragma once
// Random numbers and picks. Every draw comes from the engine's shared generator (engine::Random),
// which the World seeds, so a test with a fixed seed sees a fixed sequence.
#include <cstddef>
#include <vector>

#include "engine/Random.h"
#include "foundation/UlqDebug.h"

namespace game {

class RandomHelper {
public:
    RandomHelper() = delete;
    // Uniform in [min, max) (max excluded); equal bounds give min.
    static int Next(int min, int max);
    // Uniform in [min, max] (both ends included).
    static float Next(float min, float max);
};

class ListExt {
public:
    ListExt() = delete;
    // The element at a uniform index in [0, count). No element can be chosen from an empty list:
    // that gives a default value and a warning.
    template <class T>
    static T randomElement(const std::vector<T>& list) {
        if (list.empty()) {
            UlqDebug::LogWarning("ListExt.randomElement: empty list");
            return T{};
        }
        const int i = engine::Random::Range(0, static_cast<int>(list.size()));
        return list[static_cast<std::size_t>(i)];
    }
};

}  // namespace game
