/*
 * Tracks which pointer ids hold a control and reports changes as onDown and onUp. Pointer events
 * only edit the id list; Update compares the held state with the last one reported, so a press and
 * release between two updates sends neither event. Disabling ends a reported hold at once.
 */
#include "platform/ui/hold_button.h"

#include <algorithm>

#include "platform/engine/game_object.h"
#include "platform/ui/rect_transform.h"

namespace orin {

void HoldButton::Add(int id) {
    if (id < 0) return;  // the hovering mouse holds nothing
    if (std::find(fingers_.begin(), fingers_.end(), id) == fingers_.end()) fingers_.push_back(id);
}

void HoldButton::Remove(int id) { fingers_.erase(std::remove(fingers_.begin(), fingers_.end(), id), fingers_.end()); }

void HoldButton::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    Add(e.pointerId);
}

void HoldButton::OnPointerUp(PointerEventData& e) {
    Selectable::OnPointerUp(e);
    Remove(e.pointerId);
}

void HoldButton::OnPointerEnter(PointerEventData& e) {
    Selectable::OnPointerEnter(e);
    // A finger that is down slid (back) onto this control from a hold control.
    if (e.pointerId >= 0 && e.pointerPress &&
        (e.pointerPress == gameObject() || e.pointerPress->GetComponent<HoldButton>()))
        Add(e.pointerId);
}

void HoldButton::OnPointerExit(PointerEventData& e) {
    Selectable::OnPointerExit(e);
    Remove(e.pointerId);
}

void HoldButton::OnDisable() {
    Selectable::OnDisable();
    fingers_.clear();
    if (wasDown_) {
        wasDown_ = false;
        onUp.Invoke();
    }
}

void HoldButton::Update() {
    Selectable::Update();
    // Losing interactability counts as a release even while fingers stay listed.
    bool down = isDown();
    if (auto* rt = GetComponent<RectTransform>(); rt && holdScale != 1.0f) {
        float target = down ? holdScale : 1.0f;
        // Covers half the remaining way each update: from 1 towards 0.92 it goes 0.96, then 0.94.
        rt->visualScale += (target - rt->visualScale) * 0.5f;
    }
    if (down != wasDown_) {
        wasDown_ = down;
        if (down) onDown.Invoke();
        else onUp.Invoke();
    }
}

}  // namespace orin
