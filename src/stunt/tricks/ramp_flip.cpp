/*
 * Plays the panel's animation on a tagged car's entry; a volume without children, or whose first
 * child has no AnimationPlayer, does nothing.
 */
#include "stunt/tricks/ramp_flip.h"

#include "platform/animation/animation_player.h"
#include "platform/engine/game_object.h"
#include "platform/physics/collider.h"

namespace orin {

void RampFlip::OnTriggerEnter(Collider& other) {
    GameObject* root = other.rootObject();
    if (!root || !root->CompareTag("Player")) return;
    if (transform().childCount() == 0) return;
    auto* player = transform().GetChild(0)->gameObject()->GetComponent<AnimationPlayer>();
    if (!player) return;
    // Enabled before Play, as the player may start out disabled.
    player->SetEnabled(true);
    player->Play("Ramp");
}

}  // namespace orin
