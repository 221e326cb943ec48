/*
 * Fades in a level's rain with two parallel tweens, one for the sound's volume and one for the
 * effect's fade. RainEnabled only runs the EnableRain call list; the fading itself happens in
 * EnableRainEffect. The handler that woke last is the one found through Instance.
 */
#include "presentation/camera_effect_handler.h"

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/tween/tweens.h"
#include "platform/ui/rain_effect.h"

namespace orin {

CameraEffectHandler* CameraEffectHandler::Instance = nullptr;
namespace {
const bool kReset = [] {
    Engine::AddResetHook([] { CameraEffectHandler::Instance = nullptr; });
    return true;
}();
}  // namespace

void CameraEffectHandler::Awake() {
    (void)kReset;
    Instance = this;
}

void CameraEffectHandler::OnDestroy() {
    // An older handler going away must not clear a newer one's registration.
    if (Instance == this) Instance = nullptr;
}

void CameraEffectHandler::RainEnabled() { EnableRain.Invoke(); }

void CameraEffectHandler::EnableRainEffect() {
    if (rainAudio && audioSource) {
        audioSource->clip = rainAudio;
        audioSource->Play();
        // The tween outlives this call, so its callback holds a Ref and tests it before each
        // write.
        Ref<AudioSource> src(audioSource);
        const float from = src->volume;
        Tweens::Float(from, maxRainAudio, rainTransitionTime, [src](float v) {
            if (src) src->volume = v;
        })->SetEase(Ease::Linear)->SetLink(this);
    }
    // Without an effect the sound may still play, but isRaining stays unset.
    if (!rainEffect) return;
    rainEffect->SetEnabled(true);
    isRaining = true;
    Ref<RainEffect> fx(rainEffect);
    Tweens::Float(fx->fade, rainEndFadeValue, rainTransitionTime, [fx](float v) {
        if (fx) fx->fade = v;
    })->SetEase(Ease::Linear)->SetLink(this);
}

void CameraEffectHandler::DisableRainEffect() {
    if (rainEffect) rainEffect->SetEnabled(false);
}

}  // namespace orin
