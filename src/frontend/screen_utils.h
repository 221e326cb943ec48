#pragma once
// Small pieces the front-end screens share: the message line, the screen fader call every
// screen makes when it opens, the master volume, show/hide helpers and text helpers.
#include <string>
#include <string_view>

#include "platform/engine/math.h"

namespace orin {

class Component;
class GameObject;
class Text;

namespace frontend {

// The opaque yellow of every message to the player (RGB 255, 235, 4).
inline constexpr Color kMessageYellow{1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f};
inline constexpr Color kMessageRed{1.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color kMessageGreen{0.0f, 1.0f, 0.0f, 1.0f};

// The message line (Helper::ShowMessage): shows `msg` on the label, fades it in, keeps it
// `stay` seconds, fades it out and hides the label.
void ShowMessage(Text* label, const std::string& msg, Color color, float stay);

// What every menu screen does as it opens: reveal the screen through the fader over 1 s, when
// there is one (it comes with the splash).
void FadeOutScreen();

// Master volume of every sound, 0..1, applied at once.
void SetMasterVolume(float volume);
float MasterVolume();
// Applies the stored "MASTER_VOLUME" when there is one (and the stored music volume).
void ApplyStoredMasterVolume();
// Volume of the music alone (the "Music" mixer group), 0..1, applied at once; stored under
// "MUSIC_VOLUME" by the settings window's Save. 0 silences the music.
void SetMusicVolume(float volume);
float MusicVolume();
void ApplyStoredMusicVolume();
void SetAudioPaused(bool paused);

void SetActive(GameObject* go, bool active);
void SetActive(Component* c, bool active);
bool IsActive(Component* c);

// "#RRGGBBAA" in upper-case hexadecimal, as the save record stores colours.
std::string HtmlRGBA(const Color& c);
// Characters (not bytes) of UTF-8 text.
int Utf8Length(std::string_view text);
// The text without white space at either end.
std::string Trim(std::string_view text);
// 12345 -> "12,345".
std::string GroupDigits(long long value);

}  // namespace frontend
}  // namespace orin

namespace orin::frontend {
// The device's back key this frame: Escape or Backspace on a keyboard, B on a pad (not while
// a text field is being edited).
bool BackPressed();
// The back key of this frame was answered (a dialog closed): BackPressed is false for the rest
// of the frame, so the screen beneath does not also go back.
void TakeBack();
}  // namespace orin::frontend
