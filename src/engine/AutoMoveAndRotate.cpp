/*
 * Moves and turns an object at constant rates, and converts those rates to and from JSON. The
 * registered fields are filled from scene data, where from_json reads a vector with its space, and
 * Update scales both by the frame's time.
 */
#include "engine/AutoMoveAndRotate.h"

#include <nlohmann/json.hpp>

#include "engine/Serialize.h"
#include "engine/Time.h"

namespace engine {

void to_json(nlohmann::json& j, const Vector3andSpace& v) {
    j = nlohmann::json{{"value", {v.value.x, v.value.y, v.value.z}},
                       {"space", v.space == Space::World ? "World" : "Self"}};
}

void from_json(const nlohmann::json& j, Vector3andSpace& v) {
    // Filled aside and copied to v only at the end, so input that throws leaves v unchanged. A
    // missing "space" gives Self, whatever v held before.
    Vector3andSpace out;
    const auto& value = j.at("value");
    if (!value.is_array() || value.size() != 3) throw nlohmann::json::other_error::create(501, "value needs [x, y, z]", &j);
    out.value = {value[0].get<float>(), value[1].get<float>(), value[2].get<float>()};
    if (auto it = j.find("space"); it != j.end()) {
        if (it->is_string() && *it == "World") out.space = Space::World;
        else if (it->is_string() && *it == "Self") out.space = Space::Self;
        else if (it->is_number_integer() && (*it == 0 || *it == 1)) out.space = it->get<int>() == 0 ? Space::World : Space::Self;
        else throw nlohmann::json::other_error::create(501, "space is \"Self\" or \"World\"", &j);
    }
    v = out;
}

void AutoMoveAndRotate::Update() {
    const float dt = ignoreTimescale ? Time::unscaledDeltaTime() : Time::deltaTime();
    // Stops at a time scale of 0, where deltaTime is 0; written as a negation, it also rejects
    // NaN.
    if (!(dt > 0)) return;
    Transform* t = transform();
    // Moving comes first, so a Self-space move follows the axes from before this frame's turn. At
    // 2 units per second and a dt of 0.5 it covers 1 unit.
    t->Translate(moveUnitsPerSecond.value * dt, moveUnitsPerSecond.space);
    t->Rotate(rotateDegreesPerSecond.value * dt, rotateDegreesPerSecond.space);
}

TAVIK_REGISTER(AutoMoveAndRotate, Behaviour) {
    c.Field("moveUnitsPerSecond", &AutoMoveAndRotate::moveUnitsPerSecond);
    c.Field("rotateDegreesPerSecond", &AutoMoveAndRotate::rotateDegreesPerSecond);
    c.Field("ignoreTimescale", &AutoMoveAndRotate::ignoreTimescale);
}

}  // namespace engine
