#pragma once
// The root of a UI tree, drawn over the 3D scene. Its rectangle is the whole window; with
// ScaleWithScreenSize (the default) one canvas unit is one pixel of the reference resolution
// scaled to the window: Expand (the default) scales so the whole reference rectangle fits, so a
// 1280x720 layout never overlaps itself on a wider or taller window; MatchWidthOrHeight blends
// the width and height ratios (matchWidthOrHeight 0 = width, 1 = height). Canvases draw in
// sortingOrder (lowest first); the top-most one receives the pointer first.
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/ui/rect_transform.h"

namespace orin {

enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };
enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

class Canvas : public Component {
public:
    int sortingOrder = 0;
    CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution{1280, 720};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::Expand;
    float matchWidthOrHeight = 0.5f;
    float constantScaleFactor = 1.0f;  // ConstantPixelSize only
    // Receives the pointer even while the scene's input dispatcher is switched off: for
    // overlays that stand in for outside services (full-screen ads and their close buttons).
    bool alwaysInteractive = false;

    // Window pixels per canvas unit for the current window size.
    float ScaleFactor() const;
    // The canvas size in canvas units.
    Vec2 CanvasSize() const;
    Rect2 RootRect() const;
    Affine2 RootMatrix() const;
    RectTransform* rectTransform() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // The pure scaling rule, for tests and tools.
    static float ScaleFor(Vec2 screen, Vec2 reference, float match,
                          ScreenMatchMode mode = ScreenMatchMode::MatchWidthOrHeight);
};

}  // namespace orin
