/*
 * Each frame reduces the mouse or first finger to a press, a hold and an x position, and from
 * these updates one heading. While a drag lasts, its movement goes straight into heading_;
 * otherwise the leftover spin and the idle turn add to it. The result is written to the transform
 * as a pure yaw.
 */
#include "frontend/showroom_turntable.h"

#include <cmath>

#include "platform/engine/input.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"
#include "platform/ui/event_system.h"

namespace orin {

void ShowroomTurntable::Update() {
    const float dt = Time::unscaledDeltaTime();
    EventSystem* es = EventSystem::current();
    // One pointer spins it: the mouse, or the first finger on a touch screen.
    bool down = false, held = false;
    float x = 0;
    if (Input::touchCount() > 0) {
        Touch t = Input::GetTouch(0);
        down = t.phase == TouchPhase::Began;
        held = t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled;
        x = t.position.x;
    } else {
        down = Input::GetMouseButtonDown(0);
        held = Input::GetMouseButton(0);
        x = Input::mousePosition().x;
    }
    if (down && !(es && es->IsPointerOverGameObject())) {
        dragging_ = true;
        lastX_ = x;
        spin_ = 0;
    }
    if (dragging_) {
        if (!held) {
            dragging_ = false;
            idle_ = 0;
        } else {
            float d = (lastX_ - x) * dragDegreesPerPixel;
            heading_ += d;
            // Ten pixels to the left give 3.5 degrees; in a 1/60 s frame that is a spin of 210
            // degrees per second. A zero-length frame keeps the previous spin instead of dividing
            // by zero.
            if (dt > 0) spin_ = d / dt;
            lastX_ = x;
        }
    } else {
        idle_ += dt;
        // Exponential decay does not depend on the frame rate: about 5% of the spin is left after
        // one second.
        spin_ *= std::exp(-3.0f * dt);
        float own = autoTurn && idle_ >= resumeAfter ? degreesPerSecond : 0.0f;
        heading_ += (own + spin_) * dt;
    }
    heading_ = std::fmod(heading_, 360.0f);
    // fmod keeps the sign, so -10 stays -10 and becomes 350 here.
    if (heading_ < 0) heading_ += 360.0f;
    transform().SetLocalEulerAngles({0, heading_, 0});
}

}  // namespace orin
