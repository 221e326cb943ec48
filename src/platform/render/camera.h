#pragma once
// A camera component: the renderer draws the scene from the highest-depth enabled camera
// (Camera::main() is the first enabled one tagged "MainCamera", else the highest depth).
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace orin {

class Texture;

enum class CameraClear { Skybox, SolidColor, DepthOnly, Nothing };

class Camera;

// A component on a camera's object that implements this is told just before and just after
// that camera draws (per-camera fog, effects that change the scene for one view).
class CameraRenderHook {
public:
    virtual ~CameraRenderHook() = default;
    virtual void OnPreRender(Camera& /*camera*/) {}
    virtual void OnPostRender(Camera& /*camera*/) {}
};

class Camera : public Component {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half height in world units
    CameraClear clearFlags = CameraClear::Skybox;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
    float depth = 0;
    int cullingMask = ~0;           // layers drawn
    Texture* targetTexture = nullptr;  // draw into a render target instead of the screen
    // Part of the target drawn into: x, y, width, height as shares, origin bottom-left.
    Vec4 rect{0, 0, 1, 1};

    static Camera* main();
    static const std::vector<Camera*>& all();

    Mat4 ViewMatrix() const;
    Mat4 ProjectionMatrix(float aspect) const;
    // Screen point (pixels, origin top-left) to a world ray, and world point to screen.
    void ScreenPointToRay(Vec2 screen, Vec2 screenSize, Vec3& origin, Vec3& direction) const;
    Vec3 WorldToScreenPoint(const Vec3& world, Vec2 screenSize) const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace orin
