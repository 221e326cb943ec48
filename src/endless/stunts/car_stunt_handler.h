#pragma once
// The car's side of an endless ramp stunt: the barrel roll (about the heading or the roll
// axis, one turn per roll, each lasting speed / 60 / count seconds), then back down to road
// height in 0.2 s, lane control back on, a burst, one camera shake and a second of booster.
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "stunt/tricks/trick_types.h"

namespace orin {

class Rigidbody;

class CarStuntHandler : public Component {
public:
    Ref<Rigidbody> thisRigidbody;
    Vec3 initialRotation;
    bool isDoingBarrelRoll = false;
    // The axis of the running (or last) roll: Y heading or Z roll.
    RollAxies rollAxis = RollAxies::Z;
    int rollsCompleted = 0;  // turns finished in this car's stunts

    void DoBarrelRoll(RollDirection diection, int rollCount);
    // Only the settle: back to road height and lane control (a launch too slow to roll).
    void LandWithoutRoll();
    void DoCameraShake();
    void JumpDelay();

    void Awake() override;

private:
    Routine Roll(RollDirection direction, int count, float turnSeconds);
    Routine LerpPosition(float targetY, float seconds, bool reward);
};

}  // namespace orin
