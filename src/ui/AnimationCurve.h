#pragma once
// A curve of keys (time, value, in-slope, out-slope) joined by cubic Hermite segments, evaluated
// at a time; before the first key and after the last the end values hold. An empty curve is the
// straight line value = time.
//
// Designer form: {"keys": [[time, value, inSlope, outSlope], ...]} (slopes optional, 0) or keys as
// objects {"time", "value", "inTangent", "outTangent"}.
#include "engine/KeyCurve.h"

#include <nlohmann/json_fwd.hpp>

#include <vector>

namespace ui {

using Keyframe = engine::CurveKey;

struct AnimationCurve {
    std::vector<Keyframe> keys;

    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> k) : keys(std::move(k)) {}
    // The straight line from (0, 0) to (1, 1).
    static AnimationCurve Linear01();
    float Evaluate(float t) const;
    bool empty() const { return keys.empty(); }
};

void to_json(nlohmann::json& j, const AnimationCurve& c);
void from_json(const nlohmann::json& j, AnimationCurve& c);

}  // namespace ui
