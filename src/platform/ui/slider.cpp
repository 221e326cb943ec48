/*
 * Holds a value within a range and shows it through the anchors of the fill and handle rectangles.
 * Pointer presses and drags become a fraction of a track, and move commands become steps; both end
 * in a new value that is clamped, drawn and then announced if it changed. The drawing goes through
 * normalizedValue, so it does not depend on the range's units.
 */
#include "platform/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/game_object.h"

namespace orin {

float Slider::Clamp(float v) const {
    // The limits may be given in either order, as std::clamp needs lo <= hi. NaN and both
    // infinities become the lower limit.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    if (!std::isfinite(v)) v = lo;
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

float Slider::normalizedValue() const {
    // An empty range would divide by zero. A descending range works: from 10 to 0, the value 7.5
    // gives -2.5 / -10 = 0.25.
    if (std::fabs(maxValue - minValue) < 1e-9f) return 0.0f;
    return std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float n) { SetValue(minValue + (maxValue - minValue) * std::clamp(n, 0.0f, 1.0f)); }

// Clamps the value again after the limits have changed, notifying listeners if that moves it.
void Slider::Refresh() { Set(value_, true); }

void Slider::Set(float v, bool notify) {
    float nv = Clamp(v);
    bool changed = nv != value_;
    // Value and visuals are updated before the event, so a listener that reads the slider sees the
    // new state.
    value_ = nv;
    UpdateVisuals();
    if (changed && notify) onValueChanged.Invoke(value_);
}

void Slider::UpdateVisuals() {
    float n = normalizedValue();
    int axis = horizontal() ? 0 : 1;
    if (RectTransform* f = fillRect.get()) {
        Vec2 mn{0, 0}, mx{1, 1};
        // At n = 0.25 a reversed fill spans 0.75 to 1 and the handle stands at 0.75; otherwise
        // they are 0 to 0.25 and 0.25.
        if (reversed()) (axis == 0 ? mn.x : mn.y) = 1.0f - n;
        else (axis == 0 ? mx.x : mx.y) = n;
        f->anchorMin = mn;
        f->anchorMax = mx;
    }
    if (RectTransform* h = handleRect.get()) {
        float p = reversed() ? 1.0f - n : n;
        Vec2 mn{0, 0}, mx{1, 1};
        (axis == 0 ? mn.x : mn.y) = p;
        (axis == 0 ? mx.x : mx.y) = p;
        h->anchorMin = mn;
        h->anchorMax = mx;
    }
}

void Slider::SetFromPointer(Vec2 screen) {
    // Positions along the handle's track (or the fill's) map to the value.
    RectTransform* track = nullptr;
    // The parent is measured because the handle's own rectangle moves with the value, which would
    // shift the scale under the pointer.
    if (RectTransform* h = handleRect.get()) {
        if (GameObject* p = h->gameObject()->parentObject()) track = p->GetComponent<RectTransform>();
    }
    if (!track)
        if (RectTransform* f = fillRect.get())
            if (GameObject* p = f->gameObject()->parentObject()) track = p->GetComponent<RectTransform>();
    if (!track) track = GetComponent<RectTransform>();
    if (!track) return;
    Vec2 local;
    if (!track->ScreenPointToLocal(screen, local)) return;
    Rect2 r = track->rect();
    // On a track from -100 with width 200, a local x of 50 gives 0.75, or 0.25 when reversed.
    float n = horizontal() ? (r.width > 0 ? (local.x - r.x) / r.width : 0.0f)
                           : (r.height > 0 ? (local.y - r.y) / r.height : 0.0f);
    n = std::clamp(n, 0.0f, 1.0f);
    if (reversed()) n = 1.0f - n;
    SetNormalizedValue(n);
}

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (IsInteractable()) SetFromPointer(e.position);
}

void Slider::OnDrag(PointerEventData& e) {
    if (IsInteractable()) SetFromPointer(e.position);
}

// Without the threshold, the handle follows small movements from the start.
void Slider::OnInitializePotentialDrag(PointerEventData& e) { e.useDragThreshold = false; }

bool Slider::OnMove(MoveDirection d) {
    if (!IsInteractable()) return false;
    bool h = horizontal();
    // A tenth of the range, or 1 for whole numbers. A move along the slider's axis returns true
    // even at the end of the range, and one across it returns false.
    float step = wholeNumbers ? 1.0f : (maxValue - minValue) * 0.1f;
    if (reversed()) step = -step;
    if (h && (d == MoveDirection::Left || d == MoveDirection::Right)) {
        SetValue(value_ + (d == MoveDirection::Right ? step : -step));
        return true;
    }
    if (!h && (d == MoveDirection::Up || d == MoveDirection::Down)) {
        SetValue(value_ + (d == MoveDirection::Up ? step : -step));
        return true;
    }
    return false;
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    // Written directly, so enabling the slider raises no event.
    value_ = Clamp(value_);
    UpdateVisuals();
}

// Repeated each frame so that limits or rectangles changed directly show without a call to
// Refresh.
void Slider::LateUpdate() { UpdateVisuals(); }

}  // namespace orin
