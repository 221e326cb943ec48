#pragma once
// What the tricks, devices and the career choice use of the vehicle kit, in one place: the car
// controller with its wheels, the driving camera, and the scene's active player vehicle.
#if __has_include("platform/vehicle/car_controller.h")
#include "platform/vehicle/car_camera.h"
#include "platform/vehicle/car_controller.h"
#include "platform/vehicle/wheel_collider.h"
#else
#include "stunt/tricks/vehicle_stand_in.h"
#endif

#include "platform/engine/engine.h"
#include "platform/physics/rigidbody.h"

namespace orin::vehicle_kit {

// The scene's driving camera (active or not), or null.
CarCamera* DrivingCamera();
// The car the driving camera follows and the game treats as the player's.
GameObject* ActivePlayerVehicle();
void SetActivePlayerVehicle(GameObject* car);
// The car's body: the rigid body on the car's root.
Rigidbody* BodyOf(GameObject* car);

}  // namespace orin::vehicle_kit
