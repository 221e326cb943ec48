/*
 * Update sums game time and sets the rotation afresh from the rest pose Start captured, so frame
 * errors do not build up in the pose.
 */
#include "stunt/tricks/swing.h"

#include <cmath>

#include "platform/engine/engine.h"

namespace orin {

namespace {
Vec3 AxisVector(Axis a) {
    switch (a) {
        case Axis::X: return Vec3::Right();
        case Axis::Y: return Vec3::Up();
        case Axis::Z: break;
    }
    return Vec3::Forward();
}
}  // namespace

float Swing::AngleAt(double t) const {
    if (period <= 0) return 0;
    // With amplitude 50, period 3.4 and phase 0, t = 0.85 is a quarter period and gives the full
    // 50 degrees.
    return amplitude * static_cast<float>(std::sin(2.0 * kPi * (t / period + phase)));
}

void Swing::Start() {
    if (!target) {
        Transform* pivot = transform().Find("Pivot");
        target = pivot ? pivot->gameObject() : gameObject();
    }
    rest_ = target->transform().localRotation();
}

void Swing::Update() {
    if (!target) return;
    t_ += Time::deltaTime();
    target->transform().SetLocalRotation(rest_ * Quat::AngleAxis(AngleAt(t_), AxisVector(axis)));
}

}  // namespace orin
