/*
 * Gives the wall time from one process-wide clock that can be replaced, or from the system when
 * none is installed. A manual clock derives its wall time from its stepped time plus a stored
 * offset.
 */
#include "engine/WallClock.h"

#include <mutex>

namespace engine {
namespace {

std::mutex g_mutex;
std::shared_ptr<Clock> g_clock;

}  // namespace

std::chrono::system_clock::time_point WallClock::Now() {
    std::shared_ptr<Clock> clock;
    {
        std::lock_guard lock(g_mutex);
        // The copy keeps the clock alive if another thread replaces it, and lets WallNow run
        // without the lock held.
        clock = g_clock;
    }
    return clock ? clock->WallNow() : std::chrono::system_clock::now();
}

std::shared_ptr<Clock> WallClock::Install(std::shared_ptr<Clock> clock) {
    std::lock_guard lock(g_mutex);
    g_clock.swap(clock);
    return clock;
}

std::chrono::system_clock::time_point ManualClock::WallNow() {
    using namespace std::chrono;
    const auto sinceZero = duration_cast<nanoseconds>(duration<double>(Now()));
    const nanoseconds wall{wallAtZeroNs_.load(std::memory_order_relaxed) + sinceZero.count()};
    return system_clock::time_point(duration_cast<system_clock::duration>(wall));
}

void ManualClock::SetWallTime(std::chrono::system_clock::time_point wall) {
    using namespace std::chrono;
    const auto at = duration_cast<nanoseconds>(wall.time_since_epoch());
    const auto sinceZero = duration_cast<nanoseconds>(duration<double>(Now()));
    // Stores the wall time at clock zero: at 5 s, setting 100 s stores 95 s, so two seconds later
    // WallNow gives 95 + 7 = 102 s.
    wallAtZeroNs_.store(at.count() - sinceZero.count(), std::memory_order_relaxed);
}

}  // namespace engine
