/*
 * Play darkens every star and starts a coroutine that lights the first ones in turn, on real time
 * so a slowed game does not delay them.
 */
#include "stunt/star_effect.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/tween/ui_tweens.h"
#include "platform/ui/image.h"
#include "stunt/stunt_sounds.h"

namespace orin {

void StarEffect::Play(int count) {
    shown = std::clamp(count, 0, static_cast<int>(stars.size()));
    for (auto& s : stars)
        if (s) s->color = unlitColor;
    // A sequence still running would go on lighting stars past the new count.
    StopCoroutine("LightStars");
    StartCoroutine(LightStars(shown), "LightStars");
}

Routine StarEffect::LightStars(int count) {
    for (int i = 0; i < count; ++i) {
        co_await Wait::RealSeconds(interval);
        Image* s = stars[static_cast<size_t>(i)].get();
        if (!s) continue;
        s->color = litColor;
        Transform& t = s->transform();
        // The punch starts from full size, whatever scale the star was left at.
        t.SetLocalScale(Vec3::One());
        Tweens::PunchScale(t, {0.45f, 0.45f, 0}, 0.4f, 6, 0.6f)->SetRealTime();
        StuntSounds::Play("star_pop");
    }
}

}  // namespace orin
