#pragma once
// The nitro push on a player vehicle: while `NOS` burns, every physics step pushes the car along
// its own forward axis up to a speed cap, with the afterburner flames lit. Burning is switched on
// by the nitro tank (NitroManager, the "NOS" button) or for a fixed time by a boost pad.
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/input.h"
#include "platform/engine/object.h"

namespace orin {

class AudioSource;
class ParticleSystem;
class Rigidbody;

class VehicleNitro : public Component {
public:
    enum class Mode { Acceleration = 0, Impulse = 1 };

    Mode mode = Mode::Acceleration;
    float forceValue = 10;   // push per physics step
    float maxVelocity = 50;  // m/s; no push at or above it
    Key key = Key::N;        // the tank's key lives on NitroManager; kept for the garage's key hint
    // Set once a scripted stunt animation has taken the car: nitro stays off from then on.
    bool isAnimeTrigger = false;
    Ref<Rigidbody> m_rigidBody;
    std::vector<Ref<ParticleSystem>> AfterBurnerEffects;  // the exhaust flames; the first one leads
    bool NOS = false;
    Ref<AudioSource> nitroAudioSource;  // the burn's sound (optional); plays while `NOS` burns

    // A timed boost: burn with this force up to this cap for `duration` game seconds. The force
    // and cap stay for later button nitro.
    void ActivateNitro(float duration, float extraForceAmount, float maxVelocityToMaintain);
    void DisableNitro();

    void Start() override;
    void FixedUpdate() override;

private:
    bool AfterburnersLit() const;
    void SetAfterburners(bool on);
};

}  // namespace orin
