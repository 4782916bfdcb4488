/*
 * Turns clip JSON into curve bindings and writes blended curve values to an object tree. Resources
 * reaches LoadClip through the loader registered here, and LoadClip passes the text to Parse,
 * which gives back a complete clip or null. During a step, a player works out a sample time with
 * ClipSampleTime and calls CurveMixer::Add for each clip. Add gathers weighted sums per animated
 * property, and one Apply then blends them with current values and writes them. The mixer points
 * into the clips' bindings, so the clips must stay alive and unchanged from Add to Apply.
 */
#include "engine/anim/AnimationClip.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Resources.h"
#include "engine/Serialize.h"
#include "engine/Transform.h"

namespace engine {

using json = nlohmann::json;

// ---------------------------------------------------------------- sampling

float ClipSampleTime(float time, float length, int wrapMode) {
    // A clip without length is sampled at its start; this also keeps zero out of the fmod calls
    // below.
    if (length <= 0) return 0;
    if (wrapMode == 2) {
        // fmod keeps the sign of the time, so negative results are moved up by one length: -0.5 in
        // a clip of length 2 gives 1.5. A time of exactly 2 gives 0.
        float t = std::fmod(time, length);
        return t < 0 ? t + length : t;
    }
    if (wrapMode == 4) {
        // One round trip is twice the length. For length 2, time 3 lies on the way back and gives
        // 4 - 3 = 1. Negative times mirror positive ones.
        float t = std::fmod(std::fabs(time), 2 * length);
        return t > length ? 2 * length - t : t;
    }
    return std::clamp(time, 0.0f, length);
}

// ---------------------------------------------------------------- clip files

namespace {

// Carries a message out of the nested reading code to Parse, which logs it with the clip's source.
// It does not derive from std::exception, hence the two catch blocks there.
struct ParseError {
    std::string what;
};
[[noreturn]] void Fail(std::string what) {
    throw ParseError{std::move(what)};
}

// Reads one curve and throws through Fail at the first thing that doesn't fit, so a returned
// binding has at least one key and strictly rising key times. A missing path leaves it empty,
// which means the animated object itself.
CurveBinding ReadBinding(const json& c) {
    if (!c.is_object()) Fail("a curve must be an object");
    CurveBinding b;
    if (auto it = c.find("path"); it != c.end()) {
        if (!it->is_string()) Fail("a curve's path must be text");
        b.path = it->get<std::string>();
    }
    auto prop = c.find("property");
    if (prop == c.end() || !prop->is_string()) Fail("a curve needs a property");
    const std::string p = prop->get<std::string>();
    // Splitting at the last dot lets the owner contain dots itself: "A.B.size" gives owner "A.B"
    // and field "size".
    const auto dot = p.rfind('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == p.size())
        Fail("property '" + p + "' is not Owner.field");
    const std::string owner = p.substr(0, dot), field = p.substr(dot + 1);
    if (owner == "localPosition" || owner == "localEulerAngles") {
        if (field.size() != 1 || field[0] < 'x' || field[0] > 'z')
            Fail("property '" + p + "' has no axis x, y or z");
        b.kind = owner == "localPosition" ? CurveBinding::Kind::Position : CurveBinding::Kind::Euler;
        // The check above leaves x, y or z, so this gives 0, 1 or 2, which Apply uses as an array
        // index.
        b.axis = field[0] - 'x';
    } else {
        b.kind = CurveBinding::Kind::Float;
        b.className = owner;
        b.field = field;
    }
    auto keys = c.find("keys");
    if (keys == c.end() || !keys->is_array() || keys->empty()) Fail("curve '" + p + "' has no keys");
    std::vector<CurveKey> ks;
    // Remembers which keys came without tangents. Their slopes depend on the next key too, so they
    // are filled in after all keys are read.
    std::vector<bool> linear;
    for (const json& k : *keys) {
        if (!k.is_array() || (k.size() != 2 && k.size() != 4) ||
            !std::all_of(k.begin(), k.end(), [](const json& v) { return v.is_number(); }))
            Fail("a key of '" + p + "' must be [time, value] or [time, value, inTangent, outTangent]");
        CurveKey f;
        f.time = k[0].get<float>();
        f.value = k[1].get<float>();
        if (k.size() == 4) {
            f.inTangent = k[2].get<float>();
            f.outTangent = k[3].get<float>();
        }
        // Equal times are refused as well; otherwise slope would divide by zero.
        if (!ks.empty() && f.time <= ks.back().time) Fail("the keys of '" + p + "' must come in rising time");
        ks.push_back(f);
        linear.push_back(k.size() == 2);
    }
    // A linear key's tangents are the slopes of the straight lines to its neighbours.
    auto slope = [&](size_t i) { return (ks[i + 1].value - ks[i].value) / (ks[i + 1].time - ks[i].time); };
    // For keys [0, 0], [6, 10], [12, 0] the middle one gets about 1.67 in and -1.67 out. The outer
    // sides of the first and last key have no neighbour and get 0. Keys with given tangents are
    // left as read.
    for (size_t i = 0; i < ks.size(); ++i) {
        if (!linear[i]) continue;
        ks[i].inTangent = i > 0 ? slope(i - 1) : 0;
        ks[i].outTangent = i + 1 < ks.size() ? slope(i) : 0;
    }
    b.curve = KeyCurve(std::move(ks));
    return b;
}

// Null means the text was not found or Parse refused it; Parse has then logged the reason.
std::unique_ptr<Object> LoadClip(ResourceCache& cache, std::string_view path) {
    TextAsset* text = cache.LoadText(path);
    if (!text) return nullptr;
    auto c = AnimationClip::Parse(text->text(), path);
    if (c) c->SetName(std::string(path));
    return c;
}

// The variable exists so that its initializer runs during static initialization and registers the
// loader without an explicit call.
[[maybe_unused]] const bool registered = [] {
    ResourceCache::RegisterLoader(typeid(AnimationClip), &LoadClip);
    return true;
}();

}  // namespace

std::unique_ptr<AnimationClip> AnimationClip::Parse(std::string_view jsonText, std::string_view source) {
    // The false argument turns off exceptions, so malformed text comes back as a discarded value
    // and is tested for below.
    json root = json::parse(jsonText, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        Log::Error("animation clip '{}': not a JSON object", source);
        return nullptr;
    }
    auto clip = std::make_unique<AnimationClip>();
    try {
        if (auto it = root.find("length"); it != root.end()) {
            if (!it->is_number() || it->get<float>() < 0) Fail("length must be a number of seconds");
            clip->length = it->get<float>();
        }
        if (auto it = root.find("wrapMode"); it != root.end()) {
            // A value written as 2.0 is refused too, since the JSON library stores it as a
            // floating-point number.
            if (!it->is_number_integer()) Fail("wrapMode must be a whole number");
            clip->wrapMode = it->get<int>();
        }
        if (auto it = root.find("events"); it != root.end()) {
            // A wrongly formed event makes the library throw its own exception type, which the
            // std::exception handler catches.
            clip->events = it->get<std::vector<AnimationEventDef>>();
            std::stable_sort(
                clip->events.begin(), clip->events.end(),
                [](const AnimationEventDef& a, const AnimationEventDef& b) { return a.time < b.time; });
        }
        if (auto it = root.find("curves"); it != root.end()) {
            if (!it->is_array()) Fail("curves must be a list");
            // One bad curve rejects the whole clip, so callers never get one with some of its
            // curves missing.
            for (const json& c : *it) clip->curves.push_back(ReadBinding(c));
        }
    } catch (const ParseError& e) {
        Log::Error("animation clip '{}': {}", source, e.what);
        return nullptr;
    } catch (const std::exception& e) {
        Log::Error("animation clip '{}': {}", source, e.what());
        return nullptr;
    }
    return clip;
}

// ---------------------------------------------------------------- mixing

namespace {
// Compares all that names the animated property and leaves out the curve, so curves from different
// clips meet in one channel.
bool SameTarget(const CurveBinding& a, const CurveBinding& b) {
    return a.kind == b.kind && a.axis == b.axis && a.path == b.path && a.className == b.className &&
           a.field == b.field;
}
}  // namespace

void CurveMixer::Add(const AnimationClip& clip, float sampleTime, float weight) {
    // A clip without weight creates no channel, so its properties are not written on its account.
    if (weight <= 0) return;
    for (const CurveBinding& b : clip.curves) {
        auto it = std::find_if(channels_.begin(), channels_.end(),
                               [&](const Channel& c) { return SameTarget(*c.binding, b); });
        if (it == channels_.end()) {
            channels_.push_back({&b, 0, 0});
            it = channels_.end() - 1;
        }
        // The sum stays weighted until Apply: value 8 at weight 0.25 and value 4 at 0.75 add up to
        // sum 5 and weight 1.
        it->sum += weight * b.curve.Evaluate(sampleTime);
        it->weight += weight;
    }
}

// Writes each property once, after all clips were added. A target that can't be found is skipped
// with a debug line and does not hold up the others. Without a root the gathered values are
// dropped.
void CurveMixer::Apply(Transform* root) {
    if (!root) {
        channels_.clear();
        return;
    }
    // At weight 0.25 with value 8 the sum is 2, and a current value of 4 gives 4 * 0.75 + 2 = 5.
    // From weight 1 up the current value plays no part: sum 6 at weight 1.5 gives 4.
    auto mixed = [](const Channel& c, float current) {
        return c.weight >= 1 ? c.sum / c.weight : current * (1 - c.weight) + c.sum;
    };
    // Marks channels already written, since the first axis of a transform also handles the others.
    std::vector<bool> done(channels_.size(), false);
    for (size_t i = 0; i < channels_.size(); ++i) {
        if (done[i]) continue;
        const CurveBinding& b = *channels_[i].binding;
        Transform* t = b.path.empty() ? root : root->Find(b.path);
        if (!t) {
            Log::Debug("animation: no object '{}' below '{}'", b.path, root->name());
            continue;
        }
        if (b.kind == CurveBinding::Kind::Float) {
            done[i] = true;
            Component* c = t->gameObject()->GetComponent(b.className);
            // Null when the component, its class info or the field is missing, so one test covers
            // all three.
            const FieldInfo* f = c && c->classInfo() ? c->classInfo()->FindField(b.field) : nullptr;
            if (!f) {
                Log::Debug("animation: '{}' has no {}.{}", t->name(), b.className, b.field);
                continue;
            }
            // The field is read and written as JSON through its registered functions, so no C++
            // type of the component is needed here. A current value that isn't a number counts as
            // 0, which matters just for weights below 1.
            json current;
            SaveContext save;
            f->write(c, current, save);
            LoadContext load;
            load.source = "animation";
            f->read(c, json(mixed(channels_[i], current.is_number() ? current.get<float>() : 0.0f)), load);
            continue;
        }
        // The axes of one transform's position (or rotation) are written together.
        Vector3 v = b.kind == CurveBinding::Kind::Position ? t->localPosition() : t->localEulerAngles();
        float* axes[3] = {&v.x, &v.y, &v.z};
        // Starting from the current vector keeps axes without a curve as they are: a clip with
        // just localPosition.x leaves y and z alone. Matching channels of the same kind and path
        // are folded in, so the transform is set once.
        for (size_t j = i; j < channels_.size(); ++j) {
            const CurveBinding& o = *channels_[j].binding;
            if (done[j] || o.kind != b.kind || o.path != b.path) continue;
            done[j] = true;
            *axes[o.axis] = mixed(channels_[j], *axes[o.axis]);
        }
        if (b.kind == CurveBinding::Kind::Position)
            t->SetLocalPosition(v);
        else
            t->SetLocalEulerAngles(v);
    }
    // Also lets go of the pointers into the clips, so the mixer can be filled again.
    channels_.clear();
}

}  // namespace engine
