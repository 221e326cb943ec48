/*
 * Runs one coroutine from Start that waits, activates the next listed object, and finally destroys
 * its own object.
 */
#include "core/enable_components_in_order.h"

#include "platform/engine/game_object.h"

namespace orin {

void EnableComponentsInOrder::Start() { StartCoroutine(EnableInOrder(), "EnableInOrder"); }

Routine EnableComponentsInOrder::EnableInOrder() {
    // There is a wait before the first entry and after each one, so three entries at 0.02 s take
    // about 0.08 s until the object is destroyed.
    co_await Wait::RealSeconds(delayValue);
    for (size_t i = 0; i < componentsToEnableWithDelay.size(); ++i) {
        // An entry removed meanwhile is skipped.
        if (GameObject* go = componentsToEnableWithDelay[i].get()) go->SetActive(true);
        co_await Wait::RealSeconds(delayValue);
    }
    GameObject::Destroy(gameObject());
}

}  // namespace orin
