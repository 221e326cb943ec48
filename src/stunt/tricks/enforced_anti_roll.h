#pragma once
// On the car: rights a car that flies nose-up or nose-down. After enough air time (or on request)
// it turns the car, a little more each frame, toward the attitude of the ground below it, and
// stops as soon as a wheel touches down or the expected landing time has passed.
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/physics/layer_mask.h"
#include "stunt/tricks/vehicle_kit.h"

namespace orin {

class EnforcedAntiRoll : public Component {
public:
    Ref<CarController> playerCar;
    int groundLayer = (1 << LayerMask::Ground) | (1 << LayerMask::Default);
    bool fixAutomatically = true;
    float airTimeRequiredForActivation = 0.5f;  // s
    float lastAirTime = 0;
    float airTime = 0;
    bool isDebug = false;
    Vec3 playerVelocity;
    bool fixingRot = false;

    // Read-outs of the running (or last) righting: the expected time to land and the time spent.
    float landingTime = 0;
    float rightingElapsed = 0;
    int rightingsStarted = 0;

    // Starts a righting by request; does nothing while fixAutomatically is on or one is running.
    void FixRotation();
    bool IsInAir() const;
    // Difference of two angles (|a - b| when both are below 180, else 360 - |a - b|).
    static bool IsAngleAproximateEqual(float a, float b, float tolerance, float& difference);

    void Awake() override;
    void Update() override;

private:
    Routine FixRotationRoutine();
    void StartRighting();
    Rigidbody* Body() const;
};

}  // namespace orin
