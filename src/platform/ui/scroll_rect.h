#pragma once
// A scroll view: drag the content (a finger, or the mouse held down) or turn the wheel over
// it. Elastic content springs back past its ends and keeps gliding after a flick. A press that
// turns into a drag cancels the click of the button it started on, so a grid of level buttons
// scrolls without starting a level. Runs in real time (works while the game is paused).
#include "platform/engine/object.h"
#include "platform/ui/event_handlers.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_event.h"

namespace orin {

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // defaults to this object's rectangle
    bool horizontal = false;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;  // velocity kept after one second
    float scrollSensitivity = 40.0f;  // canvas units per wheel notch
    UiEvent<Vec2> onValueChanged;

    // 0..1 each; vertical 1 is the top, horizontal 0 the left.
    Vec2 normalizedPosition() const;
    void SetNormalizedPosition(Vec2 p);
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetVerticalNormalizedPosition(float v);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float v);
    Vec2 velocity() const { return velocity_; }
    void StopMovement() { velocity_ = {}; }
    // Scrolls just far enough that a control inside the content shows whole (keys and pads
    // moving the focus through a long grid).
    void ScrollIntoView(RectTransform* item, float margin = 12.0f);
    // Scrolls a view's height (less `keep` units that stay in sight) down (pages > 0) or up,
    // stopping at the content's ends.
    void ScrollByPage(int pages, float keep = 0.0f);
    bool dragging() const { return dragging_; }

    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnScroll(PointerEventData& e) override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    RectTransform* View() const;
    // Content and view bounds in the view's local units.
    void Bounds(Rect2& view, Rect2& contentB) const;
    Vec2 CalculateOffset(Vec2 delta) const;
    void SetContentPosition(Vec2 p);
    bool PointerLocal(Vec2 screen, Vec2& local) const;
    bool dragging_ = false;
    Vec2 velocity_{};
    Vec2 pointerStart_{};
    Vec2 contentStart_{};
    Vec2 prevPosition_{};
    bool hasPrev_ = false;
    int dragPointer_ = -99;
};

}  // namespace orin
