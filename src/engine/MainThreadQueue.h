#pragma once
// Work posted from other threads (HTTP completions) that runs on the main thread during a frame.
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace engine {

class MainThreadQueue {
public:
    // Safe from any thread. Work posted after the World is gone is dropped.
    void Post(std::function<void()> work);
    // Runs what was posted before this call (main thread only); returns how many ran.
    int Drain();
    void Close();
    bool closed() const;
    size_t pending() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> work_;
    bool closed_ = false;
};

}  // namespace engine
