#include "platform/vehicle/car_audio.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "platform/vehicle/ai_car_controller.h"
#include "platform/vehicle/car_camera.h"
#include "platform/vehicle/car_controller.h"

namespace orin {

namespace {
// Moves `v` toward `target` at `rate` per second (exponentially), frame-rate independent.
float Toward(float v, float target, float rate, float dt) { return target + (v - target) * std::exp(-rate * dt); }
}  // namespace

void CarAudio::Awake() {
    car_ = GetComponent<CarController>();
    // The sources sit on a child: other components of the car look for their own AudioSource.
    GameObject* holder = GameObject::Create("CarSounds", gameObject());
    auto group = AudioMixer::Group("Vehicles");
    auto make = [&](const std::string& clipName, bool loop) {
        auto* s = holder->AddComponent<AudioSource>();
        s->clip = clipName.empty() ? nullptr : AudioClip::Find(clipName);
        s->loop = loop;
        s->outputAudioMixerGroup = group;
        s->minDistance = 6;
        s->maxDistance = 150;
        return s;
    };
    engine_ = make(engineClip, true);
    skid_ = make(skidClip, true);
    impact_ = make("", false);
    landingSound_ = AudioClip::Find(landingClip);
    crashSound_ = AudioClip::Find(crashClip);
    // Cars side by side must not drone in unison: each runs a shade apart.
    static unsigned count = 0;
    variation_ = 1.0f + 0.035f * static_cast<float>(static_cast<int>(count++ % 5) - 2);
}

void CarAudio::ApplyPresence() {
    bool player = presence == Presence::Player;
    if (presence == Presence::Auto) {
        bool followed = false, anyFollowed = false;
        for (CarCamera* cam : CarCamera::all()) {
            if (!cam->target()) continue;
            anyFollowed = true;
            if (cam->target() == car_.get()) followed = true;
        }
        player = anyFollowed ? followed : GetComponent<AICarController>() == nullptr;
    }
    player_ = player;
    float blend = player ? 0.0f : 1.0f;
    for (AudioSource* s : {engine_.get(), skid_.get(), impact_.get()})
        if (s) s->spatialBlend = blend;
}

void CarAudio::StopAll() {
    for (AudioSource* s : {engine_.get(), skid_.get(), impact_.get()})
        if (s && (s->isPlaying() || s->oneShotCount() > 0)) s->Stop();
    engineLevel_ = skidLevel_ = 0;
}

void CarAudio::OnDisable() { StopAll(); }

void CarAudio::LateUpdate() {
    CarController* car = car_.get();
    if (!car || !engine_ || !skid_ || !impact_) return;
    float dt = Time::unscaledDeltaTime();
    presenceCheck_ -= dt;
    if (presenceCheck_ <= 0) {
        ApplyPresence();
        presenceCheck_ = 0.5f;
    }
    const CarSoundState& st = car->sounds();
    if (!seen_) {  // contacts before the first look are not news
        landingsSeen_ = st.landings;
        impactsSeen_ = st.impacts;
        seen_ = true;
    }
    if (st.muted) {
        StopAll();
        landingsSeen_ = st.landings;
        impactsSeen_ = st.impacts;
        return;
    }
    float share = player_ ? 1.0f : othersShare;
    // Slow motion deepens the car's sounds with the game's time.
    float slow = 0.55f + 0.45f * std::clamp(Time::timeScale(), 0.0f, 1.0f);

    // Engine: pitch with the revs, louder with the throttle.
    if (st.engineOn && engine_->clip) {
        engineLevel_ = Toward(engineLevel_, st.engineVolume, 12.0f, dt);
        engine_->pitch = std::clamp(st.enginePitch * pitchScale * variation_ * slow, 0.3f, 3.0f);
        engine_->volume = engineLevel_ * engineVolume * share;
        if (!engine_->isPlaying() && !engine_->isPaused()) engine_->Play();
    } else if (engine_->isPlaying()) {
        engine_->Stop();
        engineLevel_ = 0;
    }

    // Tyres: only a real slide on the ground is heard.
    float slide = car->IsGrounded() ? std::clamp((st.skidVolume - skidThreshold) / (1.0f - skidThreshold), 0.0f, 1.0f) : 0.0f;
    skidLevel_ = Toward(skidLevel_, slide, slide > skidLevel_ ? 20.0f : 6.0f, dt);
    if (skid_->clip && skidLevel_ > 0.02f) {
        skid_->volume = skidLevel_ * skidVolume * share;
        skid_->pitch = (0.9f + 0.2f * skidLevel_) * slow;
        if (!skid_->isPlaying() && !skid_->isPaused()) skid_->Play();
    } else if (skid_->isPlaying() && skidLevel_ < 0.01f) {
        skid_->Stop();
    }

    // Hard contacts: the latest of each kind since the last frame.
    if (st.landings != landingsSeen_ && landingSound_)
        impact_->PlayOneShot(landingSound_, impactVolume * share * (0.4f + 0.6f * st.landingStrength));
    if (st.impacts != impactsSeen_ && crashSound_ && !crashClip.empty())
        impact_->PlayOneShot(crashSound_, impactVolume * share * st.impactStrength);
    landingsSeen_ = st.landings;
    impactsSeen_ = st.impacts;
}

}  // namespace orin
