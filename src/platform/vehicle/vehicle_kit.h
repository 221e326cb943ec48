#pragma once
// The vehicle kit's scene registry and global settings: which car the player drives, which
// driving camera shows it, and the switches every car reads (skid marks, automatic reverse,
// on-screen steering mode). Process-wide; Engine::ResetAll clears it.
#include "platform/engine/math.h"

namespace orin {

class CarController;
class CarCamera;

// How the on-screen controls steer: arrow buttons with pedals, or a steering wheel.
enum class SteeringMode { Buttons = 0, SteeringWheel = 1 };

struct VehicleKitSettings {
    bool useSkidmarks = true;
    bool autoReverse = true;
    SteeringMode steeringMode = SteeringMode::Buttons;
    bool leftHanded = false;  // on-screen controls mirrored
};

class VehicleKit {
public:
    static VehicleKitSettings& settings();

    // The car the player drives. Registering a car also points the active camera at it.
    static void RegisterPlayerVehicle(CarController* car);
    static void RegisterPlayerVehicle(CarController* car, bool canControl);
    static void RegisterPlayerVehicle(CarController* car, bool canControl, bool engineRunning);
    static void DeRegisterPlayerVehicle();
    // The registered car while it exists; otherwise the first car whose root is tagged "Player".
    static CarController* activePlayerVehicle();

    static void RegisterPlayerCamera(CarCamera* camera);
    // The registered camera while it exists; otherwise the first driving camera in the scene.
    static CarCamera* activePlayerCamera();

    static void SetControl(CarController* car, bool canControl);
    static void SetEngine(CarController* car, bool running);
    static void SetSteeringMode(SteeringMode mode) { settings().steeringMode = mode; }
    // Moves a car (and its camera, if it follows it) to a spot at once.
    static void Transport(CarController* car, const Vec3& position, const Quat& rotation);
};

}  // namespace orin
