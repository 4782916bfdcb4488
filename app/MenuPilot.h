#pragma once
// The player at the menu: starts one row by its mode's menu leg (app/legs/), which acts by touches
// on the menu (or, for a mode whose menu is not built, sends the request that menu would). It gives
// up when the tables hold no such row, no leg plays the mode, the leg is stuck, or the menu shows
// nothing to tap for a minute of the game's time. What the menu opens by itself on arrival (the
// daily reward, the level-up, a chapter opened, a farm cycle up, a match rank's reward) it closes
// first, before any leg, as a player closes it.
#include <memory>
#include <string>

#include "Taps.h"
#include "legs/GearLeg.h"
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
    // True while the menu's arrival is not yet clear: a popup it opened by itself is up (the pilot
    // taps its close button once it can take the tap) or the hub's daily check has yet to run.
    // Legs that run beside the pilot (the base editor's) wait on it too.
    bool ClearingArrival();

private:
    bool Stuck(std::string why);
    bool DismissWelcomePopups();
    // The hub's daily check has yet to run (it opens the daily reward when it does).
    static bool DailyCheckPending();

    MissionChoice row_;
    std::unique_ptr<MenuLeg> leg_;
    bool checked_ = false;
    bool started_ = false;
    std::string stuck_;
    int framesWaiting_ = 0;
    RoadLog& log_;
    Tapper taps_{3, 3};
    GearShopping gear_{log_};  // the battle points spent before the mode's leg
};

}  // namespace tavik
