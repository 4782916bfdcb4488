#pragma once
// The main thread's blocking sleep, as the base library gives it.
namespace engine {

class Thread {
public:
    // Blocks the calling thread for `milliseconds` (nothing for 0 or less). Under a World stepped
    // by a ManualClock (tests, the headless runner) the clock moves on by that much instead, so the
    // frame lasts that much longer in real time without anyone waiting.
    static void Sleep(int milliseconds);
};

}  // namespace engine
