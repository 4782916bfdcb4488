#pragma once
// The spider boss: it walks its arena between patrol points, turns its upper body toward the
// player and fires volleys (a led machine gun, or rockets) only along a clear line; now and then it
// dashes at where the player stood or lights a wall of fire a few steps in front of it. Its body
// takes many rounds, so the fight is won by the gun held: the best gun lying about is picked up
// first, and one picked up again when the held one runs dry.
#include <optional>

#include "bosstactics/Drone.h"
#include "engine/Math.h"

namespace engine {
class GameObject;
}
namespace game {
class ITavikFPSController;
}

namespace tavik::bosstactics {

class SpiderTactics {
public:
    static bool IsSpider(engine::GameObject* boss);

    // Once a frame against the spider; `body`: the middle of the part that takes its hits. None
    // when the pilot's own fight goes on.
    std::optional<BossPlan> Step(game::ITavikFPSController* player, const engine::Vector3& eye,
                                 engine::GameObject* spider, const engine::Vector3& body,
                                 const ClearWay& clear);
};

}  // namespace tavik::bosstactics
