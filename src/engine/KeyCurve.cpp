/*
 * Keeps curve keys in time order and interpolates between them with cubic Hermite segments. The
 * constructor sorts and AddKey inserts in place, so Evaluate can pass keys_ straight to the binary
 * search in EvaluateKeys. Loading from JSON ends in the same constructor, so a list may give its
 * keys in any order.
 */
#include "engine/KeyCurve.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <stdexcept>
#include <string>

namespace engine {

KeyCurve::KeyCurve(std::vector<CurveKey> keys) : keys_(std::move(keys)) {
    // Stable, so keys that share a time keep their given order.
    std::stable_sort(keys_.begin(), keys_.end(),
                     [](const CurveKey& a, const CurveKey& b) { return a.time < b.time; });
}

KeyCurve KeyCurve::Linear(float t0, float v0, float t1, float v1) {
    // Equal times would divide by zero, so the slope falls back to 0.
    float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return KeyCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

KeyCurve KeyCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    return KeyCurve({{t0, v0, 0, 0}, {t1, v1, 0, 0}});
}

void KeyCurve::AddKey(const CurveKey& k) {
    // Lands after keys of the same time, matching the order the stable sort gives.
    auto at = std::upper_bound(keys_.begin(), keys_.end(), k.time,
                               [](float t, const CurveKey& key) { return t < key.time; });
    keys_.insert(at, k);
}

float EvaluateKeys(const std::vector<CurveKey>& keys, float t) {
    if (keys.empty()) return 0.0f;
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    // Finds the first key later than t. Where two inner keys share a time, the later one becomes
    // a, so the curve steps to its value exactly at that time.
    auto hi =
        std::upper_bound(keys.begin(), keys.end(), t, [](float x, const CurveKey& k) { return x < k.time; });
    const CurveKey& b = *hi;
    const CurveKey& a = *(hi - 1);
    float dt = b.time - a.time;
    if (dt <= 0.0f) return b.value;
    float s = (t - a.time) / dt;
    float s2 = s * s, s3 = s2 * s;
    float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
    // Tangents are value per unit of time, so dt scales them to the 0..1 range of s. Keys (0, 0)
    // and (2, 10) with tangents 5 give 1.25 + 5 - 1.25 = 5 at t = 1.
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

float KeyCurve::Evaluate(float t) const {
    return EvaluateKeys(keys_, t);
}

void to_json(nlohmann::json& j, const KeyCurve& c) {
    // Makes an empty curve [] rather than null, which from_json rejects.
    j = nlohmann::json::array();
    for (const auto& k : c.keys()) j.push_back({k.time, k.value, k.inTangent, k.outTangent});
}

void from_json(const nlohmann::json& j, KeyCurve& c) {
    if (!j.is_array()) throw std::invalid_argument("a curve is a list of keys");
    // Collected apart from c, so a throw on a bad key leaves c unchanged.
    std::vector<CurveKey> keys;
    for (const auto& k : j) {
        CurveKey key;
        if (k.is_array() && (k.size() == 2 || k.size() == 4)) {
            for (const auto& x : k)
                if (!x.is_number()) throw std::invalid_argument("a curve key holds numbers");
            key.time = k[0].get<float>();
            key.value = k[1].get<float>();
            if (k.size() == 4) {
                key.inTangent = k[2].get<float>();
                key.outTangent = k[3].get<float>();
            }
        } else if (k.is_object()) {
            auto num = [&](const char* name, float& out) {
                auto it = k.find(name);
                // A missing field keeps its default of 0.
                if (it == k.end()) return;
                if (!it->is_number()) throw std::invalid_argument(std::string("curve key field ") + name);
                out = it->get<float>();
            };
            num("time", key.time);
            num("value", key.value);
            num("inTangent", key.inTangent);
            num("outTangent", key.outTangent);
        } else {
            throw std::invalid_argument("a curve key is [time, value] or an object");
        }
        keys.push_back(key);
    }
    c = KeyCurve(std::move(keys));
}

}  // namespace engine
