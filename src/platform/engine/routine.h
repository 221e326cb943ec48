#pragma once
// Timed routines: C++20 coroutines hosted by a component.
//
//   Routine Blink() {
//       while (true) { light->SetActive(!light->activeSelf()); co_await Wait::Seconds(0.5f); }
//   }
//   StartCoroutine(Blink(), "Blink");
//
// A routine runs until its first wait inside StartCoroutine, then resumes in the routine phase
// of the frame (after Update) once its wait is over; end-of-frame waits resume after rendering,
// fixed-step waits after the physics step. A routine may co_await another Routine and resumes
// when that one ends. Routines are destroyed, never resumed, once their host is destroyed,
// deactivated, or stopped.
#include <coroutine>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orin {

enum class WaitKind { None, NextFrame, GameSeconds, RealSeconds, EndOfFrame, FixedStep, Until, Child };

struct WaitRequest {
    WaitKind kind = WaitKind::NextFrame;
    double seconds = 0;
    std::function<bool()> predicate;
};

class Routine;

struct RoutinePromise;
using RoutineHandle = std::coroutine_handle<RoutinePromise>;

// One running routine with its stack of nested routines; owned by the host component.
struct RoutineRunner {
    std::vector<RoutineHandle> stack;  // back() is the innermost routine
    std::string name;
    WaitKind kind = WaitKind::None;
    double resumeAt = 0;  // absolute game or real time for timed waits
    std::function<bool()> predicate;
    bool finished = false;
    bool stopped = false;
    bool running = false;  // inside resume(): destruction waits until it suspends
    uint64_t id = 0;
    ~RoutineRunner();
    void Destroy();
};

struct RoutinePromise {
    RoutineRunner* runner = nullptr;
    Routine get_return_object();
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
    struct WaitAwaiter {
        WaitRequest request;
        RoutinePromise* self;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<>) noexcept;
        void await_resume() const noexcept {}
    };
    WaitAwaiter await_transform(WaitRequest s) { return WaitAwaiter{std::move(s), this}; }
    struct ChildAwaiter {
        RoutineHandle child;
        RoutinePromise* self;
        bool await_ready() const noexcept { return !child || child.done(); }
        bool await_suspend(std::coroutine_handle<>) noexcept;
        void await_resume() const noexcept {}
    };
    ChildAwaiter await_transform(Routine&& child);
};

class Routine {
public:
    using promise_type = RoutinePromise;
    Routine() = default;
    explicit Routine(RoutineHandle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) { if (h_) h_.destroy(); h_ = o.h_; o.h_ = {}; }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() { if (h_) h_.destroy(); }
    RoutineHandle Release() { auto h = h_; h_ = {}; return h; }
    bool valid() const { return static_cast<bool>(h_); }

private:
    RoutineHandle h_;
};

// Wait objects to co_await inside a routine.
namespace Wait {
inline WaitRequest NextFrame() { return {WaitKind::NextFrame, 0, {}}; }
inline WaitRequest Seconds(double s) { return {WaitKind::GameSeconds, s, {}}; }
inline WaitRequest RealSeconds(double s) { return {WaitKind::RealSeconds, s, {}}; }
inline WaitRequest EndOfFrame() { return {WaitKind::EndOfFrame, 0, {}}; }
inline WaitRequest FixedStep() { return {WaitKind::FixedStep, 0, {}}; }
inline WaitRequest Until(std::function<bool()> p) { return {WaitKind::Until, 0, std::move(p)}; }
inline WaitRequest While(std::function<bool()> p) {
    return {WaitKind::Until, 0, [p = std::move(p)] { return !p(); }};
}
}  // namespace Wait

// Handle returned by StartCoroutine, usable with StopCoroutine.
class Coroutine {
public:
    Coroutine() = default;
    explicit Coroutine(std::weak_ptr<RoutineRunner> r) : r_(std::move(r)) {}
    bool running() const { auto p = r_.lock(); return p && !p->finished && !p->stopped; }
    std::shared_ptr<RoutineRunner> lock() const { return r_.lock(); }

private:
    std::weak_ptr<RoutineRunner> r_;
};

}  // namespace orin
