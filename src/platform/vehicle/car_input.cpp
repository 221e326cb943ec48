#include "platform/vehicle/car_input.h"

#include <algorithm>

#include "platform/engine/input.h"

namespace orin {

CarInputState CarInput::Read() {
    CarInputState s;
    float v = Input::GetAxis("Vertical");
    s.throttle = std::max(0.0f, v);
    s.brake = std::max(0.0f, -v);
    s.steer = Input::GetAxis("Horizontal");
    bool hand = Input::GetKey(Key::Space) || Input::GetButton("Handbrake") || Input::GetGamepadButton(GamepadButton::X);
    s.handbrake = hand ? 1.0f : 0.0f;
    s.boost = NitroHeld() ? 1.0f : 0.0f;
    return s;
}

bool CarInput::NitroHeld() {
    return Input::GetKey(Key::N) || Input::GetKey(Key::LeftShift) || Input::GetButton("NOS") ||
           Input::GetGamepadButton(GamepadButton::A) || Input::GetGamepadButton(GamepadButton::RightShoulder);
}

bool CarInput::NitroPressed() {
    return Input::GetKeyDown(Key::N) || Input::GetKeyDown(Key::LeftShift) || Input::GetButtonDown("NOS") ||
           Input::GetGamepadButtonDown(GamepadButton::A) || Input::GetGamepadButtonDown(GamepadButton::RightShoulder);
}

bool CarInput::NitroReleased() {
    return Input::GetKeyUp(Key::N) || Input::GetKeyUp(Key::LeftShift) || Input::GetButtonUp("NOS");
}

}  // namespace orin
