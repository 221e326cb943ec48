#pragma once
// The game's input actions: every mode reads "throttle", "nitro", "lane left" ... here rather
// than keys or pad buttons, so the player's remapping applies everywhere. Each action has two
// keyboard keys and one pad control (a button, a stick direction or a trigger); the on-screen
// controls feed the same actions through the input layer's virtual buttons and axes.
//
// Bindings are stored in the preferences under "InputBindings" (a JSON object keyed by action
// id) and read on first use. A binding that would give one key or pad control two actions used
// at the same time (same context: driving, on foot, lanes, drawing) is refused.
#include <array>
#include <string>

#include "platform/engine/input.h"

namespace orin {

enum class Action {
    Throttle, Brake, SteerLeft, SteerRight, Handbrake, Nitro, Camera, Reset, Pause, GetIn, LaneLeft, LaneRight, Draw,
    Count
};

// A pad control an action can be bound to: a button, one direction of a stick, or a trigger.
enum class PadControl {
    None,
    A, B, X, Y, Back, Start, Guide, LeftStick, RightStick, LeftShoulder, RightShoulder,
    DPadUp, DPadDown, DPadLeft, DPadRight,
    LeftStickLeft, LeftStickRight, LeftStickUp, LeftStickDown,
    RightStickLeft, RightStickRight, RightStickUp, RightStickDown,
    LeftTrigger, RightTrigger,
    Count
};

// When an action is in use; two actions sharing a context may not share a key or pad control.
enum ActionContext : unsigned {
    kDriving = 1u,   // a car under the player's control (stunts, racing, parking)
    kOnFoot = 2u,    // the career driver walking to the car
    kLanes = 4u,     // the endless run's lane changes
    kDrawing = 8u,   // the draw-line mode's pen
};

struct ActionBinding {
    std::array<Key, 2> keys{Key::None, Key::None};
    PadControl pad = PadControl::None;
};

enum class BindResult { Bound, Unchanged, Conflict, Reserved };

class InputActions {
public:
    static constexpr int kKeySlots = 2;

    // 0..1: 1 for a key or button held, the stick's or trigger's travel past its dead zone.
    static float Value(Action a);
    static bool Held(Action a);
    static bool Pressed(Action a);   // went down this frame
    static bool Released(Action a);  // went up this frame
    // SteerRight - SteerLeft, -1..1 (analogue on a stick).
    static float Steer();

    static const ActionBinding& Binding(Action a);
    static const ActionBinding& DefaultBinding(Action a);
    // Binds a key to one of an action's two key slots. Conflict: another action of a shared
    // context has that key (*conflictWith names it). Reserved: a key the game keeps for itself
    // (Escape and the back key pause and go back from menus only through Pause; F11 is
    // fullscreen; Enter / Tab and the modifiers drive menus and shortcuts).
    static BindResult BindKey(Action a, int slot, Key k, Action* conflictWith = nullptr);
    static BindResult BindPad(Action a, PadControl p, Action* conflictWith = nullptr);
    static void ResetToDefaults();
    static bool IsDefault();
    // Re-reads the stored bindings (after the preferences were reloaded).
    static void Reload();

    static unsigned Contexts(Action a);
    static const char* Id(Action a);     // "throttle", "steer_left", ... (the stored keys)
    static const char* Title(Action a);  // "Accelerate", "Steer left", ... (shown to the player)
    static std::string KeyName(Key k);   // "W", "Up", "Space", "Left Shift"
    static std::string PadName(PadControl p);  // "A", "RT", "Left stick left"
    static const char* KeyId(Key k);     // stable text for the stored bindings
    static Key KeyFromId(const std::string& id);
    static const char* PadId(PadControl p);
    static PadControl PadFromId(const std::string& id);

    // The pad control's current value, 0..1, and last frame's (for presses).
    static float PadValue(PadControl p, bool previous = false);
    // The first key / pad control that went down this frame, for a "press a key" prompt.
    static Key KeyPressedThisFrame();
    static PadControl PadPressedThisFrame();
};

}  // namespace orin
