#pragma once
// The endless run's screens: the HUD (clock bar, distance, speed, coins, hits, bolts, booster
// and magnet bars, the lane arrows, pause), the "speed up" banner, the cracked-glass cover of a
// wreck, the pause menu, the end screen with its reward rows and the double-reward offer, the
// "reward doubled" panel and the loading cover. Wires every control to the controller.
namespace orin {

class GameplayController;

void BuildEndlessUi(GameplayController& controller);

}  // namespace orin
