#pragma once
// The weather of a level: rain that fades in over the view, with its sound. The scene decides
// when it starts (its EnableRain call list, run by RainEnabled); once it rains it rains on.
#include <memory>

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/ui/ui_event.h"

namespace orin {

class AudioClip;
class AudioSource;
class RainEffect;

class CameraEffectHandler : public Component {
public:
    static CameraEffectHandler* Instance;

    Ref<RainEffect> rainEffect;
    float rainTransitionTime = 10.0f;
    float rainEndFadeValue = 1.0f;
    UiEvent<> EnableRain;
    UiEvent<> DisableRain;  // kept for the scene; nothing runs it
    bool isRaining = false;
    Ref<AudioSource> audioSource;
    std::shared_ptr<AudioClip> rainAudio;  // optional
    float maxRainAudio = 1.0f;

    void Awake() override;
    void OnDestroy() override;

    void RainEnabled();
    void EnableRainEffect();
    void DisableRainEffect();
};

}  // namespace orin
