/*
 * Builds a fresh snapshot of the driving axes and actions on each call and keeps no state between
 * calls.
 */
#include "platform/vehicle/car_input.h"

#include <algorithm>

#include "platform/engine/input.h"
#include "platform/engine/input_actions.h"

namespace orin {

CarInputState CarInput::Read() {
    CarInputState s;
    float v = Input::GetAxis("Vertical");
    // One signed axis feeds both pedals, so they never act together: -0.4 gives throttle 0 and
    // brake 0.4.
    s.throttle = std::max(0.0f, v);
    s.brake = std::max(0.0f, -v);
    s.steer = Input::GetAxis("Horizontal");
    s.handbrake = InputActions::Value(Action::Handbrake);
    s.boost = NitroHeld() ? 1.0f : 0.0f;
    return s;
}

bool CarInput::NitroHeld() { return InputActions::Held(Action::Nitro); }
bool CarInput::NitroPressed() { return InputActions::Pressed(Action::Nitro); }
bool CarInput::NitroReleased() { return InputActions::Released(Action::Nitro); }

}  // namespace orin
