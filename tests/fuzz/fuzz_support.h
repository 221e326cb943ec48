#pragma once
// A sandbox for the fuzz targets: the data folder is <root>/data under a fresh folder, and after
// each input nothing but that folder may exist in <root> (no write outside the data folder).
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/engine/engine.h"

namespace orin::fuzz {

inline std::filesystem::path& Root() {
    static std::filesystem::path root;
    return root;
}
inline std::filesystem::path DataDir() { return Root() / "data"; }

inline void InitSandbox(const std::string& name) {
    std::error_code ec;
    std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec) ? std::filesystem::path("/dev/shm")
                                                                              : std::filesystem::temp_directory_path();
    Root() = base / ("orin-fuzz-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(Root(), ec);
    std::filesystem::create_directories(DataDir(), ec);
    Log::SetLevel(LogLevel::Off);
    Application::isHeadless = true;
    Application::SetLaunchBrowser(false);
    std::atexit([] {
        std::error_code e;
        std::filesystem::remove_all(Root(), e);
    });
}

// A fresh engine and an empty data folder for the next input.
inline void ResetSandbox() {
    Engine::ResetAll();
    std::error_code ec;
    for (auto& e : std::filesystem::directory_iterator(DataDir(), ec)) std::filesystem::remove_all(e.path(), ec);
    Application::SetPersistentDataPath(DataDir());
    Prefs::Reload();
}

inline void Fail(const std::string& why) {
    std::fprintf(stderr, "fuzz target: %s\n", why.c_str());
    std::abort();
}

inline void CheckNothingOutsideDataFolder() {
    std::error_code ec;
    for (auto& e : std::filesystem::directory_iterator(Root(), ec))
        if (e.path().filename() != "data") Fail("wrote outside the data folder: " + e.path().string());
}

}  // namespace orin::fuzz
