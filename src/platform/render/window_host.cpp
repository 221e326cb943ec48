// The "window" host: an SDL2 window with a GL context (desktop 3.3 core, or ES 3.0 where only
// that exists). Feeds keyboard, text, mouse (touch 0), touch fingers and game controllers into
// Input, reports focus changes as application pause/resume, and toggles fullscreen on F11.
#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <map>
#include <memory>

#include "platform/engine/application.h"
#include "platform/engine/engine_core.h"
#include "platform/engine/host.h"
#include "platform/engine/input.h"
#include "platform/engine/log.h"
#include "platform/render/gl_backend.h"
#include "platform/render/texture.h"

namespace orin {

namespace {

Key MapScancode(SDL_Scancode s) {
    if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z)
        return static_cast<Key>(static_cast<int>(Key::A) + (s - SDL_SCANCODE_A));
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
        default: return Key::None;
    }
}

bool MapPadButton(Uint8 b, GamepadButton& out) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A: out = GamepadButton::A; return true;
        case SDL_CONTROLLER_BUTTON_B: out = GamepadButton::B; return true;
        case SDL_CONTROLLER_BUTTON_X: out = GamepadButton::X; return true;
        case SDL_CONTROLLER_BUTTON_Y: out = GamepadButton::Y; return true;
        case SDL_CONTROLLER_BUTTON_BACK: out = GamepadButton::Back; return true;
        case SDL_CONTROLLER_BUTTON_START: out = GamepadButton::Start; return true;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: out = GamepadButton::LeftShoulder; return true;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: out = GamepadButton::RightShoulder; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: out = GamepadButton::DPadUp; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: out = GamepadButton::DPadDown; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: out = GamepadButton::DPadLeft; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: out = GamepadButton::DPadRight; return true;
        default: return false;
    }
}

class WindowHost : public Host {
public:
    ~WindowHost() override { Close(); }

    bool Open(const HostConfig& config) override {
        // Touches arrive as touches and the mouse as the mouse: no synthesised copies either way.
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
        SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            Log::Warning(std::string("SDL video did not start: ") + SDL_GetError());
            return false;
        }
        sdlStarted_ = true;
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
            Log::Info(std::string("No game controller support: ") + SDL_GetError());

        Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        if (config.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        fullscreen_ = config.fullscreen;
        for (int attempt = 0; attempt < 2 && !gl_; ++attempt) {
            SDL_GL_ResetAttributes();
            SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
            SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);  // the backend draws into its own buffers
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
            if (attempt == 0) {
                SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
                SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
            } else {
                SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
                SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
            }
            window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       config.width, config.height, flags);
            if (!window_) continue;
            gl_ = SDL_GL_CreateContext(window_);
            if (!gl_) {
                SDL_DestroyWindow(window_);
                window_ = nullptr;
            }
        }
        if (!gl_) {
            Log::Warning(std::string("No GL window: ") + SDL_GetError());
            Close();
            return false;
        }
        SDL_GL_MakeCurrent(window_, gl_);
        if (config.vsync) {
            if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);  // adaptive when offered
        } else {
            SDL_GL_SetSwapInterval(0);
        }
        UpdateSizes();
        backend_ = std::make_unique<GlBackend>();
        if (!backend_->Init(drawW_, drawH_)) {
            Close();
            return false;
        }
        RenderBackend::SetActive(backend_.get());
        Application::isFocused = true;
        return true;
    }

    void PollEvents() override {
        SDL_Event e;
        while (SDL_PollEvent(&e)) Handle(e);
    }

    void Present() override {
        if (!backend_) return;
        backend_->BlitToDefault(drawW_, drawH_);
        SDL_GL_SwapWindow(window_);
    }

    void Close() override {
        if (backend_) {
            if (RenderBackend::Active() == backend_.get()) RenderBackend::SetActive(nullptr);
            backend_.reset();
        }
        for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
        pads_.clear();
        if (gl_) SDL_GL_DeleteContext(gl_);
        gl_ = nullptr;
        if (window_) SDL_DestroyWindow(window_);
        window_ = nullptr;
        if (sdlStarted_) SDL_Quit();
        sdlStarted_ = false;
    }

    bool Screenshot(const std::filesystem::path& file) override {
        if (!backend_) return false;
        auto frame = backend_->CaptureFrame();
        return frame && frame->SavePNG(file);
    }

private:
    void UpdateSizes() {
        SDL_GetWindowSize(window_, &winW_, &winH_);
        SDL_GL_GetDrawableSize(window_, &drawW_, &drawH_);
        drawW_ = std::max(1, drawW_);
        drawH_ = std::max(1, drawH_);
        winW_ = std::max(1, winW_);
        winH_ = std::max(1, winH_);
        Input::SetScreenSize(Vec2(static_cast<float>(drawW_), static_cast<float>(drawH_)));
        if (backend_) backend_->Resize(drawW_, drawH_);
    }

    // Window points to drawable pixels (they differ on high-density screens).
    Vec2 ToPixels(float x, float y) const {
        return {x * static_cast<float>(drawW_) / static_cast<float>(winW_),
                y * static_cast<float>(drawH_) / static_cast<float>(winH_)};
    }

    void SetFocus(bool focused) {
        if (Application::isFocused == focused) return;
        Application::isFocused = focused;
        Engine::Get().BroadcastApplicationFocus(focused);
        Engine::Get().BroadcastApplicationPause(!focused);
    }

    void Handle(const SDL_Event& e) {
        switch (e.type) {
            case SDL_QUIT: Engine::Get().RequestQuit(); break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                    case SDL_WINDOWEVENT_RESIZED: UpdateSizes(); break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                    case SDL_WINDOWEVENT_MINIMIZED: SetFocus(false); break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                    case SDL_WINDOWEVENT_RESTORED: SetFocus(true); break;
                    default: break;
                }
                break;
            case SDL_APP_WILLENTERBACKGROUND: SetFocus(false); break;
            case SDL_APP_DIDENTERFOREGROUND: SetFocus(true); break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                if (e.key.repeat) break;
                bool down = e.type == SDL_KEYDOWN;
                if (down && e.key.keysym.scancode == SDL_SCANCODE_F11) {
                    fullscreen_ = !fullscreen_;
                    SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
                    UpdateSizes();
                }
                Key k = MapScancode(e.key.keysym.scancode);
                if (k != Key::None) Input::FeedKey(k, down);
                break;
            }
            case SDL_TEXTINPUT: Input::FeedText(e.text.text); break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                Input::FeedMouseMove(ToPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                if (e.button.which == SDL_TOUCH_MOUSEID) break;
                int b = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1
                        : e.button.button == SDL_BUTTON_MIDDLE ? 2 : -1;
                if (b < 0) break;
                Input::FeedMouseButton(b, e.type == SDL_MOUSEBUTTONDOWN,
                                       ToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
                break;
            }
            case SDL_MOUSEWHEEL: {
                float dy = static_cast<float>(e.wheel.y);
                if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) dy = -dy;
                Input::FeedScroll(dy);
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // Finger ids become small numbers from 1 up (0 is the mouse).
                SDL_FingerID f = e.tfinger.fingerId;
                auto it = fingers_.find(f);
                if (it == fingers_.end()) {
                    if (e.type != SDL_FINGERDOWN) break;
                    int id = 1;
                    while (std::any_of(fingers_.begin(), fingers_.end(), [&](auto& p) { return p.second == id; })) ++id;
                    it = fingers_.emplace(f, id).first;
                }
                Vec2 pos{e.tfinger.x * static_cast<float>(drawW_), e.tfinger.y * static_cast<float>(drawH_)};
                TouchPhase phase = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                                   : e.type == SDL_FINGERUP ? TouchPhase::Ended : TouchPhase::Moved;
                Input::FeedTouch(it->second, phase, pos);
                if (e.type == SDL_FINGERUP) fingers_.erase(it);
                break;
            }
            case SDL_CONTROLLERDEVICEADDED:
                if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
                    SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
                    if (pads_.count(id)) SDL_GameControllerClose(pad);
                    else pads_[id] = pad;
                }
                break;
            case SDL_CONTROLLERDEVICEREMOVED: {
                auto it = pads_.find(e.cdevice.which);
                if (it != pads_.end()) {
                    SDL_GameControllerClose(it->second);
                    pads_.erase(it);
                }
                for (int i = 0; i < 4; ++i) Input::FeedGamepadAxis(i, 0);
                for (int b = 0; b < static_cast<int>(GamepadButton::Count); ++b)
                    Input::FeedGamepadButton(static_cast<GamepadButton>(b), false);
                break;
            }
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP: {
                GamepadButton b;
                if (MapPadButton(e.cbutton.button, b)) Input::FeedGamepadButton(b, e.type == SDL_CONTROLLERBUTTONDOWN);
                break;
            }
            case SDL_CONTROLLERAXISMOTION: {
                float v = static_cast<float>(e.caxis.value) / 32767.0f;
                switch (e.caxis.axis) {
                    case SDL_CONTROLLER_AXIS_LEFTX: Input::FeedGamepadAxis(0, v); break;
                    case SDL_CONTROLLER_AXIS_LEFTY: Input::FeedGamepadAxis(1, v); break;
                    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: Input::FeedGamepadAxis(2, std::max(0.0f, v)); break;
                    case SDL_CONTROLLER_AXIS_TRIGGERLEFT: Input::FeedGamepadAxis(3, std::max(0.0f, v)); break;
                    default: break;
                }
                break;
            }
            default: break;
        }
    }

    SDL_Window* window_ = nullptr;
    SDL_GLContext gl_ = nullptr;
    bool sdlStarted_ = false;
    bool fullscreen_ = false;
    int winW_ = 1, winH_ = 1, drawW_ = 1, drawH_ = 1;
    std::unique_ptr<GlBackend> backend_;
    std::map<SDL_JoystickID, SDL_GameController*> pads_;
    std::map<SDL_FingerID, int> fingers_;
};

const HostRegistrar kWindow("window", [] { return std::make_unique<WindowHost>(); });

}  // namespace

}  // namespace orin
