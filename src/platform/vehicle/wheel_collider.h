#pragma once
// One wheel of a car, on its own child object of the car. The object's position (plus `center`)
// is the top of the suspension: the wheel centre hangs up to `suspensionDistance` below it and
// touches the ground through a ray (the car's CarController simulates it). A visual wheel
// object, if given, is placed, steered and spun to match every frame.
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"

namespace orin {

class Collider;
class GameObject;

struct WheelHit {
    Vec3 point;
    Vec3 normal;
    Collider* collider = nullptr;  // the surface under the wheel
    float force = 0;               // suspension force, N
    float forwardSlip = 0;         // 0 rolling, 1 fully locked or spinning
    float sidewaysSlip = 0;        // 0 gripping, 1 sliding
};

class WheelCollider : public Component {
public:
    float radius = 0.34f;
    float suspensionDistance = 0.25f;
    Vec3 center;
    float wheelWidth = 0.25f;
    // The visible wheel; the car moves it (children of the car only).
    Ref<GameObject> wheelModel;
    // Roles; the car fills them in from the wheel's place unless set before it starts.
    bool isFront = true;
    bool isLeft = true;

    // Read-outs, updated every physics step by the car.
    bool isGrounded = false;
    float rpm = 0;
    float compression = 0;  // 0 fully out, 1 fully in
    float steerAngle = 0;   // degrees, + right
    float spinAngle = 0;    // degrees
    float suspensionLength = 0;  // from the suspension top to the wheel centre, m
    WheelHit hit;
    bool GetGroundHit(WheelHit& out) const {
        out = hit;
        return isGrounded;
    }
    // Suspension top in the car's space.
    Vec3 localPosition() const;
    // The car this wheel belongs to (set by its CarController).
    Ref<GameObject> car;
};

}  // namespace orin
