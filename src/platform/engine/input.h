#pragma once
// Input independent of any backend. The platform layer (or a test) feeds events; at the start
// of each frame they become this frame's states. Screen positions are pixels, origin top-left.
// A mouse is one touch (finger id 0) while its left button is held. Named game actions with
// remappable bindings sit on top of this in input_actions.h.
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/math.h"

namespace orin {

enum class Key {
    None = 0,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
    Left, Right, Up, Down, Space, Enter, Escape, Backspace, Delete, Tab,
    LeftShift, RightShift, LeftCtrl, RightCtrl, LeftAlt, RightAlt, Home, End,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    PageUp, PageDown, Insert, Comma, Period, Minus, Equals, Slash, Semicolon, Quote, LeftBracket, RightBracket,
    Count
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position;
    Vec2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
};

enum class GamepadButton {
    A, B, X, Y, Back, Start, LeftShoulder, RightShoulder, DPadUp, DPadDown, DPadLeft, DPadRight,
    Guide, LeftStick, RightStick,
    Count
};

// The pad's analogue controls, -1..1 (sticks, y down as SDL reports it) and 0..1 (triggers).
enum class GamepadAxis { LeftX = 0, LeftY = 1, RightTrigger = 2, LeftTrigger = 3, RightX = 4, RightY = 5, Count };

// What the player last used: the touch controls show for touch, menus show their focus for
// keys and pads.
enum class InputKind { None, Keyboard, Mouse, Touch, Gamepad };

class Input {
public:
    // Queries for the current frame.
    static bool GetKey(Key k);
    static bool GetKeyDown(Key k);
    static bool GetKeyUp(Key k);
    static bool anyKeyDown();
    // Named virtual buttons ("NOS", "Handbrake", ...): pressed by on-screen controls, keys or pads.
    static bool GetButton(const std::string& name);
    static bool GetButtonDown(const std::string& name);
    static bool GetButtonUp(const std::string& name);
    // Axes: "Horizontal" and "Vertical" combine keyboard, pad and on-screen values, -1..1.
    static float GetAxis(const std::string& name);
    static int touchCount();
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches();
    static Vec2 mousePosition();
    static bool GetMouseButton(int b);
    static bool GetMouseButtonDown(int b);
    static bool GetMouseButtonUp(int b);
    static float mouseScroll();
    // Text typed this frame (UTF-8).
    static const std::string& inputString();
    static bool GetGamepadButton(GamepadButton b);
    static bool GetGamepadButtonDown(GamepadButton b);
    static bool GetGamepadButtonUp(GamepadButton b);
    // previous: the value at the last frame (for presses made by moving a stick or trigger).
    static float GetGamepadAxis(GamepadAxis a, bool previous = false);
    static int gamepadCount();
    static const std::string& gamepadName();
    static bool GetCtrl();   // either Ctrl key
    static bool GetShift();  // either Shift key
    static bool GetAlt();    // either Alt key
    static Vec2 screenSize();
    static InputKind lastInputKind();
    static void SetLastInputKind(InputKind k);  // the phone build starts with Touch

    // Rumble on the connected pads (0..1 motors, seconds); nothing without a pad that has it.
    static void Rumble(float lowFrequency, float highFrequency, float seconds);
    // The platform layer plays rumble requests; tests watch them.
    static void SetRumbleHandler(std::function<void(float, float, float)> handler);

    // The system clipboard (an in-memory one until the platform layer provides its own).
    static std::string GetClipboardText();
    static void SetClipboardText(const std::string& utf8);
    static void SetClipboardHandlers(std::function<std::string()> get, std::function<void(const std::string&)> set);

    // A text field is being edited: the platform turns on the system's text input (input
    // methods, the phone's keyboard) while it is wanted.
    static void SetTextInputWanted(bool on);
    static bool textInputWanted();

    // Feeding (platform layer and tests). Takes effect at the next frame start.
    static void FeedKey(Key k, bool down);
    static void FeedMouseMove(Vec2 pos);
    static void FeedMouseButton(int button, bool down, Vec2 pos);
    static void FeedScroll(float dy);
    static void FeedTouch(int fingerId, TouchPhase phase, Vec2 pos);
    static void FeedText(const std::string& utf8);
    static void FeedGamepadButton(GamepadButton b, bool down);
    static void FeedGamepadAxis(int axis, float value);  // a GamepadAxis value
    static void FeedGamepadAxis(GamepadAxis axis, float value) { FeedGamepadAxis(static_cast<int>(axis), value); }
    // Number of pads plugged in and the name of the first (hot-plugging).
    static void FeedGamepadConnected(int count, const std::string& name);
    static void SetScreenSize(Vec2 size);
    // Virtual controls hold their values until changed.
    static void SetVirtualButton(const std::string& name, bool down);
    static void SetVirtualAxis(const std::string& name, float value);

    static void BeginFrame();
    static void Reset();
};

}  // namespace orin
