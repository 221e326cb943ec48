#pragma once
// The rectangle of a UI object, laid out against its parent's rectangle.
//
// Units are canvas units (reference-resolution pixels), y up; (0,0) anchors are the parent's
// lower-left corner, (1,1) its upper-right. The object's pivot sits at the anchor reference
// point plus anchoredPosition; the rectangle's size is the anchors' span plus sizeDelta.
// The transform's local position is an extra offset on top, and its Z rotation and X/Y scale
// turn and scale the rectangle about the pivot (tweens use both).
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/render/ui_batch.h"
#include "platform/ui/affine2.h"

namespace orin {

class Canvas;

// A rectangle in local units, y up.
struct Rect2 {
    float x = 0, y = 0, width = 0, height = 0;
    Vec2 min() const { return {x, y}; }
    Vec2 max() const { return {x + width, y + height}; }
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    Vec2 size() const { return {width, height}; }
    bool Contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
};

class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};
    // Extra scale applied when drawing only (pressed-button squash); not part of the transform.
    float visualScale = 1.0f;

    // Edges relative to the anchors: lower-left and upper-right corner offsets.
    Vec2 offsetMin() const { return anchoredPosition - Vec2{sizeDelta.x * pivot.x, sizeDelta.y * pivot.y}; }
    Vec2 offsetMax() const {
        return anchoredPosition + Vec2{sizeDelta.x * (1.0f - pivot.x), sizeDelta.y * (1.0f - pivot.y)};
    }
    void SetOffsetMin(Vec2 v);
    void SetOffsetMax(Vec2 v);

    // Convenience set-ups.
    void SetAnchors(Vec2 min, Vec2 max) { anchorMin = min; anchorMax = max; }
    // Fills the parent with insets (in canvas units) on each side.
    void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);
    // Anchors and pivot at one point of the parent (0..1 each), at an offset, with a size.
    void Place(Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivotAt = {0.5f, 0.5f});
    // Sets sizeDelta so the rectangle has this size with the current anchors (and parent).
    void SetSize(Vec2 size);

    // ---- computed (walks up to the canvas; always current) ----
    // The local rectangle, relative to the pivot.
    Rect2 rect() const;
    // Local units to window pixels.
    Affine2 LocalToScreen() const;
    // Window-pixel bounding box (origin top-left).
    UiRect ScreenRect() const;
    Vec2 ScreenCenter() const;
    bool ScreenPointToLocal(Vec2 screen, Vec2& local) const;
    bool ContainsScreenPoint(Vec2 screen) const;
    // The outermost canvas above (or on) this object; nullptr when not under a canvas.
    Canvas* rootCanvas() const;

    // Layout step: this rectangle and its local-to-parent map inside a parent rectangle.
    void ComputeInParent(const Rect2& parentRect, Rect2& outRect, Affine2& outToParent) const;
    Vec2 SizeInParent(const Rect2& parentRect) const;
};

// The rectangle transform of an object, added if missing (UI objects always have one).
RectTransform* EnsureRectTransform(GameObject* go);

}  // namespace orin
