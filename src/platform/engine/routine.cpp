/*
 * Connects coroutines to their RoutineRunner: each co_await either records on the runner what to
 * wait for, or starts a nested routine on the runner's stack. The runner carries a single wait, so
 * only the innermost routine's request is in force.
 */
#include "platform/engine/routine.h"

#include <exception>

#include "platform/engine/log.h"
#include "platform/engine/time.h"

namespace orin {

Routine RoutinePromise::get_return_object() { return Routine(RoutineHandle::from_promise(*this)); }

// The exception ends here: the routine counts as done, and a parent awaiting it carries on as if
// it had finished normally.
void RoutinePromise::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("Routine failed: ") + e.what());
    } catch (...) {
        Log::Error("Routine failed with an unknown error");
    }
}

void RoutinePromise::WaitAwaiter::await_suspend(std::coroutine_handle<>) noexcept {
    RoutineRunner* r = self->runner;
    if (!r) return;
    r->kind = request.kind;
    r->predicate = std::move(request.predicate);
    // Stored as a deadline: at game time 12.0, Wait::Seconds(0.5) gives resumeAt 12.5.
    if (request.kind == WaitKind::GameSeconds)
        r->resumeAt = Time::time() + request.seconds;
    else if (request.kind == WaitKind::RealSeconds)
        r->resumeAt = Time::unscaledTime() + request.seconds;
}

RoutinePromise::ChildAwaiter RoutinePromise::await_transform(Routine&& child) {
    return ChildAwaiter{child.Release(), this};
}

bool RoutinePromise::ChildAwaiter::await_suspend(std::coroutine_handle<>) noexcept {
    RoutineRunner* r = self->runner;
    if (!r) { child.destroy(); return false; }
    // Must come before resume(), or the child's first wait would find no runner to record itself
    // on.
    child.promise().runner = r;
    r->stack.push_back(child);
    r->kind = WaitKind::None;
    child.resume();  // runs to its first wait, like a freshly started routine
    if (child.done()) {
        r->stack.pop_back();
        child.destroy();
        return false;  // carry on in the parent at once
    }
    return true;
}

RoutineRunner::~RoutineRunner() { Destroy(); }

void RoutineRunner::Destroy() {
    // A coroutine frame can't be destroyed while it is executing, so only the request is noted.
    if (running) {
        stopped = true;
        return;
    }
    while (!stack.empty()) {
        stack.back().destroy();
        stack.pop_back();
    }
    finished = true;
}

}  // namespace orin
