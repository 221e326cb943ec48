#pragma once
// The first-drive hint strip of a level: a rounded bar near the top of the screen with the hint,
// its number and a close button, and the mode's list of hints.
#include <functional>
#include <string>

namespace orin {
class ControlHints;
class GameObject;
}  // namespace orin

namespace orin::content {

// `mode`: "stunt", "racing", "parking", "endless" or "drawline".
// `y`: the strip's centre below the top of the screen (clear of the mode's own top HUD).
ControlHints* BuildControlHints(GameObject* canvas, const std::string& mode, std::function<bool()> readyToShow,
                               float y = -150);
// Ready when the car tagged "Player" takes the player's controls.
bool PlayerCarDrivable();

}  // namespace orin::content
