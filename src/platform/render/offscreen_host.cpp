// The "offscreen" host: an EGL context on Mesa's surfaceless platform (no display, software
// rasteriser), drawing into the GL backend's own frame buffer at a fixed size. Used for
// --headless --screenshot runs, benchmarks and picture tests.
#include <epoxy/egl.h>

#include <cstring>
#include <memory>

#include "platform/engine/application.h"
#include "platform/engine/host.h"
#include "platform/engine/input.h"
#include "platform/engine/log.h"
#include "platform/render/gl_backend.h"
#include "platform/render/texture.h"

namespace orin {

namespace {

bool HasExtension(const char* list, const char* name) {
    if (!list) return false;
    size_t n = std::strlen(name);
    for (const char* p = list; (p = std::strstr(p, name)); p += n)
        if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
    return false;
}

class OffscreenHost : public Host {
public:
    ~OffscreenHost() override { Close(); }

    bool Open(const HostConfig& config) override {
        const char* clientExt = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
        if (!HasExtension(clientExt, "EGL_MESA_platform_surfaceless") || !HasExtension(clientExt, "EGL_EXT_platform_base")) {
            Log::Warning("EGL has no surfaceless platform; offscreen rendering is unavailable");
            return false;
        }
        display_ = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        EGLint major = 0, minor = 0;
        if (display_ == EGL_NO_DISPLAY || !eglInitialize(display_, &major, &minor)) {
            Log::Warning("EGL surfaceless display did not initialise");
            display_ = EGL_NO_DISPLAY;
            return false;
        }
        // Desktop GL 3.3 core first, then GL ES 3.0: the shaders are written for both.
        context_ = MakeContext(EGL_OPENGL_API);
        if (context_ == EGL_NO_CONTEXT) context_ = MakeContext(EGL_OPENGL_ES_API);
        if (context_ == EGL_NO_CONTEXT || !eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_)) {
            Log::Warning("No EGL context for offscreen rendering");
            Close();
            return false;
        }
        backend_ = std::make_unique<GlBackend>();
        if (!backend_->Init(config.width, config.height)) {
            Close();
            return false;
        }
        RenderBackend::SetActive(backend_.get());
        Input::SetScreenSize(Vec2(static_cast<float>(config.width), static_cast<float>(config.height)));
        Application::isFocused = true;
        return true;
    }

    void PollEvents() override {}
    // Nothing to show: presenting is waiting for the rasteriser. Only for the frame before the
    // last, so the game's next frame runs while its threads finish this one (a screenshot's
    // read waits for the last frame itself).
    void Present() override {
        if (backend_) backend_->WaitForFrame(1);
    }

    void Close() override {
        if (backend_) {
            if (RenderBackend::Active() == backend_.get()) RenderBackend::SetActive(nullptr);
            backend_.reset();
        }
        if (display_ != EGL_NO_DISPLAY) {
            eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
            if (context_ != EGL_NO_CONTEXT) eglDestroyContext(display_, context_);
            eglTerminate(display_);
        }
        context_ = EGL_NO_CONTEXT;
        display_ = EGL_NO_DISPLAY;
    }

    bool Screenshot(const std::filesystem::path& file) override {
        if (!backend_) return false;
        auto frame = backend_->CaptureFrame();
        return frame && frame->SavePNG(file);
    }

private:
    EGLContext MakeContext(EGLenum api) {
        if (!eglBindAPI(api)) return EGL_NO_CONTEXT;
        EGLint cfgAttrs[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE,
                             api == EGL_OPENGL_API ? EGL_OPENGL_BIT : EGL_OPENGL_ES3_BIT, EGL_NONE};
        EGLConfig cfg = nullptr;
        EGLint n = 0;
        const char* ext = eglQueryString(display_, EGL_EXTENSIONS);
        bool noConfig = HasExtension(ext, "EGL_KHR_no_config_context") || HasExtension(ext, "EGL_MESA_configless_context");
        if (!noConfig && (!eglChooseConfig(display_, cfgAttrs, &cfg, 1, &n) || n < 1)) return EGL_NO_CONTEXT;
        EGLint glAttrs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3,
                            EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
        EGLint esAttrs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
        return eglCreateContext(display_, noConfig ? EGL_NO_CONFIG_KHR : cfg, EGL_NO_CONTEXT,
                                api == EGL_OPENGL_API ? glAttrs : esAttrs);
    }

    EGLDisplay display_ = EGL_NO_DISPLAY;
    EGLContext context_ = EGL_NO_CONTEXT;
    std::unique_ptr<GlBackend> backend_;
};

const HostRegistrar kOffscreen("offscreen", [] { return std::make_unique<OffscreenHost>(); });

}  // namespace

}  // namespace orin
