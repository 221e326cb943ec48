/*
 * Runs the enable notices, coroutines and named timed calls of a component. A routine runs at once
 * up to its first wait; after that the engine calls ResumeRoutines with a phase number, and a
 * routine goes on only in the phase its wait belongs to. Nested routines form a stack with the
 * innermost last. Stopped routines and cancelled calls are marked first and erased later, so that
 * callbacks can stop or cancel work while the lists are being walked.
 */
#include "platform/engine/component.h"

#include <algorithm>

#include "platform/engine/engine_core.h"
#include "platform/engine/game_object.h"
#include "platform/engine/time.h"

namespace orin {

namespace {
uint64_t g_nextRoutineId = 1;
}

Component::~Component() {
    for (auto& r : routines_) r->Destroy();
}

Transform& Component::transform() const { return gameObject_->transform(); }
const std::string& Component::name() const { return gameObject_->name; }
const std::string& Component::tag() const { return gameObject_->tag; }
bool Component::CompareTag(const std::string& t) const { return gameObject_->tag == t; }

bool Component::isActiveAndEnabled() const {
    return enabled_ && gameObject_ && gameObject_->activeInHierarchy() && !destroyRequested_;
}

// The notices fire only while the object is active; otherwise just the flag changes.
// enabledNotified_ pairs each OnEnable with one OnDisable, and a component that has not been
// awoken yet gets Awake first.
void Component::SetEnabled(bool e) {
    if (enabled_ == e) return;
    enabled_ = e;
    if (!gameObject_ || !gameObject_->activeInHierarchy() || destroyRequested_) return;
    if (e && !enabledNotified_) {
        if (!awoken_) {
            // Set before the call, so a nested SetEnabled inside Awake cannot run Awake twice.
            awoken_ = true;
            Awake();
        }
        // Set before the call, so a component that disables itself in OnEnable still gets its
        // OnDisable.
        enabledNotified_ = true;
        OnEnable();
    } else if (!e && enabledNotified_) {
        enabledNotified_ = false;
        OnDisable();
    }
}

// Gives an empty Coroutine if the routine is invalid or the object is missing, inactive or being
// destroyed. enabled_ is not tested, so a disabled component can start routines.
Coroutine Component::StartCoroutine(Routine routine, std::string name) {
    if (!routine.valid()) return {};
    if (!gameObject_ || !gameObject_->activeInHierarchy() || destroyRequested_) return {};
    auto runner = std::make_shared<RoutineRunner>();
    runner->name = std::move(name);
    runner->id = g_nextRoutineId++;
    // From here on the runner's stack is responsible for destroying the coroutine frame.
    RoutineHandle h = routine.Release();
    h.promise().runner = runner.get();
    runner->stack.push_back(h);
    routines_.push_back(runner);
    // Run to the first wait now.
    runner->running = true;
    h.resume();
    // With A waiting on B the stack is [A, B]: when B is done it is popped and A resumes at once.
    // The loop ends when the top routine suspends or the stack is empty.
    while (!runner->stopped && !runner->stack.empty() && runner->stack.back().done()) {
        runner->stack.back().destroy();
        runner->stack.pop_back();
        if (!runner->stack.empty()) runner->stack.back().resume();
    }
    runner->running = false;
    if (runner->stopped) runner->Destroy();
    if (runner->stack.empty()) runner->finished = true;
    PruneRoutines();
    return Coroutine(runner);
}

void Component::ResumeRoutines(int phase) {
    auto& t = Engine::Get().time();
    // Resuming may start routines of this component (appended, resumed from the next pass) or
    // stop them (marked, pruned after the walk); hold the current one while it runs.
    size_t count = routines_.size();
    bool any = false;
    // The list can shrink during the walk as well as grow, because StartCoroutine prunes it; hence
    // the second bound.
    for (size_t i = 0; i < count && i < routines_.size(); ++i) {
        RoutineRunner* raw = routines_[i].get();
        if (raw->finished || raw->stopped || raw->stack.empty()) {
            any = true;
            continue;
        }
        // Cheap checks first: most routines are still waiting.
        if ((raw->kind == WaitKind::EndOfFrame) != (phase == 1) || (raw->kind == WaitKind::FixedStep) != (phase == 2))
            continue;
        // The small tolerance keeps rounding in the summed time from delaying a due routine by a
        // frame.
        if (raw->kind == WaitKind::GameSeconds && t.time + 1e-9 < raw->resumeAt) continue;
        if (raw->kind == WaitKind::RealSeconds && t.unscaledTime + 1e-9 < raw->resumeAt) continue;
        // This shared copy keeps the runner alive if a StartCoroutine inside the routine prunes
        // the list.
        std::shared_ptr<RoutineRunner> r = routines_[i];
        if (r->finished || r->stopped || r->stack.empty()) continue;
        // An earlier routine in this pass may have deactivated or destroyed the owner; the
        // remaining ones then stay suspended.
        if (destroyRequested_ || !gameObject_->activeInHierarchy()) break;
        bool ready = false;
        switch (r->kind) {
            case WaitKind::None:
            case WaitKind::NextFrame: ready = phase == 0; break;
            case WaitKind::GameSeconds: ready = phase == 0 && t.time + 1e-9 >= r->resumeAt; break;
            case WaitKind::RealSeconds: ready = phase == 0 && t.unscaledTime + 1e-9 >= r->resumeAt; break;
            case WaitKind::EndOfFrame: ready = phase == 1; break;
            case WaitKind::FixedStep: ready = phase == 2; break;
            // A missing predicate counts as fulfilled.
            case WaitKind::Until: ready = phase == 0 && (!r->predicate || r->predicate()); break;
            case WaitKind::Child: ready = false; break;
        }
        if (!ready) continue;
        any = true;
        // Cleared before resuming, so the next wait the routine sets is not overwritten.
        r->kind = WaitKind::None;
        r->predicate = nullptr;
        r->running = true;
        r->stack.back().resume();
        // Finished nested routines hand control back to their parents at once.
        while (!r->stopped && !r->stack.empty() && r->stack.back().done()) {
            r->stack.back().destroy();
            r->stack.pop_back();
            if (!r->stack.empty()) r->stack.back().resume();
        }
        r->running = false;
        if (r->stopped) r->Destroy();
        if (r->stack.empty()) r->finished = true;
    }
    if (any) PruneRoutines();
}

void Component::PruneRoutines() {
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                   [](auto& r) { return r->finished || r->stopped; }),
                    routines_.end());
}

// Stops every routine of that name, duplicates included. The entries stay in the list until a
// prune, so ResumeRoutines can be walking it meanwhile.
void Component::StopCoroutine(const std::string& name) {
    for (auto& r : routines_)
        if (r->name == name) { r->stopped = true; r->Destroy(); }
    // A routine may stop itself: its frame is destroyed only after it suspends.
}

void Component::StopCoroutine(const Coroutine& c) {
    if (auto r = c.lock()) { r->stopped = true; r->Destroy(); }
}

void Component::StopAllCoroutines() {
    for (auto& r : routines_) { r->stopped = true; r->Destroy(); }
}

bool Component::IsRoutineRunning(const std::string& name) const {
    return std::any_of(routines_.begin(), routines_.end(),
                       [&](auto& r) { return r->name == name && !r->finished && !r->stopped; });
}

size_t Component::RunningRoutineCount() const {
    return static_cast<size_t>(std::count_if(routines_.begin(), routines_.end(),
                                             [](auto& r) { return !r->finished && !r->stopped; }));
}

void Component::Invoke(const std::string& name, std::function<void()> fn, float delay) {
    // A negative delay counts as 0, and the rate of -1 marks a call that runs once.
    timedCalls_.push_back(TimedCall{name, std::move(fn), Time::time() + std::max(0.0f, delay), -1, false});
}

// The floor keeps the rate above zero, since RunTimedCalls treats only positive rates as
// repeating.
void Component::InvokeRepeating(const std::string& name, std::function<void()> fn, float delay, float rate) {
    timedCalls_.push_back(
        TimedCall{name, std::move(fn), Time::time() + std::max(0.0f, delay), std::max(rate, 0.0001f), false});
}

void Component::CancelInvoke(const std::string& name) {
    for (auto& c : timedCalls_)
        if (c.name == name) c.cancelled = true;
}

void Component::CancelInvoke() {
    for (auto& c : timedCalls_) c.cancelled = true;
}

bool Component::IsInvoking(const std::string& name) const {
    return std::any_of(timedCalls_.begin(), timedCalls_.end(),
                       [&](auto& c) { return c.name == name && !c.cancelled; });
}

bool Component::IsInvoking() const {
    return std::any_of(timedCalls_.begin(), timedCalls_.end(), [](auto& c) { return !c.cancelled; });
}

// Runs the calls that are due, each at most once per pass. A repeating call at 1.0 with rate 0.1,
// met at time 1.35, runs once and moves to 1.1, then catches up over the following frames. Calls
// added by a callback wait for the next pass.
void Component::RunTimedCalls() {
    double now = Engine::Get().time().time;
    size_t n = timedCalls_.size();
    for (size_t i = 0; i < n && i < timedCalls_.size(); ++i) {
        if (timedCalls_[i].cancelled || now + 1e-9 < timedCalls_[i].at) continue;
        // Timed calls of a disabled component still run; those of an inactive object wait.
        if (!gameObject_->activeInHierarchy()) continue;
        auto fn = timedCalls_[i].fn;  // copy: the call may change the list
        // Rescheduled before the call, so a CancelInvoke inside it sticks. Adding to the due time
        // rather than to now keeps late frames from shifting the rhythm.
        if (timedCalls_[i].rate > 0)
            timedCalls_[i].at += timedCalls_[i].rate;
        else
            timedCalls_[i].cancelled = true;
        if (fn) fn();
        if (destroyRequested_) return;
    }
    timedCalls_.erase(std::remove_if(timedCalls_.begin(), timedCalls_.end(), [](auto& c) { return c.cancelled; }),
                      timedCalls_.end());
}

}  // namespace orin
