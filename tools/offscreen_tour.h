#pragma once
// Shared by the tour tools: an offscreen window stepped at a fixed 1/60 s a frame, with helpers
// to play on for a while or until something happens, and numbered screenshots into a folder.
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/host.h"
#include "platform/engine/scene_manager.h"
#include "platform/ui/event_system.h"

namespace orin::tour {

struct Tour {
    std::string tool;  // named in its messages
    std::unique_ptr<Host> host;
    std::shared_ptr<ManualClock> clock;
    std::filesystem::path out;
    int shot = 0;

    // Opens the offscreen display, with a fresh data folder for the tour's save and settings.
    bool Open(int width, int height) {
        std::filesystem::create_directories(out);
        auto dataDir = std::filesystem::temp_directory_path() / ("orin-" + tool);
        std::filesystem::remove_all(dataDir);
        Application::SetPersistentDataPath(dataDir);
        Application::SetLaunchBrowser(false);
        host = CreateHost("offscreen");
        HostConfig cfg;
        cfg.width = width;
        cfg.height = height;
        if (!host || !host->Open(cfg)) {
            std::fprintf(stderr, "%s: no offscreen display\n", tool.c_str());
            return false;
        }
        Input::SetScreenSize({static_cast<float>(width), static_cast<float>(height)});
        clock = std::make_shared<ManualClock>();
        Engine::Get().SetClock(clock);
        return true;
    }
    void Frame() {
        host->PollEvents();
        clock->Advance(1.0 / 60.0);
        Engine::Get().Tick();
        host->Present();
    }
    void Run(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) Frame();
    }
    bool RunUntil(const std::function<bool()>& done, double maxSeconds) {
        for (int i = 0; i < static_cast<int>(maxSeconds * 60); ++i) {
            if (done()) return true;
            Frame();
        }
        return done();
    }
    void Shoot(const std::string& what) {
        char name[64];
        std::snprintf(name, sizeof name, "%02d_%s.png", ++shot, what.c_str());
        auto file = out / name;
        if (host->Screenshot(file))
            std::printf("%s\n", file.string().c_str());
        else
            std::fprintf(stderr, "%s: could not write %s\n", tool.c_str(), file.string().c_str());
    }
};

// The name of the control with the keyboard focus, "(none)" when nothing has it.
inline std::string Focused() {
    EventSystem* es = EventSystem::current();
    GameObject* go = es ? es->currentSelectedGameObject() : nullptr;
    return go ? go->name : "(none)";
}

// Runs the tour until scene `name` is the active one, at most `seconds`.
inline bool WaitScene(Tour& t, const std::string& name, double seconds) {
    return t.RunUntil([&] { return SceneManager::ActiveSceneName() == name; }, seconds);
}

}  // namespace orin::tour
