#include "stunt/tricks/wheeliee.h"

#include "platform/vehicle/car_input.h"

namespace orin {

void Wheeliee::Start() {
    CarBody = GetComponent<Rigidbody>();
    carController = GetComponent<CarController>();
    forceHandBrake = true;
}

void Wheeliee::StartWheeliee() { canWheeliee = true; }

float Wheeliee::LiftRate(float dt) const {
    return mathf::Clamp(Groundweightfactor * 50 * dt * frontForce * multiplierValue, 0, kMaxLiftRate);
}

void Wheeliee::Update() {
    if (forceHandBrake && carController) carController->handbrakeInput = 1;
}

// The car reads its driver's controls in its own physics step; while it waits, the wheelie
// writes them instead (the driver's throttle, the handbrake on), so the hold is not undone.
void Wheeliee::Hold() {
    if (!carController) return;
    if (!holding_) {
        holding_ = true;
        wasExternal_ = carController->externalController;
        carController->externalController = true;
    }
    if (!wasExternal_) {
        CarInputState in = CarInput::Read();
        carController->throttleInput = carController->canControl ? in.throttle : 0.0f;
        carController->brakeInput = 0;
        carController->steerInput = 0;
    }
    carController->handbrakeInput = 1;
}

void Wheeliee::Release() {
    if (!holding_ || !carController) return;
    holding_ = false;
    carController->externalController = wasExternal_;
    carController->handbrakeInput = 0;
}

void Wheeliee::FixedUpdate() {
    if (forceHandBrake) Hold();
    float throttle = carController ? carController->throttleInput : 0.0f;
    if (throttle > 0.3f && canWheeliee) {
        canWheeliee = false;
        StartCoroutine(WheelieRoutine(), "WheelieRoutine");
    }
    if (inProcess && throttle > 0.3f && CarBody) {
        float a = LiftRate(Time::deltaTime());
        CarBody->SetAngularVelocity(transform().right() * -a);
    }
}

Routine Wheeliee::WheelieRoutine() {
    Log::Info("Wheeliee start");
    if (CarCamera* cam = vehicle_kit::DrivingCamera()) {
        cam->orbitX += 100;
        cam->orbitY -= 30;
    }
    inProcess = true;
    forceHandBrake = false;
    Release();
    // The car's own aid against wheelies would fight the trick: off until the trick is over.
    bool aid = carController ? carController->antiWheelie : false;
    if (carController) carController->antiWheelie = false;
    co_await Wait::Seconds(1.5);
    inProcess = false;
    co_await Wait::Seconds(0.75);
    inProcess = true;
    co_await Wait::Seconds(1.5);
    inProcess = false;
    if (carController) carController->antiWheelie = aid;
}

}  // namespace orin
