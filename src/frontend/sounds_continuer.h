#pragma once
// The menu music: one object carried across scene loads that removes itself on entering a
// scene whose name contains one of the listed scene names (a gameplay scene). The next menu
// scene brings a fresh one.
#include <vector>

#include "core/game_enums.h"
#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace orin {

class AudioSource;

class SoundsContinuer : public Component {
public:
    static SoundsContinuer* Instance;
    std::vector<Scenes> scenesInWhichObjIsToBeDestroyed;
    Ref<AudioSource> thisAudioSource;  // the music source on this object

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    bool leaving_ = false;
};

}  // namespace orin
