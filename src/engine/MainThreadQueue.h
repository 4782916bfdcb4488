#pragma once
// Work posted from other threads (HTTP completions) that runs on the main thread during a frame.
//
// Work a worker will post later can be announced first (Expect, on the main thread when the work
// is started): the queue then counts it as outstanding until it is posted (Post with the ticket)
// or dropped (Forget). WaitForOutstanding lets a headless runner wait between frames until every
// announced piece has arrived, so that each one runs in the frame after the one that started it,
// however long the worker took. Drain runs work in the order it was announced (a plain post counts
// as announced when it is posted), so completions that arrive together run in a fixed order.
//
// A deterministic run holds work to frames (HoldToFrames): each frame's Drain first waits for every
// piece announced before that frame began, runs exactly those, and keeps what was announced since
// for the next frame. A completion then lands in the frame after the one its work was started in
// (or in the next frame when it was started between frames), whatever the thread timing: neither a
// reply that comes back within its own frame nor one started outside World::Step moves a frame.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace engine {

class MainThreadQueue {
public:
    using Ticket = uint64_t;

    // Safe from any thread. Work posted after the World is gone is dropped.
    void Post(std::function<void()> work);
    // Announces work that will be posted with the ticket (any thread).
    Ticket Expect();
    // Posts announced work (any thread); a ticket that is not outstanding posts as plain work.
    void Post(Ticket ticket, std::function<void()> work);
    // The announced work will never come (any thread).
    void Forget(Ticket ticket);
    // Announced work not yet posted or forgotten.
    size_t outstanding() const;
    // Blocks (real time) until nothing announced is outstanding, or the queue is closed; false when
    // `maxSeconds` passed first.
    bool WaitForOutstanding(double maxSeconds);

    // From now on each Drain runs only the work announced before the current frame began, after
    // waiting (real time) up to `maxWaitSeconds` for it to arrive (a longer wait is logged, and the
    // frame runs what is there). Main thread only.
    void HoldToFrames(double maxWaitSeconds);
    bool holdsToFrames() const;
    // A frame begins (World::Step): work announced from now on belongs to the next frame.
    void BeginFrame();

    // Runs what was posted before this call (held to frames: what belongs to this frame, once it
    // is in); main thread only; returns how many ran.
    int Drain();
    void Close();
    bool closed() const;
    size_t pending() const;

private:
    struct Item {
        uint64_t order;  // announced work: its ticket; plain posts: numbered after every ticket so far
        std::function<void()> work;
    };
    void Settle(Ticket ticket);  // with the lock held

    mutable std::mutex mutex_;
    std::condition_variable settled_;
    std::vector<Item> work_;
    std::vector<Ticket> outstanding_;
    uint64_t next_ = 1;
    bool closed_ = false;
    bool hold_ = false;
    double holdWaitSeconds_ = 0;
    uint64_t fence_ = 1;  // held to frames: the first number announced in the current frame
};

}  // namespace engine
