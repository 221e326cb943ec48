/*
 * Plays a list of cameras in order, switching the others off before each shot. Each switch first
 * moves this object onto the player's car, so shots parented to it line up with the car's current
 * pose. Nothing here rewinds cameraIndex.
 */
#include "presentation/countdown_cameras.h"

#include "platform/engine/game_object.h"
#include "platform/render/camera.h"
#include "platform/vehicle/car_controller.h"

namespace orin {

void CountdownCameras::Start() { ResetPosition(); }

void CountdownCameras::ResetPosition() {
    // The player's car: the one tagged so when there is one (a race has rivals' cars too).
    if (!player) player = GameObject::FindWithTag("Player");
    if (!player)
        if (auto* car = GameObject::FindObjectOfType<CarController>()) player = car->gameObject();
    if (!player) return;
    transform().SetPositionAndRotation(player->transform().position(), player->transform().rotation());
}

Camera* CountdownCameras::SwitchToNextCamera() {
    ResetPosition();
    // Tested before the others are switched off, so the final shot stays on when the list runs
    // out.
    if (cameraIndex >= static_cast<int>(_cameras.size())) return nullptr;
    DisableAllCountdownCameras();
    Camera* cam = _cameras[static_cast<size_t>(cameraIndex)].get();
    if (cam) {
        cam->SetEnabled(true);
        cam->gameObject()->SetActive(true);
    }
    // An empty slot uses up its turn too, and returns null.
    ++cameraIndex;
    return cam;
}

void CountdownCameras::DisableAllCountdownCameras() {
    for (auto& c : _cameras) {
        if (!c) continue;
        c->SetEnabled(false);
        c->gameObject()->SetActive(false);
    }
}

}  // namespace orin
