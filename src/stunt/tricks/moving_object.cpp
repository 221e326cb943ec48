/*
 * Both callbacks check triggerType before calling the shared Fire, so a volume acts on entry or on
 * exit, not both.
 */
#include "stunt/tricks/moving_object.h"

#include "platform/engine/game_object.h"
#include "platform/physics/collider.h"

namespace orin {

void Moving_Object::Fire(Collider& other) {
    GameObject* root = other.rootObject();
    if (!root || !root->CompareTag("Player")) return;
    // Without a tween the event still fires.
    if (obj) obj->Restart();
    onTriggerEvent.Invoke();
}

void Moving_Object::OnTriggerEnter(Collider& other) {
    if (triggerType == TriggerType::Enter) Fire(other);
}

void Moving_Object::OnTriggerExit(Collider& other) {
    if (triggerType == TriggerType::Exit) Fire(other);
}

}  // namespace orin
