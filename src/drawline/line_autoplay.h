#pragma once
// Draws a stored line through the input layer like a player's finger: a press on its first
// point, one move a frame through the others, a lift on the last. With --autoplay the scene puts
// one on the controller with the level's stored solution; tests use it for any line.
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"

namespace orin {

class Drawline_GamePlay;

class DrawLineAutoplay : public Component {
public:
    Ref<Drawline_GamePlay> gamePlay;
    // World points; empty: the solution stored with the level being played.
    std::vector<Vec2> line;
    std::vector<std::vector<Vec2>> levelSolutions;  // index = level - 1
    int fingerId = 3;
    bool done() const { return stage_ == Stage::Done; }

    void Update() override;

    // The window point where a world point is seen now.
    static Vec2 WorldToScreen(Vec2 world);

private:
    enum class Stage { Waiting, Drawing, Done };
    Stage stage_ = Stage::Waiting;
    size_t next_ = 0;
    std::vector<Vec2> drawing_;
};

}  // namespace orin
