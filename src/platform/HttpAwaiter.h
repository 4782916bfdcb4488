#pragma once
// Lets a routine wait for a request (HTTP, bundle, asset load) with `co_await request` (the
// shared pointer, which the wait keeps alive) or `co_await *request`. The request hands out this
// awaiter rather than being the awaiter itself, so the compiler never copies the request into the
// routine's frame (g++ 12 copies an awaited glvalue that a function call returns, and a copy would
// never see its done flag flip).
#include <memory>
#include <utility>

#include "engine/Routine.h"

namespace platform {

struct FlagAwaiter {
    const bool* done;
    std::shared_ptr<const void> keepAlive;  // the request, when awaited through its shared pointer
    bool await_ready() const noexcept { return *done; }
    void await_suspend(engine::Routine::Handle h) const {
        engine::Wait w;
        w.kind = engine::Wait::Kind::Until;
        w.condition = [flag = done, keep = keepAlive] { return *flag; };
        engine::detail::SetWait(h, std::move(w));
    }
    void await_resume() const noexcept {}
};

}  // namespace platform
