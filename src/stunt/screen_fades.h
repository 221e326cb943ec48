#pragma once
// The stunt levels' screen fades, through the game's screen fader when one is alive. The timed
// actions (camera cuts at the dark moment, the end call) run on time whether or not a fader
// exists, so a level started on its own behaves the same.
#include <functional>

namespace orin {

class Component;

class ScreenFades {
public:
    // Opaque to clear over `duration` game seconds; the fader hides at the end.
    static void FadeFromBlack(Component* host, float duration);
    // To black and back over `duration` (half each way); `atDark` runs at the dark moment, after
    // `inBetween` more seconds; `onEnd` when clear again. Game time.
    static void FadeInOut(Component* host, float duration, float inBetween, std::function<void()> atDark,
                          std::function<void()> onEnd = nullptr);
};

}  // namespace orin
