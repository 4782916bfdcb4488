#pragma once
// Events at points of a clip or state, calling a method by name on the components of the object
// (GameObject::SendMessage, no receiver required) with at most one argument.
// JSON: {"time": 0.5, "function": "Footstep", "int": 2 | "float": 0.5 | "string": "left"}
//   (no argument key: the method is called without one; several keys: string, then float, then int).
#include <nlohmann/json_fwd.hpp>

#include <any>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class GameObject;

struct AnimationEventDef {
    enum class Arg { None, Int, Float, String };
    float time = 0;  // seconds (legacy clips) or normalized time (animator states)
    std::string function;
    Arg arg = Arg::None;
    int intParameter = 0;
    float floatParameter = 0;
    std::string stringParameter;

    std::any argument() const;
    void Fire(GameObject* target) const;
};

void to_json(nlohmann::json& j, const AnimationEventDef& e);
void from_json(const nlohmann::json& j, AnimationEventDef& e);

namespace anim_detail {
// How a clip's time maps onto passes over it.
enum class Passes { Once, Loop, PingPong };
// Calls `fire(index)` for every event whose point is passed by a time going from `from` to `to`
// (from <= to): points in [from, to), and also `to` itself when `includeEnd`. Loop repeats the
// points every `length`; PingPong plays them forward then backward. At most `maxFires` calls.
void ForEachCrossing(const std::vector<AnimationEventDef>& events, double from, double to, double length,
                     Passes passes, bool includeEnd, const std::function<void(size_t)>& fire,
                     int maxFires = 1000);
}  // namespace anim_detail

}  // namespace engine
