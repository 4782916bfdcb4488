#pragma once
// The drone boss: it hangs over the arena behind a shield and fires only with a clear line to the
// player, a gun's volleys led ahead of its walk and lobbed grenades at where it stands. Out in the
// open one volley or one grenade ends the player. So the pilot fights it from cover: it waits
// behind a wall (walking to and fro, so that time runs), leans out for a moment to hit the shield
// (each hit drains the drone's energy, as do its own shots) and is back behind the wall before the
// volley it drew comes in; grenades are left by where they come down. Once the drained drone drops
// its shield and hangs still, the pilot stands in the open and shoots its body until the shield
// comes back.
#include <optional>
#include <string>
#include <vector>

#include "bosstactics/Cover.h"
#include "bosstactics/Plan.h"
#include "engine/Math.h"

namespace engine {
class GameObject;
}
namespace game {
class ITavikFPSController;
}

namespace tavik::bosstactics {

class DroneTactics {
public:
    // A boss that flies and wears a shield (a part of it that takes hits but no damage).
    static bool IsDrone(engine::GameObject* boss);
    // Its shield is up.
    static bool ShieldUp(engine::GameObject* drone);

    // Once a frame against the drone; `eye`: the camera's place, `body`: the part that takes its
    // hits. None when there is no cover to play from (the pilot's own fight goes on).
    std::optional<BossPlan> Step(game::ITavikFPSController* player, const engine::Vector3& eye,
                                 engine::GameObject* drone, const engine::Vector3& body,
                                 const ClearWay& clear);

    // The gun lying about that does the drone most harm, if it beats the one held (a rifle first;
    // a rocket's blast reaches the body through the shield, but the launcher holds few).
    static std::optional<engine::Vector3> BetterGun(game::ITavikFPSController* player);

    // How many of the places the drone flew to see the body standing at `feet`.
    int Exposures(const engine::Vector3& feet) const;

    // Times it leaned out of cover.
    int Peeks() const { return peeks_; }

private:
    std::optional<BossPlan> Decide(const engine::Vector3& position, const engine::Vector3& eye,
                                   engine::GameObject* drone, const engine::Vector3& body,
                                   const ClearWay& clear);

    bool blastHere_ = false;                  // a grenade's blast reaches where it stands
    double shieldSeen_ = -1e9;                // game time its shield was last up (never yet)
    std::optional<engine::Vector3> coverAt_;  // the place of cover it walks to
    std::vector<engine::Vector3> places_;     // where the drone flew, a few metres apart
    bool peeking_ = false;
    double phaseSince_ = -1;  // game time the phase began
    double seenSince_ = -1;   // game time the guns first saw it in this peek
    double lastTurn_ = -1;    // game time the walk to and fro last turned
    int sign_ = 1;
    int peeks_ = 0;
};

}  // namespace tavik::bosstactics
