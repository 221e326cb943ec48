#pragma once
// The screens of a parking level in the game's look, wired to its controller: the HUD (level,
// hits left, pause, camera switch, the parking bar that shows in the bay, the gear selector and
// the on-screen driving controls), the flight's cinema bars with the level's name, and the
// pause, result, failure, reward-offer, reward-doubled and loading panels.
#include <string>

namespace orin {

class GameObject;
class GearSelector;
class ParkingGameController;

namespace parking {

struct ParkingScreens {
    GameObject* canvas = nullptr;
    GameObject* hud = nullptr;
    GearSelector* gearSelector = nullptr;
    GameObject* cameraButton = nullptr;
};

ParkingScreens BuildParkingUi(ParkingGameController& c, int levelNumber, const std::string& levelTitle, bool reverseBay);

}  // namespace parking
}  // namespace orin
