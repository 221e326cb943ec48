#pragma once
// Process-wide application facts and requests: data folder, browser, quit, reachability,
// device memory, screen sleep, target frame rate and quality level.
#include <filesystem>
#include <string>
#include <vector>

namespace orin {

enum class NetworkReachability { NotReachable = 0, ReachableViaCarrier = 1, ReachableViaLocalArea = 2 };

class Application {
public:
    // "$XDG_DATA_HOME/orin-stunts/" (or ~/.local/share/orin-stunts/), unless overridden by
    // --data-dir or ORIN_STUNTS_DATA_DIR.
    static std::filesystem::path persistentDataPath();
    static void SetPersistentDataPath(const std::filesystem::path& dir);

    // Opens an http/https or store address in the system browser, without a shell.
    // Returns false (and logs) for any other address.
    static bool OpenURL(const std::string& url);
    static bool IsSafeUrl(const std::string& url);
    static const std::vector<std::string>& openedUrls();  // every accepted address, for tests
    static void SetLaunchBrowser(bool on);                  // off in headless runs and tests

    static void Quit();

    static NetworkReachability internetReachability();
    static void SetInternetReachability(NetworkReachability r);

    static int systemMemorySize();  // MB
    static void SetSystemMemorySize(int mb);

    static int sleepTimeout;     // -1: never sleep
    static int targetFrameRate;  // -1: as fast as the display allows
    // The rate menus and levels run at; a loading screen may ask for less while it shows.
    static constexpr int kPlayFrameRate = 60;
    static bool isHeadless;
    // Off: with no graphics backend, frames paint no UI and build no camera views (headless runs
    // whose checks read no picture, such as the proofs that play every level). Layout, input and
    // everything the game logic reads still run.
    static bool drawHeadlessFrames;
    static bool isFocused;

    // The quality level in force. SetQualityLevel is a choice (the player's, a tool's); the
    // device default is only where nobody chose: it is capped by what the device can afford
    // and the game never stores it as the player's choice.
    static int qualityLevel();
    static void SetQualityLevel(int level);
    static void ApplyDeviceDefaultQuality(int level);
    static bool qualityIsDeviceDefault();
    // The highest level this device draws smoothly: the renderer lowers it on a software
    // rasteriser, the frame-time watcher when High measures too slow. Lowering it also lowers
    // a device default in force above it, never a choice.
    static int deviceQualityCeiling();
    static void SetDeviceQualityCeiling(int level);
    static const std::vector<std::string>& qualityNames();  // "Low", "Medium", "High"
};

}  // namespace orin
