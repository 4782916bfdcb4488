#pragma once
// A key-framed curve of floats, used by the camera helpers and the animation clips.
#include <nlohmann/json_fwd.hpp>

#include <vector>

namespace engine {

// Keys of (time, value) with tangents; between two keys a cubic Hermite segment (tangent 0 gives a
// smooth ease), before the first and after the last key the end values hold.
struct CurveKey {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
};

// The value at `t` of keys sorted by time (0 for no keys), as described above.
float EvaluateKeys(const std::vector<CurveKey>& keys, float t);

class KeyCurve {
public:
    KeyCurve() = default;
    explicit KeyCurve(std::vector<CurveKey> keys);
    // A straight line between two keys.
    static KeyCurve Linear(float t0, float v0, float t1, float v1);
    // An ease in and out between two keys (flat tangents).
    static KeyCurve EaseInOut(float t0, float v0, float t1, float v1);

    float Evaluate(float t) const;  // 0 for no keys
    const std::vector<CurveKey>& keys() const { return keys_; }
    void AddKey(const CurveKey& k);
    int length() const { return static_cast<int>(keys_.size()); }
    // Time of the last key (0 for no keys).
    float endTime() const { return keys_.empty() ? 0.0f : keys_.back().time; }

private:
    std::vector<CurveKey> keys_;  // sorted by time
};

// JSON for designer fields: a list of keys, each [time, value], [time, value, in, out] or
// {"time", "value", "inTangent", "outTangent"}.
void to_json(nlohmann::json& j, const KeyCurve& c);
void from_json(const nlohmann::json& j, KeyCurve& c);

}  // namespace engine
