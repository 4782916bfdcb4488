#pragma once
// A cpp-httplib server on 127.0.0.1 and a free port, for the HTTP and bundle tests. Register the
// handlers on `server`, then Start(). Handlers that must hang call Hold(), which returns when the
// test calls Release() (the destructor does, so teardown never waits for them).
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "engine/World.h"

namespace platformtest {

class TestServer {
public:
    httplib::Server server;
    int port = 0;

    TestServer() = default;
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    bool Start() {
        port = server.bind_to_any_port("127.0.0.1");
        if (port <= 0) return false;
        thread_ = std::thread([this] { server.listen_after_bind(); });
        for (int i = 0; i < 2000 && !server.is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return server.is_running();
    }

    ~TestServer() {
        Release();
        server.stop();
        if (thread_.joinable()) thread_.join();
    }

    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port) + path;
    }

    // Blocks a handler until Release() (or `limit` passes).
    void Hold(std::chrono::milliseconds limit = std::chrono::milliseconds(60000)) {
        std::unique_lock lock(mutex_);
        cv_.wait_for(lock, limit, [this] { return released_; });
    }
    void Release() {
        {
            std::lock_guard lock(mutex_);
            released_ = true;
        }
        cv_.notify_all();
    }

private:
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable cv_;
    bool released_ = false;
};

// Steps the World (1/30 s of manual time a frame, with a short real sleep so the request threads
// run) until `done` holds. False once `realSeconds` of real time passed: a bound for a request
// that never ends, far above what any request of these tests needs on a busy machine.
template <class F>
bool StepUntil(engine::World& world, F done, double realSeconds = 30.0) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        world.Step(1.0 / 30);
    }
    return true;
}

}  // namespace platformtest
