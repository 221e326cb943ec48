#pragma once
// Driving the UI as a player would, for tests, the autopilot and scripted runs. Paths name a
// root object of the loaded scenes and then children by name: "Canvas/MainMenu/PlayButton".
// A press succeeds only when a tap at the control's centre would reach it now: active,
// interactable, not covered by another control, inside its mask, dispatcher on.
#include <string>

#include "platform/engine/math.h"

namespace orin {
class GameObject;
}

namespace orin::ui {

GameObject* FindByPath(const std::string& path);
// Why a tap would not reach the control (empty when it would).
std::string WhyNotPressable(const std::string& path);
// Taps the control (press, release, click); false, with a log line, when a player could not.
bool PressByPath(const std::string& path);
// Focuses an input field, types the text as keystrokes, and ends the edit (onEndEdit).
bool TypeByPath(const std::string& path, const std::string& text, bool endEdit = true);
// Moves a slider to a value as a drag would.
bool SetSliderByPath(const std::string& path, float value);
// The control's centre in window pixels (origin top-left); (-1, -1) when not found.
Vec2 ScreenPointOf(const std::string& path);

// Real touches through the input layer; they take effect at the next frame.
void TouchDown(Vec2 windowPoint, int finger = 1);
void TouchMove(Vec2 windowPoint, int finger = 1);
void TouchUp(Vec2 windowPoint, int finger = 1);

}  // namespace orin::ui
