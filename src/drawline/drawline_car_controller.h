#pragma once
// The draw-line car: a 2D body on two sprung wheels, driven by the rear wheel joint's motor.
// It stands still until the player's line is finished (forceInput), then drives forward on its
// own; the on-screen buttons or the arrow keys can still push it on or hold it back. Airborne,
// the motor is left alone. The engine's pitch follows the input.
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/physics2d/physics2d_types.h"

namespace orin {

class AudioSource;
class GameObject;
class ParticleSystem;
class Rigidbody2D;
class WheelJoint2D;

namespace drawline {

class CarController : public Component {
public:
    Ref<GameObject> centerOfMass;
    JointMotor2D motorBack;
    Ref<WheelJoint2D> motorWheel;
    float speed = 0;
    bool isGrounded = false;
    float groundDistance = 2.1f;
    float motorPower = 1400;
    float brakePower = -14;
    float decelerationSpeed = 0.3f;
    float maxSpeed = 14;
    bool canRotate = false;
    float RotateForce = 140;
    Ref<AudioSource> EngineSoundS;
    bool isMobile = false;
    Ref<ParticleSystem> wheelParticle;
    Ref<GameObject> particlePosition;
    float powerTemp = 1400;
    bool useSmoke = false;
    Ref<ParticleSystem> smoke;
    float smokeTargetSpeed = 17;
    float cameraDistance = 15;
    bool forceInput = false;
    Ref<Rigidbody2D> rb;
    float Multiplyer = 3;
    float minP = 1;
    float maxP = 2.4f;
    float HoriTemp = 0;
    // The keys and buttons reach the car only once it has set off: before that the arrows
    // steer the keyboard's pen, and the car waits for its road.
    bool inputEnabled = false;
    // Layers the ground check looks at (the car's own layer is left out).
    int groundMask = ~0;

    // On-screen buttons.
    void Acceleration() { HoriTemp = 1; }
    void Brake() { HoriTemp = -1; }
    void GasBrakeRelease() { HoriTemp = 0; }
    // Stops driving by itself and holds the wheels: the car pulls up where it is.
    void PullUp();

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void LateUpdate() override;

    // The ground check: a ray straight down from the car (done at the end of every frame).
    void CheckGround();

private:
    Routine GroundCheck();
    static float Lerp(float a, float b, float t);
    bool backwards_ = false;
};

}  // namespace drawline
}  // namespace orin
