/*
 * Sleeps by stepping the current World's ManualClock if it has one, otherwise by blocking the
 * thread.
 */
#include "engine/Thread.h"

#include <chrono>
#include <thread>

#include "engine/World.h"

namespace engine {

void Thread::Sleep(int milliseconds) {
    if (milliseconds <= 0) return;
    if (World::HasCurrent()) {
        if (ManualClock* manual = World::Current().manualClock()) {
            // The clock counts seconds: 250 becomes 0.25, which an integer divisor would truncate
            // to 0.
            manual->Advance(milliseconds / 1000.0);
            return;
        }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

}  // namespace engine
