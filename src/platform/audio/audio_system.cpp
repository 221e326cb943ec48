/*
 * Owns the list of sounding voices and drives the audio device from it once a frame. StartVoice
 * only queues a voice; EndFrame updates the listener and the ducking, then advances each voice,
 * ends or wraps it, and starts or updates its counterpart on the device. Each voice's position is
 * kept here rather than read from the device, so sounds end on time even when unheard and can be
 * restarted elsewhere. The device is opened on first use and can be swapped while voices are live.
 */
#include "platform/audio/audio_system.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/application.h"
#include "platform/engine/game_object.h"
#include "platform/engine/time.h"

namespace orin {

AudioSystem::~AudioSystem() {
    // Sources outlive nothing here: an engine reset destroys objects before systems.
    if (device_)
        for (auto& v : voices_)
            if (v.started && v.deviceVoice) device_->Stop(v.deviceVoice);
}

AudioDevice& AudioSystem::device() {
    if (!device_) {
        device_ = Application::isHeadless ? AudioDevice::Silent() : AudioDevice::Open();
        AudioClip::SetSilentPlayback(device_->isSilent());
    }
    return *device_;
}

// Device handles mean nothing to another device, so live voices are stopped on the old one before
// it is replaced. Clearing started makes the next EndFrame start them on the new device from their
// tracked positions. After a null argument, device() opens one again when next asked.
void AudioSystem::UseDevice(std::unique_ptr<AudioDevice> d) {
    if (device_)
        for (auto& v : voices_)
            if (v.started && v.deviceVoice) device_->Stop(v.deviceVoice);
    for (auto& v : voices_) {
        v.started = false;
        v.deviceVoice = 0;
    }
    device_ = std::move(d);
    AudioClip::SetSilentPlayback(device_ && device_->isSilent());
}

uint32_t AudioSystem::StartVoice(AudioSource* owner, std::shared_ptr<AudioClip> clip, bool loop, bool oneShot,
                                 float volumeScale, double delay, double position) {
    // 0 means that no voice was made; callers keep it as "no main voice".
    if (!clip || clip->samplesPerChannel() == 0) return 0;
    Voice v;
    v.id = ++nextId_;
    v.owner = owner;
    v.clip = std::move(clip);
    v.loop = loop;
    v.oneShot = oneShot;
    v.volumeScale = volumeScale;
    v.delay = std::max(0.0, delay);
    v.position = std::clamp(position, 0.0, static_cast<double>(v.clip->length()));
    voices_.push_back(std::move(v));
    return voices_.back().id;
}

// The pointer is for immediate use: adding or erasing voices can invalidate it.
AudioSystem::Voice* AudioSystem::FindVoice(uint32_t id) {
    for (auto& v : voices_)
        if (v.id == id) return &v;
    return nullptr;
}

const AudioSystem::Voice* AudioSystem::FindVoice(uint32_t id) const {
    for (auto& v : voices_)
        if (v.id == id) return &v;
    return nullptr;
}

void AudioSystem::StopVoice(uint32_t id) {
    for (size_t i = 0; i < voices_.size(); ++i)
        if (voices_[i].id == id) {
            if (voices_[i].started && voices_[i].deviceVoice && device_) device_->Stop(voices_[i].deviceVoice);
            voices_.erase(voices_.begin() + static_cast<long>(i));
            return;
        }
}

void AudioSystem::StopOwner(AudioSource* owner, bool oneShotsOnly) {
    for (size_t i = 0; i < voices_.size();) {
        Voice& v = voices_[i];
        if (v.owner == owner && (!oneShotsOnly || v.oneShot)) {
            if (v.started && v.deviceVoice && device_) device_->Stop(v.deviceVoice);
            // The next voice slides into slot i, so the index advances only when nothing was
            // erased.
            voices_.erase(voices_.begin() + static_cast<long>(i));
        } else {
            ++i;
        }
    }
}

void AudioSystem::PauseOwner(AudioSource* owner, bool paused) {
    for (auto& v : voices_)
        if (v.owner == owner) v.paused = paused;
}

int AudioSystem::OneShotCount(const AudioSource* owner) const {
    int n = 0;
    for (auto& v : voices_)
        if (v.owner == owner && v.oneShot) ++n;
    return n;
}

VoiceParams AudioSystem::ParamsFor(const Voice& v) const {
    VoiceParams p;
    const AudioSource* s = v.owner;
    if (!s) return p;
    float group = s->outputAudioMixerGroup ? s->outputAudioMixerGroup->EffectiveVolume()
                                           : AudioMixer::Master()->EffectiveVolume();
    float master = s->ignoreListenerVolume ? 1.0f : std::clamp(AudioListener::volume, 0.0f, 1.0f);
    // The factors multiply: volume 0.5, scale 1, a group at 0.35 and master 0.8 give 0.14.
    p.gain = s->mute ? 0.0f : std::max(0.0f, s->volume) * v.volumeScale * group * master;
    // The floor keeps positions moving forward, so a voice with zero or negative pitch still
    // reaches its end.
    p.pitch = std::max(0.01f, s->pitch);
    p.spatial = s->spatialBlend > 0.5f;
    p.position = s->transform().position();
    p.minDistance = s->minDistance;
    p.maxDistance = s->maxDistance;
    return p;
}

void AudioSystem::EndFrame() {
    // With no voices and no device yet, returning here avoids opening one for nothing.
    if (voices_.empty() && !device_) return;
    AudioDevice& dev = device();
    float dt = Time::unscaledDeltaTime();
    if (AudioListener* l = AudioListener::main()) {
        const Transform& t = l->transform();
        dev.SetListener(t.position(), t.forward(), t.up());
    }
    // Ducking first, from what sounds now, so this frame's volumes already follow it.
    std::vector<const AudioMixerGroup*> sounding;
    for (const Voice& v : voices_) {
        const AudioSource* s = v.owner;
        // Held voices and those still waiting out a delay make no sound, so they must not duck
        // other groups.
        if (!s || v.paused || v.delay > 0 || (AudioListener::pause && !s->ignoreListenerPause)) continue;
        const AudioMixerGroup* g = s->outputAudioMixerGroup ? s->outputAudioMixerGroup.get() : AudioMixer::Master().get();
        if (std::find(sounding.begin(), sounding.end(), g) == sounding.end()) sounding.push_back(g);
    }
    AudioMixer::UpdateDucking(sounding, dt);
    for (size_t i = 0; i < voices_.size();) {
        Voice& v = voices_[i];
        AudioSource* s = v.owner;
        bool held = v.paused || !s || (AudioListener::pause && !s->ignoreListenerPause);
        VoiceParams p = ParamsFor(v);
        if (!held) {
            if (v.delay > 0) {
                v.delay -= dt;
                // The part of the frame left after the delay counts as playing time: 0.010 s of
                // delay in a 0.016 s frame starts the clip 0.006 s in at pitch 1.
                if (v.delay <= 0) v.position = std::min<double>(-v.delay * p.pitch, v.clip->length());
            } else {
                v.position += static_cast<double>(dt) * p.pitch;
            }
            double len = v.clip->length();
            if (v.delay <= 0 && v.position >= len) {
                if (v.loop && len > 0) {
                    // Keeps the overshoot so the loop holds its timing: 0.41 s into a 0.4 s clip
                    // becomes 0.01.
                    v.position = std::fmod(v.position, len);
                } else {
                    if (v.started && v.deviceVoice) dev.Stop(v.deviceVoice);
                    // Only a main sound that ran out by itself counts as finished; stopping erases
                    // the voice without passing here. The id check leaves the source alone if it
                    // has moved on to another voice.
                    if (s && !v.oneShot && s->mainVoice_ == v.id) {
                        s->mainVoice_ = 0;
                        ++s->finishedPlays_;
                    }
                    voices_.erase(voices_.begin() + static_cast<long>(i));
                    // v refers to an erased element now, so nothing below may use it, and i
                    // already points at the next voice.
                    continue;
                }
            }
        }
        if (v.delay <= 0) {
            if (!v.started) {
                v.deviceVoice = dev.Start(v.clip, v.position, v.loop, p);
                // Set even when the device had no voice free and returned 0: the sound is then not
                // retried, but still advances and ends on time.
                v.started = true;
            } else if (v.deviceVoice) {
                dev.Set(v.deviceVoice, p);
            }
            // Applied every frame, after a start as well, so a voice that begins while held is
            // paused at once.
            if (v.deviceVoice) dev.SetPaused(v.deviceVoice, held);
        }
        ++i;
    }
    dev.Update(dt);
}

}  // namespace orin
