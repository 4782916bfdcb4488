#pragma once
// The spider boss: it walks its arena between patrol points, turns its upper body toward the
// player and fires volleys (a machine gun led ahead of the player's walk, or rockets) only along a
// clear line, a volley every few seconds counted from the start of the last one, whether that one
// fired or found no line. Now and then it dashes at where the player stood or lights a wall of fire
// a few steps before it. Out in the open one volley ends the player, so the pilot fights it from
// beside a pillar: it stands in the pillar's shadow when the next volley is due (a volley that
// finds no line is lost to the spider), and leans out to shoot between volleys; a volley that comes
// while it is out sends it back behind the pillar, which ends the volley. Its body takes many
// rounds: the best gun lying about is picked up first, and another once the held one runs dry.
#include <optional>
#include <vector>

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

    // Once a frame against the spider; `eye`: the camera's place, `body`: the middle of the part
    // that takes its hits. None when the pilot's own fight goes on (a dash under way, no cover near).
    std::optional<BossPlan> Step(game::ITavikFPSController* player, const engine::Vector3& eye,
                                 engine::GameObject* spider, const engine::Vector3& body,
                                 const ClearWay& clear);

    // Volleys that began with the player in the guns' sight.
    int VolleysMet() const { return volleysMet_; }

private:
    std::optional<BossPlan> Decide(const engine::Vector3& position, const engine::Vector3& eye,
                                   engine::GameObject* spider, const engine::Vector3& body,
                                   const ClearWay& clear);

    double lastVolley_ = -1;  // game time the last volley began (seen, or counted as found no line)
    bool counting_ = false;   // it counts the volleys' time
    double lastShot_ = -1;    // game time a shot last left its guns
    double wallOut_ = -1;     // game time its wall of fire went out
    double lastBusy_ = -1;    // game time it last dashed, turned on the spot or kept its wall
    bool wallBurning_ = false;
    std::optional<std::pair<engine::Vector3, double>> lastLook_;  // where it stood, and when
    engine::Vector3 lastHeading_;                                 // the way it faced then
    double lastTurn_ = -1;
    int sign_ = 1;
    int volleysMet_ = 0;
    std::vector<Spot> spots_;  // the places about it, as last looked over
    int spotsFrame_ = -1;
    engine::Vector3 spotsFrom_;
};

}  // namespace tavik::bosstactics
