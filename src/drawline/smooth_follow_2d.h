#pragma once
// The side-view camera: finds the object tagged targetTag at the end of its first frame, then
// keeps it at a viewport point (30 % from the left, half height) every frame, with no lag.
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"

namespace orin {

class Camera;
class Transform;

class SmoothFollow2D : public Component {
public:
    Vec3 velocity;
    Ref<GameObject> target;
    std::string targetTag = "Player";
    Vec2 position{0.3f, 0.5f};  // viewport point where the target is shown

    void Start() override;
    void LateUpdate() override;
    // Places the camera at once (also used before the first frame is drawn).
    void Follow();

private:
    Routine FindTarget();
};

// Sets the orthographic size so the visible width is horizontalResolution / 100 world units
// whatever the window's shape.
class CameraManager : public Component {
public:
    float horizontalResolution = 1920;
    void Start() override;
    void LateUpdate() override { Apply(); }  // a window changing shape keeps the same width
    void Apply();
    // Visible width and height in world units for a screen size.
    static Vec2 VisibleSize(float horizontalResolution, Vec2 screen);
};

}  // namespace orin
