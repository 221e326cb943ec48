#pragma once
// One full-screen image whose alpha covers and reveals the screen between scenes. The first
// fader to start is kept alive across scene loads; a fader arriving with a later scene removes
// its own object. Fades run in real time, so a paused game never leaves the screen covered.
#include <functional>

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/tween/tween.h"

namespace orin {

class Image;

class ScreenFader : public Component {
public:
    static ScreenFader* Instance();

    Ref<Image> _image;  // its RGB is left as set; only alpha is faded

    void Start() override;
    void OnDestroy() override;

    // 0 -> 1: the screen gets covered.
    void FadeIn(float duration, std::function<void()> onEnd = {}, bool disableFaderOnEnd = false);
    // 1 -> 0: the screen is revealed.
    void FadeOut(float duration, std::function<void()> onEnd = {}, bool disableFaderOnEnd = false);
    void DoFade(float from, float to, float duration, std::function<void()> onEnd, bool disableFaderOnEnd);
    // Covers over duration / 2, waits inBwDelay + duration / 2 of game time from the start,
    // calls inBwAction (the dark moment), then reveals over duration / 2 and calls onEnd.
    void FadeInOut(float duration, float inBwDelay, std::function<void()> inBwAction, std::function<void()> onEnd);

    bool isFading() const { return tween_ && tween_->IsPlaying(); }

private:
    Routine FadeInOutRoutine(float duration, float inBwDelay, std::function<void()> inBwAction,
                             std::function<void()> onEnd);
    TweenPtr tween_;
};

}  // namespace orin
