#include "stunt/screen_fades.h"

#include <string>

#include "core/screen_fader.h"
#include "platform/engine/component.h"

namespace orin {

void ScreenFades::FadeFromBlack(Component* /*host*/, float duration) {
    if (ScreenFader* fader = ScreenFader::Instance()) fader->DoFade(1.0f, 0.0f, duration, nullptr, true);
}

void ScreenFades::FadeInOut(Component* host, float duration, float inBetween, std::function<void()> atDark,
                            std::function<void()> onEnd) {
    if (ScreenFader* fader = ScreenFader::Instance()) {
        fader->FadeInOut(duration, inBetween, std::move(atDark), std::move(onEnd));
        return;
    }
    // No fader in this run (a level opened on its own): the cuts still happen on time.
    if (!host) return;
    float half = duration * 0.5f;
    static int serial = 0;
    std::string id = "ScreenFade" + std::to_string(++serial);
    if (atDark) host->Invoke(id + "Dark", std::move(atDark), half + inBetween);
    if (onEnd) host->Invoke(id + "End", std::move(onEnd), duration + inBetween);
}

}  // namespace orin
