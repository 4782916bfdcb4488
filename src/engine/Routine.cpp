/*
 * Connects suspended coroutines to the scheduler's record of them. Each awaiter writes what it
 * waits for into the RoutineState shared by a whole chain of nested routines, and the World
 * decides from it when to resume. Nested routines hand control to each other directly: awaiting
 * one starts it at once, and its end resumes the parent.
 */
#include "engine/Routine.h"

#include <exception>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/World.h"

namespace engine {

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    promise_type& p = h.promise();
    RoutineState* s = p.state;
    // Returning the parent's handle resumes it in the same step, without waiting for a frame. A
    // stopped chain skips this, so the parent never runs on.
    if (p.parent && s && !s->stopped) {
        s->current = p.parent;
        return p.parent;
    }
    // Only the outermost routine finishes the whole chain.
    if (s && !p.parent) {
        s->finished = true;
        s->current = nullptr;
    }
    if (s && World::HasCurrent()) World::Current().NoteRoutineEnded();
    return std::noop_coroutine();
}

// The exception is logged and does not reach the awaiting routine. Marking the state stopped also
// keeps the final awaiter, which runs next, from resuming the parent.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error("a routine failed: {}", e.what());
    } catch (...) {
        Log::Error("a routine failed");
    }
    if (state) state->stopped = true;
    if (World::HasCurrent()) World::Current().NoteRoutineEnded();
}

// The child shares its parent's state, so waits set at any depth land in the same record.
// Returning its handle runs its first step now.
std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
    RoutineState* s = parent.promise().state;
    handle.promise().state = s;
    handle.promise().parent = parent;
    if (s) s->current = handle;
    return handle;
}

namespace detail {
void SetWait(Routine::Handle h, Wait w) {
    if (RoutineState* s = h.promise().state) {
        if (w.kind == Wait::Kind::FixedUpdate || w.kind == Wait::Kind::EndOfFrame) World::Current().NoteWait(w.kind);
        s->wait = std::move(w);
    }
}
}  // namespace detail

namespace {
TimeState& T() { return World::Current().time(); }
}  // namespace

void NextFrame::await_suspend(Routine::Handle h) const {
    // The most common wait: set in place, without building a Wait.
    if (RoutineState* s = h.promise().state) {
        // Only these two fields are written; until and condition keep whatever an earlier wait
        // left.
        s->wait.kind = Wait::Kind::NextFrame;
        s->wait.frame = T().frameCount;
    }
}

void WaitForSeconds::await_suspend(Routine::Handle h) const {
    Wait w;
    w.kind = Wait::Kind::ScaledUntil;
    // Counted from the frame's time, as the engine does (also when started in a fixed step).
    w.until = T().time + seconds;
    detail::SetWait(h, std::move(w));
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const {
    Wait w;
    w.kind = Wait::Kind::RealUntil;
    w.until = T().realtimeSinceStartup + seconds;
    detail::SetWait(h, std::move(w));
}

void WaitUntil::await_suspend(Routine::Handle h) const {
    Wait w;
    w.kind = Wait::Kind::Until;
    w.condition = condition;
    detail::SetWait(h, std::move(w));
}

void WaitWhile::await_suspend(Routine::Handle h) const {
    Wait w;
    w.kind = Wait::Kind::Until;
    auto c = condition;
    // Stored negated, so that one Until kind serves both awaiters. The closure holds its own copy
    // of the condition.
    w.condition = [c] { return !c(); };
    detail::SetWait(h, std::move(w));
}

void WaitForFixedUpdate::await_suspend(Routine::Handle h) const {
    Wait w;
    w.kind = Wait::Kind::FixedUpdate;
    detail::SetWait(h, std::move(w));
}

void WaitForEndOfFrame::await_suspend(Routine::Handle h) const {
    Wait w;
    w.kind = Wait::Kind::EndOfFrame;
    detail::SetWait(h, std::move(w));
}

bool Coroutine::running() const { return id != 0 && World::HasCurrent() && World::Current().RoutineRunning(id); }

void Coroutine::await_suspend(Routine::Handle h) {
    Wait w;
    w.kind = Wait::Kind::Until;
    // The id is copied so that the condition does not depend on this Coroutine object staying
    // alive.
    uint64_t target = id;
    w.condition = [target] { return !World::Current().RoutineRunning(target); };
    detail::SetWait(h, std::move(w));
}

void AsyncOperationAwaiter::await_suspend(Routine::Handle h) const {
    Wait w;
    w.kind = Wait::Kind::Until;
    w.condition = [op = op] { return op->isDone(); };
    detail::SetWait(h, std::move(w));
}

void AsyncOperation::Finish() {
    progress_ = 1.0f;
    done_ = true;
    // Iterates over a copy, since a callback may change the list; one added meanwhile is not
    // called here. The done state is set first so that callbacks already see it.
    auto callbacks = completed;
    for (auto& c : callbacks)
        if (c) c(*this);
}

}  // namespace engine
