#pragma once
// The autopilot's drifting in a drift race: the computer driver keeps to the road, and at the
// entry of each bend this pulls the handbrake for a moment so the tail steps out; the driver's
// slide catching holds the drift through the bend. Off in every other race.
#include "platform/engine/component.h"

namespace orin {

class DriftAutopilot : public Component {
public:
    float minSpeed = 45;      // km/h: slower bends are driven clean
    float minTurnRate = 0.005f;  // rad per m ahead that counts as a bend
    float kickTime = 0.5f;    // s of handbrake that starts a slide
    float rest = 1.5f;        // s between two kicks
    void FixedUpdate() override;

private:
    float kick_ = 0, wait_ = 0;
};

}  // namespace orin
