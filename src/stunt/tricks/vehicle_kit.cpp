/*
 * Wraps the kit's registered player car and camera in null-tolerant helpers, and turns bodies
 * about their centre of mass.
 */
#include "stunt/tricks/vehicle_kit.h"

namespace orin::vehicle_kit {

CarCamera* DrivingCamera() {
    if (CarCamera* cam = VehicleKit::activePlayerCamera()) return cam;
    return GameObject::FindObjectOfType<CarCamera>(true);
}

GameObject* ActivePlayerVehicle() {
    CarController* car = VehicleKit::activePlayerVehicle();
    return car ? car->gameObject() : nullptr;
}

void SetActivePlayerVehicle(GameObject* car) {
    CarController* controller = car ? car->GetComponent<CarController>() : nullptr;
    // Null, or an object without a controller, leaves the scene with no registered player car.
    if (!controller) {
        VehicleKit::DeRegisterPlayerVehicle();
        return;
    }
    VehicleKit::RegisterPlayerVehicle(controller);
    if (CarCamera* cam = DrivingCamera()) cam->SetTarget(controller);
}

Rigidbody* BodyOf(GameObject* car) { return car ? car->GetComponent<Rigidbody>() : nullptr; }

void TurnAboutCentre(Rigidbody& body, const Quat& rotation) {
    // Read before the rotation changes, since the world centre depends on the pose.
    Vec3 centre = body.worldCenterOfMass();
    Vec3 local = body.centerOfMass();
    body.SetRotation(rotation);
    // With the centre at height 1 and local offset (0, 0.5, 0), a half roll moves the origin from
    // 0.5 to 1.5.
    body.SetPosition(centre - rotation * local);
}

}  // namespace orin::vehicle_kit
