#pragma once
// A wheel on a spring: on the car body's object, holding `connectedBody` (the wheel) at
// `anchor`, free to spin and to travel along the suspension angle. The motor drives the wheel.
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/physics2d/physics2d_types.h"

namespace orin {

class Rigidbody2D;
struct WheelJoint2DState;

class WheelJoint2D : public Component {
public:
    WheelJoint2D();
    ~WheelJoint2D() override;

    Ref<Rigidbody2D> connectedBody;
    Vec2 anchor;                    // on this body, local
    Vec2 connectedAnchor;           // on the connected body, local
    bool autoConfigureConnectedAnchor = true;
    bool useMotor = true;
    JointMotor2D motor;
    JointSuspension2D suspension;
    bool enableCollision = false;   // the two bodies collide with each other

    // Read-outs.
    float jointSpeed() const;        // degrees per second of the wheel relative to the body
    float jointTranslation() const;  // suspension travel, m
    float GetMotorTorque(float dt) const;

    void OnEnable() override;
    void OnDisable() override;
    WheelJoint2DState* state() const { return state_.get(); }

private:
    std::unique_ptr<WheelJoint2DState> state_;
};

}  // namespace orin
