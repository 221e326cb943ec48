#pragma once
// Registration of the stunt gameplay scenes ("GamePlay", "GamePlay_GT", "GamePlay_MountainClimb",
// "GamePlay_Multiplayer" and "MultiplayerLevel 1" ... "MultiplayerLevel 30"). They register
// themselves at start-up; RegisterStuntScenes does it again (tests, after a reset of the scene
// list).
#include <functional>
#include <string>

namespace orin {

class NitroManager;
class Orin_GameController;
struct Level_Data;

constexpr int kMaxMultiplayerLevelScenes = 30;

// The career's stage (overview flight, drivers and parked cars) is built by the career choice;
// it plugs in here and is called for CAREER levels once the controller and screens exist.
using CareerStageBuilder = std::function<void(Orin_GameController& controller, const Level_Data& level, int levelNumber)>;
void SetCareerStageBuilder(CareerStageBuilder builder);
void RegisterStuntScenes();
// Sets a controller and its nitro tank from the text of data/stunt_scenes.json, as the scene
// builders do with the shipped file (for the fuzz target and tools). Values of the wrong type
// are reported and keep their defaults.
void ApplyStuntSceneValues(const std::string& text, Orin_GameController& controller, NitroManager& nitro,
                           const std::string& scene, int mode);
int MultiplayerLevelSceneCount();

}  // namespace orin
