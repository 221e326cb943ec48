#pragma once
// What the command line asked for, readable by scene controllers (direct starts, autopilot).
#include <optional>
#include <string>

namespace orin {

struct LaunchOptions {
    std::string scene;          // --scene
    std::optional<int> mode;    // --mode (game mode number or name, resolved by the game)
    std::string modeName;
    std::optional<int> level;   // --level
    std::optional<int> car;     // --car
    std::optional<int> environment;  // --environment: 0 keeps a level's own world, 1..5 a world
    bool autoplay = false;      // --autoplay
    bool headless = false;
    bool stopCondition = false; // --frames, --seconds or --until-scene ends the run, not the game
    static LaunchOptions& Get();
};

}  // namespace orin
