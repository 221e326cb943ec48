#pragma once
// A number label that counts up in steps (coins on result screens and the HUD): about 50 steps
// for a large range, one by one for a small one, `countingDelay` seconds of real time apart.
// Optional on the same object: a TweenAnimation that blinks the number on each step (played at
// double speed) and a looping tick sound.
#include <functional>

#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace orin {

class Text;
class TweenAnimation;

class DelayedCounter : public Component {
public:
    float countingDuration = 2;  // kept for the scene data; the counting uses countingDelay
    float countingDelay = 0.1f;
    Ref<Text> textUi;
    Ref<TweenAnimation> animator;
    // The tick sound: called with true as counting starts (looping), false when it ends.
    std::function<void(bool playing)> audioSfx;

    void Start() override;
    // Counts from start to end (a new count replaces one still running); an end below the
    // start shows the end at once.
    void StartCounting(int start, int end);
    bool isCounting() const { return IsRoutineRunning("Counting"); }

private:
    void FetchComponents();
    Routine Counting(int start, int end);
    void Show(int value);
    bool fetched_ = false;
};

}  // namespace orin
