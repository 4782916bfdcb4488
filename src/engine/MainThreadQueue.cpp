#include "engine/MainThreadQueue.h"

#include <exception>

#include "engine/Log.h"

namespace engine {

void MainThreadQueue::Post(std::function<void()> work) {
    std::lock_guard lock(mutex_);
    if (closed_) return;
    work_.push_back(std::move(work));
}

int MainThreadQueue::Drain() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(mutex_);
        batch.swap(work_);
    }
    for (auto& w : batch) {
        try {
            w();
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
