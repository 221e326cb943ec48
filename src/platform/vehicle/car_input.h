#pragma once
// The player's driving input, read through the game's input actions (input_actions.h): the
// keys and pad controls the player has bound (by default arrows / WASD, Space handbrake, N or
// Left Shift nitro; triggers, left stick, X handbrake, A nitro) and the on-screen controls,
// which set the "Horizontal" / "Vertical" axes and the "Handbrake" / "NOS" buttons.
namespace orin {

struct CarInputState {
    float throttle = 0;   // 0..1
    float brake = 0;      // 0..1
    float steer = 0;      // -1..1
    float handbrake = 0;  // 0..1
    float boost = 0;      // 0..1 ("NOS")
};

class CarInput {
public:
    static CarInputState Read();
    static bool NitroHeld();
    static bool NitroPressed();   // this frame
    static bool NitroReleased();  // this frame
};

}  // namespace orin
