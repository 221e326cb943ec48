#pragma once
// Builds a drivable car object from a few measurements: a root with a Rigidbody and a
// CarController, a "Body" child with the chassis box collider, and a "Wheels" child holding
// four WheelCollider objects ("FL", "FR", "RL", "RR"), each with an empty "Model" child for
// the visible wheel. The root's origin is on the ground between the wheels at ride height.
#include <functional>
#include <string>

#include "platform/engine/math.h"

namespace orin {

class CarController;
class GameObject;

struct CarBlueprint {
    std::string name = "Car";
    float mass = 1400;
    Vec3 bodySize{1.85f, 0.85f, 4.3f};  // the car's outline (width, height, length)
    // Length of the chassis collider; 0: the wheelbase plus most of a wheel at each end, so the
    // nose rides onto ramps and into loops on its wheels instead of digging in.
    float shellLength = 0;
    float groundClearance = 0.36f;     // from the ground to the chassis box at ride height
    float wheelBase = 2.65f;           // front axle to rear axle
    float track = 1.62f;               // left wheel centre to right wheel centre
    float wheelRadius = 0.34f;
    float wheelWidth = 0.26f;
    float suspensionDistance = 0.26f;
    Vec3 centerOfMass{0, 0.42f, 0.05f};
    // Called with the finished car (add renderers, sounds, game components).
    std::function<void(GameObject* car, CarController* controller)> decorate;
};

GameObject* BuildCar(const CarBlueprint& bp, const Vec3& position = {}, const Quat& rotation = {},
                     GameObject* parent = nullptr);

}  // namespace orin
