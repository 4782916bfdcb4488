#pragma once
// Routines: resumable sequences written as C++20 coroutines, stepped once a frame by the World.
//
//   Routine Blink() {
//       co_await WaitForSeconds{0.5f};      // scaled time: stands still while timeScale is 0
//       co_await NextFrame{};
//       co_await WaitUntil{[this] { return ready; }};
//       co_await Fade();                     // runs another routine to its end
//       co_await SceneManager::LoadSceneAsync("Level");   // a load over frames
//   }
//   StartCoroutine(Blink());
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace engine {

class Behaviour;
class AsyncOperation;
struct RoutineState;

// What a suspended routine waits for.
struct Wait {
    enum class Kind { None, NextFrame, ScaledUntil, RealUntil, Until, FixedUpdate, EndOfFrame };
    Kind kind = Kind::None;
    double until = 0;        // ScaledUntil: Time::time; RealUntil: realtimeSinceStartup
    int64_t frame = 0;       // NextFrame: the frame in which the wait began
    std::function<bool()> condition;
};

struct Routine {
    struct promise_type {
        RoutineState* state = nullptr;
        std::coroutine_handle<promise_type> parent;

        Routine get_return_object() { return Routine{std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle(h) {}
    Routine(Routine&& o) noexcept : handle(o.handle) { o.handle = nullptr; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle = o.handle;
            o.handle = nullptr;
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }
    void Reset() {
        if (handle) handle.destroy();
        handle = nullptr;
    }
    Handle Release() {
        Handle h = handle;
        handle = nullptr;
        return h;
    }
    explicit operator bool() const { return static_cast<bool>(handle); }

    // Awaiting a routine runs it inside the awaiting one; its first step runs at once.
    bool await_ready() const noexcept { return !handle || handle.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() noexcept {}

    Handle handle = nullptr;
};

// A started routine; stop it with Behaviour::StopCoroutine, or await it from another routine.
struct Coroutine {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool running() const;
    bool await_ready() const noexcept { return !running(); }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

namespace detail {
void SetWait(Routine::Handle h, Wait w);
}

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct WaitForSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct WaitForSecondsRealtime {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const { return condition(); }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct WaitWhile {
    std::function<bool()> condition;
    bool await_ready() const { return !condition(); }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct WaitForFixedUpdate {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct WaitForEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// The scheduler's record of one started routine.
struct RoutineState {
    uint64_t id = 0;
    Behaviour* owner = nullptr;
    std::string method;                   // set when started by name
    Routine::Handle root = nullptr;       // owns the frame chain
    Routine::Handle current = nullptr;    // innermost running routine
    Wait wait;
    bool running = false;
    bool finished = false;
    bool stopped = false;
    // The owner's routines, linked (so stopping one behaviour's routines costs only those).
    RoutineState* ownerPrev = nullptr;
    RoutineState* ownerNext = nullptr;
    bool linked = false;
};

}  // namespace engine
