#include "stunt/tricks/plane_enable_disable.h"

#include "platform/engine/game_object.h"
#include "platform/physics/collider.h"

namespace orin {

void PlaneEnableDisable::OnTriggerEnter(Collider& other) {
    if (other.gameObject()->CompareTag("Player") && Plane) Plane->SetActive(true);
}

}  // namespace orin
