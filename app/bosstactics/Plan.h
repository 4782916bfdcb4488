#pragma once
// What a boss's tactics want of the pilot for one frame, and the small helpers they share.
#include <optional>
#include <string>

#include "engine/Math.h"

namespace tavik::bosstactics {

struct BossPlan {
    std::optional<engine::Vector3> walk;  // the stick's way; none: the fight's own
    engine::Vector3 face;                 // where the view waits while the boss is out of sight
    std::string activity;
    std::optional<engine::Vector3> pick;  // a better gun to pick up first
    float pickTolerance = 20.0f;          // degrees off it the view may be for the touch
    bool shotsFirst = false;              // a shot on its way in outweighs the walk
    bool picksGuns = false;               // the plan fetches the guns it wants itself
};

// This frame's wish: the stick's way (none: the fight's own), where the view waits, what it does.
inline BossPlan Wish(std::optional<engine::Vector3> walk, const engine::Vector3& face, const char* activity) {
    BossPlan plan;
    plan.walk = walk;
    plan.face = face;
    plan.activity = activity;
    return plan;
}

// `v` on the ground's plane.
inline engine::Vector3 Level(engine::Vector3 v) {
    v.y = 0;
    return v;
}

}  // namespace tavik::bosstactics
