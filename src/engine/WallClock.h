#pragma once
// The wall clock: the date and time of day the game reads. DateTime::Now(), and through it every
// reader of the device's or the server's time (the server's time is the device's plus the offset
// of the last reply), goes through WallClock::Now().
//
// The current World's clock gives it (Clock::WallNow): a ManualClock's wall time moves only when
// the clock is stepped, so tests and the headless runner step dates exactly as they step frames
// (ManualClock::SetWallTime puts it at a chosen date); a SteadyClock's is the system's time.
// Without a World it is the system's time. Now() is safe from any thread (the test game server
// answers on its own threads).
#include <chrono>
#include <memory>

#include "engine/Time.h"

namespace engine {

class WallClock {
public:
    static std::chrono::system_clock::time_point Now();
    // Makes `clock` the source (null: the system's time) and returns the one before. The World
    // installs its clock while it is the current World.
    static std::shared_ptr<Clock> Install(std::shared_ptr<Clock> clock);
};

}  // namespace engine
