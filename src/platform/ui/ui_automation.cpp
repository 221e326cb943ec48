/*
 * Finds controls by path and operates them from code, but only after checking that a tap could get
 * there. Pressing, typing and slider moves all go through Reach, which collects the current UI
 * nodes, casts at the control's centre and yields either the handler or a reason for the log.
 * These calls act on the control at once, without the input layer. The touch functions instead
 * feed Input and do no lookup or check.
 */
#include "platform/ui/ui_automation.h"

#include <vector>

#include "platform/engine/engine_core.h"
#include "platform/engine/game_object.h"
#include "platform/engine/input.h"
#include "platform/engine/log.h"
#include "platform/ui/event_system.h"
#include "platform/ui/input_field.h"
#include "platform/ui/selectable.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_input.h"
#include "platform/ui/ui_system.h"

namespace orin::ui {

using ui_detail::Execute;
using ui_detail::FindHandler;

GameObject* FindByPath(const std::string& path) {
    // "Canvas/MainMenu/PlayButton" splits into the root "Canvas" and the rest
    // "MainMenu/PlayButton"; without a slash the whole path is the root's name.
    size_t slash = path.find('/');
    std::string root = path.substr(0, slash);
    std::string rest = slash == std::string::npos ? std::string{} : path.substr(slash + 1);
    GameObject* found = nullptr;
    GameObject* inactive = nullptr;  // active roots win over inactive ones of the same name
    Engine::Get().ForEachObject([&](GameObject* g) {
        if (found || g->DestroyRequested() || g->transform().parent() || g->name != root) return;
        GameObject* target = g;
        if (!rest.empty()) {
            Transform* t = g->transform().Find(rest);
            target = t ? t->gameObject() : nullptr;
        }
        // A root lacking the child is passed over, so another root of the same name can still
        // supply it.
        if (!target) return;
        // Only the root's own active flag is weighed; the target below it may still be inactive,
        // which Reach checks.
        if (g->activeSelf()) found = target;
        else if (!inactive) inactive = target;
    });
    return found ? found : inactive;
}

Vec2 ScreenPointOf(const std::string& path) {
    GameObject* go = FindByPath(path);
    auto* rt = go ? go->GetComponent<RectTransform>() : nullptr;
    return rt ? rt->ScreenCenter() : Vec2{-1, -1};
}

namespace {

// The control a tap at go's centre reaches, or the reason it reaches nothing.
GameObject* Reach(const std::string& path, std::string& why, Vec2& at) {
    GameObject* go = FindByPath(path);
    if (!go) { why = "no object at " + path; return nullptr; }
    if (!go->activeInHierarchy()) { why = path + " is not active"; return nullptr; }
    // Click handlers come first; a control that only reacts to being pressed down still counts.
    GameObject* handler = FindHandler<IPointerClickHandler>(go);
    if (!handler) handler = FindHandler<IPointerDownHandler>(go);
    if (!handler) { why = path + " is not a control"; return nullptr; }
    auto& ui = Engine::Get().GetSystem<UiSystem>();
    std::vector<UiNode> nodes;
    ui.Collect(nodes);
    const UiNode* node = nullptr;
    for (auto& n : nodes)
        if (n.go == go) node = &n;
    if (!node) { why = path + " is not on a canvas"; return nullptr; }
    at = node->toScreen.Apply(node->rect.center());
    bool on = EventSystem::current() != nullptr;
    GameObject* hit = ui.dispatcher().Raycast(nodes, at, on);
    if (!hit) {
        if (!on) why = "the input dispatcher is off";
        else if (node->clipped && !node->clip.Contains(at)) why = path + " is scrolled out of view";
        else why = path + " takes no pointer (no raycast target under it)";
        return nullptr;
    }
    // The cast may hit another object than go, such as a label on it; what matters is that both
    // lead to the same handler.
    GameObject* hitHandler = FindHandler<IPointerClickHandler>(hit);
    if (!hitHandler) hitHandler = FindHandler<IPointerDownHandler>(hit);
    if (hitHandler != handler) { why = path + " is covered by " + hit->name; return nullptr; }
    if (auto* s = handler->GetComponent<Selectable>(); s && !s->IsInteractable()) {
        why = path + " is not interactable";
        return nullptr;
    }
    return handler;
}

}  // namespace

std::string WhyNotPressable(const std::string& path) {
    std::string why;
    Vec2 at;
    Reach(path, why, at);
    return why;
}

bool PressByPath(const std::string& path) {
    std::string why;
    Vec2 at;
    GameObject* h = Reach(path, why, at);
    if (!h) {
        Log::Warning("Cannot press " + path + ": " + why);
        return false;
    }
    PointerEventData e;
    e.pointerId = 99;
    e.position = e.pressPosition = at;
    e.pointerPress = e.rawPointerPress = h;
    e.eligibleForClick = true;
    // Clears a selection held elsewhere before the press, but leaves it when the control itself is
    // selected.
    if (EventSystem* es = EventSystem::current(); es && es->currentSelectedGameObject() != h) es->SetSelectedGameObject(nullptr);
    // A handler may destroy the control, so up, click and exit each test this reference first. The
    // call still returns true then, as the press did arrive.
    Ref<GameObject> alive(h);
    Execute<IPointerEnterHandler>(h, [&](IPointerEnterHandler& x) { x.OnPointerEnter(e); });
    Execute<IPointerDownHandler>(h, [&](IPointerDownHandler& x) { x.OnPointerDown(e); });
    if (alive) Execute<IPointerUpHandler>(h, [&](IPointerUpHandler& x) { x.OnPointerUp(e); });
    if (alive) Execute<IPointerClickHandler>(h, [&](IPointerClickHandler& x) { x.OnPointerClick(e); });
    if (alive) Execute<IPointerExitHandler>(h, [&](IPointerExitHandler& x) { x.OnPointerExit(e); });
    return true;
}

bool TypeByPath(const std::string& path, const std::string& text, bool endEdit) {
    std::string why;
    Vec2 at;
    GameObject* h = Reach(path, why, at);
    InputField* f = h ? h->GetComponent<InputField>() : nullptr;
    if (!f) {
        // An empty reason means Reach succeeded but the handler has no InputField.
        Log::Warning("Cannot type into " + path + ": " + (why.empty() ? "not an input field" : why));
        return false;
    }
    f->ActivateInputField();
    if (!f->isFocused()) return false;
    f->TypeText(text);
    // Without endEdit the edit is left open for the caller to continue or close.
    if (endEdit) f->DeactivateInputField();
    return true;
}

bool SetSliderByPath(const std::string& path, float value) {
    std::string why;
    Vec2 at;
    GameObject* h = Reach(path, why, at);
    Slider* s = h ? h->GetComponent<Slider>() : nullptr;
    if (!s) {
        Log::Warning("Cannot move slider " + path + ": " + (why.empty() ? "not a slider" : why));
        return false;
    }
    // Sets the value directly, with no pointer events; the reachability check above is what ties
    // it to a player's drag.
    s->SetValue(value);
    return true;
}

void TouchDown(Vec2 p, int finger) { Input::FeedTouch(finger, TouchPhase::Began, p); }
void TouchMove(Vec2 p, int finger) { Input::FeedTouch(finger, TouchPhase::Moved, p); }
void TouchUp(Vec2 p, int finger) { Input::FeedTouch(finger, TouchPhase::Ended, p); }

}  // namespace orin::ui
