/*
 * Applies a role to a car in one call: the tag goes on the root, the layer on the whole hierarchy,
 * and driven roles also settle which paint is shown. A null car is ignored, and a parked car keeps
 * its current look.
 */
#include "stunt/vehicle_roles.h"

#include "frontend/customization/vehicle_customizer.h"
#include "platform/engine/game_object.h"
#include "platform/physics/layer_mask.h"

namespace orin {

namespace {
// Walks down the tree depth first, overwriting whatever layer a child had.
void SetLayerRecursively(GameObject* g, int layer) {
    g->layer = layer;
    for (Transform* c : g->transform().children()) SetLayerRecursively(c->gameObject(), layer);
}
}  // namespace

void SetVehicleRole(GameObject* car, VehicleRole role) {
    if (!car) return;
    switch (role) {
        case VehicleRole::Player:
            // Repaints just when the flag has to change, so giving a car the same role again
            // doesn't redo its look.
            if (auto* look = car->GetComponent<VehicleCustomizer>(); look && !look->useStoredLook) {
                look->useStoredLook = true;
                look->ApplyStoredLook();
            }
            car->tag = "Player";
            SetLayerRecursively(car, LayerMask::Player);
            break;
        case VehicleRole::Opponent:
            // The player's paint is the player's: a rival in the same model drives it as it left the factory.
            if (auto* look = car->GetComponent<VehicleCustomizer>(); look && look->useStoredLook) {
                look->useStoredLook = false;
                look->ShowFactoryLook();
            }
            car->tag = "Enemy";
            SetLayerRecursively(car, LayerMask::Enemy);
            break;
        case VehicleRole::Parked:
            car->tag = "Untagged";
            SetLayerRecursively(car, LayerMask::Default);
            break;
    }
}

}  // namespace orin
