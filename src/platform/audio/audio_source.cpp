/*
 * Turns play, pause and seek calls into voices held by AudioSystem. The main sound is remembered
 * by its id in mainVoice_, while one-shots are reached through their owner alone. A play call only
 * queues a voice; AudioSystem::EndFrame later starts it on the device, advances it and clears
 * mainVoice_ when it runs out. Disabling or destroying the source stops all its voices, which is
 * needed because voices point back at their owner.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_system.h"
#include "platform/engine/engine_core.h"
#include "platform/engine/game_object.h"

namespace orin {

namespace {
AudioSystem& Sys() { return Engine::Get().GetSystem<AudioSystem>(); }
}  // namespace

void AudioSource::Play() {
    auto& sys = Sys();
    if (mainVoice_) sys.StopVoice(mainVoice_);
    paused_ = false;
    mainVoice_ = sys.StartVoice(this, clip, loop, false, 1.0f, 0.0, 0.0);
}

void AudioSource::PlayDelayed(float delaySeconds) {
    auto& sys = Sys();
    if (mainVoice_) sys.StopVoice(mainVoice_);
    paused_ = false;
    mainVoice_ = sys.StartVoice(this, clip, loop, false, 1.0f, std::max(0.0f, delaySeconds), 0.0);
}

void AudioSource::Stop() {
    if (auto* sys = Engine::Get().FindSystem<AudioSystem>()) sys->StopOwner(this);
    mainVoice_ = 0;
    paused_ = false;
}

void AudioSource::Pause() {
    paused_ = true;
    Sys().PauseOwner(this, true);
}

void AudioSource::UnPause() {
    paused_ = false;
    Sys().PauseOwner(this, false);
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> c, float volumeScale) {
    if (!c) return;
    uint32_t id = Sys().StartVoice(this, std::move(c), false, true, std::max(0.0f, volumeScale), 0.0, 0.0);
    // New voices begin unpaused, so a one-shot added to a paused source is held here until UnPause
    // releases it with the others. The lookup is checked because StartVoice makes no voice for an
    // empty clip.
    if (paused_)
        if (auto* v = Sys().FindVoice(id)) v->paused = true;
}

void AudioSource::PlayClipAtPoint(std::shared_ptr<AudioClip> c, const Vec3& position, float vol) {
    if (!c) return;
    GameObject* go = GameObject::Create("One shot audio");
    go->transform().SetPosition(position);
    auto* s = go->AddComponent<AudioSource>();
    s->clip = c;
    s->volume = vol;
    s->spatialBlend = 1;
    s->Play();
    // Destroying the object stops its voice, so it has to outlast the clip. The source keeps its
    // default pitch of 1, so the clip needs length() seconds, and 0.1 s is added as a margin.
    GameObject::Destroy(go, c->length() + 0.1f);
}

bool AudioSource::isPlaying() const {
    auto* sys = Engine::Get().FindSystem<AudioSystem>();
    const AudioSystem::Voice* v = sys && mainVoice_ ? sys->FindVoice(mainVoice_) : nullptr;
    return v && !v->paused;
}

bool AudioSource::isPaused() const { return paused_; }

float AudioSource::time() const {
    auto* sys = Engine::Get().FindSystem<AudioSystem>();
    const AudioSystem::Voice* v = sys && mainVoice_ ? sys->FindVoice(mainVoice_) : nullptr;
    // A voice still waiting out its delay reports 0.
    return v && v->delay <= 0 ? static_cast<float>(v->position) : 0.0f;
}

void AudioSource::SetTime(float seconds) {
    auto* sys = Engine::Get().FindSystem<AudioSystem>();
    AudioSystem::Voice* v = sys && mainVoice_ ? sys->FindVoice(mainVoice_) : nullptr;
    if (!v) return;
    // Seeking to or past the end is allowed: the next EndFrame that advances the voice then
    // finishes it, or wraps it round if it loops.
    v->position = std::clamp(static_cast<double>(seconds), 0.0, static_cast<double>(v->clip->length()));
    if (v->started) {
        // The device cannot seek a voice: start it again from the new place.
        if (v->deviceVoice) sys->device().Stop(v->deviceVoice);
        // With started cleared, EndFrame takes the voice for a new one and starts it on the device
        // at v->position. The voice keeps its id, so mainVoice_ stays valid.
        v->started = false;
        v->deviceVoice = 0;
    }
}

int AudioSource::oneShotCount() const {
    auto* sys = Engine::Get().FindSystem<AudioSystem>();
    return sys ? sys->OneShotCount(this) : 0;
}

void AudioSource::OnEnable() {
    // The device opens with the first source, so sounds made on demand know whether they are heard.
    Engine::Get().GetSystem<AudioSystem>().device();
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

}  // namespace orin
