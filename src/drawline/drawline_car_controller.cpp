/*
 * Drives a 2D car by easing the motor speed of one wheel joint towards a target chosen from the
 * input. motorBack is the working copy of the joint's motor: FixedUpdate changes it and writes it
 * back whole each step. LateUpdate measures the speed and a coroutine tests the ground at the end
 * of each frame, so a physics step works with the latest values those two left. PullUp ends the
 * drive by cutting input and braking the wheel.
 */
#include "drawline/drawline_car_controller.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/physics2d/collider_2d.h"
#include "platform/physics2d/physics2d.h"
#include "platform/physics2d/rigidbody_2d.h"
#include "platform/physics2d/wheel_joint_2d.h"
#include "platform/render/camera.h"
#include "platform/render/particle_system.h"

namespace orin::drawline {

// t is held to 0..1, so a long step lands on the target instead of overshooting: dt 0.3 at rate 5
// gives 1.5, taken as 1.
float CarController::Lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }

void CarController::Awake() {
    rb = gameObject()->GetComponent<Rigidbody2D>();
    if (Camera* cam = Camera::main()) {
        Vec3 p = cam->transform().position();
        cam->transform().SetPosition({p.x, p.y, -cameraDistance});
    }
}

void CarController::Start() {
    if (rb && centerOfMass) {
        Vec3 local = centerOfMass->transform().localPosition();
        rb->SetCenterOfMass({local.x, local.y});
    }
    if (motorWheel) motorBack = motorWheel->motor;
    // The full power is remembered here because FixedUpdate overwrites motorPower, with 0 above
    // maxSpeed and with this value otherwise.
    powerTemp = motorPower;
    if (wheelParticle) wheelParticle->Stop();
    if (smoke) smoke->Stop();
    StartCoroutine(GroundCheck(), "GroundCheck");
}

Routine CarController::GroundCheck() {
    for (;;) {
        co_await Wait::EndOfFrame();
        CheckGround();
    }
}

void CarController::CheckGround() {
    Vec3 p3 = transform().position();
    Vec2 p{p3.x, p3.y};
    // The nearest solid surface below: triggers (the finish, no-draw areas) are looked through.
    float nearest = 1e30f;
    for (const RaycastHit2D& hit : Physics2D::RaycastAll(p, {0, -1}, 1000, groundMask)) {
        if (!hit.collider || hit.collider->isTrigger) continue;
        nearest = std::min(nearest, p.y - hit.point.y);
    }
    // With no solid hit, nearest stays at 1e30 and the car counts as airborne.
    isGrounded = nearest < groundDistance;
    canRotate = !isGrounded;
}

void CarController::PullUp() {
    // Must be cleared along with inputEnabled: FixedUpdate turns input back on for as long as
    // forceInput is set.
    forceInput = false;
    inputEnabled = false;  // the keys no longer drive it either
    HoriTemp = 0;
    motorBack.motorSpeed = 0;
    // Target speed 0 makes the motor a brake, and this torque is its strength; a joint already
    // weaker than 14 keeps its own value.
    motorBack.maxMotorTorque = std::min(motorBack.maxMotorTorque, 14.0f);  // firm, not a nose-over
    if (rb) rb->drag = std::max(rb->drag, 1.2f);
    decelerationSpeed = 0;
    if (motorWheel) motorWheel->motor = motorBack;
}

void CarController::LateUpdate() {
    if (!rb) return;
    speed = rb->velocity().Length();
    // The sign carries the direction, so the forward limit (speed > maxSpeed) never cuts the power
    // in reverse, which has its own test against -maxSpeed.
    if (backwards_) speed = -speed;
}

void CarController::FixedUpdate() {
    float dt = Time::deltaTime();
    if (forceInput) inputEnabled = true;
    float axis = inputEnabled ? Input::GetAxis("Horizontal") : 0.0f;
    if (!inputEnabled) HoriTemp = 0;
    motorPower = speed > maxSpeed ? 0.0f : powerTemp;
    backwards_ = false;
    if (axis > 0 || HoriTemp > 0 || forceInput) {
        // Negative motor speed drives forward. In the air the motor keeps its last speed; on the
        // ground a dt of 0.02 closes 2.8% of the gap per step.
        if (isGrounded) motorBack.motorSpeed = Lerp(motorBack.motorSpeed, -motorPower, dt * 1.4f);
        bool dust = isGrounded && speed < 4.3f;
        if (wheelParticle) {
            if (dust) {
                if (particlePosition) wheelParticle->transform().SetPosition(particlePosition->transform().position());
                if (!wheelParticle->isPlaying()) wheelParticle->Play();
            } else if (wheelParticle->isPlaying()) {
                wheelParticle->Stop();
            }
        }
    } else if (axis < 0 || HoriTemp < 0) {
        backwards_ = true;
        if (isGrounded) {
            if (speed < -maxSpeed) motorBack.motorSpeed = Lerp(motorBack.motorSpeed, 0, dt * 3);
            else motorBack.motorSpeed = Lerp(motorBack.motorSpeed, motorPower, dt * 1.4f);
        }
    } else {
        if (isGrounded) motorBack.motorSpeed = Lerp(motorBack.motorSpeed, 0, dt * decelerationSpeed);
    }
    if (motorWheel) motorWheel->motor = motorBack;
    if (EngineSoundS) {
        float target = std::clamp(HoriTemp * Multiplyer, minP, maxP);
        // A car driving on its own sings up with its speed, as a held pedal would.
        if (forceInput) target = std::clamp(minP + std::fabs(speed) / std::max(1.0f, maxSpeed) * (maxP - minP), minP, maxP);
        EngineSoundS->pitch = Lerp(EngineSoundS->pitch, target, dt * 5);
    }
    // Off mobile HoriTemp mirrors the axis, but only from here on: the drive branches and the
    // pitch above used the previous step's value.
    if (!isMobile) HoriTemp = axis;
    if (useSmoke && smoke) {
        bool on = (axis > 0 || HoriTemp > 0 || forceInput) && speed < smokeTargetSpeed;
        if (on && !smoke->isPlaying()) smoke->Play();
        else if (!on && smoke->isPlaying()) smoke->Stop();
    }
}

}  // namespace orin::drawline
