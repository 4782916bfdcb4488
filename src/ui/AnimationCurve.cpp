/*
 * Evaluates key curves and converts them to and from JSON. Reading accepts both key forms and
 * sorts the keys by time before it replaces the curve's own; writing uses the compact array form,
 * which reading takes back.
 */
#include "ui/AnimationCurve.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace ui {

AnimationCurve AnimationCurve::Linear01() {
    // Slope 1 out of the first key and into the second makes the segment straight, so 0.25 gives
    // 0.25; the two outer slopes belong to no segment.
    return AnimationCurve({{0, 0, 0, 1}, {1, 1, 1, 0}});
}

float AnimationCurve::Evaluate(float t) const {
    return keys.empty() ? t : engine::EvaluateKeys(keys, t);
}

void to_json(nlohmann::json& j, const AnimationCurve& c) {
    nlohmann::json keys = nlohmann::json::array();
    for (auto& k : c.keys) keys.push_back({k.time, k.value, k.inTangent, k.outTangent});
    j = {{"keys", keys}};
}

void from_json(const nlohmann::json& j, AnimationCurve& c) {
    const nlohmann::json& keys = j.is_array() ? j : j.at("keys");
    std::vector<Keyframe> out;
    for (auto& k : keys) {
        Keyframe f;
        if (k.is_array()) {
            if (k.size() < 2)
                throw nlohmann::json::other_error::create(501, "a curve key needs a time and a value", &k);
            f.time = k.at(0).get<float>();
            f.value = k.at(1).get<float>();
            if (k.size() > 2) f.inTangent = k.at(2).get<float>();
            if (k.size() > 3) f.outTangent = k.at(3).get<float>();
        } else {
            f.time = k.at("time").get<float>();
            f.value = k.at("value").get<float>();
            f.inTangent = k.value("inTangent", 0.0f);
            f.outTangent = k.value("outTangent", 0.0f);
        }
        out.push_back(f);
    }
    // Keys of equal time keep their order in the data. A throw above leaves c as it was, since out
    // is moved in last.
    std::stable_sort(out.begin(), out.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    c.keys = std::move(out);
}

}  // namespace ui
