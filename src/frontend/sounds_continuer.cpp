#include "frontend/sounds_continuer.h"

#include "platform/audio/audio_source.h"
#include "platform/engine/engine_core.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene_manager.h"

namespace orin {

SoundsContinuer* SoundsContinuer::Instance = nullptr;

namespace {
const bool kReset = [] {
    Engine::AddResetHook([] { SoundsContinuer::Instance = nullptr; });
    return true;
}();
}  // namespace

void SoundsContinuer::Awake() {
    (void)kReset;
    if (Instance && Instance != this) {
        // The music already plays from an earlier menu scene: it carries on without a restart.
        leaving_ = true;
        GameObject::Destroy(gameObject());
        return;
    }
    Instance = this;
    GameObject::DontDestroyOnLoad(gameObject());
    // Only the object that stays plays, so the music never doubles or restarts.
    if (thisAudioSource && !thisAudioSource->isPlaying()) thisAudioSource->Play();
}

void SoundsContinuer::Update() {
    if (leaving_) return;
    const std::string active = SceneManager::ActiveSceneName();
    for (Scenes s : scenesInWhichObjIsToBeDestroyed) {
        if (active.find(SceneName(s)) != std::string::npos) {
            leaving_ = true;
            GameObject::Destroy(gameObject());
            return;
        }
    }
}

void SoundsContinuer::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

}  // namespace orin
