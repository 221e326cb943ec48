#pragma once
// An on-screen steering wheel: put a finger on it and turn it around its centre; let go and
// it springs back to straight ahead. value() is -1 (full left) .. 1 (full right). The wheel
// image on the same object turns with it, and while no finger holds it, with the steering the
// car gets from keys, a pad or the autopilot (shownSteer), so it always shows the front wheels.
#include "platform/engine/component.h"
#include "platform/ui/event_handlers.h"

namespace orin {

class SteeringWheelControl : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    float maximumAngle = 200.0f;  // degrees of wheel turn for full lock
    float returnSpeed = 540.0f;   // degrees a second back to straight once released
    bool interactable = true;
    // The steering to show while the wheel is not held, -1..1 (set every frame by its owner).
    float shownSteer = 0;
    float followSpeed = 720.0f;  // degrees a second the picture follows shownSteer

    float value() const { return angle_ / maximumAngle; }
    float angle() const { return angle_; }
    // The angle the picture is turned to (the held angle, or the followed steering).
    float shownAngle() const { return shown_; }
    bool held() const { return finger_ != kNone; }

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void Update() override;
    void OnDisable() override;

private:
    static constexpr int kNone = -1000;
    // Angle of a window point around the wheel centre, degrees, clockwise on screen.
    bool PointerAngle(Vec2 p, float& out) const;
    int finger_ = kNone;
    float angle_ = 0;      // + clockwise (right)
    float lastPointer_ = 0;
    float shown_ = 0;
};

}  // namespace orin
