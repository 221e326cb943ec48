#pragma once
// The time trial's rolling start: the car stands a little before the start line; with the
// race's auto-drive the computer drives it up to the line ("Auto Drive..."), otherwise the
// player does. Crossing the line starts the race (and the lap clock) and hands the car to the
// player.
#include "platform/engine/component.h"

namespace orin {

class TimeTrialStarter : public Component {
public:
    bool started = false;
    void Start() override;
    void FixedUpdate() override;

private:
    bool autoDriving_ = false;
};

}  // namespace orin
