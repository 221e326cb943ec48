#pragma once
// On the car: one full turn about the chosen axis while the car flies off a roll ramp. The turn
// runs on real time, so it keeps its pace while the game is slowed; the car's flight path is
// left to physics.
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "stunt/tricks/trick_types.h"
#include "stunt/tricks/vehicle_kit.h"

namespace orin {

class BarrelRoller : public Component {
public:
    Ref<Rigidbody> thisRigidbody;
    Vec3 initialRotation;
    bool isDoingBarrelRoll = false;
    Ref<CarCamera> playerCam;

    // Read-outs of the last roll (seconds of real time for the turn, start and end angle).
    float rollDuration = 0;
    float rollStartAngle = 0;
    float rollEndAngle = 0;

    // Ignored while a roll is running. A higher count makes the one turn faster.
    void DoBarrelRoll(RollAxies axies, RollDirection direction, int rollCount);

    void Start() override;

private:
    Routine RollRoutine(RollAxies axies, RollDirection direction);
    Rigidbody* Body();
};

}  // namespace orin
