/*
 * Turns the first touch by a rigidbody with the wanted tag into coins, nitro or a star, then hides
 * the piece and destroys it after a delay. The level controller is reached through the sound
 * manager, looked up on contact while either reference is missing. Start arms isfirsttime and a
 * collection clears it, so later contacts during the delay do nothing.
 */
#include "stunt/pickup.h"

#include <cmath>

#include "core/game_manager.h"
#include "platform/engine/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh_renderer.h"
#include "stunt/my_sound_manager.h"
#include "stunt/nitro_manager.h"
#include "stunt/orin_game_controller.h"

namespace orin {

namespace {
// Drops the receiver on an engine reset, so a callback bound to an earlier controller is not
// called afterwards.
const bool kReset = [] {
    Engine::AddResetHook([] { Pickup::LobbyCoinReceiver() = nullptr; });
    return true;
}();
}  // namespace

std::function<void(int)>& Pickup::LobbyCoinReceiver() {
    (void)kReset;
    static std::function<void(int)> receiver;
    return receiver;
}

void Pickup::Start() { isfirsttime = true; }

void Pickup::OnTriggerEnter(Collider& other) {
    if (!soundmanager || !gameController) {
        if (MySoundManager* sm = MySoundManager::Instance()) {
            soundmanager = sm;
            gameController = sm->gameController;
        }
    }
    // The tag is read from the rigidbody, not from the collider that touched.
    Rigidbody* rb = other.attachedRigidbody();
    if (!rb || !rb->CompareTag(tagToCompare) || !isfirsttime) return;
    if (soundmanager) soundmanager->PlayOneShot(impactFx);
    // Coins drop the fraction, so 2.9 gives 2; nitro below takes the unrounded value.
    int whole = static_cast<int>(std::trunc(pickupValue));
    switch (pickupType) {
        case PickupType::Coin:
            if (GameManager::Instance().currentGameMode == GameMode::LobbyMode) {
                if (auto& receiver = LobbyCoinReceiver()) receiver(whole);
            } else if (gameController) {
                gameController->OnCoinPicked(whole);
            }
            break;
        case PickupType::Nitro:
            if (NitroManager* nm = NitroManager::Instance()) nm->AddNitroAmount(pickupValue);
            break;
        case PickupType::Star:
            if (gameController) gameController->OnStarCatched();
            break;
        default:
            break;
    }
    if (!pickupEffectToSpawn.empty()) {
        if (GameObject* fx = Templates::Instantiate(pickupEffectToSpawn, transform().position(), Quat::Identity()))
            GameObject::Destroy(fx, 5.0f);
    }
    // Destruction comes later, so the piece must stop colliding and showing now.
    for (auto* c : gameObject()->GetComponentsInChildren<Collider>(true)) c->SetEnabled(false);
    for (auto* r : gameObject()->GetComponentsInChildren<MeshRenderer>(true)) r->SetEnabled(false);
    bool star = pickupType == PickupType::Star && destroyAfterUse;
    GameObject::Destroy(gameObject(), star ? 2.0f : 1.5f);
    isfirsttime = false;
}

}  // namespace orin
