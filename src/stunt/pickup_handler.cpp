/*
 * Plays a sound at its own position and spawns a burst at the other collider's position on contact
 * with a "Coin" tag; it keeps no state and credits no coins.
 */
#include "stunt/pickup_handler.h"

#include "platform/engine/engine.h"
#include "platform/physics/collider.h"
#include "stunt/stunt_sounds.h"

namespace orin {

void PickupHandler::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag("Coin")) return;
    Log::Info("Coin Collect");
    StuntSounds::PlayAt(impactFx, transform().position());
    if (!pickupEffectToSpawn.empty()) {
        Vec3 at = other.transform().position();
        if (GameObject* fx = Templates::Instantiate(pickupEffectToSpawn, at, Quat::Identity()))
            GameObject::Destroy(fx, 5.0f);
    }
}

}  // namespace orin
