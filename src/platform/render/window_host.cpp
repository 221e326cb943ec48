// The "window" host: an SDL2 window with a GL context (desktop 3.3 core, or ES 3.0 where only
// that exists). Input events go through SdlInput (keys, text, mouse as touch 0, fingers, game
// controllers); the host itself reports focus changes as application pause/resume, toggles
// fullscreen on F11 and Alt+Enter, and keeps the layout on the real drawable size.
#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <map>
#include <memory>

#include "platform/engine/application.h"
#include "platform/engine/engine_core.h"
#include "platform/engine/host.h"
#include "platform/engine/input.h"
#include "platform/engine/input_sdl.h"
#include "platform/engine/log.h"
#include "platform/render/gl_backend.h"
#include "platform/render/gl_surface_size.h"
#include "platform/render/texture.h"

namespace orin {

namespace {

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
        input_.OpenGamepads();
        Input::SetClipboardHandlers(
            [] {
                char* t = SDL_GetClipboardText();
                std::string out = t ? t : "";
                SDL_free(t);
                return out;
            },
            [](const std::string& text) { SDL_SetClipboardText(text.c_str()); });

        Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        if (config.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        fullscreen_ = config.fullscreen;
        for (int attempt = 0; attempt < 2 && !gl_; ++attempt) {
            SDL_GL_ResetAttributes();
            SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
            SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);  // frames are drawn straight into the window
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
        vsync_ = config.vsync;
        SDL_DisplayMode mode;
        if (SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(window_), &mode) == 0 && mode.refresh_rate > 0)
            refreshRate_ = std::clamp(mode.refresh_rate, 24, 360);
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
        backend_->DrawStraightToWindow(!config.keepFrame);
        Application::isFocused = true;
        return true;
    }

    void PollEvents() override {
        SDL_Event e;
        while (SDL_PollEvent(&e)) Handle(e);
        // Window managers apply fullscreen and resizes when they like, sometimes with no size
        // notice: the drawable is measured every frame so the layout always fits the window.
        UpdateSizes();
        input_.SyncTextInput();
    }

    void Present() override {
        if (!backend_) return;
        if (backend_->drawsToWindow()) {
            // A frame not drawn (it would repeat the last) leaves the window's picture as it is.
            // With vsync pacing the loop (no frame-rate cap), it waits one display frame instead.
            if (backend_->drewThisFrame()) SDL_GL_SwapWindow(window_);
            else if (vsync_ && Application::targetFrameRate <= 0) SDL_Delay(static_cast<Uint32>(1000 / refreshRate_));
            return;
        }
        backend_->BlitToDefault(drawW_, drawH_);
        SDL_GL_SwapWindow(window_);
    }

    void Close() override {
        if (backend_) {
            if (RenderBackend::Active() == backend_.get()) RenderBackend::SetActive(nullptr);
            backend_.reset();
        }
        input_.CloseGamepads();
        Input::SetClipboardHandlers(nullptr, nullptr);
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
        if (!window_) return;
        int ww = 1, wh = 1, dw = 1, dh = 1;
        SDL_GetWindowSize(window_, &ww, &wh);
        SDL_GL_GetDrawableSize(window_, &dw, &dh);
        // Right after a size change (and for a second after a fullscreen switch) the surface is
        // measured, and wins where it disagrees.
        if (checkSurface_ > 0 || dw != drawW_ || dh != drawH_) {
            if (checkSurface_ > 0) --checkSurface_;
            int rw = 0, rh = 0;
            if (CurrentSurfaceSize(rw, rh) && (rw != dw || rh != dh)) {
                // Points to pixels as SDL has them (1 on desktop X11).
                float kx = static_cast<float>(dw) / static_cast<float>(std::max(1, ww));
                float ky = static_cast<float>(dh) / static_cast<float>(std::max(1, wh));
                dw = rw;
                dh = rh;
                ww = static_cast<int>(static_cast<float>(rw) / std::max(0.01f, kx) + 0.5f);
                wh = static_cast<int>(static_cast<float>(rh) / std::max(0.01f, ky) + 0.5f);
            }
        }
        ww = std::max(1, ww);
        wh = std::max(1, wh);
        dw = std::max(1, dw);
        dh = std::max(1, dh);
        bool changed = dw != drawW_ || dh != drawH_ || ww != winW_ || wh != winH_ || !sized_;
        winW_ = ww;
        winH_ = wh;
        drawW_ = dw;
        drawH_ = dh;
        if (!changed) return;
        sized_ = true;
        Input::SetScreenSize(Vec2(static_cast<float>(drawW_), static_cast<float>(drawH_)));
        // Window points to drawable pixels (they differ on high-density screens).
        input_.SetPixelScale({static_cast<float>(drawW_) / static_cast<float>(winW_),
                              static_cast<float>(drawH_) / static_cast<float>(winH_)},
                             {static_cast<float>(drawW_), static_cast<float>(drawH_)});
        if (backend_) backend_->Resize(drawW_, drawH_);
    }

    void ToggleFullscreen() {
        fullscreen_ = !fullscreen_;
        checkSurface_ = 90;  // window managers take their time
        if (SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
            Log::Warning(std::string("Fullscreen could not be changed: ") + SDL_GetError());
            fullscreen_ = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
        }
        UpdateSizes();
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
                    case SDL_WINDOWEVENT_RESIZED:
                        UpdateSizes();
                        if (backend_) backend_->ForgetFrame();
                        break;
                    case SDL_WINDOWEVENT_EXPOSED:
                        if (backend_) backend_->ForgetFrame();
                        break;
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
                if (!e.key.repeat) {
                    SDL_Scancode sc = e.key.keysym.scancode;
                    bool altEnter = (sc == SDL_SCANCODE_RETURN || sc == SDL_SCANCODE_KP_ENTER) &&
                                    (e.key.keysym.mod & KMOD_ALT) != 0;
                    if (sc == SDL_SCANCODE_F11 || altEnter) {
                        ToggleFullscreen();
                        if (altEnter) break;  // not also an Enter for the menus
                    }
                }
                input_.Handle(e);
                break;
            default: input_.Handle(e); break;
        }
    }

    SDL_Window* window_ = nullptr;
    SDL_GLContext gl_ = nullptr;
    bool sdlStarted_ = false;
    bool fullscreen_ = false;
    bool vsync_ = true;
    int refreshRate_ = 60;
    bool sized_ = false;
    int checkSurface_ = 30;  // frames left to measure the surface each frame
    int winW_ = 1, winH_ = 1, drawW_ = 1, drawH_ = 1;
    std::unique_ptr<GlBackend> backend_;
    SdlInput input_;
};

const HostRegistrar kWindow("window", [] { return std::make_unique<WindowHost>(); });

}  // namespace

}  // namespace orin
