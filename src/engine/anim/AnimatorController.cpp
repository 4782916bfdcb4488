/*
 * Turns JSON text into an AnimatorController and registers the loader through which the resource
 * cache builds one. Parse reads the parameters first and the layers after them, because conditions
 * are stored as indices into the parameter list; within a layer the states come before the
 * transitions for the same reason. The reading helpers report bad input by throwing through Fail,
 * and Parse catches that, logs it and drops the half-built controller. LoadController runs Parse
 * on a text asset and then attaches the animation clips that the states name.
 */
#include "engine/anim/AnimatorController.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/Resources.h"

namespace engine {

using json = nlohmann::json;

// Each byte is XORed in before the multiply, and the product wraps modulo 2^32. Reading bytes as
// unsigned char keeps those above 127 from sign-extending into the upper bits. The result can be
// negative as an int, so a negative hash is an ordinary value and not a "not found" mark.
int AnimatorHash(std::string_view name) {
    uint32_t h = 2166136261u;
    for (unsigned char c : name) {
        h ^= c;
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

// Accepts a bare state name or "Layer.State" and returns the first match in state order, or -1.
// The length is compared first, so the index of the dot always lies inside the string: for layer
// "Base Layer" and state "Idle" only a text of 10 + 1 + 4 = 15 characters gets as far as the
// character tests.
int AnimatorLayerDef::FindState(std::string_view nameOrPath) const {
    for (size_t i = 0; i < states.size(); ++i) {
        const auto& s = states[i];
        if (s.name == nameOrPath) return static_cast<int>(i);
        if (nameOrPath.size() == name.size() + 1 + s.name.size() &&
            nameOrPath.substr(0, name.size()) == name && nameOrPath[name.size()] == '.' &&
            nameOrPath.substr(name.size() + 1) == s.name)
            return static_cast<int>(i);
    }
    return -1;
}

// One argument serves for both the short and the full-path hash; the first state matching either
// wins.
int AnimatorLayerDef::FindStateByHash(int hash) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].shortNameHash == hash || states[i].fullPathHash == hash) return static_cast<int>(i);
    return -1;
}

// The index returned here is what AnimatorCondition::parameter stores, so reordering or removing
// parameters after parsing would make conditions point at the wrong ones.
int AnimatorController::FindParameter(int hash) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].nameHash == hash) return static_cast<int>(i);
    return -1;
}

namespace {

struct ParseError {
    std::string what;
};

// Being noreturn lets ModeOf end in a call to it without a return value, and lets callers go on as
// if the checked condition held.
[[noreturn]] void Fail(std::string what) {
    throw ParseError{std::move(what)};
}

// An absent key gives the default, but a key that is present with another type, null included, is
// an error. The contains test must come first, since operator[] on a const json object requires
// the key to exist. A number too large for a float, such as 1e39, turns into infinity and is
// refused by the finite check.
float Num(const json& j, const char* key, float def) {
    if (!j.contains(key)) return def;
    if (!j[key].is_number()) Fail(std::string("'") + key + "' must be a number");
    float v = j[key].get<float>();
    if (!std::isfinite(v)) Fail(std::string("'") + key + "' must be finite");
    return v;
}
bool Bool(const json& j, const char* key, bool def) {
    if (!j.contains(key)) return def;
    if (!j[key].is_boolean()) Fail(std::string("'") + key + "' must be true or false");
    return j[key].get<bool>();
}
std::string Str(const json& j, const char* key, std::string def = {}) {
    if (!j.contains(key)) return def;
    if (!j[key].is_string()) Fail(std::string("'") + key + "' must be a string");
    return j[key].get<std::string>();
}
// Returns a reference, so the fallback array is static: it has to outlive the call for callers
// that loop over the result directly.
const json& Arr(const json& j, const char* key) {
    static const json empty = json::array();
    if (!j.contains(key)) return empty;
    if (!j[key].is_array()) Fail(std::string("'") + key + "' must be an array");
    return j[key];
}
Vector3 Vec3(const json& j, const char* what) {
    if (!j.is_array() || j.size() != 3) Fail(std::string(what) + " must be [x, y, z]");
    Vector3 v;
    for (int i = 0; i < 3; ++i) {
        if (!j[i].is_number()) Fail(std::string(what) + " must be numbers");
        v[i] = j[i].get<float>();
    }
    return v;
}

AnimatorConditionMode ModeOf(const std::string& m) {
    static const std::pair<const char*, AnimatorConditionMode> modes[] = {
        {"If", AnimatorConditionMode::If},           {"IfNot", AnimatorConditionMode::IfNot},
        {"Greater", AnimatorConditionMode::Greater}, {"Less", AnimatorConditionMode::Less},
        {"Equals", AnimatorConditionMode::Equals},   {"NotEqual", AnimatorConditionMode::NotEqual}};
    for (auto& [n, v] : modes)
        if (m == n) return v;
    Fail("unknown condition mode '" + m + "'");
}

// Keeps each condition mode to the parameter types it can be evaluated on. Equality is for ints
// alone, so "Equals" on a float parameter is refused, as is "Greater" on a bool.
bool ModeFits(AnimatorConditionMode m, AnimatorControllerParameterType t) {
    using M = AnimatorConditionMode;
    using T = AnimatorControllerParameterType;
    switch (t) {
        case T::Bool:
        case T::Trigger:
            return m == M::If || m == M::IfNot;
        case T::Float:
            return m == M::Greater || m == M::Less;
        case T::Int:
            return m == M::Greater || m == M::Less || m == M::Equals || m == M::NotEqual;
    }
    return false;
}

void ParseParameters(const json& root, AnimatorController& c) {
    for (const json& p : Arr(root, "parameters")) {
        if (!p.is_object()) Fail("a parameter must be an object");
        AnimatorControllerParameter def;
        def.name = Str(p, "name");
        if (def.name.empty()) Fail("a parameter has no name");
        def.nameHash = AnimatorHash(def.name);
        // Duplicates are detected by hash, the same key later lookups use, so two parameters never
        // share a hash and FindParameter has at most one match.
        if (c.FindParameter(def.nameHash) >= 0) Fail("parameter '" + def.name + "' is declared twice");
        std::string type = Str(p, "type", "float");
        if (type == "float") {
            def.type = AnimatorControllerParameterType::Float;
            def.defaultFloat = Num(p, "default", 0);
        } else if (type == "int") {
            def.type = AnimatorControllerParameterType::Int;
            def.defaultInt = static_cast<int>(Num(p, "default", 0));
        } else if (type == "bool") {
            def.type = AnimatorControllerParameterType::Bool;
            def.defaultBool = Bool(p, "default", false);
        } else if (type == "trigger") {
            def.type = AnimatorControllerParameterType::Trigger;
        } else {
            Fail("parameter '" + def.name + "' has unknown type '" + type + "'");
        }
        c.parameters.push_back(std::move(def));
    }
}

// The layer name is needed for the full-path hash and for error texts. Optional keys fall back to
// defaults, while a missing name or a length of zero or less rejects the state.
AnimatorStateDef ParseState(const json& s, const std::string& layer) {
    if (!s.is_object()) Fail("a state must be an object");
    AnimatorStateDef st;
    st.name = Str(s, "name");
    if (st.name.empty()) Fail("a state in layer '" + layer + "' has no name");
    st.tag = Str(s, "tag");
    st.shortNameHash = AnimatorHash(st.name);
    st.fullPathHash = AnimatorHash(layer + "." + st.name);
    st.tagHash = AnimatorHash(st.tag);
    st.length = Num(s, "length", 1);
    if (st.length <= 0) Fail("state '" + st.name + "' must have a positive length");
    st.speed = Num(s, "speed", 1);
    st.loop = Bool(s, "loop", false);
    for (const json& e : Arr(s, "events")) {
        // The object test comes first, and the two required fields are checked before the
        // conversion so that the message can name the state.
        if (!e.is_object() || !e.contains("time") || !e["time"].is_number() || !e.contains("function") ||
            !e["function"].is_string())
            Fail("an event of state '" + st.name + "' needs a numeric time and a function name");
        st.events.push_back(e.get<AnimationEventDef>());
    }
    // The sort is stable, so events at the same time keep their file order: A at 0.5, B at 0.2 and
    // C at 0.5 end up as B, A, C.
    std::stable_sort(st.events.begin(), st.events.end(),
                     [](const AnimationEventDef& a, const AnimationEventDef& b) { return a.time < b.time; });
    st.motion = Str(s, "motion");
    if (s.contains("pose")) {
        if (!s["pose"].is_object())
            Fail("the pose of state '" + st.name + "' must be an object of bone paths");
        for (auto& [path, v] : s["pose"].items()) {
            if (!v.is_object()) Fail("pose bone '" + path + "' must be an object");
            BonePose b;
            b.path = path;
            // Position and rotation stay empty optionals when absent, which keeps "not posed"
            // distinct from a zero position or an identity rotation.
            if (v.contains("position")) b.position = Vec3(v["position"], "a bone position");
            if (v.contains("rotation")) {
                const json& r = v["rotation"];
                // Four elements are read as x, y, z, w; everything else goes to Vec3 as Euler
                // angles, which refuses whatever is not three numbers.
                if (r.is_array() && r.size() == 4) {
                    Quaternion q;
                    for (int i = 0; i < 4; ++i) {
                        if (!r[i].is_number()) Fail("a bone rotation must be numbers");
                    }
                    q.x = r[0].get<float>();
                    q.y = r[1].get<float>();
                    q.z = r[2].get<float>();
                    q.w = r[3].get<float>();
                    // Files may hold quaternions that are not of unit length: [0, 0, 0, 2] is
                    // stored as [0, 0, 0, 1].
                    b.rotation = q.normalized();
                } else {
                    b.rotation = Quaternion::Euler(Vec3(r, "a bone rotation"));
                }
            }
            st.pose.push_back(std::move(b));
        }
    }
    return st;
}

void ParseLayer(const json& l, AnimatorController& c) {
    if (!l.is_object()) Fail("a layer must be an object");
    AnimatorLayerDef layer;
    // The layer is appended to the controller only at the end of this function, so the size here
    // counts the layers before it: an unnamed second layer is called "Layer 1". By default the
    // first layer has weight 1 and later ones 0.
    layer.name = Str(l, "name", c.layers.empty() ? "Base Layer" : "Layer " + std::to_string(c.layers.size()));
    layer.weight = Num(l, "weight", c.layers.empty() ? 1.0f : 0.0f);
    for (const json& s : Arr(l, "states")) {
        AnimatorStateDef st = ParseState(s, layer.name);
        if (layer.FindState(st.name) >= 0)
            Fail("state '" + st.name + "' appears twice in layer '" + layer.name + "'");
        layer.states.push_back(std::move(st));
    }
    // Must precede the default state lookup, which takes the name of the first state.
    if (layer.states.empty()) Fail("layer '" + layer.name + "' has no states");
    std::string def = Str(l, "defaultState", layer.states.front().name);
    layer.defaultState = layer.FindState(def);
    if (layer.defaultState < 0) Fail("default state '" + def + "' is not in layer '" + layer.name + "'");
    // Gives every state its own list, possibly empty, so fromState can be indexed by state. This
    // has to wait until all states are read.
    layer.fromState.resize(layer.states.size());
    for (const json& t : Arr(l, "transitions")) {
        if (!t.is_object()) Fail("a transition must be an object");
        AnimatorTransitionDef tr;
        std::string from = Str(t, "from");
        std::string to = Str(t, "to");
        // Here -1 stands for "any state", but FindState also returns it for an unknown name. The
        // next test compares the text again to tell the two apart.
        tr.from = (from == "any" || from == "Any State") ? -1 : layer.FindState(from);
        if (tr.from < 0 && from != "any" && from != "Any State")
            Fail("transition from unknown state '" + from + "' in layer '" + layer.name + "'");
        tr.to = layer.FindState(to);
        if (tr.to < 0) Fail("transition to unknown state '" + to + "' in layer '" + layer.name + "'");
        for (const json& cj : Arr(t, "conditions")) {
            if (!cj.is_object()) Fail("a condition must be an object");
            AnimatorCondition cond;
            std::string pname = Str(cj, "parameter");
            cond.parameter = c.FindParameter(AnimatorHash(pname));
            if (cond.parameter < 0) Fail("condition on unknown parameter '" + pname + "'");
            cond.mode = ModeOf(Str(cj, "mode", "If"));
            // The parameter index is known to be valid by now, so its type can be looked up.
            if (!ModeFits(cond.mode, c.parameters[cond.parameter].type))
                Fail("condition mode '" + Str(cj, "mode", "If") + "' does not fit parameter '" + pname + "'");
            cond.threshold = Num(cj, "threshold", 0);
            tr.conditions.push_back(cond);
        }
        tr.hasExitTime = Bool(t, "hasExitTime", false);
        tr.exitTime = Num(t, "exitTime", 1);
        // A negative duration is raised to 0 instead of being refused.
        tr.duration = std::max(0.0f, Num(t, "duration", 0));
        tr.offset = Num(t, "offset", 0);
        tr.canTransitionToSelf = Bool(t, "canTransitionToSelf", false);
        // Without a condition or an exit time, nothing would say when the transition is to be
        // taken.
        if (!tr.hasExitTime && tr.conditions.empty())
            Fail("transition " + from + " -> " + to + " has neither a condition nor an exit time");
        if (tr.from < 0) {
            layer.anyState.push_back(std::move(tr));
        } else {
            layer.fromState[tr.from].push_back(std::move(tr));
        }
    }
    c.layers.push_back(std::move(layer));
}

// Missing text or a failed parse yields null, but a missing clip only logs a warning: the
// controller still loads, and that state keeps a null motionClip.
std::unique_ptr<Object> LoadController(ResourceCache& cache, std::string_view path) {
    TextAsset* text = cache.LoadText(path);
    if (!text) return nullptr;
    auto c = AnimatorController::Parse(text->text(), path);
    if (!c) return nullptr;
    c->SetName(std::string(path));
    for (auto& layer : c->layers)
        for (auto& st : layer.states) {
            if (st.motion.empty()) continue;
            // The cast gives null both for a null result and for an object of another type, so one
            // check covers both.
            st.motionClip = dynamic_cast<AnimationClip*>(cache.LoadTyped(typeid(AnimationClip), st.motion));
            if (!st.motionClip)
                Log::Warn("animator controller '{}': state '{}' has no clip '{}'", path, st.name, st.motion);
        }
    return c;
}

// The variable exists for its initializer, which registers the loader during static
// initialization.
[[maybe_unused]] const bool registered = [] {
    ResourceCache::RegisterLoader(typeid(AnimatorController), &LoadController);
    return true;
}();

}  // namespace

std::unique_ptr<AnimatorController> AnimatorController::Parse(std::string_view jsonText,
                                                              std::string_view source) {
    // With exceptions switched off, a syntax error comes back as a discarded value, tested on the
    // next line.
    json root = json::parse(jsonText, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        Log::Error("animator controller '{}': not a JSON object", source);
        return nullptr;
    }
    auto c = std::make_unique<AnimatorController>();
    // Two kinds of exception end here: ParseError from the checks above, and json::exception from
    // the library's own conversions. Either way the unique_ptr frees the partial controller.
    try {
        ParseParameters(root, *c);
        for (const json& l : Arr(root, "layers")) ParseLayer(l, *c);
        if (c->layers.empty()) Fail("no layers");
    } catch (const ParseError& e) {
        Log::Error("animator controller '{}': {}", source, e.what);
        return nullptr;
    } catch (const json::exception& e) {
        Log::Error("animator controller '{}': {}", source, e.what());
        return nullptr;
    }
    return c;
}

}  // namespace engine
