/*
 * Runs a play head over activation clips and time-ordered signals. Play and Update both set the
 * time, then call Evaluate to show or hide targets, then FireUpTo, so signal code sees the objects
 * as they stand at that time. Finish ends the run and reports it.
 */
#include "platform/animation/timeline.h"

#include <algorithm>

#include "platform/engine/engine.h"

namespace orin {

void Timeline::AddActivation(GameObject* target, float start, float end) {
    // An end before the start gives an empty stretch: 3 to 1 becomes 3 to 3, and the target stays
    // hidden while the timeline runs.
    clips_.push_back({target, start, std::max(start, end)});
    duration = std::max(duration, end);
}

void Timeline::AddSignal(float time, std::string name, std::function<void()> call) {
    Signal s{time, std::move(name), std::move(call), false};
    // Kept in time order; equal times keep the order they were added in.
    auto it = std::upper_bound(signals_.begin(), signals_.end(), time, [](float t, const Signal& o) { return t < o.time; });
    signals_.insert(it, std::move(s));
    duration = std::max(duration, time);
}

void Timeline::Play() {
    time_ = 0;
    playing_ = true;
    for (auto& s : signals_) s.fired = false;
    Evaluate();
    // Signals at time 0 are called now, not at the next Update.
    FireUpTo(0, false);
}

void Timeline::Stop() { playing_ = false; }

void Timeline::OnEnable() {
    if (playOnEnable) Play();
}

void Timeline::Evaluate() {
    for (auto& c : clips_)
        if (GameObject* g = c.target.get()) {
            bool on = time_ >= c.start && time_ < c.end;
            if (g->activeSelf() != on) g->SetActive(on);
        }
}

void Timeline::FireUpTo(float t, bool all) {
    // A call may stop, skip or hide the timeline; each signal is still called once at most.
    for (size_t i = 0; i < signals_.size(); ++i) {
        Signal& s = signals_[i];
        if (s.fired || (!all && s.time > t)) continue;
        // Marked before the call, so a signal that itself calls JumpToEnd is not called a second
        // time.
        s.fired = true;
        if (s.call) s.call();
        // When skipping to the end, the remaining signals are still called even if one of them
        // stops the timeline.
        if (!all && !playing_) return;
    }
}

void Timeline::Finish() {
    playing_ = false;
    if (onStopped) onStopped();
}

void Timeline::JumpToEnd() {
    if (!playing_) return;
    time_ = duration;
    Evaluate();
    FireUpTo(duration, true);
    Finish();
}

void Timeline::Update() {
    if (!playing_) return;
    time_ = std::min(duration, time_ + (realTime ? Time::unscaledDeltaTime() : Time::deltaTime()));
    Evaluate();
    FireUpTo(time_, false);
    // A signal may have stopped or finished the timeline already; checking again keeps onStopped
    // from being called twice.
    if (playing_ && time_ >= duration) Finish();
}

}  // namespace orin
