/*
 * Reacts to the player's car entering and leaving the pad's trigger: entry plays the sound, hides
 * the glow and starts the burst, exit shows the glow again.
 */
#include "stunt/nitro_triggerer.h"

#include "platform/engine/game_object.h"
#include "platform/physics/collider.h"
#include "platform/render/mesh_renderer.h"
#include "platform/vehicle/car_controller.h"
#include "platform/vehicle/vehicle_kit.h"
#include "stunt/stunt_sounds.h"
#include "stunt/vehicle_nitro.h"

namespace orin {

void NitroTriggerer::Start() {
    if (!padRenderer) padRenderer = GetComponentInChildren<MeshRenderer>(true);
}

void NitroTriggerer::OnTriggerEnter(Collider& other) {
    // The tag is tested on the root object, since the collider may belong to a part of the car.
    GameObject* root = other.rootObject();
    if (!root || !root->CompareTag("Player")) return;
    StuntSounds::PlayAt("nitro_pad", transform().position());
    if (padRenderer) padRenderer->SetEnabled(false);
    // The burst goes to the vehicle kit's active car, looked up separately from the collider that
    // touched the pad.
    if (CarController* car = VehicleKit::activePlayerVehicle())
        if (auto* nitro = car->GetComponent<VehicleNitro>()) nitro->ActivateNitro(durationOfNitro, forceAmount, 50);
}

void NitroTriggerer::OnTriggerExit(Collider& other) {
    GameObject* root = other.rootObject();
    if (!root || !root->CompareTag("Player")) return;
    if (padRenderer) padRenderer->SetEnabled(true);
}

}  // namespace orin
