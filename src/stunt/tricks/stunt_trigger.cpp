/*
 * Starts the scripted jump of a tagged car outside the lobby; entries by its other colliders are
 * harmless, as PlayAnime returns while a jump is running.
 */
#include "stunt/tricks/stunt_trigger.h"

#include "core/game_manager.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "stunt/tricks/stunt_animation.h"

namespace orin {

void StuntTrigger::OnTriggerEnter(Collider& other) {
    Rigidbody* body = other.attachedRigidbody();
    if (!body || !body->CompareTag("Player")) return;
    if (GameManager::Instance().currentGameMode == GameMode::LobbyMode) return;
    if (auto* anim = body->GetComponent<StuntAnimation>()) anim->PlayAnime();
}

}  // namespace orin
