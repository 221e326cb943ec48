/*
 * Answers questions about the process from one lazily built AppState and a few plain statics. The
 * data folder, reachability and memory size are worked out on first request and then cached, so a
 * setter called earlier spares the lookup and a later one replaces the cached value. Addresses
 * must pass a scheme and character check before a separate process opens them. Quality is stored
 * with a flag that tells a device default from a choice, because the ceiling may pull down only
 * the default.
 */
#include "platform/engine/application.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <thread>
#include <fcntl.h>

#include "platform/engine/engine_core.h"
#include "platform/engine/log.h"

extern char** environ;

namespace orin {

namespace {
struct AppState {
    std::filesystem::path dataDir;
    std::vector<std::string> opened;
    bool launchBrowser = true;
    // Negative means not worked out yet; otherwise the numeric value of a NetworkReachability.
    int reachability = -1;
    int memoryMb = -1;
    int quality = 2;
    bool qualityIsDefault = true;
    int qualityCeiling = 2;
};
// A function-local static is built on first use, so static initialisers elsewhere can call in
// whatever their order.
AppState& S() {
    static AppState s;
    return s;
}
}  // namespace

int Application::sleepTimeout = -2;
int Application::targetFrameRate = Application::kPlayFrameRate;
bool Application::isHeadless = false;
bool Application::drawHeadlessFrames = true;
bool Application::isFocused = true;

// The first non-empty source wins, and the environment is read only while dataDir is empty. With
// only HOME set to /h, the result is /h/.local/share/orin-stunts.
std::filesystem::path Application::persistentDataPath() {
    auto& s = S();
    if (s.dataDir.empty()) {
        if (const char* env = std::getenv("ORIN_STUNTS_DATA_DIR"); env && *env) {
            s.dataDir = env;
        } else if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
            s.dataDir = std::filesystem::path(xdg) / "orin-stunts";
        } else if (const char* home = std::getenv("HOME"); home && *home) {
            s.dataDir = std::filesystem::path(home) / ".local" / "share" / "orin-stunts";
        } else {
            s.dataDir = std::filesystem::current_path() / "orin-stunts-data";
        }
        // The error_code overload reports failure without throwing, so the path is returned even
        // if the folder could not be made.
        std::error_code ec;
        std::filesystem::create_directories(s.dataDir, ec);
    }
    return s.dataDir;
}

void Application::SetPersistentDataPath(const std::filesystem::path& dir) {
    S().dataDir = dir;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
}

bool Application::IsSafeUrl(const std::string& url) {
    static const char* kSchemes[] = {"https://", "http://", "market://", "itms-apps://"};
    bool schemeOk = false;
    for (const char* s : kSchemes)
        if (url.rfind(s, 0) == 0 && url.size() > std::char_traits<char>::length(s)) schemeOk = true;
    if (!schemeOk) return false;
    // No spaces or control characters: the address is passed as one argument, never to a shell.
    return std::none_of(url.begin(), url.end(), [](unsigned char c) { return c <= 0x20 || c == 0x7f; });
}

bool Application::OpenURL(const std::string& url) {
    if (!IsSafeUrl(url)) {
        Log::Warning("Refusing to open address: " + url);
        return false;
    }
    // Recorded before the launch, so the list also holds addresses whose browser failed to start.
    S().opened.push_back(url);
    if (!S().launchBrowser || isHeadless) {
        Log::Info("Open address: " + url);
        return true;
    }
    pid_t pid = 0;
    std::string prog = "xdg-open";
    // The array must end in a null pointer, and prog and url must outlive the spawn call.
    char* argv[] = {prog.data(), const_cast<char*>(url.c_str()), nullptr};
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    int rc = posix_spawnp(&pid, "xdg-open", &fa, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&fa);
    // posix_spawnp returns the error number itself; 0 means a process was created, not that a page
    // opened.
    if (rc != 0) {
        Log::Warning("Could not start the browser for " + url);
        return false;
    }
    // Reap it in the background so no zombie stays.
    std::thread([pid] { int st; waitpid(pid, &st, 0); }).detach();
    return true;
}

const std::vector<std::string>& Application::openedUrls() { return S().opened; }
void Application::SetLaunchBrowser(bool on) { S().launchBrowser = on; }

void Application::Quit() { Engine::Get().RequestQuit(); }

NetworkReachability Application::internetReachability() {
    auto& s = S();
    if (s.reachability < 0) {
        const char* env = std::getenv("ORIN_STUNTS_OFFLINE");
        // Unset, empty or "0" means online; other text, even "false", means offline.
        s.reachability = (env && *env && std::string(env) != "0") ? 0 : 2;
    }
    return static_cast<NetworkReachability>(s.reachability);
}
void Application::SetInternetReachability(NetworkReachability r) { S().reachability = static_cast<int>(r); }

int Application::systemMemorySize() {
    auto& s = S();
    if (s.memoryMb < 0) {
        // Stays in force when /proc/meminfo cannot be opened or holds no MemTotal line.
        s.memoryMb = 4096;
        std::ifstream in("/proc/meminfo");
        std::string key;
        long kb = 0;
        while (in >> key >> kb) {
            // The file counts in kB, so 8388608 becomes 8192 MB.
            if (key == "MemTotal:") { s.memoryMb = static_cast<int>(kb / 1024); break; }
            std::string rest;
            std::getline(in, rest);
        }
    }
    return s.memoryMb;
}
void Application::SetSystemMemorySize(int mb) { S().memoryMb = mb; }

int Application::qualityLevel() { return S().quality; }
void Application::SetQualityLevel(int level) {
    S().quality = std::clamp(level, 0, static_cast<int>(qualityNames().size()) - 1);
    S().qualityIsDefault = false;
}
void Application::ApplyDeviceDefaultQuality(int level) {
    auto& s = S();
    // The ceiling applies before the range: level 2 under a ceiling of 1 gives 1.
    s.quality = std::clamp(std::min(level, s.qualityCeiling), 0, static_cast<int>(qualityNames().size()) - 1);
    s.qualityIsDefault = true;
}
bool Application::qualityIsDeviceDefault() { return S().qualityIsDefault; }
int Application::deviceQualityCeiling() { return S().qualityCeiling; }
void Application::SetDeviceQualityCeiling(int level) {
    auto& s = S();
    s.qualityCeiling = std::clamp(level, 0, static_cast<int>(qualityNames().size()) - 1);
    // Raising the ceiling again does not bring a lowered default back up.
    if (s.qualityIsDefault && s.quality > s.qualityCeiling) s.quality = s.qualityCeiling;
}
const std::vector<std::string>& Application::qualityNames() {
    static const std::vector<std::string> names = {"Low", "Medium", "High"};
    return names;
}

}  // namespace orin
