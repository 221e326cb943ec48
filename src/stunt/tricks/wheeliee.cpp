#include "stunt/tricks/wheeliee.h"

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

void Wheeliee::FixedUpdate() {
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
    // The car's own aid against wheelies would fight the trick: off until the trick is over.
    bool aid = carController ? carController->antiWheelie : false;
    if (carController) {
        carController->handbrakeInput = 0;
        carController->antiWheelie = false;
    }
    co_await Wait::Seconds(1.5);
    inProcess = false;
    co_await Wait::Seconds(0.75);
    inProcess = true;
    co_await Wait::Seconds(1.5);
    inProcess = false;
    if (carController) carController->antiWheelie = aid;
}

}  // namespace orin
