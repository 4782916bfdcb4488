#pragma once
// Whether two traces of a replayed figure ([clock, x, y, z] per frame, each from the first frame of
// its own playback) are the same: frame for frame at the same clock reading and position (within
// 1e-3), one ending at most two frames before the other (where the end is seen may differ by a
// frame).
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace tavik {

inline bool SameTrack(const nlohmann::json& a, const nlohmann::json& b) {
    if (!a.is_array() || !b.is_array() || a.empty() || b.empty()) return false;
    const std::size_t n = std::min(a.size(), b.size());
    if (std::max(a.size(), b.size()) - n > 2) return false;
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t k = 0; k < 4; ++k)
            if (std::fabs(a[i][k].get<double>() - b[i][k].get<double>()) > 1e-3) return false;
    return true;
}

}  // namespace tavik
