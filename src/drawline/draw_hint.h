#pragma once
// The drawing hint of the first level: a faint stroke traced again and again along a road that
// works, with a fingertip at its head, drawn in the world so it sits on the level at any window
// shape. It runs on real time and stops when the player starts drawing (the controller hides it).
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"

namespace orin {

class LineRenderer;

class DrawHint : public Component {
public:
    std::vector<Vec2> path;
    Ref<LineRenderer> trail;
    Ref<GameObject> finger;
    float period = 2.2f;  // seconds for one stroke and a short rest

    void Update() override;
};

}  // namespace orin
