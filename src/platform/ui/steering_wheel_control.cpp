#include "platform/ui/steering_wheel_control.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/engine/input.h"
#include "platform/engine/time.h"
#include "platform/ui/rect_transform.h"

namespace orin {

bool SteeringWheelControl::PointerAngle(Vec2 p, float& out) const {
    auto* rt = GetComponent<RectTransform>();
    if (!rt) return false;
    Vec2 c = rt->ScreenCenter();
    Vec2 d = p - c;
    if (d.Length() < 6.0f) return false;  // too close to the hub to tell a direction
    out = std::atan2(d.y, d.x) * kRad2Deg;  // window y grows down: clockwise is positive
    return true;
}

void SteeringWheelControl::OnPointerDown(PointerEventData& e) {
    if (!interactable || finger_ != kNone) return;
    float a = 0;
    if (!PointerAngle(e.position, a)) a = -90.0f;
    finger_ = e.pointerId;
    lastPointer_ = a;
}

void SteeringWheelControl::OnPointerUp(PointerEventData& e) {
    if (e.pointerId == finger_) finger_ = kNone;
}

void SteeringWheelControl::OnDisable() {
    finger_ = kNone;
    angle_ = 0;
    shown_ = 0;
}

void SteeringWheelControl::Update() {
    if (finger_ != kNone) {
        bool found = false;
        for (const Touch& t : Input::touches())
            if (t.fingerId == finger_) {
                found = true;
                float a = 0;
                if (PointerAngle(t.position, a)) {
                    // Turning is followed across the ±180° seam, so a wheel can turn past half a turn.
                    angle_ = std::clamp(angle_ + mathf::DeltaAngle(lastPointer_, a), -maximumAngle, maximumAngle);
                    lastPointer_ = a;
                }
            }
        if (!found) finger_ = kNone;
    }
    float dt = Time::unscaledDeltaTime();
    if (finger_ == kNone && angle_ != 0) angle_ = mathf::MoveTowards(angle_, 0.0f, returnSpeed * dt);
    if (finger_ != kNone) {
        shown_ = angle_;
    } else {
        float target = std::clamp(shownSteer, -1.0f, 1.0f) * maximumAngle;
        if (std::fabs(angle_) > std::fabs(target)) target = angle_;  // springing back from a finger
        shown_ = mathf::MoveTowards(shown_, target, followSpeed * dt);
    }
    Vec3 e = transform().localEulerAngles();
    transform().SetLocalEulerAngles({e.x, e.y, mathf::WrapAngle360(-shown_)});  // UI turns counter-clockwise for +Z
}

}  // namespace orin
