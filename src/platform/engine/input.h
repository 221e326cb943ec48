#pragma once
// Input independent of any backend. The platform layer (or a test) feeds events; at the start
// of each frame they become this frame's states. Screen positions are pixels, origin top-left.
// A mouse is one touch (finger id 0) while its left button is held.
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
    Count
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position;
    Vec2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
};

enum class GamepadButton { A, B, X, Y, Back, Start, LeftShoulder, RightShoulder, DPadUp, DPadDown, DPadLeft, DPadRight, Count };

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
    static Vec2 screenSize();

    // Feeding (platform layer and tests). Takes effect at the next frame start.
    static void FeedKey(Key k, bool down);
    static void FeedMouseMove(Vec2 pos);
    static void FeedMouseButton(int button, bool down, Vec2 pos);
    static void FeedScroll(float dy);
    static void FeedTouch(int fingerId, TouchPhase phase, Vec2 pos);
    static void FeedText(const std::string& utf8);
    static void FeedGamepadButton(GamepadButton b, bool down);
    static void FeedGamepadAxis(int axis, float value);  // 0 left X, 1 left Y, 2 right trigger, 3 left trigger
    static void SetScreenSize(Vec2 size);
    // Virtual controls hold their values until changed.
    static void SetVirtualButton(const std::string& name, bool down);
    static void SetVirtualAxis(const std::string& name, float value);

    static void BeginFrame();
    static void Reset();
};

}  // namespace orin
