#pragma once
// Who drives a spawned car: the player (root tagged "Player", Player layer), a computer opponent
// ("Enemy", Enemy layer) or nobody yet (a parked car). Contacts tell cars apart by these tags.
namespace orin {

class GameObject;

enum class VehicleRole { Parked, Player, Opponent };

// Tags the car's root and puts the root and every part below on the role's layer.
void SetVehicleRole(GameObject* car, VehicleRole role);

}  // namespace orin
