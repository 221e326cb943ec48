/*
 * Translates SDL events into Input's Feed calls, with Handle as the single entry point for keys,
 * text, mouse, touch and pads. Pad events arrive only once OpenGamepads has started the controller
 * subsystem; from then on, device notices passed through Handle open and close pads, and pads_
 * holds the open ones by instance id. Input is fed without a pad id, so all connected pads act as
 * one. CloseGamepads undoes the setup and also runs from the destructor.
 */
#include "platform/engine/input_sdl.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/application.h"
#include "platform/engine/input.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"

namespace orin {

namespace {

// The three range checks need Key's letters, Num1 to Num9 and F1 to F12 to be consecutive and in
// SDL's order: D is three after A in SDL, so it becomes Key::A + 3. Scancodes name physical
// positions, so the result does not change with the keyboard layout.
Key MapScancode(SDL_Scancode s) {
    if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z)
        return static_cast<Key>(static_cast<int>(Key::A) + (s - SDL_SCANCODE_A));
    // SDL places 0 after 9, so 0 is outside this run and has its own case below.
    if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9)
        return static_cast<Key>(static_cast<int>(Key::Num1) + (s - SDL_SCANCODE_1));
    if (s >= SDL_SCANCODE_F1 && s <= SDL_SCANCODE_F12)
        return static_cast<Key>(static_cast<int>(Key::F1) + (s - SDL_SCANCODE_F1));
    switch (s) {
        case SDL_SCANCODE_0: return Key::Num0;
        case SDL_SCANCODE_LEFT: return Key::Left;
        case SDL_SCANCODE_RIGHT: return Key::Right;
        case SDL_SCANCODE_UP: return Key::Up;
        case SDL_SCANCODE_DOWN: return Key::Down;
        case SDL_SCANCODE_SPACE: return Key::Space;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER: return Key::Enter;
        case SDL_SCANCODE_ESCAPE:
        case SDL_SCANCODE_AC_BACK: return Key::Escape;  // the phone's back key
        case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
        case SDL_SCANCODE_DELETE: return Key::Delete;
        case SDL_SCANCODE_TAB: return Key::Tab;
        case SDL_SCANCODE_LSHIFT: return Key::LeftShift;
        case SDL_SCANCODE_RSHIFT: return Key::RightShift;
        case SDL_SCANCODE_LCTRL: return Key::LeftCtrl;
        case SDL_SCANCODE_RCTRL: return Key::RightCtrl;
        case SDL_SCANCODE_LALT: return Key::LeftAlt;
        case SDL_SCANCODE_RALT: return Key::RightAlt;
        case SDL_SCANCODE_HOME: return Key::Home;
        case SDL_SCANCODE_END: return Key::End;
        case SDL_SCANCODE_PAGEUP: return Key::PageUp;
        case SDL_SCANCODE_PAGEDOWN: return Key::PageDown;
        case SDL_SCANCODE_INSERT: return Key::Insert;
        case SDL_SCANCODE_COMMA: return Key::Comma;
        case SDL_SCANCODE_PERIOD: return Key::Period;
        case SDL_SCANCODE_MINUS: return Key::Minus;
        case SDL_SCANCODE_EQUALS: return Key::Equals;
        case SDL_SCANCODE_SLASH: return Key::Slash;
        case SDL_SCANCODE_SEMICOLON: return Key::Semicolon;
        case SDL_SCANCODE_APOSTROPHE: return Key::Quote;
        case SDL_SCANCODE_LEFTBRACKET: return Key::LeftBracket;
        case SDL_SCANCODE_RIGHTBRACKET: return Key::RightBracket;
        default: return Key::None;
    }
}

// Leaves out untouched when it returns false, so callers must test the result before using it.
// Buttons without a case, such as paddles, are dropped.
bool MapPadButton(Uint8 b, GamepadButton& out) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A: out = GamepadButton::A; return true;
        case SDL_CONTROLLER_BUTTON_B: out = GamepadButton::B; return true;
        case SDL_CONTROLLER_BUTTON_X: out = GamepadButton::X; return true;
        case SDL_CONTROLLER_BUTTON_Y: out = GamepadButton::Y; return true;
        case SDL_CONTROLLER_BUTTON_BACK: out = GamepadButton::Back; return true;
        case SDL_CONTROLLER_BUTTON_GUIDE: out = GamepadButton::Guide; return true;
        case SDL_CONTROLLER_BUTTON_START: out = GamepadButton::Start; return true;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK: out = GamepadButton::LeftStick; return true;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK: out = GamepadButton::RightStick; return true;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: out = GamepadButton::LeftShoulder; return true;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: out = GamepadButton::RightShoulder; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: out = GamepadButton::DPadUp; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: out = GamepadButton::DPadDown; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: out = GamepadButton::DPadLeft; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: out = GamepadButton::DPadRight; return true;
        default: return false;
    }
}

bool MapPadAxis(Uint8 a, GamepadAxis& out) {
    switch (a) {
        case SDL_CONTROLLER_AXIS_LEFTX: out = GamepadAxis::LeftX; return true;
        case SDL_CONTROLLER_AXIS_LEFTY: out = GamepadAxis::LeftY; return true;
        case SDL_CONTROLLER_AXIS_RIGHTX: out = GamepadAxis::RightX; return true;
        case SDL_CONTROLLER_AXIS_RIGHTY: out = GamepadAxis::RightY; return true;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT: out = GamepadAxis::LeftTrigger; return true;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: out = GamepadAxis::RightTrigger; return true;
        default: return false;
    }
}

// Relies on Count being the last enumerator of both enums. Because Input sees all pads as one,
// this also lets go of whatever is held on a pad that stays connected.
void ReleasePad() {
    for (int i = 0; i < static_cast<int>(GamepadAxis::Count); ++i) Input::FeedGamepadAxis(i, 0);
    for (int b = 0; b < static_cast<int>(GamepadButton::Count); ++b)
        Input::FeedGamepadButton(static_cast<GamepadButton>(b), false);
}

}  // namespace

// Must run before SDL_Quit, which would close the pads itself and leave stale pointers in pads_.
SdlInput::~SdlInput() { CloseGamepads(); }

// Calling it again while open does nothing and returns true. After a failure padsOpen_ stays
// false, so a later call can try again.
bool SdlInput::OpenGamepads() {
    if (padsOpen_) return true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Log::Info(std::string("No game controller support: ") + SDL_GetError());
        return false;
    }
    padsOpen_ = true;
    // SDL's own database, then the game's and the player's additions (newer pads, fixes).
    std::error_code ec;
    // The order matters: a later mapping for the same controller replaces the earlier one, so the
    // player's file wins over the game's. A missing file is skipped, and an unreadable one is only
    // logged; neither makes opening fail.
    for (const auto& file : {Resources::dataRoot() / "gamecontrollerdb.txt",
                             Application::persistentDataPath() / "gamecontrollerdb.txt"})
        if (std::filesystem::is_regular_file(file, ec)) {
            int n = SDL_GameControllerAddMappingsFromFile(file.string().c_str());
            if (n < 0) Log::Warning("Controller mappings in " + file.string() + " could not be read: " + SDL_GetError());
        }
    SDL_GameControllerEventState(SDL_ENABLE);
    // The handler captures this, so it must be removed before the object goes away; CloseGamepads
    // does that.
    Input::SetRumbleHandler([this](float low, float high, float seconds) { Rumble(low, high, seconds); });
    return true;
}

void SdlInput::CloseGamepads() {
    if (!padsOpen_) return;
    // Unhooked first, so no rumble request can reach a pad that is being closed. The pads are then
    // closed while the subsystem still runs, and pads_ is emptied before Announce so that it
    // reports zero.
    Input::SetRumbleHandler(nullptr);
    for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
    pads_.clear();
    Announce();
    ReleasePad();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    padsOpen_ = false;
}

// Mouse positions use the scale and touches use the size. With a scale of 2 and a 1600x1200
// drawable, a mouse at (400, 300) and a finger at (0.5, 0.5) both land on pixel (800, 600). Call
// it again whenever either value changes.
void SdlInput::SetPixelScale(Vec2 pointsToPixels, Vec2 drawableSize) {
    scale_ = pointsToPixels;
    drawable_ = drawableSize;
}

// The device index can shift as devices come and go, so it is used only to open the pad; the
// lasting instance id becomes the key.
void SdlInput::Added(int deviceIndex) {
    // Joysticks without a mapping are ignored, which is why the mapping files are read before any
    // added event is handled.
    if (!SDL_IsGameController(deviceIndex)) return;
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    if (!pad) {
        Log::Warning(std::string("A game controller could not be opened: ") + SDL_GetError());
        return;
    }
    int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
    if (pads_.count(id)) {
        // Opening an open pad again returns the same pointer with a raised reference count, so
        // this close drops only the extra reference.
        SDL_GameControllerClose(pad);  // already open (SDL repeats the notice for pads present at start)
        return;
    }
    pads_[id] = pad;
    const char* name = SDL_GameControllerName(pad);
    Log::Info(std::string("Game controller connected: ") + (name ? name : "unnamed"));
    Announce();
}

// Takes an instance id, unlike Added. An unknown id returns early, so it does not release controls
// held on the pads in use.
void SdlInput::Removed(int instanceId) {
    auto it = pads_.find(instanceId);
    if (it == pads_.end()) return;
    SDL_GameControllerClose(it->second);
    pads_.erase(it);
    // A pad pulled out mid-turn must not leave the car steering or accelerating.
    ReleasePad();
    Announce();
}

// Reports the pad with the lowest instance id, which is the one connected longest. Call it after
// pads_ has changed, as both the count and the name are read from there.
void SdlInput::Announce() {
    const char* name = pads_.empty() ? nullptr : SDL_GameControllerName(pads_.begin()->second);
    Input::FeedGamepadConnected(static_cast<int>(pads_.size()), name ? name : "Game controller");
}

// Strengths must be within 0..1, as nothing is clamped here: 0.5 becomes 32768, and 0.25 seconds
// becomes 250 ms. A new request replaces the one still running.
void SdlInput::Rumble(float low, float high, float seconds) {
    auto lo = static_cast<Uint16>(std::lround(low * 65535.0f));
    auto hi = static_cast<Uint16>(std::lround(high * 65535.0f));
    auto ms = static_cast<Uint32>(std::lround(seconds * 1000.0f));
    for (auto& [id, pad] : pads_) SDL_GameControllerRumble(pad, lo, hi, ms);  // pads without motors ignore it
}

// Meant to be called repeatedly; textOn_ remembers the last request, so SDL is called only when
// the wish changes.
void SdlInput::SyncTextInput() {
    bool want = Input::textInputWanted();
    if (want == textOn_) return;
    textOn_ = want;
    if (want) SDL_StartTextInput();
    else SDL_StopTextInput();
}

void SdlInput::PumpGamepads() {
    if (!padsOpen_) return;
    // Polls the pads and queues their events. The loop below takes only the controller range,
    // leaving window, key and mouse events in the queue.
    SDL_GameControllerUpdate();
    SDL_Event e;
    while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_CONTROLLERAXISMOTION, SDL_CONTROLLERDEVICEREMAPPED) > 0) Handle(e);
    // Joystick-level notices come alongside; they are not needed here.
    SDL_FlushEvents(SDL_JOYAXISMOTION, SDL_JOYBATTERYUPDATED);
}

// True means the event type belongs to input, even when the event itself is dropped, such as an
// unmapped key or a repeat.
bool SdlInput::Handle(const SDL_Event& e) {
    auto pixels = [&](float x, float y) { return Vec2{x * scale_.x, y * scale_.y}; };
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Auto-repeat is dropped, so a held key feeds one press and one release.
            if (e.key.repeat) return true;
            Key k = MapScancode(e.key.keysym.scancode);
            if (k != Key::None) Input::FeedKey(k, e.type == SDL_KEYDOWN);
            return true;
        }
        case SDL_TEXTINPUT: Input::FeedText(e.text.text); return true;
        case SDL_MOUSEMOTION:
            // SDL also makes mouse events out of touches; skipping those keeps a finger from
            // counting twice.
            if (e.motion.which != SDL_TOUCH_MOUSEID)
                Input::FeedMouseMove(pixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) return true;
            // SDL numbers the buttons left, middle, right, while Input is fed 0 left, 1 right, 2
            // middle. Extra buttons give -1 and are ignored.
            int b = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1
                    : e.button.button == SDL_BUTTON_MIDDLE ? 2 : -1;
            if (b >= 0)
                Input::FeedMouseButton(b, e.type == SDL_MOUSEBUTTONDOWN,
                                       pixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            return true;
        }
        case SDL_MOUSEWHEEL: {
            // The precise value keeps fractions of a notch from trackpads; the whole-step value is
            // the fallback when it is zero.
            float dy = e.wheel.preciseY != 0 ? e.wheel.preciseY : static_cast<float>(e.wheel.y);
            // A flipped wheel reports the opposite sign, so negating it gives both settings the
            // same direction.
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) dy = -dy;
            if (std::isfinite(dy) && dy != 0) Input::FeedScroll(dy);
            return true;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger ids become small numbers from 1 up (0 is the mouse).
            auto f = static_cast<long long>(e.tfinger.fingerId);
            auto it = fingers_.find(f);
            if (it == fingers_.end()) {
                // A move or lift from a finger whose press was not seen has no number and is
                // ignored.
                if (e.type != SDL_FINGERDOWN) return true;
                // Takes the lowest free number: with 1 and 3 in use, the new finger gets 2.
                int id = 1;
                while (std::any_of(fingers_.begin(), fingers_.end(), [&](auto& p) { return p.second == id; })) ++id;
                it = fingers_.emplace(f, id).first;
            }
            Vec2 pos{e.tfinger.x * drawable_.x, e.tfinger.y * drawable_.y};
            TouchPhase phase = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                               : e.type == SDL_FINGERUP ? TouchPhase::Ended : TouchPhase::Moved;
            Input::FeedTouch(it->second, phase, pos);
            // Erased only after the feed above has read the number; from here on a new finger can
            // reuse it.
            if (e.type == SDL_FINGERUP) fingers_.erase(it);
            return true;
        }
        case SDL_CONTROLLERDEVICEADDED: Added(e.cdevice.which); return true;
        case SDL_CONTROLLERDEVICEREMOVED: Removed(e.cdevice.which); return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            GamepadButton b;
            if (MapPadButton(e.cbutton.button, b)) Input::FeedGamepadButton(b, e.type == SDL_CONTROLLERBUTTONDOWN);
            return true;
        }
        case SDL_CONTROLLERAXISMOTION: {
            GamepadAxis a;
            if (!MapPadAxis(e.caxis.axis, a)) return true;
            // SDL's axis range is -32768..32767, so the lowest value would give slightly less than
            // -1 without the clamp. No dead zone is applied here.
            float v = std::max(-1.0f, static_cast<float>(e.caxis.value) / 32767.0f);
            // Triggers rest at 0 and have no negative side.
            if (a == GamepadAxis::LeftTrigger || a == GamepadAxis::RightTrigger) v = std::max(0.0f, v);
            Input::FeedGamepadAxis(a, v);
            return true;
        }
        default: return false;
    }
}

}  // namespace orin
