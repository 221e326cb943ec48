#pragma once
// A tween: a value driven from a start to an end over a duration, with easing, a delay, loops
// and callbacks. Tweens run in the Update phase of the frame (TweenSystem), in game time
// (stops at time scale 0) or in real time (SetRealTime). A tween linked to an object (SetLink;
// the shortcuts in tweens.h link to their target) dies silently with it: no callback runs after
// its object is gone.
//
//   Tweens::Fade(image, 0.0f, 0.3f)->SetEase(Ease::InQuad)->OnComplete([=] { panel->SetActive(false); });
//
// Start values are read when the tween starts (after its delay); From() plays from the given
// value to the current one instead.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/math.h"
#include "platform/tween/ease.h"

namespace orin {

class Object;
class Tween;
class Sequence;
using TweenPtr = std::shared_ptr<Tween>;

enum class LoopType { Restart, Yoyo };

class Tween : public std::enable_shared_from_this<Tween> {
public:
    virtual ~Tween() = default;
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    // ---- settings (chainable) ----
    TweenPtr SetEase(Ease e);
    TweenPtr SetEase(std::function<float(float)> curve);  // a custom curve, 0..1 -> 0..1
    TweenPtr SetDelay(float seconds);
    // loops: number of plays; -1 repeats for ever. Yoyo plays every second loop backwards.
    TweenPtr SetLoops(int loops, LoopType type = LoopType::Restart);
    TweenPtr SetRealTime(bool realTime = true);  // ignore the time scale (pauses, slow motion)
    TweenPtr SetSpeed(float speed);              // time multiplier of this tween
    // The tween dies silently once any linked object is destroyed. Several links may be added.
    TweenPtr SetLink(const Object* owner);
    TweenPtr SetId(std::string id);
    // Off: a finished tween stays (at its end) so it can be restarted; it is killed only by Kill.
    TweenPtr SetAutoKill(bool autoKill);
    // The end value is added to the start value (read when the tween starts).
    TweenPtr SetRelative(bool relative = true);
    // Plays from the value given at creation to the current one; the value jumps there now.
    TweenPtr From();
    TweenPtr Pause();
    TweenPtr OnStart(std::function<void()> fn);
    TweenPtr OnUpdate(std::function<void()> fn);
    TweenPtr OnStepComplete(std::function<void()> fn);  // at the end of every loop
    TweenPtr OnComplete(std::function<void()> fn);      // after the last loop

    // ---- control ----
    // No callback of this tween runs after Kill; with complete, it first jumps to its end and
    // runs its complete callback.
    void Kill(bool complete = false);
    // Back to the start values and playing from the beginning (with its delay if asked).
    void Restart(bool includeDelay = true);
    void Play();
    void TogglePause();
    // Jumps to the end of the last loop and completes (ignored for endless loops).
    void Complete();
    // Back to the start values and paused.
    void Rewind();
    // Moves to a time (seconds of all loops, delay excluded) and applies the value there.
    void Goto(float seconds, bool andPlay = false);

    // ---- state ----
    bool IsActive() const { return !killed_; }
    bool IsPlaying() const { return !killed_ && playing_ && !complete_; }
    bool IsComplete() const { return complete_; }
    bool IsLinkAlive() const;
    bool HasLinks() const { return !links_.empty(); }
    float Duration(bool includeLoops = false) const;
    float Delay() const { return delay_; }
    // Seconds played in the current loop (or in all loops).
    float Elapsed(bool includeLoops = false) const;
    // Fraction of the current loop played, 0..1.
    float ElapsedPercentage() const;
    int CompletedLoops() const { return completedLoops_; }
    int Loops() const { return loops_; }
    bool realTime() const { return realTime_; }
    const std::string& id() const { return id_; }
    const void* target() const { return target_; }
    // What Tweens::Kill(target) matches; the shortcuts set it to what they animate.
    TweenPtr SetTargetObject(const void* target) { target_ = target; return shared_from_this(); }
    bool isRelative() const { return relative_; }
    bool inSequence() const { return parent_ != nullptr; }

    // Advances by dt seconds; false once the tween is finished with (killed). Used by the system.
    bool Advance(double dt);

protected:
    explicit Tween(float duration);
    // Reads start values; called once when the tween first starts (after its delay).
    virtual void Setup() {}
    // Sets the value for eased progress e (0 start, 1 end; may overshoot).
    virtual void Apply(float e) = 0;
    // From(): swap start and end around the current value; false if the kind does not support it.
    virtual bool MakeFrom() { return false; }
    void EnsureSetup();

private:
    friend class Sequence;
    friend class TweenSystem;
    void ApplyPosition();  // applies position_ / completedLoops_
    float EasedAt(float t) const;
    bool Fire(const std::function<void()>& fn);  // false if the tween died meanwhile
    void Register();
    // Drives a tween inside a sequence to local time t (seconds of all its loops).
    void SequenceGoto(double t);

    float duration_;
    float delay_ = 0;
    float speed_ = 1;
    int loops_ = 1;
    LoopType loopType_ = LoopType::Restart;
    Ease ease_ = kDefaultEase;
    std::function<float(float)> curve_;
    bool realTime_ = false;
    bool autoKill_ = true;
    bool relative_ = false;
    std::string id_;
    const void* target_ = nullptr;
    std::vector<std::weak_ptr<const char>> links_;

    double delayLeft_ = 0;
    double position_ = 0;  // within the current loop
    int completedLoops_ = 0;
    bool playing_ = true;
    bool started_ = false;
    bool setupDone_ = false;
    bool complete_ = false;
    bool killed_ = false;
    bool registered_ = false;
    Sequence* parent_ = nullptr;

    std::function<void()> onStart_, onUpdate_, onStepComplete_, onComplete_;

protected:
    bool relative() const { return relative_; }
};

// ---- values ----

inline float TweenLerp(float a, float b, float t) { return a + (b - a) * t; }
inline Vec2 TweenLerp(const Vec2& a, const Vec2& b, float t) { return a + (b - a) * t; }
inline Vec3 TweenLerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * t; }
inline Color TweenLerp(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
inline float TweenAdd(float a, float b) { return a + b; }
inline Vec2 TweenAdd(const Vec2& a, const Vec2& b) { return a + b; }
inline Vec3 TweenAdd(const Vec3& a, const Vec3& b) { return a + b; }
inline Color TweenAdd(const Color& a, const Color& b) { return a + b; }

// A tween of any value with a getter and a setter (float, Vec2, Vec3, Color).
template <class T>
class ValueTween : public Tween {
public:
    ValueTween(std::function<T()> getter, std::function<void(const T&)> setter, T end, float duration)
        : Tween(duration), getter_(std::move(getter)), setter_(std::move(setter)), endParam_(end) {}
    // A fixed start value instead of the getter's value at start.
    ValueTween(T start, T end, std::function<void(const T&)> setter, float duration)
        : Tween(duration), setter_(std::move(setter)), start_(start), endParam_(end), fixedStart_(true) {}

    const T& startValue() const { return start_; }
    const T& endValue() const { return end_; }

protected:
    void Setup() override {
        if (!fixedStart_ && getter_) start_ = getter_();
        end_ = relative() ? TweenAdd(start_, endParam_) : endParam_;
    }
    void Apply(float e) override {
        if (setter_) setter_(TweenLerp(start_, end_, e));
    }
    bool MakeFrom() override {
        if (!getter_) return false;
        T current = getter_();
        start_ = relative() ? TweenAdd(current, endParam_) : endParam_;
        end_ = current;
        fixedStart_ = true;
        endParam_ = current;
        SetRelative(false);
        return true;
    }

private:
    std::function<T()> getter_;
    std::function<void(const T&)> setter_;
    T start_{}, end_{}, endParam_{};
    bool fixedStart_ = false;
};

// A tween that calls a function with the eased progress (paths, typed text, rotations).
class ProgressTween : public Tween {
public:
    ProgressTween(std::function<void(Tween&)> setup, std::function<void(float)> apply, float duration)
        : Tween(duration), setup_(std::move(setup)), apply_(std::move(apply)) {}

protected:
    void Setup() override { if (setup_) setup_(*this); }
    void Apply(float e) override { if (apply_) apply_(e); }

private:
    std::function<void(Tween&)> setup_;
    std::function<void(float)> apply_;
};

// Several tweens and callbacks laid out on one time line, played as one tween.
class Sequence : public Tween {
public:
    Sequence();
    // Adds after everything so far.
    std::shared_ptr<Sequence> Append(TweenPtr t);
    // Adds at the start time of the last appended tween.
    std::shared_ptr<Sequence> Join(TweenPtr t);
    std::shared_ptr<Sequence> Insert(float atSeconds, TweenPtr t);
    std::shared_ptr<Sequence> AppendInterval(float seconds);
    std::shared_ptr<Sequence> AppendCallback(std::function<void()> fn);
    std::shared_ptr<Sequence> InsertCallback(float atSeconds, std::function<void()> fn);

protected:
    void Apply(float e) override;

private:
    struct Entry {
        double at = 0;
        TweenPtr tween;              // or
        std::function<void()> call;  // a callback at `at`
    };
    void Adopt(const TweenPtr& t);
    void Recompute();
    std::vector<Entry> entries_;
    double lastStart_ = 0;
    double length_ = 0;
    double lastTime_ = -1;
};
using SequencePtr = std::shared_ptr<Sequence>;

}  // namespace orin
