#pragma once
// The career's part of a stunt level scene: the overview flight over the course (a camera flying
// the level's overview path, played by an animation player, with the level's name and a "Play"
// button), and the character and car choice (the drivers' line-up with its selection camera and
// panel, the parked-car spots with their door volumes, the on-foot controls and the "get in"
// button), wired to the scene's level controller.
namespace orin {

class GameObject;
class Orin_GameController;
struct Level_Data;

// Builds it for `level` and hands the overview camera, its button and the choice to `controller`.
// The choice's object starts hidden; the controller shows it when the overview ends.
void BuildCareerStage(Orin_GameController& controller, const Level_Data& level, int levelNumber);

}  // namespace orin
