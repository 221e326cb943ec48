/*
 * Keeps counts of pointers inside and down plus a selected flag, and derives one visual state from
 * them. The event handlers change those inputs and call ApplyState, which starts a tint fade when
 * the state differs; Update calls it too, because canvas groups and the interactable flag can
 * change without an event, and then advances the fade and the scale. Enabled instances are listed
 * in a shared registry that an engine reset hook clears.
 */
#include "platform/ui/selectable.h"

#include <algorithm>

#include "platform/engine/engine_core.h"
#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/event_system.h"

namespace orin {

namespace {
std::vector<Selectable*>& Registry() {
    static std::vector<Selectable*> v;
    return v;
}
[[maybe_unused]] const bool kReset = [] {
    Engine::AddResetHook([] { Registry().clear(); });
    return true;
}();
}  // namespace

// This is the live list: enabling or disabling a control changes it, so a loop that may do either
// needs its own copy.
const std::vector<Selectable*>& Selectable::All() { return Registry(); }

bool Selectable::IsInteractable() const {
    if (!interactable) return false;
    for (GameObject* g = gameObject(); g; g = g->parentObject()) {
        bool stop = false;
        for (auto& c : g->components()) {
            auto* cg = dynamic_cast<CanvasGroup*>(c.get());
            if (!cg || !cg->enabled()) continue;
            if (!cg->interactable) return false;
            // Only noted here, so other groups on the same object are still checked; the walk up
            // ends after this object.
            if (cg->ignoreParentGroups) stop = true;
        }
        if (stop) break;
    }
    return true;
}

// The order is the priority: disabled beats pressed, pressed beats hover, hover beats selection. A
// pointer held down but moved off the control does not count as pressed.
Selectable::State Selectable::CurrentState() const {
    if (!IsInteractable()) return State::Disabled;
    if (IsPressed()) return State::Pressed;
    if (pointersInside_ > 0) return State::Highlighted;
    EventSystem* es = EventSystem::current();
    if (selected_ && es && es->showSelection) return State::Selected;
    return State::Normal;
}

void Selectable::Select() {
    if (EventSystem* es = EventSystem::current()) es->SetSelectedGameObject(gameObject());
}

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
    auto& r = Registry();
    if (std::find(r.begin(), r.end(), this) == r.end()) r.push_back(this);
    // Forgets the state from before the control was disabled, and the instant call sets the tint
    // without a fade.
    stateKnown_ = false;
    ApplyState(true);
}

void Selectable::OnDisable() {
    auto& r = Registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
    // Exit and up events may not arrive once disabled, and leftover counts would show the control
    // as hovered or pressed when it returns.
    pointersInside_ = pointersDown_ = 0;
    if (auto* rt = GetComponent<RectTransform>()) rt->visualScale = 1.0f;
    if (selected_) {
        // Clears the event system's selection only if it still points here, so a selection that
        // has moved on is left alone.
        if (EventSystem* es = EventSystem::current(); es && es->currentSelectedGameObject() == gameObject())
            es->SetSelectedGameObject(nullptr);
        selected_ = false;
    }
    if (targetGraphic) targetGraphic->tint = Color::White();
}

void Selectable::ApplyStateNow() { ApplyState(true); }

void Selectable::ApplyState(bool instant) {
    State s = CurrentState();
    if (stateKnown_ && s == lastState_ && !instant) return;
    stateKnown_ = true;
    lastState_ = s;
    Color c = colors.normalColor;
    switch (s) {
        case State::Normal: c = colors.normalColor; break;
        case State::Highlighted: c = colors.highlightedColor; break;
        case State::Pressed: c = colors.pressedColor; break;
        case State::Selected: c = colors.selectedColor; break;
        case State::Disabled: c = colors.disabledColor; break;
    }
    c = c * colors.colorMultiplier;
    if (transition != Transition::ColorTint) c = Color::White();
    Graphic* g = targetGraphic.get();
    // Starts from the tint now on screen, so a change of state in mid-fade continues without a
    // jump.
    tintFrom_ = g ? g->tint : c;
    tintTo_ = c;
    // The huge time marks the fade as finished, which makes the next line set the colour at once
    // and Update leave it alone.
    tintTime_ = (instant || colors.fadeDuration <= 0) ? 1e9f : 0.0f;
    if (g && tintTime_ >= colors.fadeDuration) g->tint = c;
}

void Selectable::Update() {
    ApplyState(false);
    float dt = Time::unscaledDeltaTime();  // controls answer while the game is paused
    if (Graphic* g = targetGraphic.get(); g && tintTime_ < colors.fadeDuration) {
        tintTime_ += dt;
        g->tint = Color::Lerp(tintFrom_, tintTo_, tintTime_ / std::max(1e-4f, colors.fadeDuration));
    }
    if (pressedScale != 1.0f || selectedScale != 1.0f)
        if (auto* rt = GetComponent<RectTransform>()) {
            State s = CurrentState();
            float target = s == State::Pressed ? pressedScale : s == State::Selected ? selectedScale : 1.0f;
            // Closes a share of the gap per frame: half at 0.02 s, and all of it from 0.04 s,
            // where the cap prevents overshooting.
            float k = std::min(1.0f, dt * 25.0f);
            rt->visualScale += (target - rt->visualScale) * k;
        }
}

void Selectable::OnPointerEnter(PointerEventData&) {
    ++pointersInside_;
    ApplyState(false);
}
void Selectable::OnPointerExit(PointerEventData&) {
    // Held at 0, since an exit can follow an OnDisable that has already reset the count.
    pointersInside_ = std::max(0, pointersInside_ - 1);
    ApplyState(false);
}
void Selectable::OnPointerDown(PointerEventData&) {
    ++pointersDown_;
    if (IsInteractable() && navigable) Select();
    ApplyState(false);
}
void Selectable::OnPointerUp(PointerEventData&) {
    pointersDown_ = std::max(0, pointersDown_ - 1);
    ApplyState(false);
}
void Selectable::OnSelect() {
    selected_ = true;
    ApplyState(false);
}
void Selectable::OnDeselect() {
    selected_ = false;
    ApplyState(false);
}

}  // namespace orin
