#pragma once
// The garage's turntable: turns slowly on its own; a drag across the showroom (away from the
// controls) spins it by hand, and it carries on by itself a moment after the finger lifts.
#include "platform/engine/component.h"

namespace orin {

class ShowroomTurntable : public Component {
public:
    float degreesPerSecond = 18.0f;
    float dragDegreesPerPixel = 0.35f;
    float resumeAfter = 1.5f;  // seconds after a drag before turning on its own again
    bool autoTurn = true;      // off: turns only by hand (the paint shop's decal page)

    void Update() override;
    float heading() const { return heading_; }

private:
    float heading_ = 200.0f;
    bool dragging_ = false;
    float lastX_ = 0;
    float idle_ = 999.0f;
    float spin_ = 0;  // degrees per second left over from a flick
};

}  // namespace orin
