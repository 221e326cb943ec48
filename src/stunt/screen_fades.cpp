#include "stunt/screen_fades.h"

#include <string>

#include "core/screen_fader.h"
#include "platform/engine/component.h"
#include "platform/ui/image.h"

namespace orin {

void ScreenFades::FadeFromBlack(Component* /*host*/, float duration) {
    ScreenFader* fader = ScreenFader::Instance();
    if (!fader) return;
    // A fade already clearing the screen (the cut into the car) is carried on from where it is,
    // not restarted from black: the screen does not darken again as the countdown begins.
    float from = 1.0f;
    if (Image* img = fader->_image.get(); img && img->enabled() && img->color.a < 1.0f) from = img->color.a;
    fader->DoFade(from, 0.0f, duration * from, nullptr, true);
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
