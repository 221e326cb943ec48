#pragma once
// The vehicle templates: one per entry of the vehicle list (stunt/vehicle_list.h), registered
// under its template name. A copy is a drivable car: a root with a Rigidbody and the vehicle
// kit's CarController on four wheels, the low-poly body and wheels painted from the table, the
// nitro push with its afterburner flames, the coin-collect effect and race statistics. It comes
// out untagged; the spawner gives it its role (player, opponent, parked; stunt/vehicle_roles.h).
#include <string>

namespace orin {

class GameObject;
struct VehicleInfo;

// Registers a template for every vehicle of the list that has none yet (safe to call often).
void EnsureVehicleTemplates();
// Builds vehicle `index` of the list as a drivable car.
GameObject* BuildVehicle(int index);
GameObject* BuildVehicle(const VehicleInfo& info);
// A showroom model (body and wheels, no physics) under a parent, standing on its origin. It
// wears the player's paint for that vehicle unless storedLook is false (scenery cars).
GameObject* BuildVehicleModel(int index, GameObject* parent = nullptr, bool storedLook = true);

}  // namespace orin
