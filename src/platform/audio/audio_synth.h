#pragma once
// The game's sounds made by code at start-up (small and original): registered with AudioClip
// under these names.
//   "EngineLoop"     seamless engine hum; set the source's pitch from the rpm (EnginePitch)
//   "TyreSqueal"     seamless squeal loop
//   "CountdownBeep", "CountdownGo"   start lights
//   "Coin", "Star"   pickups
//   "Whoosh", "Nitro"                air and boost
//   "Marker"         a pen's short scratch (drawing a line)
//   "Crash"          impact
//   "Thump"          a car landing hard on its springs
//   "WinJingle", "LoseJingle"        level end
//   "UiClick"        buttons
#include <memory>
#include <vector>

namespace orin {

class AudioClip;

class SynthClips {
public:
    static constexpr int kRate = 22050;
    static std::vector<std::shared_ptr<AudioClip>> MakeAll();
    // Pitch for "EngineLoop" at an engine speed: 1 at idle, rising smoothly toward the red line.
    static float EnginePitch(float rpm, float idleRpm = 900.0f, float maxRpm = 7000.0f);
};

}  // namespace orin
