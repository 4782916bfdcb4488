#pragma once
// Leaving a mission as a player leaves it: once it has run a while (the first kill, or half a
// minute of the game's time), the HUD's pause button, then the pause popup's way back to the menu.
// No end-mission request goes out; the menu scene loads.
#include <string>

#include "Taps.h"

namespace tavik {

class RoadLog;

class MissionLeaver {
public:
    // Once a frame while the mission runs, with its kills so far; true while the leaver has the
    // controls (the pilot's fingers are to be lifted).
    bool Step(int kills, RoadLog& log);
    // The way back to the menu was tapped.
    bool Left() const { return left_; }

private:
    int frames_ = 0;
    bool pausing_ = false;
    bool left_ = false;
    Tapper taps_{10, 3};
};

}  // namespace tavik
