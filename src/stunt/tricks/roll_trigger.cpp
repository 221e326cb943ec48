/*
 * Start settles direction and axis once for the scene; each entry then measures the car's speed,
 * derives the roll count and hands all three to the car's BarrelRoller.
 */
#include "stunt/tricks/roll_trigger.h"

#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "stunt/tricks/barrel_roller.h"

namespace orin {

int RollTrigger::RollCountFromSpeed(float speed) {
    if (speed > 40 && speed < 60) return 1;
    if (speed > 60 && speed < 70) return 2;
    return 3;
}

void RollTrigger::Start() {
    audioSource = GetComponent<AudioSource>();
    // Replaces whatever direction was set on the component beforehand.
    rollDirection = Random::Range(0, 2) == 0 ? RollDirection::Right : RollDirection::Left;
    rollRotationAxies = RollAxies::Z;
}

void RollTrigger::OnTriggerEnter(Collider& other) {
    GameObject* root = other.rootObject();
    if (!root || !root->CompareTag("Player")) return;
    auto* roller = root->GetComponent<BarrelRoller>();
    if (!roller) {
        Log::Info("No BarrelRoll Component Found On Triggered Object " + root->name);
        return;
    }
    Rigidbody* body = other.attachedRigidbody();
    // A collider without a body counts as standing still, so a positive minVelocity turns it away.
    float speed = body ? body->velocity().Length() : 0.0f;
    if (speed < minVelocity) return;
    if (automaticRollCount) rollCount = RollCountFromSpeed(speed);
    // Comes after the automatic count so that a neutral direction overrides it.
    if (rollDirection == RollDirection::Neutral) rollCount = 1;
    roller->DoBarrelRoll(rollRotationAxies, rollDirection, rollCount);
}

}  // namespace orin
