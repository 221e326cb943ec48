/*
 * Hands a tagged car's entry to its EnforcedAntiRoll, whose FixRotation ignores further calls
 * while a righting is running.
 */
#include "stunt/tricks/fix_rotation_trigger.h"

#include "platform/engine/game_object.h"
#include "platform/physics/collider.h"
#include "stunt/tricks/enforced_anti_roll.h"

namespace orin {

void FixRotationTrigger::OnTriggerEnter(Collider& other) {
    GameObject* root = other.rootObject();
    if (!root || !root->CompareTag("Player")) return;
    if (auto* antiRoll = root->GetComponent<EnforcedAntiRoll>()) antiRoll->FixRotation();
}

}  // namespace orin
