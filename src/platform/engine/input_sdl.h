#pragma once
// SDL's input events into Input: keys, typed text (input methods included), mouse, wheel,
// touch fingers, and game controllers through SDL's game-controller API (its mapping database,
// extended by "gamecontrollerdb.txt" in the game's data folder or the player's, hot-plugging,
// rumble). The window host passes every event here; a test can feed SDL events the same way
// (a virtual controller attached through SDL), with no window at all.
#include <map>
#include <string>

#include "platform/engine/math.h"

union SDL_Event;
struct _SDL_GameController;

namespace orin {

class SdlInput {
public:
    SdlInput() = default;
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;
    ~SdlInput();

    // Starts SDL's game-controller subsystem, reads the mapping files and takes over Input's
    // rumble requests. Pads already plugged in arrive as "added" events.
    bool OpenGamepads();
    void CloseGamepads();
    // Window points to drawable pixels, and the drawable size for touch positions.
    void SetPixelScale(Vec2 pointsToPixels, Vec2 drawableSize);
    // Feeds one event into Input; false if it was not an input event.
    bool Handle(const SDL_Event& e);
    // Turns SDL's text input (input methods, the on-screen keyboard) on while a field wants it.
    void SyncTextInput();
    // Without a window: pumps SDL and handles only the controller events (tests, tools).
    void PumpGamepads();

    int padCount() const { return static_cast<int>(pads_.size()); }

private:
    void Added(int deviceIndex);
    void Removed(int instanceId);
    void Announce();
    void Rumble(float low, float high, float seconds);

    std::map<int, _SDL_GameController*> pads_;  // by joystick instance id
    std::map<long long, int> fingers_;         // SDL finger id -> our finger number
    Vec2 scale_{1, 1}, drawable_{1280, 720};
    bool padsOpen_ = false;
    bool textOn_ = false;
};

}  // namespace orin
