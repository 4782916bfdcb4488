#pragma once
// Before a mission, the battle points the account holds are spent as a player who came this far
// in the campaign spends them: on the skill tree's nodes tier by tier (a tier opens once the one
// before it is owned), in each the ammunition first (more rounds in every gun the missions hand
// out), then the rate of fire, the shots' speed and the walk, as far as the points go. Each is
// bought in the hub's skill-tree screen by touches (its tier's tab, the node, the unlock button),
// the hub then taken back to its main screen. A new player's account holds too few points for
// any, and goes on at once. Every leg's menu shops: the points the road's missions paid are spent
// as they come (each unlock is an event of the road's log, with its price).
#include <string>

#include "../Taps.h"

namespace tavik {

class RoadLog;

class GearShopping {
public:
    explicit GearShopping(RoadLog& log) : log_(log) {}
    // Once per frame while the menu is up (no popup over it); true once nothing more is bought and
    // the hub shows its main screen.
    bool Step();

private:
    bool Tap(engine::GameObject* go, const std::string& what);

    RoadLog& log_;
    Tapper taps_{3, 3};
    bool done_ = false;
    bool opened_ = false;   // it opened the skill tree
    std::string asked_;     // the node whose unlock was asked last
    int askedCost_ = 0;     // its price in battle points
    int waited_ = 0;        // frames since
};

}  // namespace tavik
