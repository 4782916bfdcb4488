/*
 * Carries work from any thread to the thread that calls Drain, ordered by one counter that numbers
 * both tickets and plain posts. Expect reserves a number, and Post or Forget settles it and may
 * wake a waiter. In hold mode BeginFrame moves the fence to the next free number, and Drain waits
 * for and runs only what lies below it.
 */
#include "engine/MainThreadQueue.h"

#include <algorithm>
#include <chrono>
#include <exception>

#include "engine/Log.h"

namespace engine {

void MainThreadQueue::Post(std::function<void()> work) {
    std::lock_guard lock(mutex_);
    if (closed_) return;
    work_.push_back({next_++, std::move(work)});
}

MainThreadQueue::Ticket MainThreadQueue::Expect() {
    std::lock_guard lock(mutex_);
    const Ticket t = next_++;
    if (!closed_) outstanding_.push_back(t);
    return t;
}

void MainThreadQueue::Settle(Ticket ticket) {
    auto it = std::find(outstanding_.begin(), outstanding_.end(), ticket);
    if (it == outstanding_.end()) return;
    outstanding_.erase(it);
    // In hold mode Drain may be waiting for just the tickets below the fence, so it must be woken
    // even while later ones are outstanding.
    if (outstanding_.empty() || hold_) settled_.notify_all();
}

void MainThreadQueue::Post(Ticket ticket, std::function<void()> work) {
    std::lock_guard lock(mutex_);
    if (closed_) return;
    const bool announced = std::find(outstanding_.begin(), outstanding_.end(), ticket) != outstanding_.end();
    // An announced piece keeps its ticket as its order: if ticket 2 arrives before ticket 1, both
    // still run as 1, 2 when drained together.
    work_.push_back({announced ? ticket : next_++, std::move(work)});
    Settle(ticket);
}

void MainThreadQueue::Forget(Ticket ticket) {
    std::lock_guard lock(mutex_);
    Settle(ticket);
}

size_t MainThreadQueue::outstanding() const {
    std::lock_guard lock(mutex_);
    return outstanding_.size();
}

bool MainThreadQueue::WaitForOutstanding(double maxSeconds) {
    std::unique_lock lock(mutex_);
    return settled_.wait_for(lock, std::chrono::duration<double>(std::max(0.0, maxSeconds)),
                             [this] { return closed_ || outstanding_.empty(); });
}

void MainThreadQueue::HoldToFrames(double maxWaitSeconds) {
    std::lock_guard lock(mutex_);
    hold_ = true;
    holdWaitSeconds_ = std::max(0.0, maxWaitSeconds);
    fence_ = next_;
}

bool MainThreadQueue::holdsToFrames() const {
    std::lock_guard lock(mutex_);
    return hold_;
}

void MainThreadQueue::BeginFrame() {
    std::lock_guard lock(mutex_);
    fence_ = next_;
}

int MainThreadQueue::Drain() {
    std::vector<Item> batch;
    {
        std::unique_lock lock(mutex_);
        if (!hold_) {
            batch.swap(work_);
        } else {
            // With a fence of 5, numbers 1 to 4 are due in this frame and 5 onwards stays queued.
            const uint64_t fence = fence_;
            auto due = [&] {
                return closed_ || std::none_of(outstanding_.begin(), outstanding_.end(),
                                               [fence](Ticket t) { return t < fence; });
            };
            if (!settled_.wait_for(lock, std::chrono::duration<double>(holdWaitSeconds_), due))
                Log::Warn(
                    "main-thread work of an earlier frame did not come within {:g} s; the frame goes "
                    "on without it",
                    holdWaitSeconds_);
            std::vector<Item> later;
            for (auto& item : work_) (item.order < fence ? batch : later).push_back(std::move(item));
            work_.swap(later);
        }
    }
    std::stable_sort(batch.begin(), batch.end(), [](const Item& a, const Item& b) { return a.order < b.order; });
    // The lock is released by now, so work may post or announce more without deadlock; one piece
    // that throws a std::exception is logged and does not stop the rest.
    for (auto& item : batch) {
        try {
            item.work();
        } catch (const std::exception& e) {
            Log::Error("main-thread work failed: {}", e.what());
        }
    }
    return static_cast<int>(batch.size());
}

void MainThreadQueue::Close() {
    std::lock_guard lock(mutex_);
    closed_ = true;
    work_.clear();
    outstanding_.clear();
    settled_.notify_all();
}

bool MainThreadQueue::closed() const {
    std::lock_guard lock(mutex_);
    return closed_;
}

size_t MainThreadQueue::pending() const {
    std::lock_guard lock(mutex_);
    return work_.size();
}

}  // namespace engine
