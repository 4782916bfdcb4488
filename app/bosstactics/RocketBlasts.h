#pragma once
// The enemies' rockets as they fly: a rocket leaves slowly, dropping more and more, then bursts
// into its full speed and flies on straight, so it comes down a few metres short of where it was
// aimed. Its blast ends whoever stands within its reach with nothing of the level between, and it
// reaches round a pillar's corner. Where each one in flight goes off and how soon follows from its
// flight, and so does the way to walk that leaves the player out of every blast when they go off.
#include <optional>
#include <vector>

#include "bosstactics/Cover.h"
#include "engine/Math.h"

namespace game {
class RPG7Bullet;
}

namespace tavik::bosstactics {

struct RocketBurst {
    engine::Vector3 at;  // where it goes off
    float in = 0;        // game seconds until then
    float reach = 0;     // its blast's reach, the body's breadth with it
};

class RocketBlasts {
public:
    // The player's pace on foot, metres a game second.
    static constexpr float kWalkSpeed = 4.8f;

    // Where `rocket` goes off, by its flight from where it is; none when it is spent or flies on
    // past `horizon` game seconds.
    static std::optional<RocketBurst> Predict(const game::RPG7Bullet& rocket, float horizon = 3.0f);

    // The enemies' rockets in flight, where each goes off.
    static std::vector<RocketBurst> Incoming();

    // A blast of `burst` ends a player who stands at `body` when it goes off.
    static bool Reaches(const RocketBurst& burst, const engine::Vector3& body);

    // The room left to the nearest blast's reach (below 0: inside it) when each goes off, for a
    // player walking `way` from `position` (a zero way: standing); a blast that the level holds
    // off counts as far.
    static float Room(const std::vector<RocketBurst>& bursts, const engine::Vector3& position,
                      const engine::Vector3& way, const ClearWay& clear);

    // The way out of the blasts to come when walking `wanted` (none: standing) would leave the
    // player in one; none while `wanted` is safe. The way taken keeps an edge, so that it does not
    // dither between two.
    std::optional<engine::Vector3> WayOut(const std::vector<RocketBurst>& bursts,
                                          const engine::Vector3& position,
                                          const std::optional<engine::Vector3>& wanted,
                                          const ClearWay& clear);

private:
    std::optional<engine::Vector3> taking_;
};

}  // namespace tavik::bosstactics
