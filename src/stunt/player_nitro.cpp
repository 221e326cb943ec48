/*
 * Holds the car at the speed it had on activation plus a margin by rewriting its velocity each
 * frame until a timer clears the flag; a separate call gives a single push.
 */
#include "stunt/player_nitro.h"

#include "platform/engine/engine.h"
#include "platform/physics/rigidbody.h"

namespace orin {

void PlayerNitro::Awake() {
    if (!thisRb) thisRb = GetComponent<Rigidbody>();
}

void PlayerNitro::ActivateNitro(float durationInSeconds, float increase) {
    increaseInVelocity = increase;
    for (auto& p : nitroParticles)
        if (p) p->SetActive(true);
    velocityBeforeNitro = thisRb ? thisRb->velocity().Length() : 0.0f;
    Log::Info("Velocity Before " + std::to_string(velocityBeforeNitro));
    activated = true;
    // Without this, the timer of an earlier boost would cut a new one short.
    CancelInvoke("StopNitro");
    Invoke("StopNitro", [this] { StopNitro(); }, durationInSeconds);
}

void PlayerNitro::StopNitro() { activated = false; }

void PlayerNitro::Update() {
    if (activated && thisRb) thisRb->SetVelocity(transform().forward() * (velocityBeforeNitro + increaseInVelocity));
}

void PlayerNitro::ApplyInstantForce(float fAmount) {
    // The mass factor cancels out, so the speed changes by fAmount whatever the car weighs.
    if (thisRb) thisRb->AddForce(transform().forward() * (thisRb->mass * fAmount), ForceMode::Impulse);
}

}  // namespace orin
