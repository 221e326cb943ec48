/*
 * Remembers the starting local pose and rebuilds rotation and height from it every frame, so
 * rounding errors do not build up in the transform.
 */
#include "stunt/spinner.h"

#include <cmath>

#include "platform/engine/engine.h"

namespace orin {

void Spinner::Start() {
    home_ = transform().localPosition();
    startRot_ = transform().localRotation();
    // Copies placed in a row should not all turn in step.
    Vec3 p = transform().position();
    // The fraction becomes the starting phase: x = 10, z = 0 gives 3.7, so 0.7 and an angle of 252
    // degrees.
    phase_ = std::fmod(std::fabs(p.x * 0.37f + p.z * 0.21f), 1.0f);
    angle_ = phase_ * 360.0f;
}

void Spinner::Update() {
    float dt = Time::deltaTime();
    angle_ = std::fmod(angle_ + degreesPerSecond * dt, 360.0f);
    transform().SetLocalRotation(startRot_ * Quat::AngleAxis(angle_, axis));
    if (bobHeight > 0 && bobSeconds > 0) {
        phase_ = std::fmod(phase_ + dt / bobSeconds, 1.0f);
        transform().SetLocalPosition(home_ + Vec3{0, std::sin(phase_ * 2 * kPi) * bobHeight, 0});
    }
}

}  // namespace orin
