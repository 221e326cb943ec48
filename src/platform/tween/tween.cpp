/*
 * Moves a tween through delay, loops and easing, and lays several tweens on one time line. Its
 * place is held in position_, completedLoops_ and complete_, which ApplyPosition turns into an
 * eased progress for the virtual Apply. A free tween is pushed by Advance with frame time, while
 * one adopted by a Sequence is placed by SequenceGoto from the parent's Apply and ignores Play,
 * Restart, Rewind, Goto and Complete. User callbacks go through Fire, which reports whether the
 * tween is still alive, so callers must stop when it returns false.
 */
#include "platform/tween/tween.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine_core.h"
#include "platform/engine/object.h"
#include "platform/tween/tween_system.h"

namespace orin {

namespace {
constexpr double kEps = 1e-6;  // summed frame times land a hair short of the duration
}

Tween::Tween(float duration) : duration_(std::max(0.0f, duration)) {}

// Clears any custom curve, because EasedAt prefers curve_ over ease_; the last SetEase call wins.
TweenPtr Tween::SetEase(Ease e) {
    ease_ = e;
    curve_ = nullptr;
    return shared_from_this();
}
TweenPtr Tween::SetEase(std::function<float(float)> curve) {
    curve_ = std::move(curve);
    return shared_from_this();
}
// Once the tween has started, a new delay leaves the current run alone and counts only from the
// next Restart or Rewind.
TweenPtr Tween::SetDelay(float seconds) {
    delay_ = std::max(0.0f, seconds);
    if (!started_) delayLeft_ = delay_;
    return shared_from_this();
}
// Any negative count is stored as -1 (endless) and 0 becomes 1, so later code can test loops_ < 0
// and otherwise rely on at least one play.
TweenPtr Tween::SetLoops(int loops, LoopType type) {
    loops_ = loops < 0 ? -1 : std::max(1, loops);
    loopType_ = type;
    return shared_from_this();
}
TweenPtr Tween::SetRealTime(bool realTime) {
    realTime_ = realTime;
    return shared_from_this();
}
TweenPtr Tween::SetSpeed(float speed) {
    speed_ = std::max(0.0f, speed);
    return shared_from_this();
}
TweenPtr Tween::SetLink(const Object* owner) {
    if (owner) links_.push_back(owner->AliveToken());
    else killed_ = true;  // linking to nothing that exists: nothing to animate
    return shared_from_this();
}
TweenPtr Tween::SetId(std::string id) {
    id_ = std::move(id);
    return shared_from_this();
}
TweenPtr Tween::SetAutoKill(bool autoKill) {
    autoKill_ = autoKill;
    return shared_from_this();
}
TweenPtr Tween::SetRelative(bool relative) {
    relative_ = relative;
    return shared_from_this();
}
// Takes effect at once and marks setup as done, so the later start does not run Setup over the
// swapped values. MakeFrom reads the relative flag here, so SetRelative has to come before From.
TweenPtr Tween::From() {
    if (!killed_ && !setupDone_ && IsLinkAlive() && MakeFrom()) {
        setupDone_ = true;
        ApplyPosition();
    }
    return shared_from_this();
}
TweenPtr Tween::Pause() {
    playing_ = false;
    return shared_from_this();
}
TweenPtr Tween::OnStart(std::function<void()> fn) { onStart_ = std::move(fn); return shared_from_this(); }
TweenPtr Tween::OnUpdate(std::function<void()> fn) { onUpdate_ = std::move(fn); return shared_from_this(); }
TweenPtr Tween::OnStepComplete(std::function<void()> fn) { onStepComplete_ = std::move(fn); return shared_from_this(); }
TweenPtr Tween::OnComplete(std::function<void()> fn) { onComplete_ = std::move(fn); return shared_from_this(); }

bool Tween::IsLinkAlive() const {
    for (auto& l : links_)
        if (l.expired()) return false;
    return true;
}

float Tween::Duration(bool includeLoops) const {
    if (!includeLoops) return duration_;
    if (loops_ < 0) return INFINITY;
    return duration_ * static_cast<float>(loops_);
}

float Tween::Elapsed(bool includeLoops) const {
    // A completed tween has completedLoops_ equal to loops_ and position_ at the full duration, so
    // the sum below would count one loop too many: 3 loops of 2 s would give 8 instead of 6.
    if (complete_) return includeLoops ? Duration(true) : duration_;
    double e = position_;
    if (includeLoops) e += static_cast<double>(completedLoops_) * duration_;
    return static_cast<float>(e);
}

float Tween::ElapsedPercentage() const {
    if (complete_) return 1.0f;
    return duration_ > 0 ? std::clamp(static_cast<float>(position_ / duration_), 0.0f, 1.0f) : 0.0f;
}

// A custom curve is pinned to 0 and 1 at the ends, so the tween lands exactly on its start and end
// values whatever the curve returns there.
float Tween::EasedAt(float t) const {
    if (curve_) {
        if (t <= 0) return 0;
        if (t >= 1) return 1;
        return curve_(t);
    }
    return EvaluateEase(ease_, t);
}

void Tween::EnsureSetup() {
    if (setupDone_) return;
    setupDone_ = true;
    Setup();
}

// Once complete, completedLoops_ is one past the last loop, so the index is taken from loops_
// instead. A Yoyo tween with 2 loops ends at index 1, backwards, with t = 1 turned into 0: it
// rests on its start value. A zero duration counts as t = 1.
void Tween::ApplyPosition() {
    int loopIndex = complete_ ? std::max(0, loops_ - 1) : completedLoops_;
    float t = duration_ > 0 ? static_cast<float>(std::clamp(position_ / duration_, 0.0, 1.0)) : 1.0f;
    bool backwards = loopType_ == LoopType::Yoyo && (loopIndex % 2) == 1;
    Apply(EasedAt(backwards ? 1.0f - t : t));
}

// Links are checked right before each call because an earlier callback in the same frame may have
// destroyed a linked object.
bool Tween::Fire(const std::function<void()>& fn) {
    if (killed_) return false;
    if (!IsLinkAlive()) {
        killed_ = true;
        return false;
    }
    if (fn) {
        auto keep = shared_from_this();  // the callback may drop the last outside reference
        fn();
    }
    return !killed_;
}

void Tween::Register() {
    if (killed_ || parent_) return;
    Engine::Get().GetSystem<TweenSystem>().Add(shared_from_this());
}

// Returning true keeps the tween in the system's list, which is why paused and completed tweens
// also return true.
bool Tween::Advance(double dt) {
    if (killed_) return false;
    if (!IsLinkAlive()) {
        killed_ = true;
        return false;
    }
    if (!playing_ || complete_) return true;
    // Speed scales the delay as well as the motion.
    dt *= speed_;
    if (delayLeft_ > 0) {
        delayLeft_ -= dt;
        if (delayLeft_ > 0) return true;
        // Time left over from the delay goes into the motion: with 0.1 s of delay left and a step
        // of 0.3 s, the tween starts 0.2 s in.
        dt = -delayLeft_;
        delayLeft_ = 0;
    }
    if (!started_) {
        started_ = true;
        EnsureSetup();
        if (!Fire(onStart_)) return false;
    }
    position_ += dt;
    int guard = 0;
    // Loops completed during this frame (all but the last one).
    while ((loops_ < 0 || completedLoops_ < loops_ - 1) && position_ + kEps >= duration_) {
        // The overshoot moves to the next loop so that long frames lose no time. With a duration
        // of 1 and position_ at 2.2, the first pass carries 1.2, the second 0.2, and two loops are
        // counted. The carry can be slightly negative because of kEps, hence the clamp to 0 below.
        double carry = duration_ > 0 ? position_ - duration_ : 0.0;
        position_ = duration_;
        ApplyPosition();
        if (!Fire(onStepComplete_)) return false;
        if (complete_ || !playing_) return !killed_;  // the callback took over
        ++completedLoops_;
        position_ = std::max(0.0, carry);
        if (duration_ <= 0 || ++guard > 10000) {  // zero-length endless loops: one per frame
            position_ = 0;
            break;
        }
    }
    if (loops_ >= 0 && completedLoops_ >= loops_ - 1 && position_ + kEps >= duration_) {
        position_ = duration_;
        ApplyPosition();
        if (!Fire(onUpdate_)) return false;
        if (!Fire(onStepComplete_)) return false;
        // The callbacks may have paused, completed or moved the tween back; completing here would
        // overwrite what they did.
        if (complete_ || !playing_ || position_ < duration_) return !killed_;
        complete_ = true;
        completedLoops_ = loops_;
        if (!Fire(onComplete_)) return false;
        // OnComplete may have called Restart, which clears complete_; the tween must then stay
        // alive.
        if (complete_ && autoKill_) killed_ = true;
        return !killed_;
    }
    ApplyPosition();
    Fire(onUpdate_);
    return !killed_;
}

// Works from an absolute time, so the parent can move it forwards or backwards. The tween's own
// speed and pause state play no part. Before its delay is over it stays untouched; if it had
// already started, it is held at its start value.
void Tween::SequenceGoto(double t) {
    if (killed_ || !IsLinkAlive()) return;
    double lt = t - delay_;
    if (lt < 0) {
        if (!started_) return;
        lt = 0;
    }
    if (!started_) {
        started_ = true;
        EnsureSetup();
        if (!Fire(onStart_)) return;
    }
    int loops = loops_ < 0 ? 1 : loops_;
    double total = static_cast<double>(duration_) * loops;
    if (lt + kEps >= total) {
        // Later calls past the end apply the end value again but do not repeat the callbacks,
        // until the time line has moved back before the end and complete_ is cleared.
        bool wasComplete = complete_;
        complete_ = true;
        completedLoops_ = loops;
        position_ = duration_;
        ApplyPosition();
        if (!wasComplete) {
            if (!Fire(onUpdate_)) return;
            Fire(onComplete_);
        }
        return;
    }
    complete_ = false;
    int loop = duration_ > 0 ? static_cast<int>(lt / duration_) : 0;
    completedLoops_ = std::min(loop, loops - 1);
    position_ = lt - static_cast<double>(completedLoops_) * duration_;
    ApplyPosition();
    Fire(onUpdate_);
}

// The jump to the end is skipped for endless tweens and for those inside a sequence; they just
// stop where they are.
void Tween::Kill(bool complete) {
    if (killed_) return;
    if (complete && !parent_) Complete();
    killed_ = true;
}

// Start values from the first run are kept, and started_ stays set, so OnStart does not run again
// after a tween has started. Registering again is harmless, as the system ignores tweens it
// already holds.
void Tween::Restart(bool includeDelay) {
    if (killed_ || parent_) return;
    completedLoops_ = 0;
    position_ = 0;
    complete_ = false;
    playing_ = true;
    delayLeft_ = includeDelay ? delay_ : 0.0;
    if (setupDone_) ApplyPosition();
    Register();
}

void Tween::Play() {
    if (killed_ || parent_) return;
    playing_ = true;
}

void Tween::TogglePause() {
    if (playing_) Pause();
    else Play();
}

void Tween::Complete() {
    if (killed_ || complete_ || loops_ < 0 || parent_) return;
    started_ = true;
    delayLeft_ = 0;
    EnsureSetup();
    // Must be set before ApplyPosition, which then picks the last loop and so the right direction
    // for Yoyo.
    complete_ = true;
    completedLoops_ = loops_;
    position_ = duration_;
    ApplyPosition();
    if (!Fire(onComplete_)) return;
    if (complete_ && autoKill_) killed_ = true;
}

void Tween::Rewind() {
    if (killed_ || parent_) return;
    delayLeft_ = delay_;
    completedLoops_ = 0;
    position_ = 0;
    complete_ = false;
    playing_ = false;
    if (setupDone_) ApplyPosition();
}

// Runs none of this tween's own callbacks, even when it lands on the end. With a duration of 1 and
// 3 loops, 2.5 s gives loop 2 at position 0.5, and 3 s or more is complete.
void Tween::Goto(float seconds, bool andPlay) {
    if (killed_ || parent_) return;
    EnsureSetup();
    started_ = true;
    delayLeft_ = 0;
    double s = std::max(0.0f, seconds);
    if (loops_ >= 0 && s + kEps >= static_cast<double>(duration_) * loops_) {
        complete_ = true;
        completedLoops_ = loops_;
        position_ = duration_;
    } else {
        complete_ = false;
        int loop = duration_ > 0 ? static_cast<int>(s / duration_) : 0;
        if (loops_ >= 0) loop = std::min(loop, loops_ - 1);
        completedLoops_ = loop;
        position_ = s - static_cast<double>(loop) * duration_;
    }
    ApplyPosition();
    playing_ = andPlay;
    if (andPlay) Register();
}

// ---- Sequence ----

Sequence::Sequence() : Tween(0) { ease_ = Ease::Linear; }

void Sequence::Adopt(const TweenPtr& t) {
    t->parent_ = this;  // the system drops it; this sequence drives it from now on
}

// An endless child counts as one play. Delay, loops and duration are read at this moment, so set
// them before adding the child. The length never shrinks: AppendInterval leaves no entry behind,
// and its time survives only in length_.
void Sequence::Recompute() {
    double len = 0;
    for (auto& e : entries_) {
        double end = e.at;
        if (e.tween) {
            int loops = e.tween->loops_ < 0 ? 1 : e.tween->loops_;
            end += e.tween->delay_ + static_cast<double>(e.tween->duration_) * loops;
        }
        len = std::max(len, end);
    }
    length_ = std::max(length_, len);
    duration_ = static_cast<float>(length_);
}

std::shared_ptr<Sequence> Sequence::Append(TweenPtr t) {
    auto self = std::static_pointer_cast<Sequence>(shared_from_this());
    if (!t || t->parent_) return self;
    Adopt(t);
    // Stored before Recompute extends length_, so that Join lines up with the start of this tween.
    // Insert leaves lastStart_ alone.
    lastStart_ = length_;
    entries_.push_back({length_, t, nullptr});
    Recompute();
    return self;
}

std::shared_ptr<Sequence> Sequence::Join(TweenPtr t) {
    auto self = std::static_pointer_cast<Sequence>(shared_from_this());
    if (!t || t->parent_) return self;
    Adopt(t);
    entries_.push_back({lastStart_, t, nullptr});
    Recompute();
    return self;
}

std::shared_ptr<Sequence> Sequence::Insert(float at, TweenPtr t) {
    auto self = std::static_pointer_cast<Sequence>(shared_from_this());
    if (!t || t->parent_) return self;
    Adopt(t);
    entries_.push_back({std::max(0.0f, at), t, nullptr});
    Recompute();
    return self;
}

std::shared_ptr<Sequence> Sequence::AppendInterval(float seconds) {
    length_ += std::max(0.0f, seconds);
    Recompute();
    return std::static_pointer_cast<Sequence>(shared_from_this());
}

std::shared_ptr<Sequence> Sequence::AppendCallback(std::function<void()> fn) {
    entries_.push_back({length_, nullptr, std::move(fn)});
    return std::static_pointer_cast<Sequence>(shared_from_this());
}

std::shared_ptr<Sequence> Sequence::InsertCallback(float at, std::function<void()> fn) {
    entries_.push_back({std::max(0.0f, at), nullptr, std::move(fn)});
    Recompute();
    return std::static_pointer_cast<Sequence>(shared_from_this());
}

// Progress maps straight to seconds because the constructor sets a linear ease. Callbacks play
// when their time lies after lastTime_ and up to the current time: a step from 0.4 to 0.6 plays
// one at 0.5 but not one at 0.4. The initial -1 lets a callback at 0 play.
void Sequence::Apply(float e) {
    double time = static_cast<double>(e) * length_;
    // A restarted loop plays its callbacks again; a backwards (yoyo) leg does not.
    if (time < lastTime_ && loopType_ == LoopType::Restart) lastTime_ = -1;
    bool forward = time >= lastTime_;
    auto keep = shared_from_this();
    for (size_t i = 0; i < entries_.size(); ++i) {
        // Copied, and walked by index, because a callback may add entries to this sequence and
        // move the vector's storage.
        Entry en = entries_[i];
        if (en.tween) {
            en.tween->SequenceGoto(time - en.at);
        } else if (forward && en.call && en.at > lastTime_ && en.at <= time + 1e-9) {
            en.call();
        }
        if (!IsActive()) return;  // killed from a callback
    }
    lastTime_ = time;
}

}  // namespace orin
