// The pilot's choice of a way to walk: the best of a few directions evenly round the compass.
#pragma once

#include <limits>
#include <optional>

#include "engine/Math.h"

namespace tavik {

// Of `count` flat directions turning evenly from +z, the one `open` lets the player walk with the
// highest `score` (the first of equals); none when every one is shut.
template <class Open, class Score>
std::optional<engine::Vector3> BestWay(int count, Open&& open, Score&& score) {
    std::optional<engine::Vector3> best;
    float bestScore = -std::numeric_limits<float>::infinity();
    const float step = 360.0f / static_cast<float>(count);
    for (int i = 0; i < count; ++i) {
        const engine::Vector3 dir =
            engine::Quaternion::Euler(0, step * static_cast<float>(i), 0) * engine::Vector3::forward;
        if (!open(dir)) continue;
        const float s = score(dir);
        if (s > bestScore) {
            bestScore = s;
            best = dir;
        }
    }
    return best;
}

}  // namespace tavik
