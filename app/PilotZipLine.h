#pragma once
// The pilot and the level's zip lines: a place that no walk reaches (across a ravine) is reached
// by the line whose far end a walk leads on from. The pilot walks to the line's site, takes the
// ride with the interact action (a tap of the look pad), and keeps the stick pushed on (time runs
// only while the player acts) until the line has set it down at its far end.
#include <optional>

#include "engine/Math.h"

namespace engine {
class GameObject;
}

namespace tavik {

class PilotZipLine {
public:
    struct Way {
        engine::Vector3 site;  // where the ride starts
        engine::GameObject* line = nullptr;
    };
    // The zip line to take toward `goal` from `from`, when no walk reaches the goal and a walk
    // from the line's far end does; none otherwise.
    static std::optional<Way> Toward(const engine::Vector3& from, const engine::Vector3& goal);
    // A walk on the level's paths from `from` ends near `to`.
    static bool Walkable(const engine::Vector3& from, const engine::Vector3& to);
};

}  // namespace tavik
