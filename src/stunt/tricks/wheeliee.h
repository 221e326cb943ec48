#pragma once
// On the car: a wheelie launch. The car waits on its handbrake; once armed (StartWheeliee, from a
// scene event) the first throttle above 0.3 releases it and lifts the nose for two spells of
// 1.5 s with a 0.75 s pause between them, the camera swinging round to watch from the side.
#include "platform/engine/component.h"
#include "stunt/tricks/vehicle_kit.h"

namespace orin {

class Wheeliee : public Component {
public:
    Ref<Rigidbody> CarBody;
    float frontForce = 1;
    float multiplierValue = 1;
    float Groundweightfactor = 1;
    Ref<CarController> carController;
    bool inProcess = false;
    bool forceHandBrake = false;
    bool canWheeliee = false;

    static constexpr float kMaxLiftRate = 0.35f;  // rad/s
    // The nose-lift rate for one physics step of dt seconds.
    float LiftRate(float dt) const;

    void StartWheeliee();

    void Start() override;
    void Update() override;
    void FixedUpdate() override;

private:
    Routine WheelieRoutine();
    void Hold();
    void Release();
    bool holding_ = false;
    bool wasExternal_ = false;
};

}  // namespace orin
