#pragma once
// The player at the menu: starts one row by its mode's menu leg (app/legs/), which acts by touches
// on the menu (or, for a mode whose menu is not built, sends the request that menu would). It gives
// up when the tables hold no such row, no leg plays the mode, the leg is stuck, or the menu shows
// nothing to tap for a minute of the game's time.
#include <memory>
#include <string>

#include "legs/Leg.h"

namespace tavik {

class MenuPilot {
public:
    MenuPilot(MissionChoice row, RoadLog& log);

    // Once per frame while the menu is up, until Started(); false when the menu cannot start the row
    // (StuckReason says why).
    bool Step();
    bool Started() const { return started_; }
    const std::string& StuckReason() const { return stuck_; }
    // The row (resolved by the leg where it picks the campaign's current mission).
    MissionChoice Row() const { return leg_ ? leg_->row() : row_; }
    // The leg, null when no leg plays the row's mode.
    const MenuLeg* leg() const { return leg_.get(); }

private:
    bool Stuck(std::string why);

    MissionChoice row_;
    std::unique_ptr<MenuLeg> leg_;
    bool checked_ = false;
    bool started_ = false;
    std::string stuck_;
    int framesWaiting_ = 0;
};

}  // namespace tavik
