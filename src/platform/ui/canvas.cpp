/*
 * Works out how canvas units map to window pixels, and keeps the canvas registered with UiSystem
 * while it is enabled. Size, rectangle and matrix all derive from ScaleFactor and the current
 * screen size on each call; nothing is cached, so a resized window needs no notification here.
 */
#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine_core.h"
#include "platform/engine/game_object.h"
#include "platform/ui/ui_system.h"

namespace orin {

float Canvas::ScaleFor(Vec2 screen, Vec2 reference, float match, ScreenMatchMode mode) {
    // Guards the divisions and logarithms below against empty sizes.
    if (reference.x <= 0 || reference.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1.0f;
    // For a 1920x720 window and a 1280x720 reference the ratios are 1.5 and 1: Expand picks 1,
    // Shrink picks 1.5, and an even blend gives about 1.22.
    if (mode == ScreenMatchMode::Expand) return std::min(screen.x / reference.x, screen.y / reference.y);
    if (mode == ScreenMatchMode::Shrink) return std::max(screen.x / reference.x, screen.y / reference.y);
    // Blending in log space keeps a window twice as wide and half as high at scale 1.
    float lw = std::log2(screen.x / reference.x), lh = std::log2(screen.y / reference.y);
    float m = std::clamp(match, 0.0f, 1.0f);
    return std::exp2(lw + (lh - lw) * m);
}

float Canvas::ScaleFactor() const {
    // The floor keeps the division in CanvasSize finite.
    if (scaleMode == CanvasScaleMode::ConstantPixelSize) return std::max(0.01f, constantScaleFactor);
    return std::max(0.01f, ScaleFor(UiSystem::ScreenSize(), referenceResolution, matchWidthOrHeight, screenMatchMode));
}

Vec2 Canvas::CanvasSize() const {
    Vec2 s = UiSystem::ScreenSize();
    float k = ScaleFactor();
    return {s.x / k, s.y / k};
}

// Centred on the origin, to agree with RootMatrix: at scale 1 in a 1280x720 window, the corner
// (-640, 360) lands on pixel (0, 0).
Rect2 Canvas::RootRect() const {
    Vec2 c = CanvasSize();
    return {-c.x * 0.5f, -c.y * 0.5f, c.x, c.y};
}

Affine2 Canvas::RootMatrix() const {
    Vec2 s = UiSystem::ScreenSize();
    float k = ScaleFactor();
    return {k, 0, 0, -k, s.x * 0.5f, s.y * 0.5f};  // y up in the canvas, down on the screen
}

RectTransform* Canvas::rectTransform() const { return GetComponent<RectTransform>(); }

void Canvas::Awake() { EnsureRectTransform(gameObject()); }
void Canvas::OnEnable() { Engine::Get().GetSystem<UiSystem>().RegisterCanvas(this); }
void Canvas::OnDisable() {
    // The system may already be gone here, so it is looked up with a null check.
    if (auto* s = Engine::Get().FindSystem<UiSystem>()) s->UnregisterCanvas(this);
}

}  // namespace orin
