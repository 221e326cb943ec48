#include "stunt/tricks/plane_enable_disable.h"

#include "platform/engine/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace orin {

void PlaneEnableDisable::OnTriggerEnter(Collider& other) {
    // The player's car carries its tag on the body its colliders belong to (its root), not on
    // the chassis part that holds the collider; either counts.
    Rigidbody* body = other.attachedRigidbody();
    bool player = other.gameObject()->CompareTag("Player") || (body && body->CompareTag("Player"));
    if (player && Plane) Plane->SetActive(true);
}

}  // namespace orin
