/*
 * Turns the shared `NOS` flag into a push, flames and sound once per physics step. ActivateNitro()
 * or outside code raises the flag; the timer, the speed cap or DisableNitro() lowers it. Lowering
 * it touches neither flames nor sound: the next FixedUpdate() puts them out.
 */
#include "stunt/vehicle_nitro.h"

#include "platform/audio/audio_source.h"
#include "platform/engine/game_object.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/particle_system.h"

namespace orin {

void VehicleNitro::Start() {
    if (!m_rigidBody) m_rigidBody = GetComponent<Rigidbody>();
}

bool VehicleNitro::AfterburnersLit() const {
    return !AfterBurnerEffects.empty() && AfterBurnerEffects.front() &&
           AfterBurnerEffects.front()->gameObject()->activeSelf();
}

void VehicleNitro::SetAfterburners(bool on) {
    for (auto& fx : AfterBurnerEffects) {
        if (!fx) continue;
        if (on) {
            fx->gameObject()->SetActive(true);
            // Played after activation; the other branch stops the particles before switching the
            // object off.
            for (auto* ps : fx->gameObject()->GetComponentsInChildren<ParticleSystem>(true)) ps->Play();
        } else {
            for (auto* ps : fx->gameObject()->GetComponentsInChildren<ParticleSystem>(true)) ps->Stop(true);
            fx->gameObject()->SetActive(false);
        }
    }
}

void VehicleNitro::FixedUpdate() {
    AudioSource* sound = nitroAudioSource.get();
    if (!NOS || isAnimeTrigger) {
        if (AfterburnersLit()) SetAfterburners(false);
        if (sound && sound->isPlaying()) sound->Stop();
        return;
    }
    Rigidbody* rb = m_rigidBody.get();
    if (!rb) return;
    // Uses the full speed in any direction, so falling or sliding counts toward the cap too.
    if (rb->velocity().Length() < maxVelocity) {
        Vec3 push = transform().forward() * forceValue;
        rb->AddForce(push, mode == Mode::Acceleration ? ForceMode::Acceleration : ForceMode::Impulse);
        if (!AfterburnersLit()) SetAfterburners(true);
    } else {
        NOS = false;  // burning ends by itself at the cap
    }
    if (sound && sound->enabled() && !sound->isPlaying()) sound->Play();
}

void VehicleNitro::ActivateNitro(float duration, float extraForceAmount, float maxVelocityToMaintain) {
    NOS = true;
    forceValue = extraForceAmount;
    maxVelocity = maxVelocityToMaintain;
    // Drops the earlier timer so boosts don't cut each other short: a 3 s boost renewed after 2 s
    // ends at 5 s, not at 3 s.
    CancelInvoke("DisableNitro");
    Invoke("DisableNitro", [this] { DisableNitro(); }, duration);
}

void VehicleNitro::DisableNitro() { NOS = false; }

}  // namespace orin
