#pragma once
// Plays one draw-line level with a given line, headless, the way a player would: opens the
// "DrawLine" scene on the level, draws the line through the input layer and watches the car
// until it reaches the finish, the restart is offered, or the time runs out. The level proofs
// (tests and the level tool) run every stored line through it.
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/math.h"

namespace orin {

struct LineTrialResult {
    bool reached = false;     // the car reached the finish
    bool failed = false;      // the restart was offered (the car left the world or got stuck)
    bool drawn = false;       // the line became solid and the car set off
    float seconds = 0;        // game seconds from setting off to the end of the trial
    std::string reason;
};

// `step` runs one frame; the engine must be reset and headless. `maxSeconds` counts from the
// moment the car sets off.
LineTrialResult RunLineTrial(int level, const std::vector<Vec2>& line, float maxSeconds,
                             const std::function<void()>& step);

}  // namespace orin
