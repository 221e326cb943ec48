#pragma once
// The bonus run's screens in the game's look: the driving HUD (on-screen controls, pause, reset,
// speed, nitro), the opening banner, the cut scene's caption and skip button, the start
// countdown's lights, the pause menu, the completion panel and the loading cover, wired to the
// bonus manager.
#include <string>

namespace orin {

class BonusLevelManager;
class Button;
class GameObject;
class RaceStartCountDown;
class Text;

struct BonusScreens {
    GameObject* hud = nullptr;
    GameObject* banner = nullptr;       // "BONUS RUN" while the level opens
    GameObject* caption = nullptr;      // the prize, over the cut scene's last shot
    Button* skip = nullptr;             // skips the cut scene
    GameObject* pauseMenu = nullptr;
    GameObject* complete = nullptr;
    Text* completeTitle = nullptr;
    Text* completeCar = nullptr;
};

// `prizeName` is the car to win ("" when every car of the garage is already the next one's).
BonusScreens BuildBonusUi(BonusLevelManager& manager, RaceStartCountDown* countdown, const std::string& carName,
                          const std::string& prizeName);

}  // namespace orin
