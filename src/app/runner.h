#pragma once
// Command line and main loop of orin-stunts.
#include <optional>
#include <string>
#include <vector>

namespace orin::app {

struct RunOptions {
    bool headless = false;
    std::string scene;            // first scene; empty: the start-up scene
    long frames = -1;             // stop after N frames
    std::string untilScene;       // stop once this scene is active (and has run a frame)
    double seconds = -1;          // stop after this much game time
    std::string dataDir;
    std::string screenshot;
    bool frameReport = false;
    std::string frameLog;         // every frame's times as CSV, written at exit
    bool uncapped = false;        // no frame-rate cap and no vsync (measuring)
    int width = 1280, height = 720;
    bool fullscreen = false;
    std::optional<unsigned> seed;
    std::string mode;
    std::optional<int> level, car;
    std::optional<int> environment;  // --environment: 0 (the level's own) or 1..5
    float renderScale = -1;          // --render-scale: share of the window the scene is drawn at
    bool autoplay = false;
    bool offline = false;
    bool help = false;
    std::string error;            // set when the command line could not be read
};

RunOptions ParseArgs(const std::vector<std::string>& args);
std::string Usage();
int Run(const RunOptions& options);

// The scene a normal start opens.
inline constexpr const char* kStartScene = "ConsentScene";

}  // namespace orin::app
