#pragma once
// An on-screen steering wheel: put a finger on it and turn it around its centre; let go and
// it springs back to straight ahead. value() is -1 (full left) .. 1 (full right). The wheel
// image on the same object turns with it.
#include "platform/engine/component.h"
#include "platform/ui/event_handlers.h"

namespace orin {

class SteeringWheelControl : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    float maximumAngle = 200.0f;  // degrees of wheel turn for full lock
    float returnSpeed = 540.0f;   // degrees a second back to straight once released
    bool interactable = true;

    float value() const { return angle_ / maximumAngle; }
    float angle() const { return angle_; }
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
};

}  // namespace orin
