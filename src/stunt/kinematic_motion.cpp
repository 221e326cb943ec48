/*
 * Turns a running clock into an angle about a local axis and poses the object from the rotation it
 * had in Start, which must therefore run before the first FixedUpdate.
 */
#include "stunt/kinematic_motion.h"

#include <cmath>

#include "platform/engine/engine.h"
#include "platform/physics/rigidbody.h"

namespace orin {

float KinematicMotion::AngleAt(float t) const {
    if (kind == Kind::Spin) return std::fmod(degreesPerSecond * t, 360.0f);
    if (period <= 0) return 0;
    return amplitude * std::sin(2 * kPi * t / period);
}

void KinematicMotion::Start() {
    home_ = transform().localRotation();
    t_ = phase;
}

void KinematicMotion::FixedUpdate() {
    t_ += Time::deltaTime();
    // The angle is absolute and applied to the resting rotation, not to the last pose, so rounding
    // errors do not add up over many steps.
    Quat local = home_ * Quat::AngleAxis(AngleAt(t_), axis);
    Transform* parent = transform().parent();
    Quat world = parent ? parent->rotation() * local : local;
    if (auto* rb = GetComponent<Rigidbody>(); rb && rb->isKinematic) rb->MoveRotation(world);
    else transform().SetLocalRotation(local);
}

}  // namespace orin
