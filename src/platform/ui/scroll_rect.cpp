/*
 * Moves the content by writing its anchoredPosition, measured against the view in the view's local
 * units. Dragging, the wheel, paging, ScrollIntoView and the normalized setters work out a wanted
 * position and pass it to SetContentPosition, which applies the axis switches and raises
 * onValueChanged. CalculateOffset supplies the correction that brings content back within its
 * ends. LateUpdate adds what happens over time: the spring back, the glide, and the velocity
 * measured during a drag, which the glide uses once dragging_ is cleared.
 */
#include "platform/ui/scroll_rect.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/engine/time.h"

namespace orin {

namespace {
// Gives the part of an overshoot that stays visible, with the sign of the overshoot. It grows ever
// more slowly and stays below viewSize: in a view of 300, pulling 100 past the end shows about 46,
// and pulling 300 shows about 106.
float RubberDelta(float over, float viewSize) {
    if (viewSize <= 0) return 0;
    return (1.0f - (1.0f / ((std::fabs(over) * 0.55f / viewSize) + 1.0f))) * viewSize * (over < 0 ? -1.0f : 1.0f);
}
}  // namespace

RectTransform* ScrollRect::View() const {
    if (RectTransform* v = viewport.get()) return v;
    return GetComponent<RectTransform>();
}

void ScrollRect::Bounds(Rect2& view, Rect2& cb) const {
    RectTransform* v = View();
    RectTransform* c = content.get();
    view = v ? v->rect() : Rect2{};
    // With no view or content both rectangles are equal, so callers see nothing to scroll and
    // normalizedPosition gives (0, 1).
    cb = view;
    if (!v || !c) return;
    // Content corners taken through the window into the view's local space.
    Affine2 toView = v->LocalToScreen().Inverse() * c->LocalToScreen();
    Rect2 r = c->rect();
    Vec2 p[4] = {toView.Apply(r.min()), toView.Apply({r.x + r.width, r.y}), toView.Apply({r.x, r.y + r.height}),
                 toView.Apply(r.max())};
    // Takes the box around all four corners, since a rotation or mirroring between the two spaces
    // can make any corner the lowest or leftmost.
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (auto& q : p) {
        x0 = std::min(x0, q.x); x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y); y1 = std::max(y1, q.y);
    }
    cb = {x0, y0, x1 - x0, y1 - y0};
}

// Returns what must be added, after moving the content by delta, to bring it back within its ends;
// zero means the move is fine as it is. With a view from 0 to 300 and content from 20 to 520, the
// bottom has risen too far and off.y is -20. A switched-off axis gives 0.
Vec2 ScrollRect::CalculateOffset(Vec2 delta) const {
    Vec2 off{};
    if (movementType == MovementType::Unrestricted) return off;
    Rect2 view, cb;
    Bounds(view, cb);
    cb.x += delta.x;
    cb.y += delta.y;
    if (horizontal) {
        if (cb.width <= view.width) off.x = view.x - cb.x;  // short content sits at the left
        else if (cb.x > view.x) off.x = view.x - cb.x;
        else if (cb.x + cb.width < view.x + view.width) off.x = (view.x + view.width) - (cb.x + cb.width);
    }
    if (vertical) {
        float ctop = cb.y + cb.height, vtop = view.y + view.height;
        if (cb.height <= view.height) off.y = vtop - ctop;  // short content sits at the top
        else if (ctop < vtop) off.y = vtop - ctop;
        else if (cb.y > view.y) off.y = view.y - cb.y;
    }
    return off;
}

// A switched-off axis keeps its present coordinate, so callers need not mask their moves. An
// unchanged position returns before the event, so listeners are not called while the content
// rests.
void ScrollRect::SetContentPosition(Vec2 p) {
    RectTransform* c = content.get();
    if (!c) return;
    if (!horizontal) p.x = c->anchoredPosition.x;
    if (!vertical) p.y = c->anchoredPosition.y;
    if (p == c->anchoredPosition) return;
    c->anchoredPosition = p;
    onValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::ScrollIntoView(RectTransform* item, float margin) {
    RectTransform* v = View();
    RectTransform* c = content.get();
    if (!v || !c || !item) return;
    Affine2 toView = v->LocalToScreen().Inverse() * item->LocalToScreen();
    Rect2 r = item->rect();
    Vec2 a = toView.Apply(r.min()), b = toView.Apply(r.max());
    float x0 = std::min(a.x, b.x) - margin, x1 = std::max(a.x, b.x) + margin;
    float y0 = std::min(a.y, b.y) - margin, y1 = std::max(a.y, b.y) + margin;
    Rect2 view = v->rect();
    Vec2 move{};
    // The top edge is tested first, and the left edge below, so an item larger than the view shows
    // its start. The margin is already part of the edges.
    if (vertical) {
        if (y1 > view.y + view.height) move.y = (view.y + view.height) - y1;
        else if (y0 < view.y) move.y = view.y - y0;
    }
    if (horizontal) {
        if (x0 < view.x) move.x = view.x - x0;
        else if (x1 > view.x + view.width) move.x = (view.x + view.width) - x1;
    }
    if (move == Vec2{}) return;
    StopMovement();
    Vec2 p = c->anchoredPosition + move;
    Vec2 off = CalculateOffset(move);  // never past the content's ends
    SetContentPosition(p + off);
}

void ScrollRect::ScrollByPage(int pages, float keep) {
    RectTransform* v = View();
    RectTransform* c = content.get();
    if (!v || !c || pages == 0) return;
    Rect2 view = v->rect();
    Vec2 move{};
    // Content moves up to show what lies below.
    if (vertical) move.y = static_cast<float>(pages) * std::max(1.0f, view.height - keep);
    else if (horizontal) move.x = -static_cast<float>(pages) * std::max(1.0f, view.width - keep);
    StopMovement();
    Vec2 off = CalculateOffset(move);  // never past the content's ends
    SetContentPosition(c->anchoredPosition + move + off);
}

bool ScrollRect::PointerLocal(Vec2 screen, Vec2& local) const {
    RectTransform* v = View();
    return v && v->ScreenPointToLocal(screen, local);
}

// The share of the hidden length that lies before the view's left or bottom edge: content 500 high
// in a view of 300, starting 50 below it, gives 50 / 200 = 0.25. It is not clamped, so content
// pulled past its ends reads below 0 or above 1.
Vec2 ScrollRect::normalizedPosition() const {
    Rect2 view, cb;
    Bounds(view, cb);
    Vec2 n{0, 0};
    if (cb.width > view.width) n.x = (view.x - cb.x) / (cb.width - view.width);
    if (cb.height > view.height) n.y = (view.y - cb.y) / (cb.height - view.height);
    else n.y = 1.0f;  // nothing to scroll: at the top
    return n;
}

void ScrollRect::SetNormalizedPosition(Vec2 n) {
    RectTransform* c = content.get();
    if (!c) return;
    Rect2 view, cb;
    Bounds(view, cb);
    Vec2 p = c->anchoredPosition;
    if (horizontal && cb.width > view.width) {
        // The inverse of normalizedPosition: finds where the content's edge should lie, then
        // shifts the anchored position by the difference, so the content's pivot and anchors do
        // not matter.
        float want = view.x - std::clamp(n.x, 0.0f, 1.0f) * (cb.width - view.width);
        p.x += want - cb.x;
    }
    if (vertical && cb.height > view.height) {
        float want = view.y - std::clamp(n.y, 0.0f, 1.0f) * (cb.height - view.height);
        p.y += want - cb.y;
    }
    velocity_ = {};
    SetContentPosition(p);
}

void ScrollRect::SetVerticalNormalizedPosition(float v) { SetNormalizedPosition({normalizedPosition().x, v}); }
void ScrollRect::SetHorizontalNormalizedPosition(float h) { SetNormalizedPosition({h, normalizedPosition().y}); }

// A press stops the glide before any drag has begun.
void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { velocity_ = {}; }

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (!isActiveAndEnabled() || !content) return;
    if (dragging_) return;  // one finger scrolls at a time
    Vec2 local;
    if (!PointerLocal(e.position, local)) return;
    dragging_ = true;
    dragPointer_ = e.pointerId;
    // OnDrag works from this fixed pair of start points, not from step to step, so rounding and
    // the rubber pull do not build up.
    pointerStart_ = local;
    contentStart_ = content->anchoredPosition;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!dragging_ || e.pointerId != dragPointer_ || !content) return;
    Vec2 local;
    if (!PointerLocal(e.position, local)) return;
    Vec2 pos = contentStart_ + (local - pointerStart_);
    // The offset is asked for the whole step from the present position. Adding it puts the content
    // exactly at its end; for Elastic the lines below then let a reduced part of the overshoot
    // back in.
    Vec2 off = CalculateOffset(pos - content->anchoredPosition);
    pos += off;
    if (movementType == MovementType::Elastic) {
        Rect2 view, cb;
        Bounds(view, cb);
        if (off.x != 0) pos.x -= RubberDelta(off.x, view.width);
        if (off.y != 0) pos.y -= RubberDelta(off.y, view.height);
    }
    SetContentPosition(pos);
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
    // Another pointer's release must not end the drag that dragPointer_ owns.
    if (e.pointerId == dragPointer_) {
        dragging_ = false;
        dragPointer_ = -99;
    }
}

void ScrollRect::OnScroll(PointerEventData& e) {
    if (!isActiveAndEnabled() || !content) return;
    Vec2 d = e.scrollDelta;
    // Wheel away from the player shows what is above (or to the left).
    if (vertical && !horizontal && d.y == 0) d.y = d.x;
    if (horizontal && !vertical && d.x == 0) d.x = d.y;
    Vec2 pos = content->anchoredPosition;
    pos.y -= d.y * scrollSensitivity;
    pos.x += d.x * scrollSensitivity;
    if (movementType != MovementType::Unrestricted) pos += CalculateOffset(pos - content->anchoredPosition);
    velocity_ = {};
    SetContentPosition(pos);
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.get();
    if (!c) return;
    float dt = Time::unscaledDeltaTime();
    // Velocity is a distance divided by dt further down, so a frame without time is skipped.
    if (dt <= 0) return;
    Vec2 off = CalculateOffset({});
    if (!dragging_ && (off != Vec2{} || velocity_ != Vec2{})) {
        Vec2 pos = c->anchoredPosition;
        for (int axis = 0; axis < 2; ++axis) {
            float& p = axis == 0 ? pos.x : pos.y;
            float& v = axis == 0 ? velocity_.x : velocity_.y;
            float o = axis == 0 ? off.x : off.y;
            // Past an end the spring takes this axis over from the glide. SmoothDamp carries the
            // velocity on, so a flick that overshoots slows and returns without a jolt.
            if (movementType == MovementType::Elastic && o != 0) {
                p = mathf::SmoothDamp(p, p + o, v, elasticity, 1e30f, dt);
                if (std::fabs(v) < 1) v = 0;
            } else if (inertia) {
                // The power makes the decay independent of frame rate: at 0.135, a speed of 1000
                // falls to 135 after one second, however many frames that took. Below 1 unit per
                // second it is cut to 0, as the decay alone would never end.
                v *= std::pow(decelerationRate, dt);
                if (std::fabs(v) < 1) v = 0;
                p += v * dt;
            } else {
                v = 0;
            }
        }
        if (movementType == MovementType::Clamped) pos += CalculateOffset(pos - c->anchoredPosition);
        SetContentPosition(pos);
    }
    // Samples the drag's speed for the glide after release. Blending by dt * 10 smooths uneven
    // pointer steps: a 0.02 s frame takes in a fifth of the new speed. hasPrev_ keeps the first
    // frame from measuring against an unset position.
    if (dragging_ && inertia && hasPrev_) {
        Vec2 nv = (c->anchoredPosition - prevPosition_) / dt;
        velocity_ = Vec2::Lerp(velocity_, nv, std::min(1.0f, dt * 10.0f));
    }
    prevPosition_ = c->anchoredPosition;
    hasPrev_ = true;
}

// Clearing dragging_ makes OnDrag ignore the pointer that held the content until a new
// OnBeginDrag.
void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity_ = {};
}

}  // namespace orin
