/*
 * Keeps the registered car, the registered camera and the settings in one process-wide state,
 * created on first use. Lookups prefer the registered object and otherwise search the scene, so
 * they also work without registration but can return null. Registering a car goes through the
 * camera lookup to turn the view to it.
 */
#include "platform/vehicle/vehicle_kit.h"

#include "platform/engine/engine_core.h"
#include "platform/engine/game_object.h"
#include "platform/vehicle/car_camera.h"
#include "platform/vehicle/car_controller.h"

namespace orin {

namespace {
struct KitState {
    VehicleKitSettings settings;
    Ref<CarController> player;
    Ref<CarCamera> camera;
};
KitState& K() {
    // The initializer runs once, so the reset hook is added once. The hook assigns a new value in
    // place, so references handed out by settings() stay valid across a reset.
    static KitState* s = [] {
        Engine::AddResetHook([] { K() = KitState{}; });
        return new KitState();
    }();
    return *s;
}
}  // namespace

VehicleKitSettings& VehicleKit::settings() { return K().settings; }

void VehicleKit::RegisterPlayerVehicle(CarController* car) {
    K().player = car;
    // Null clears the registration but leaves the camera on its old target.
    if (!car) return;
    if (CarCamera* cam = activePlayerCamera()) cam->SetTarget(car);
}

void VehicleKit::RegisterPlayerVehicle(CarController* car, bool canControl) {
    RegisterPlayerVehicle(car);
    if (car) car->canControl = canControl;
}

void VehicleKit::RegisterPlayerVehicle(CarController* car, bool canControl, bool engineRunning) {
    RegisterPlayerVehicle(car, canControl);
    SetEngine(car, engineRunning);
}

void VehicleKit::DeRegisterPlayerVehicle() { K().player.reset(); }

CarController* VehicleKit::activePlayerVehicle() {
    // A registered car already marked for destruction is passed over in favour of the tag search.
    if (CarController* c = K().player.get())
        if (!c->DestroyRequested()) return c;
    for (CarController* c : GameObject::FindObjectsOfType<CarController>())
        if (c->transform().root()->gameObject()->CompareTag("Player")) return c;
    return nullptr;
}

void VehicleKit::RegisterPlayerCamera(CarCamera* camera) { K().camera = camera; }

CarCamera* VehicleKit::activePlayerCamera() {
    if (CarCamera* c = K().camera.get())
        if (!c->DestroyRequested()) return c;
    return GameObject::FindObjectOfType<CarCamera>();
}

void VehicleKit::SetControl(CarController* car, bool canControl) {
    if (car) car->canControl = canControl;
}

void VehicleKit::SetEngine(CarController* car, bool running) {
    if (!car) return;
    if (running) car->StartEngine();
    else car->KillEngine();
}

void VehicleKit::Transport(CarController* car, const Vec3& position, const Quat& rotation) {
    if (!car) return;
    car->Reposition(position, rotation);
    // Snapping comes after the move so the camera lands at the new pose; a camera on another car
    // is left alone.
    if (CarCamera* cam = activePlayerCamera())
        if (cam->target() == car) cam->Snap();
}

}  // namespace orin
