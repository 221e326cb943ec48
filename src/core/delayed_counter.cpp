/*
 * Runs the count as a named coroutine that writes a number, restarts the blink and waits, until
 * the end value is reached. Starting a new count first silences and stops the old one.
 */
#include "core/delayed_counter.h"

#include <algorithm>
#include <string>

#include "platform/engine/game_object.h"
#include "platform/tween/tween_animation.h"
#include "platform/ui/text.h"

namespace orin {

void DelayedCounter::Start() { FetchComponents(); }

void DelayedCounter::FetchComponents() {
    // StartCounting may come before Start, so both call this and the first call does the work.
    // References already set are kept.
    if (fetched_) return;
    fetched_ = true;
    if (!textUi) textUi = GetComponent<Text>();
    if (!animator) animator = GetComponent<TweenAnimation>();
}

void DelayedCounter::StartCounting(int start, int end) {
    FetchComponents();
    if (TweenAnimation* a = animator.get()) {
        if (!a->tween()) a->CreateTween();
        if (a->tween()) a->tween()->SetSpeed(2.0f);
    }
    // A stopped coroutine never reaches its own closing audioSfx(false), so the sound is ended
    // here, before StopCoroutine makes isCounting false.
    if (isCounting() && audioSfx) audioSfx(false);
    StopCoroutine("Counting");
    StartCoroutine(Counting(start, end), "Counting");
}

void DelayedCounter::Show(int value) {
    if (Text* t = textUi.get()) t->text = std::to_string(value);
}

Routine DelayedCounter::Counting(int start, int end) {
    if (audioSfx) audioSfx(true);
    // 0 to 1000 moves by 20; 0 to 10 would give 0.2 and is raised to 1, without which the loop
    // would never advance.
    const double step = std::max((static_cast<double>(end) - static_cast<double>(start)) / 50.0, 1.0);
    const long long stride = static_cast<long long>(step);
    // The wide counter cannot overflow when end is near the int limit.
    for (long long i = start; i <= end; i += stride) {
        Show(static_cast<int>(i));
        if (TweenAnimation* a = animator.get()) {
            a->Restart();
            if (a->tween()) a->tween()->SetSpeed(2.0f);
        }
        co_await Wait::RealSeconds(countingDelay);
    }
    // The stride can miss the end: 0 to 175 moves by 3 and stops at 174.
    Show(end);
    if (audioSfx) audioSfx(false);
}

}  // namespace orin
