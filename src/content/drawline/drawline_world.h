#pragma once
// The draw-line world in the game's side-view look: the sky and hills behind, each level's
// ground, stone blocks, no-draw areas and finish zone as flat clean-coloured shapes with real 2D
// colliders, the small 3D car on two sprung wheels, and the template of the line the player draws.
#include <string>

#include "drawline/drawline_level.h"

namespace orin {

class GameObject;

namespace drawline {
class CarController;
}

namespace drawline_world {

constexpr const char* kLineTemplate = "DrawLine.Line";

// One level's objects under a root named "Level_NN", built inactive.
GameObject* BuildLevel(const DrawLineLevelData& level);
// The car: root "PlayerCar" (inactive) with "Body" (tagged "Player") and the two wheels.
GameObject* BuildCar(drawline::CarController** controllerOut);
// The first level's drawing hint: a faint stroke traced along `path` with a fingertip, hidden.
GameObject* BuildDrawHint(const std::vector<Vec2>& path);
// The keyboard pen's marker: a ringed dot in the ink's colour, built hidden.
GameObject* BuildPenCursor(GameObject* parent);
// Sky, distant hills and clouds that follow `camera` at their own pace.
void BuildBackdrop(GameObject* camera);

}  // namespace drawline_world
}  // namespace orin
