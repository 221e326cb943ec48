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
ControlHints* BuildControlHints(GameObject* canvas, const std::string& mode, std::function<bool()> readyToShow);
// Ready when the car tagged "Player" takes the player's controls.
bool PlayerCarDrivable();

}  // namespace orin::content
