#pragma once
// What the tricks, devices and the career choice use of the vehicle kit, in one place: the car
// controller with its wheels, the driving camera, and the scene's active player vehicle.
#include "platform/engine/engine.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehicle/car_camera.h"
#include "platform/vehicle/car_controller.h"
#include "platform/vehicle/vehicle_kit.h"
#include "platform/vehicle/wheel_collider.h"

namespace orin::vehicle_kit {

// The scene's driving camera (the registered one, else the first one, active or not), or null.
CarCamera* DrivingCamera();
// The car the player drives (its root object), or null.
GameObject* ActivePlayerVehicle();
// Makes a car the player's and points the driving camera at it.
void SetActivePlayerVehicle(GameObject* car);
// The car's body: the rigid body on the car's root.
Rigidbody* BodyOf(GameObject* car);
// Turns a body to a rotation about its centre of mass (not its object's origin, which for a car
// lies on the ground between the axles), so its flight carries on undisturbed.
void TurnAboutCentre(Rigidbody& body, const Quat& rotation);

}  // namespace orin::vehicle_kit
