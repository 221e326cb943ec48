#pragma once
// Turns the pointer into the level's one line. A press starts a line from the template; while
// the pointer is held every frame adds the point under it (not where drawing is refused); the
// line ends when the pointer lifts or the ink runs out (maxPoints). A line of two points or more
// becomes solid and the car starts; a tap leaves one point, which is thrown away.
//
// Without a pointer the keyboard or a pad draws: the arrow keys (WASD, the d-pad) move a pen over
// the world and Space (the pad's A) held down draws with it, as a finger pressed on the screen would.
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/physics/layer_mask.h"
#include "platform/render/line_renderer.h"

namespace orin {

class Camera;
class Drawline_GamePlay;
class GameObject;
class Line;

namespace drawline {
class CarController;
}

class LinesDrawer : public Component {
public:
    Ref<drawline::CarController> carController;
    Ref<Drawline_GamePlay> gamePlay;
    std::string lineTemplate = "DrawLine.Line";  // template whose object carries a Line
    LayerMask cantDrawOverLayer;
    int cantDrawOverLayerIndex = -1;
    ColorGradient lineColor{Color::RGB255(40, 44, 64), Color::RGB255(72, 60, 110)};
    float linePointsMinDistance = 0.15f;
    float lineWidth = 0.22f;
    int maxPoints = 501;  // the ink: a stroke ends by itself at this many points
    Ref<Line> currentLine;
    Ref<Camera> cam;
    bool oneTimeDrawFlag = false;
    // The keyboard's pen: its marker in the world and its speed (world units per second).
    Ref<GameObject> penCursor;
    float penSpeed = 5.0f;
    bool penActive() const { return penActive_; }
    Vec2 penPosition() const { return pen_; }

    void Start() override;
    void Update() override;

    // Ink left, 1 (none used) to 0, for the HUD.
    float InkLeft() const;
    // Ends the stroke as a release would (also when the ink runs out).
    void EndDraw();
    // Drops the line being drawn: it stays as drawn so far, not solid (pause).
    void DropCurrentLine();
    // The pointer's window position on the drawing plane (z = 0).
    Vec2 ScreenToWorld(Vec2 screen) const;

private:
    void BeginDraw();
    void Draw(Vec2 screen);
    void DrawAt(Vec2 world);
    // The keyboard's pen; returns true while it is in use this frame.
    bool UpdatePen();
    bool pressed_ = false;
    bool penActive_ = false;
    bool penDrawing_ = false;
    Vec2 pen_;
};

}  // namespace orin
