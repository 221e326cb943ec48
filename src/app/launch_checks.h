#pragma once
// Checks of a direct start (--mode, --level, --car, --scene) against the game's own content, so a
// bad value is refused with a clear message instead of being clamped or ignored in silence.
#include <string>

#include "app/runner.h"

namespace orin::app {

// Fills in what a direct start implies (the mode's scene when only --mode is given, the mode's
// number) and returns "" when the start is sound, else the message to print (exit status 2).
std::string CheckDirectStart(RunOptions& options);

}  // namespace orin::app
