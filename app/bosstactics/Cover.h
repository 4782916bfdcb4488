#pragma once
// Cover against a boss that fires only along a clear line: the places about the player, a few
// steps off, sorted by whether the boss's guns see them and whether a lobbed grenade's blast
// reaches them. A player reads the same from the scene: the walls about it, where the boss hangs,
// the grenades in the air and where they come down.
#include <functional>
#include <optional>
#include <vector>

#include "engine/Math.h"

namespace tavik::bosstactics {

// Nothing blocks the walk that way for that many metres (the pilot's sphere cast).
using ClearWay = std::function<bool(const engine::Vector3&, float)>;

// Where an enemy grenade comes down (or lies), by its flight under gravity from its pace now.
struct Landing {
    engine::Vector3 at;
    float reach = 0;  // metres its blast reaches, with a margin for the body
};
std::vector<Landing> EnemyGrenadeLandings(float groundY);

// A blast at `landing` reaches the body standing at `feet`: near enough, with nothing between.
bool BlastReaches(const Landing& landing, const engine::Vector3& feet);

// A line from each of `guns` to the body standing at `feet` (its head and both shoulders).
bool Seen(const std::vector<engine::Vector3>& guns, const engine::Vector3& feet);

struct Spot {
    engine::Vector3 at;   // where to stand (the player's own height)
    engine::Vector3 way;  // the level way to walk there
    float metres = 0;
    bool seen = false;     // a gun sees it
    bool blasted = false;  // a grenade's blast reaches it
    bool view = false;     // the eye standing there sees the target
};
// The places a few steps about `feet` (and `feet` itself) that a straight walk reaches; the eye
// stands `eye` above the feet and looks for `target`.
std::vector<Spot> SpotsAbout(const engine::Vector3& feet, const engine::Vector3& eye,
                             const engine::Vector3& target, const std::vector<engine::Vector3>& guns,
                             const std::vector<Landing>& grenades, const ClearWay& clear);

// The same for one place `at`, reached by the level's paths; none when no path leads there.
std::optional<Spot> SpotAt(const engine::Vector3& feet, const engine::Vector3& eye,
                           const engine::Vector3& target, const std::vector<engine::Vector3>& guns,
                           const std::vector<Landing>& grenades, const engine::Vector3& at);

}  // namespace tavik::bosstactics

namespace tavik::bosstactics {

// An enemy shot in flight would pass through the body standing at `feet` (shots flying away from
// the player at `player`, its own among them, are passed over).
bool InShotLine(const engine::Vector3& feet, const engine::Vector3& player);

}  // namespace tavik::bosstactics
