#pragma once
// The draw-line screens in the look of the other modes: the HUD (pause, restart, level number,
// hint line, ink gauge, coins), the pause menu, the double-reward offer and its popup, the completion panel with its counting reward, the panel
// offered when the car leaves the world, and the loading cover.
namespace orin {

class Drawline_GamePlay;
class GameObject;

GameObject* BuildDrawLineUi(Drawline_GamePlay& controller);

}  // namespace orin
