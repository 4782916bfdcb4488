#include "engine/render/CameraEffects.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <stdexcept>

#include "engine/Time.h"

namespace engine {

// ---------------------------------------------------------------- KeyCurve

KeyCurve::KeyCurve(std::vector<CurveKey> keys) : keys_(std::move(keys)) {
    std::stable_sort(keys_.begin(), keys_.end(), [](const CurveKey& a, const CurveKey& b) { return a.time < b.time; });
}

KeyCurve KeyCurve::Linear(float t0, float v0, float t1, float v1) {
    float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return KeyCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

KeyCurve KeyCurve::EaseInOut(float t0, float v0, float t1, float v1) { return KeyCurve({{t0, v0, 0, 0}, {t1, v1, 0, 0}}); }

void KeyCurve::AddKey(const CurveKey& k) {
    auto at = std::upper_bound(keys_.begin(), keys_.end(), k.time,
                               [](float t, const CurveKey& key) { return t < key.time; });
    keys_.insert(at, k);
}

float KeyCurve::Evaluate(float t) const {
    if (keys_.empty()) return 0.0f;
    if (t <= keys_.front().time) return keys_.front().value;
    if (t >= keys_.back().time) return keys_.back().value;
    auto hi = std::upper_bound(keys_.begin(), keys_.end(), t, [](float x, const CurveKey& k) { return x < k.time; });
    const CurveKey& b = *hi;
    const CurveKey& a = *(hi - 1);
    float dt = b.time - a.time;
    if (dt <= 0.0f) return b.value;
    float s = (t - a.time) / dt;
    float s2 = s * s, s3 = s2 * s;
    float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

void to_json(nlohmann::json& j, const KeyCurve& c) {
    j = nlohmann::json::array();
    for (const auto& k : c.keys()) j.push_back({k.time, k.value, k.inTangent, k.outTangent});
}

void from_json(const nlohmann::json& j, KeyCurve& c) {
    if (!j.is_array()) throw std::invalid_argument("a curve is a list of keys");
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

// ---------------------------------------------------------------- head bob

KeyCurve CurveControlledBob::DefaultCurve() {
    return KeyCurve({{0.0f, 0.0f, 0, 0}, {0.5f, 1.0f, 0, 0}, {1.0f, 0.0f, 0, 0}, {1.5f, -1.0f, 0, 0}, {2.0f, 0.0f, 0, 0}});
}

void CurveControlledBob::Setup(float bobBaseInterval) {
    interval_ = bobBaseInterval > 0.0f ? bobBaseInterval : 1.0f;
    cycleX_ = 0;
    cycleY_ = 0;
}

Vector3 CurveControlledBob::DoHeadBob(float speed) { return DoHeadBob(speed, Time::deltaTime()); }

Vector3 CurveControlledBob::DoHeadBob(float speed, float deltaTime) {
    Vector3 offset(Bobcurve.Evaluate(cycleX_) * HorizontalBobRange, Bobcurve.Evaluate(cycleY_) * VerticalBobRange, 0);
    float end = Bobcurve.endTime();
    float step = speed * deltaTime / interval_;
    cycleX_ += step;
    cycleY_ += step * VerticaltoHorizontalRatio;
    if (end > 0.0f) {
        cycleX_ = Mathf::Repeat(cycleX_, end);
        cycleY_ = Mathf::Repeat(cycleY_, end);
    }
    return offset;
}

// ---------------------------------------------------------------- landing dip

Routine LerpControlledBob::DoBobCycle() {
    float t = 0;
    while (t < BobDuration) {
        offset_ = Mathf::Lerp(0.0f, BobAmount, t / BobDuration);
        co_await NextFrame{};
        t += Time::deltaTime();
    }
    t = 0;
    while (t < BobDuration) {
        offset_ = Mathf::Lerp(BobAmount, 0.0f, t / BobDuration);
        co_await NextFrame{};
        t += Time::deltaTime();
    }
    offset_ = 0;
}

// ---------------------------------------------------------------- field-of-view kick

void FOVKick::Setup(Camera* camera) {
    camera_ = camera;
    if (camera) originalFov_ = camera->fieldOfView;
}

float FOVKick::Progress() const {
    Camera* cam = camera_.get();
    if (!cam || FOVIncrease == 0.0f) return 0.0f;
    return Mathf::Clamp01((cam->fieldOfView - originalFov_) / FOVIncrease);
}

Routine FOVKick::FOVKickUp() {
    if (!camera_ || TimeToIncrease <= 0.0f) {
        if (Camera* cam = camera_.get()) cam->fieldOfView = originalFov_ + IncreaseCurve.Evaluate(1.0f) * FOVIncrease;
        co_return;
    }
    float t = Progress() * TimeToIncrease;
    while (t < TimeToIncrease) {
        Camera* cam = camera_.get();
        if (!cam) co_return;
        cam->fieldOfView = originalFov_ + IncreaseCurve.Evaluate(t / TimeToIncrease) * FOVIncrease;
        co_await NextFrame{};
        t += Time::deltaTime();
    }
    if (Camera* cam = camera_.get()) cam->fieldOfView = originalFov_ + IncreaseCurve.Evaluate(1.0f) * FOVIncrease;
}

Routine FOVKick::FOVKickDown() {
    if (!camera_ || TimeToDecrease <= 0.0f) {
        if (Camera* cam = camera_.get()) cam->fieldOfView = originalFov_;
        co_return;
    }
    float t = Progress() * TimeToDecrease;
    while (t > 0.0f) {
        Camera* cam = camera_.get();
        if (!cam) co_return;
        cam->fieldOfView = originalFov_ + IncreaseCurve.Evaluate(t / TimeToDecrease) * FOVIncrease;
        co_await NextFrame{};
        t -= Time::deltaTime();
    }
    if (Camera* cam = camera_.get()) cam->fieldOfView = originalFov_;
}

}  // namespace engine
