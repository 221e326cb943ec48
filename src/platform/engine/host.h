#pragma once
// The process's window (or offscreen surface) and event source. Backends register a factory;
// the runner picks one: "window" (desktop window), "offscreen" (no display, still renders),
// or none at all for --headless runs without a screenshot.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace orin {

struct HostConfig {
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
    // Keep every frame in the renderer's own buffer (a screenshot is read from it at the end)
    // rather than drawing straight into the window.
    bool keepFrame = false;
    std::string title = "Orin Stunts";
};

class Host {
public:
    virtual ~Host() = default;
    virtual bool Open(const HostConfig& config) = 0;
    // Feeds window, keyboard, pointer, touch and pad events into Input and the engine.
    virtual void PollEvents() = 0;
    virtual void Present() = 0;
    virtual void Close() = 0;
    // Writes the last presented frame as a PNG.
    virtual bool Screenshot(const std::filesystem::path& /*file*/) { return false; }
};

using HostFactory = std::function<std::unique_ptr<Host>()>;
void RegisterHostFactory(const std::string& kind, HostFactory factory);
std::unique_ptr<Host> CreateHost(const std::string& kind);

struct HostRegistrar {
    HostRegistrar(const char* kind, HostFactory factory) { RegisterHostFactory(kind, std::move(factory)); }
};

}  // namespace orin
