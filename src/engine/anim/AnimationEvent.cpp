/*
 * Turns timed events into method calls on a game object and converts them to and from JSON.
 * ForEachCrossing works out which event points a step of the clock went over and reports their
 * indices; the caller decides what to do with each. The value of `arg` selects the one argument in
 * use, and argument(), to_json and from_json each switch on it, so a new kind has to be added to
 * all three.
 */
#include "engine/anim/AnimationEvent.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Log.h"

namespace engine {

std::any AnimationEventDef::argument() const {
    switch (arg) {
        case Arg::Int:
            return intParameter;
        case Arg::Float:
            return floatParameter;
        case Arg::String:
            return stringParameter;
        case Arg::None:
            break;
    }
    return {};
}

void AnimationEventDef::Fire(GameObject* target) const {
    if (!target || function.empty()) return;
    target->SendMessage(function, argument(), SendMessageOptions::DontRequireReceiver);
}

void to_json(nlohmann::json& j, const AnimationEventDef& e) {
    j = nlohmann::json{{"time", e.time}, {"function", e.function}};
    switch (e.arg) {
        case AnimationEventDef::Arg::Int:
            j["int"] = e.intParameter;
            break;
        case AnimationEventDef::Arg::Float:
            j["float"] = e.floatParameter;
            break;
        case AnimationEventDef::Arg::String:
            j["string"] = e.stringParameter;
            break;
        case AnimationEventDef::Arg::None:
            break;
    }
}

void from_json(const nlohmann::json& j, AnimationEventDef& e) {
    // Starting from defaults keeps an old argument of a reused `e` from surviving. A missing
    // "time" or "function" makes at() throw, with `e` already reset.
    e = AnimationEventDef{};
    e.time = j.at("time").get<float>();
    e.function = j.at("function").get<std::string>();
    if (j.contains("string")) {
        e.arg = AnimationEventDef::Arg::String;
        e.stringParameter = j["string"].get<std::string>();
    } else if (j.contains("float")) {
        e.arg = AnimationEventDef::Arg::Float;
        e.floatParameter = j["float"].get<float>();
    } else if (j.contains("int")) {
        e.arg = AnimationEventDef::Arg::Int;
        e.intParameter = j["int"].get<int>();
    }
}

namespace anim_detail {

void ForEachCrossing(const std::vector<AnimationEventDef>& events, double from, double to, double length,
                     Passes passes, bool includeEnd, const std::function<void(size_t)>& fire, int maxFires) {
    // Written as a negation so that a NaN time is turned away too.
    if (events.empty() || !(to >= from)) return;
    auto in = [&](double p) { return p >= from && (p < to || (includeEnd && p == to)); };
    if (passes == Passes::Once || !(length > 0)) {
        for (size_t i = 0; i < events.size() && maxFires > 0; ++i)
            if (in(events[i].time)) {
                fire(i);
                --maxFires;
            }
        return;
    }
    // One period: a pass (Loop) or a forward and a backward pass (PingPong).
    const double period = passes == Passes::Loop ? length : 2 * length;
    // floor, not truncation, puts negative times in the right pass: with Loop and length 1, from =
    // -0.2 gives pass -1, where a point at 0.9 lies at -0.1.
    const double first = std::floor(from / period);
    const double last = std::floor(to / period);
    // Bounds the passes even when no event falls in them; at a huge k, ++k no longer changes a
    // double and the loop would not end.
    int passesLeft = std::max(maxFires, 1);
    for (double k = first; k <= last && maxFires > 0 && passesLeft-- > 0; ++k) {
        const double base = k * period;
        if (passes == Passes::Loop) {
            for (size_t i = 0; i < events.size() && maxFires > 0; ++i)
                if (in(base + events[i].time)) {
                    fire(i);
                    --maxFires;
                }
        } else {
            for (size_t i = 0; i < events.size() && maxFires > 0; ++i)
                if (in(base + events[i].time)) {
                    fire(i);
                    --maxFires;
                }
            for (size_t i = events.size(); i-- > 0 && maxFires > 0;) {
                // The backward pass mirrors the point: with length 2, an event at 0.5 comes again
                // at 3.5. One at 2 would give 2 both times, and the comparison below keeps it from
                // firing twice.
                const double p = base + 2 * length - events[i].time;
                if (p != base + events[i].time && in(p)) {
                    fire(i);
                    --maxFires;
                }
            }
        }
    }
    if (maxFires <= 0) Log::Warn("animation events: too many in one step, the rest were skipped");
}

}  // namespace anim_detail

}  // namespace engine
