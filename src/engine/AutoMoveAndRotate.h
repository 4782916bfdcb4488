#pragma once
// The standard auto-mover: every frame it moves its object by a linear velocity (world units per
// second) and turns it by an angular velocity (degrees per second about each axis, applied as one
// Euler rotation per frame), each in its own space: the object's own axes (Space::Self, the
// default) or the world's. Game time by default, so it slows and stops with the time scale;
// ignoreTimescale moves it by real time instead.
//
// Scene files: "moveUnitsPerSecond": {"value": [0, 0, 2], "space": "World"} (space "Self" or
// "World", or 1 / 0), the same for "rotateDegreesPerSecond", and "ignoreTimescale".
#include <nlohmann/json_fwd.hpp>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Transform.h"

namespace engine {

struct Vector3andSpace {
    Vector3 value;
    Space space = Space::Self;
};

void to_json(nlohmann::json& j, const Vector3andSpace& v);
void from_json(const nlohmann::json& j, Vector3andSpace& v);

class AutoMoveAndRotate : public Behaviour {
public:
    Vector3andSpace moveUnitsPerSecond;
    Vector3andSpace rotateDegreesPerSecond;
    bool ignoreTimescale = false;

    void Update() override;
};

}  // namespace engine
