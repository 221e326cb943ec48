/*
 * Runs the nitro tank from one Update per frame: find the player, read the input, burn or refill,
 * then redraw the bar. UseNitro and DisableNitro switch the car's NOS flag, the camera's fixed
 * view and usingNitro together, so these should change only through them. SetPlayer binds the
 * kit's active car directly, while Update falls back to the "Player" tag whenever no rigidbody is
 * held.
 */
#include "stunt/nitro_manager.h"

#include <algorithm>

#include "core/game_manager.h"
#include "platform/engine/engine.h"
#include "platform/engine/input_actions.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/vehicle/car_camera.h"
#include "platform/vehicle/car_controller.h"
#include "platform/vehicle/vehicle_kit.h"
#include "stunt/vehicle_nitro.h"

namespace orin {

namespace {
Ref<NitroManager>& Slot() {
    static Ref<NitroManager> s;
    return s;
}
const bool kReset = [] {
    Engine::AddResetHook([] { Slot().reset(); });
    return true;
}();
}  // namespace

NitroManager* NitroManager::Instance() {
    (void)kReset;
    return Slot().get();
}

void NitroManager::Awake() {
    if (!Slot()) Slot() = this;
}

void NitroManager::OnDestroy() {
    if (Slot().get() == this) Slot().reset();
}

float NitroManager::PlayerSpeed() const { return playerRb ? playerRb->velocity().Length() : 0.0f; }

bool NitroManager::LevelOver() const {
    const auto& s = GameManager::Instance().GameStatus;
    return s == "Loose" || s == "Complete";
}

void NitroManager::Update() {
    if (!playerRb) {
        if (GameObject* p = GameObject::FindWithTag("Player")) {
            player = p;
            playerRb = p->GetComponent<Rigidbody>();
            playerNitro = p->GetComponent<VehicleNitro>();
        }
        // Input and fuel wait until the next frame, even when the player has just been found.
        return;
    }
    // While isAnimeTrigger is set on the car's nitro, presses and releases are both ignored here.
    if (!(playerNitro && playerNitro->isAnimeTrigger)) {
        bool extra = key != Key::None;
        if (InputActions::Pressed(Action::Nitro) || (extra && Input::GetKeyDown(key))) UseNitro();
        if (InputActions::Released(Action::Nitro) || (extra && Input::GetKeyUp(key))) DisableNitro();
    }
    // Leaves before fuel and bar are touched; only the speed and level-over stops still apply.
    if (unlimited) {
        if (PlayerSpeed() <= 10.0f || LevelOver()) DisableNitro();
        return;
    }
    if (usingNitro) {
        // With the defaults, a full tank of 100 burning 5 per second lasts 20 seconds and needs 50
        // seconds to refill at 2 per second.
        currentNitroAmount -= decreaseSpeed * Time::deltaTime();
        if (currentNitroAmount <= 0) {
            currentNitroAmount = 0;
            DisableNitro();
        }
        if (PlayerSpeed() <= 10.0f || LevelOver()) DisableNitro();
    } else if (autoRefill && currentNitroAmount < maxNitroAmount) {
        currentNitroAmount = std::min(maxNitroAmount, currentNitroAmount + refillSpeed * Time::deltaTime());
    }
    UpdateBar();
}

void NitroManager::UpdateBar() {
    // A tank with no capacity shows as empty instead of dividing by zero.
    float fill = maxNitroAmount > 0 ? currentNitroAmount / maxNitroAmount : 0.0f;
    if (nitroFillBar) nitroFillBar->SetFillAmount(fill);
    if (nitroTriggerBtn) nitroTriggerBtn->interactable = currentNitroAmount > 0;
    if (nitroFillBarFlare) {
        GameObject* flare = nitroFillBarFlare->gameObject();
        if (usingNitro) {
            flare->SetActive(true);
            // The flare rides on the end of the fill, across the bar it sits in.
            auto* bar = flare->parentObject() ? flare->parentObject()->GetComponent<RectTransform>() : nullptr;
            // At half fill on a bar 632 wide the flare sits at 316; that width is also the
            // fallback when the parent has no RectTransform.
            nitroFillBarFlare->anchoredPosition.x = fill * (bar ? bar->rect().width : 632.0f);
        } else {
            flare->SetActive(false);
        }
    }
}

void NitroManager::UseNitro() {
    usingNitro = true;
    if (playerNitro) playerNitro->NOS = true;
    if (drivingCamera) drivingCamera->SetFixedFov(maxFov);
}

void NitroManager::DisableNitro() {
    usingNitro = false;
    if (playerNitro) playerNitro->NOS = false;
    if (drivingCamera) drivingCamera->ReleaseFixedFov();
}

void NitroManager::AddNitroAmount(float amount) {
    // Capped at the maximum, so adding 10 to 95 of 100 gives 100.
    currentNitroAmount = std::min(maxNitroAmount, currentNitroAmount + amount);
}

void NitroManager::SetPlayer() {
    CarController* car = VehicleKit::activePlayerVehicle();
    player = car ? car->gameObject() : nullptr;
    // With no active car this becomes null, which sends Update back to its search by tag.
    playerRb = player ? player->GetComponent<Rigidbody>() : nullptr;
    if (playerRb) {
        playerNitro = player->GetComponent<VehicleNitro>();
        if (CarCamera* cam = VehicleKit::activePlayerCamera()) cam->nitroComponent = playerNitro.get();
    }
}

}  // namespace orin
