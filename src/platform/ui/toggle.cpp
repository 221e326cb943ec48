/*
 * Keeps a switch's state in step with its check mark and its group. Taps, submits and setters all
 * end in Set, which stores the new state before turning to the group, because the group reads it
 * while switching others off. The toggle's own listeners hear last, once the graphic is right.
 */
#include "platform/ui/toggle.h"

#include "platform/engine/game_object.h"
#include "platform/ui/toggle_group.h"

namespace orin {

void Toggle::SetGroup(ToggleGroup* g) {
    if (group_.get() == g) return;
    if (auto* old = group_.get()) old->UnregisterToggle(this);
    group_ = g;
    if (g) {
        // Registers before announcing: the others may go off only if the group already finds this
        // toggle on.
        g->RegisterToggle(this);
        if (isOn_) g->NotifyToggleOn(this, true);
    }
}

void Toggle::Set(bool on, bool notify) {
    if (isOn_ == on) {
        ShowGraphic();
        return;
    }
    isOn_ = on;
    ToggleGroup* g = group_.get();
    if (g && g->isActiveAndEnabled() && isActiveAndEnabled()) {
        if (isOn_ || (!g->AnyTogglesOn() && !g->allowSwitchOff)) {
            bool refused = !isOn_;
            isOn_ = true;
            g->NotifyToggleOn(this, notify);
            if (refused) {  // the last one on stays on: nothing changed
                ShowGraphic();
                return;
            }
        }
    }
    ShowGraphic();
    if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::ShowGraphic() {
    if (Graphic* gr = graphic.get()) gr->rendererAlpha = isOn_ ? 1.0f : 0.0f;
}

bool Toggle::Press() {
    if (!isActiveAndEnabled() || !IsInteractable()) return false;
    SetIsOn(!isOn_);
    return true;
}

void Toggle::OnPointerClick(PointerEventData&) { Press(); }
void Toggle::OnSubmit() { Press(); }

void Toggle::OnEnable() {
    Selectable::OnEnable();
    ShowGraphic();
}

void Toggle::LateUpdate() { ShowGraphic(); }  // the check mark may have been assigned after creation

Toggle::~Toggle() {
    // The group holds raw pointers, so it must forget this one.
    if (auto* g = group_.get()) g->UnregisterToggle(this);
}

}  // namespace orin
