/*
 * Small helpers for the front-end screens: messages, fading, volumes, visibility, text and the
 * back key. Volumes live in the audio listener and the music mixer group, and the getters read
 * them back from there; the ApplyStored functions copy saved preferences into them. The back key
 * shares one value, the number of the frame in which it was last taken, which TakeBack writes and
 * BackPressed compares with the current frame.
 */
#include "frontend/screen_utils.h"

#include <algorithm>
#include <cmath>
#include <cctype>
#include <cstdio>

#include "core/helper.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_mixer.h"
#include "core/screen_fader.h"
#include "platform/engine/game_object.h"
#include "platform/engine/prefs.h"
#include "platform/engine/time.h"
#include "platform/ui/event_system.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"

namespace orin::frontend {

void ShowMessage(Text* label, const std::string& msg, Color color, float stay) {
    Helper::ShowMessage(label, msg, color, stay);
}

void FadeOutScreen() {
    if (ScreenFader* fader = ScreenFader::Instance()) fader->FadeOut(1.0f, {}, true);
}

void SetMasterVolume(float volume) { AudioListener::volume = std::clamp(volume, 0.0f, 1.0f); }
float MasterVolume() { return AudioListener::volume; }

void ApplyStoredMasterVolume() {
    // Without a stored key the volume in force stays as it is; it is not reset to 1.
    if (Prefs::HasKey("MASTER_VOLUME")) SetMasterVolume(Prefs::GetFloat("MASTER_VOLUME", 1.0f));
    ApplyStoredMusicVolume();
}

void SetMusicVolume(float volume) {
    // A NaN would pass through the clamp unchanged, so any value that is not finite becomes full
    // volume.
    AudioMixer::Group("Music")->volume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
}
float MusicVolume() { return AudioMixer::Group("Music")->volume; }

void ApplyStoredMusicVolume() {
    if (Prefs::HasKey("MUSIC_VOLUME")) SetMusicVolume(Prefs::GetFloat("MUSIC_VOLUME", 1.0f));
}

void SetAudioPaused(bool paused) { AudioListener::pause = paused; }

void SetActive(GameObject* go, bool active) {
    if (go) go->SetActive(active);
}
void SetActive(Component* c, bool active) {
    if (c) c->gameObject()->SetActive(active);
}
bool IsActive(Component* c) { return c && c->gameObject()->activeInHierarchy(); }

std::string HtmlRGBA(const Color& c) {
    // Adding 0.5 rounds to the nearest byte: 0.5 gives 127.5 + 0.5 = 128, written as 80.
    auto byte = [](float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    char buf[16];
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b), byte(c.a));
    return buf;
}

int Utf8Length(std::string_view text) {
    int n = 0;
    // Bytes of the form 10xxxxxx continue a character and are skipped: "é" is C3 A9 and counts
    // once.
    for (unsigned char ch : text)
        if ((ch & 0xC0) != 0x80) ++n;
    return n;
}

std::string Trim(std::string_view text) {
    // isspace is undefined for negative values, which a plain char of a UTF-8 byte may be, hence
    // the unsigned type.
    auto blank = [](unsigned char ch) { return std::isspace(ch) != 0; };
    size_t b = 0, e = text.size();
    while (b < e && blank(static_cast<unsigned char>(text[b]))) ++b;
    while (e > b && blank(static_cast<unsigned char>(text[e - 1]))) --e;
    return std::string(text.substr(b, e - b));
}

std::string GroupDigits(long long value) {
    bool negative = value < 0;
    // The sign is set aside so that it is not grouped as a digit; -123 would otherwise become
    // "-,123".
    std::string digits = std::to_string(negative ? -value : value);
    std::string out;
    int count = 0;
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        // Digits go in from the right, with a comma ahead of the fourth, seventh and so on: 12345
        // has "345" when the comma is added. Testing count first prevents a comma after the last
        // digit.
        if (count && count % 3 == 0) out.insert(out.begin(), ',');
        out.insert(out.begin(), *it);
        ++count;
    }
    return negative ? "-" + out : out;
}

}  // namespace orin::frontend

#include "platform/engine/input.h"

namespace orin::frontend {
namespace {
int64_t& BackTakenFrame() {
    static int64_t f = -1;
    return f;
}
}  // namespace

// The mark lapses by itself when the frame number moves on, so nothing has to clear it. A dialog
// must call this before the screen beneath asks BackPressed in the same frame.
void TakeBack() { BackTakenFrame() = Time::frameCount(); }

bool BackPressed() {
    if (BackTakenFrame() == Time::frameCount()) return false;  // a dialog on top already answered it
    // Escape and Backspace in a text field edit the text; they are not also the back key.
    if (InputField::AnyEditing() || EventSystem::keysCaptured()) return false;
    return Input::GetKeyDown(Key::Escape) || Input::GetKeyDown(Key::Backspace) ||
           Input::GetGamepadButtonDown(GamepadButton::B);
}
}  // namespace orin::frontend
