/*
 * Releases the listed bodies when an object with the chosen tag enters; a repeat entry just sets
 * the same flags again.
 */
#include "stunt/tricks/gravity_activator.h"

#include "platform/engine/game_object.h"
#include "platform/physics/collider.h"

namespace orin {

void GravityActivator::ActivateGravityOnObjects() {
    for (auto& body : objectsToActivateGravityUpon) {
        if (!body) continue;
        body->isKinematic = false;
        body->useGravity = true;
        // A sleeping body could otherwise stay hanging.
        body->WakeUp();
    }
}

void GravityActivator::OnTriggerEnter(Collider& other) {
    GameObject* root = other.rootObject();
    if (root && root->CompareTag(tagToCompare)) ActivateGravityOnObjects();
}

}  // namespace orin
