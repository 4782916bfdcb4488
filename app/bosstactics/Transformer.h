#pragma once
// The boss mode's transformer, as a player learns it by meeting it. It cannot be killed: the fight
// is scored by the damage dealt before the player's revives run out, so what counts is staying
// alive while shooting. Out in the open its volleys, its rockets and its sweeping beam (which
// crosses a whole side of the arena faster than anyone walks out of it) each end the player; a tall
// pillar takes all three. So the pilot fights from a pillar on its side of the arena: in the
// pillar's shadow while a shot of the boss's is on its way or a beam of it is lit (walking to and
// fro along the shadow, so that time runs), out beside the pillar to shoot while none is. Its
// rockets come down at the player's feet and their blasts reach round the pillar's corner, so it is
// back in the shadow before one may leave (the launcher's volley goes on where its last action left
// it); a rocket due before the walk to the pillar ends is waited out in a crate's lee.
#include <optional>

#include "bosstactics/Cover.h"
#include "bosstactics/Drone.h"
#include "bosstactics/RocketBlasts.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {
class Collider;
class GameObject;
}  // namespace engine

namespace tavik::bosstactics {

class TransformerTactics {
public:
    // The boss mode's transformer (the brain that scores the fight by its damage).
    static bool IsTransformer(engine::GameObject* boss);

    // A shot of the boss's (a bullet, a rocket) on its way to pass near `body`, or one of its beams
    // lit (the sweep, the beam from above): no time to be out in the open.
    static bool Threat(engine::GameObject* boss, const engine::Vector3& body);

    // Once a frame against the transformer; `body`: where its body takes hits; `evade`: the way out
    // of a blast that would reach where the player stands, if one would (taken while none of its
    // rockets flies: those are answered by where each will go off). None when there is no pillar
    // to fight from, a troop in sight is left to the pilot's own fight, or the player is still
    // empty-handed (the pilot's own fight goes on), unless a rocket's blast is to be walked out of.
    std::optional<BossPlan> Step(const engine::Vector3& position, engine::GameObject* boss,
                                 const engine::Vector3& body, const std::optional<engine::Vector3>& evade,
                                 const ClearWay& clear);

    // Times it went back into the shadow from beside the pillar.
    int Ducks() const { return ducks_; }

private:
    // The fight from the pillar, before the rockets in flight have their say.
    std::optional<BossPlan> FromPillar(const engine::Vector3& position, engine::GameObject* boss,
                                       const engine::Vector3& body,
                                       const std::optional<engine::Vector3>& evade, bool rocketsInFlight,
                                       const ClearWay& clear);
    // Game seconds until the boss's launcher may next let a rocket go, by its volley's own timers
    // and, while it is idle, the boss's next pick of a combo that holds it (a large number when
    // its phase has none).
    static float NextRocketIn(engine::GameObject* boss);
    // Where the player stands in the lee of a crate near it, out of its rockets' blasts, while
    // only `spare` game seconds would be left of the launcher's pause at the end of the walk to
    // the shadow (none while that leaves enough).
    std::optional<engine::Vector3> CrateLee(const engine::Vector3& position, const engine::Vector3& bossAt,
                                            float spare);
    // Its sweeping beam lit with nothing between it and the player: the way out of its reach.
    static std::optional<engine::Vector3> OutOfSweep(engine::GameObject* boss,
                                                     const engine::Vector3& position, const ClearWay& clear);

    RocketBlasts blasts_;
    engine::Ref<engine::Collider> pillar_;
    engine::Ref<engine::Collider> crate_;  // the crate whose lee it took
    int side_ = 1;                         // the side of the pillar it shoots from
    bool hiding_ = true;                   // in the shadow (or on its way there)
    double clearSince_ = -1e9;             // game time since when no threat was seen
    double paceSince_ = 0;
    int pace_ = 1;
    int ducks_ = 0;
};

}  // namespace tavik::bosstactics
