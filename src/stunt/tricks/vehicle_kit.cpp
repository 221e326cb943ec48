#include "stunt/tricks/vehicle_kit.h"

namespace orin::vehicle_kit {

namespace {
Ref<GameObject>& ActiveVehicle() {
    static Ref<GameObject> car;
    return car;
}
}  // namespace

CarCamera* DrivingCamera() { return GameObject::FindObjectOfType<CarCamera>(true); }

GameObject* ActivePlayerVehicle() { return ActiveVehicle().get(); }

void SetActivePlayerVehicle(GameObject* car) {
    ActiveVehicle() = car;
    if (CarCamera* cam = DrivingCamera()) cam->playerCar = car;
}

Rigidbody* BodyOf(GameObject* car) { return car ? car->GetComponent<Rigidbody>() : nullptr; }

}  // namespace orin::vehicle_kit
