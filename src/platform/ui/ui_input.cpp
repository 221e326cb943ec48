#include "platform/ui/ui_input.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/engine/input.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/input_field.h"
#include "platform/ui/selectable.h"

namespace orin {

using ui_detail::Execute;
using ui_detail::FindHandler;

namespace {

bool Reachable(const UiNode& n, bool on) { return on || (n.canvas && n.canvas->alwaysInteractive); }

// The objects from hit up to the root that take enter/exit notices.
std::vector<GameObject*> EnterChain(GameObject* hit) {
    std::vector<GameObject*> out;
    for (GameObject* g = hit; g; g = g->parentObject())
        for (auto& c : g->components())
            if (c->enabled() && dynamic_cast<IPointerEnterHandler*>(c.get())) {
                out.push_back(g);
                break;
            }
    return out;
}

}  // namespace

GameObject* UiInputDispatcher::Raycast(const std::vector<UiNode>& nodes, Vec2 pos, bool on) const {
    for (size_t i = nodes.size(); i-- > 0;) {
        const UiNode& n = nodes[i];
        if (!n.blocksRaycasts || !Reachable(n, on)) continue;
        if (n.clipped && !n.clip.Contains(pos)) continue;
        Vec2 local;
        bool haveLocal = false;
        for (auto& c : n.go->components()) {
            auto* g = ui_detail::As<Graphic>(c.get(), ui_detail::kGraphic);
            if (!g || !g->enabled() || !g->raycastTarget || g->DestroyRequested()) continue;
            if (!haveLocal) {
                if (std::fabs(n.toScreen.Determinant()) < 1e-12f) break;
                local = n.toScreen.Inverse().Apply(pos);
                haveLocal = true;
            }
            if (g->HitTest(local, n.rect)) return n.go;
        }
    }
    return nullptr;
}

bool UiInputDispatcher::AnyPointerOverUi() const {
    for (auto& [id, p] : pointers_)
        if (p.active && p.enter) return true;
    return static_cast<bool>(hover_.enter);
}

std::vector<GameObject*> UiInputDispatcher::PressedObjects() const {
    std::vector<GameObject*> out;
    for (auto& [id, p] : pointers_)
        if (p.active && p.press) out.push_back(p.press.get());
    return out;
}

bool UiInputDispatcher::HasWork() const {
    if (!Input::touches().empty() || !pointers_.empty() || hover_.enter || Input::mouseScroll() != 0) return true;
    Vec2 m = Input::mousePosition();
    if (m != lastMouse_ && (mouseSeen_ || m != Vec2{})) return true;
    for (Key k : {Key::Left, Key::Right, Key::Up, Key::Down, Key::Enter})
        if (Input::GetKeyDown(k)) return true;
    for (GamepadButton b : {GamepadButton::DPadLeft, GamepadButton::DPadRight, GamepadButton::DPadUp,
                            GamepadButton::DPadDown, GamepadButton::A})
        if (Input::GetGamepadButtonDown(b)) return true;
    return false;
}

void UiInputDispatcher::UpdateEnter(Pointer& p, GameObject* hit) {
    p.enter = hit;
    p.data.pointerEnter = hit;
    std::vector<GameObject*> now = hit ? EnterChain(hit) : std::vector<GameObject*>{};
    std::vector<Ref<GameObject>> keep;
    for (auto& old : p.entered) {
        GameObject* g = old.get();
        if (!g) continue;
        if (std::find(now.begin(), now.end(), g) == now.end())
            Execute<IPointerExitHandler>(g, [&](IPointerExitHandler& h) { h.OnPointerExit(p.data); });
        else
            keep.push_back(old);
    }
    for (GameObject* g : now) {
        bool had = std::any_of(keep.begin(), keep.end(), [&](const Ref<GameObject>& r) { return r.get() == g; });
        if (had) continue;
        Ref<GameObject> rg(g);
        Execute<IPointerEnterHandler>(g, [&](IPointerEnterHandler& h) { h.OnPointerEnter(p.data); });
        if (rg) keep.push_back(rg);
    }
    p.entered = std::move(keep);
}

void UiInputDispatcher::Press(Pointer& p, const std::vector<UiNode>& nodes, bool on) {
    GameObject* hit = Raycast(nodes, p.data.position, on);
    UpdateEnter(p, hit);
    p.data.pressPosition = p.data.position;
    p.data.delta = {};
    p.data.eligibleForClick = true;
    p.data.dragging = false;
    p.data.useDragThreshold = true;
    p.data.rawPointerPress = hit;
    p.active = true;
    EventSystem* es = EventSystem::current();
    if (es) es->showSelection = false;
    if (!hit) {
        if (es) es->SetSelectedGameObject(nullptr);
        p.press.reset();
        p.drag.reset();
        p.data.pointerPress = p.data.pointerDrag = nullptr;
        return;
    }
    GameObject* press = FindHandler<IPointerDownHandler>(hit);
    if (!press) press = FindHandler<IPointerClickHandler>(hit);
    // Pressing anything but the selection ends it (an input field stops editing).
    if (es && es->currentSelectedGameObject() && es->currentSelectedGameObject() != press)
        es->SetSelectedGameObject(nullptr);
    p.press = press;
    p.data.pointerPress = press;
    if (press) Execute<IPointerDownHandler>(press, [&](IPointerDownHandler& h) { h.OnPointerDown(p.data); });
    GameObject* drag = FindHandler<IDragHandler>(hit);
    p.drag = drag;
    p.data.pointerDrag = drag;
    if (drag)
        Execute<IInitializePotentialDragHandler>(
            drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(p.data); });
}

void UiInputDispatcher::Move(Pointer& p, const std::vector<UiNode>& nodes, bool on) {
    UpdateEnter(p, Raycast(nodes, p.data.position, on));
    GameObject* drag = p.drag.get();
    if (!drag) return;
    if (!p.data.dragging) {
        float travel = Vec2::Distance(p.data.pressPosition, p.data.position);
        EventSystem* es = EventSystem::current();
        float threshold = es ? es->pixelDragThreshold : 10.0f;
        if (p.data.delta == Vec2{} || (p.data.useDragThreshold && travel < threshold)) return;
        Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(p.data); });
        p.data.dragging = true;
        // The press belongs to the drag now: the control it started on gets no click.
        GameObject* press = p.press.get();
        if (press && press != drag) {
            Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(p.data); });
            p.data.eligibleForClick = false;
            p.press.reset();
            p.data.pointerPress = nullptr;
        }
    }
    if (GameObject* d = p.drag.get())
        Execute<IDragHandler>(d, [&](IDragHandler& h) { h.OnDrag(p.data); });
}

void UiInputDispatcher::Release(Pointer& p, const std::vector<UiNode>& nodes, bool on) {
    GameObject* hit = Raycast(nodes, p.data.position, on);
    if (GameObject* press = p.press.get()) {
        Ref<GameObject> rp(press);
        Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(p.data); });
        // A click needs the release over the same control that took the press.
        GameObject* clickTarget = hit ? FindHandler<IPointerClickHandler>(hit) : nullptr;
        if (rp && clickTarget == rp.get() && p.data.eligibleForClick) {
            ++p.data.clickCount;
            Execute<IPointerClickHandler>(rp.get(), [&](IPointerClickHandler& h) { h.OnPointerClick(p.data); });
        }
    }
    if (GameObject* drag = p.drag.get(); drag && p.data.dragging)
        Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(p.data); });
    p.press.reset();
    p.drag.reset();
    p.data.pointerPress = p.data.pointerDrag = nullptr;
    p.data.dragging = false;
    p.active = false;
    UpdateEnter(p, nullptr);  // a lifted finger is over nothing
}

void UiInputDispatcher::CancelAll() {
    if (processing_) {
        cancelPending_ = true;  // the pointer being handled is still in use
        return;
    }
    CancelNow();
}

void UiInputDispatcher::CancelNow() {
    for (auto& entry : pointers_) {
        auto& p = entry.second;  // a plain reference: lambdas may capture it (clang 14 cannot capture bindings)
        if (GameObject* press = p.press.get())
            Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(p.data); });
        if (GameObject* drag = p.drag.get(); drag && p.data.dragging)
            Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(p.data); });
        UpdateEnter(p, nullptr);
    }
    pointers_.clear();
    UpdateEnter(hover_, nullptr);
}

void UiInputDispatcher::Select(GameObject* go) {
    if (EventSystem* es = EventSystem::current()) es->SetSelectedGameObject(go);
}

void UiInputDispatcher::Navigate(const std::vector<UiNode>& nodes) {
    EventSystem* es = EventSystem::current();
    if (!es || !es->keyboardNavigation) return;
    GameObject* sel = es->currentSelectedGameObject();
    if (sel && (!sel->activeInHierarchy() || sel->DestroyRequested())) sel = nullptr;
    if (sel)
        if (auto* field = sel->GetComponent<InputField>(); field && field->isFocused()) return;  // typing owns the keys

    MoveDirection dir = MoveDirection::None;
    if (Input::GetKeyDown(Key::Left) || Input::GetGamepadButtonDown(GamepadButton::DPadLeft)) dir = MoveDirection::Left;
    else if (Input::GetKeyDown(Key::Right) || Input::GetGamepadButtonDown(GamepadButton::DPadRight)) dir = MoveDirection::Right;
    else if (Input::GetKeyDown(Key::Up) || Input::GetGamepadButtonDown(GamepadButton::DPadUp)) dir = MoveDirection::Up;
    else if (Input::GetKeyDown(Key::Down) || Input::GetGamepadButtonDown(GamepadButton::DPadDown)) dir = MoveDirection::Down;
    bool submit = Input::GetKeyDown(Key::Enter) || Input::GetGamepadButtonDown(GamepadButton::A);

    if (dir != MoveDirection::None) {
        // Candidates: active, interactable, navigable controls of the laid-out canvases.
        struct Cand { GameObject* go; Vec2 c; int order; };
        std::vector<Cand> cands;
        for (const UiNode& n : nodes) {
            if (!n.blocksRaycasts || !n.interactable) continue;
            auto* s = n.go->GetComponent<Selectable>();
            if (!s || !s->enabled() || !s->navigable || !s->IsInteractable()) continue;
            cands.push_back({n.go, n.toScreen.Apply(n.rect.center()), n.canvas ? n.canvas->sortingOrder : 0});
        }
        bool selValid = sel && std::any_of(cands.begin(), cands.end(), [&](const Cand& c) { return c.go == sel; });
        es->showSelection = true;
        if (!selValid) {
            // Nothing selected yet: the upper-left control of the top-most canvas.
            const Cand* best = nullptr;
            for (auto& c : cands)
                if (!best || c.order > best->order ||
                    (c.order == best->order && (c.c.y < best->c.y - 1 || (std::fabs(c.c.y - best->c.y) <= 1 && c.c.x < best->c.x))))
                    best = &c;
            if (best) Select(best->go);
        } else {
            bool consumed = false;
            ui_detail::Execute<IMoveHandler>(sel, [&](IMoveHandler& h) { consumed = h.OnMove(dir) || consumed; });
            if (!consumed) {
                Vec2 d = dir == MoveDirection::Left ? Vec2{-1, 0} : dir == MoveDirection::Right ? Vec2{1, 0}
                         : dir == MoveDirection::Up ? Vec2{0, -1} : Vec2{0, 1};
                Vec2 from{};
                for (auto& c : cands)
                    if (c.go == sel) from = c.c;
                const Cand* best = nullptr;
                float bestScore = 0;
                for (auto& c : cands) {
                    if (c.go == sel) continue;
                    Vec2 v = c.c - from;
                    float dot = Vec2::Dot(v, d);
                    if (dot <= 1e-3f) continue;
                    float score = dot / std::max(1e-3f, v.x * v.x + v.y * v.y);
                    if (score > bestScore) {
                        bestScore = score;
                        best = &c;
                    }
                }
                if (best) Select(best->go);
            }
        }
    }
    sel = es->currentSelectedGameObject();
    if (submit && sel && sel->activeInHierarchy())
        Execute<ISubmitHandler>(sel, [](ISubmitHandler& h) { h.OnSubmit(); });
}

void UiInputDispatcher::Process(const std::vector<UiNode>& nodes, bool on) {
    processing_ = true;
    struct Done {
        UiInputDispatcher* d;
        ~Done() {
            d->processing_ = false;
            if (d->cancelPending_) {
                d->cancelPending_ = false;
                d->CancelNow();
            }
        }
    } done{this};
    const auto& touches = Input::touches();
    // Fingers that are gone (or were never seen ending) let go.
    for (auto it = pointers_.begin(); it != pointers_.end();) {
        bool present = std::any_of(touches.begin(), touches.end(), [&](const Touch& t) { return t.fingerId == it->first; });
        if (!present) {
            if (it->second.active) Release(it->second, nodes, on);
            it = pointers_.erase(it);
        } else {
            ++it;
        }
    }
    for (const Touch& t : touches) {
        if (cancelPending_) break;
        Pointer& p = pointers_[t.fingerId];
        p.data.pointerId = t.fingerId;
        Vec2 prev = p.data.position;
        switch (t.phase) {
            case TouchPhase::Began:
                if (p.active) Release(p, nodes, on);
                p.data.position = t.position;
                Press(p, nodes, on);
                break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                if (!p.active) break;  // began while nobody listened
                p.data.position = t.position;
                p.data.delta = t.position - prev;
                Move(p, nodes, on);
                break;
            case TouchPhase::Ended:
            case TouchPhase::Canceled:
                if (!p.active) break;
                p.data.delta = t.position - prev;
                p.data.position = t.position;
                if (p.data.delta != Vec2{}) Move(p, nodes, on);
                Release(p, nodes, on);
                break;
        }
    }

    // The hovering mouse (desktop): highlights, and the wheel.
    Vec2 mouse = Input::mousePosition();
    if (mouse != lastMouse_) {
        if (lastMouse_.x >= 0 || mouse != Vec2{}) mouseSeen_ = true;
        lastMouse_ = mouse;
    }
    if (mouseSeen_) {
        hover_.data.pointerId = -1;
        hover_.data.position = mouse;
        UpdateEnter(hover_, Raycast(nodes, mouse, on));
    }
    float wheel = Input::mouseScroll();
    if (wheel != 0) {
        if (GameObject* hit = Raycast(nodes, mouse, on))
            if (GameObject* h = FindHandler<IScrollHandler>(hit)) {
                PointerEventData e;
                e.pointerId = -1;
                e.position = mouse;
                e.scrollDelta = {0, wheel};
                Execute<IScrollHandler>(h, [&](IScrollHandler& s) { s.OnScroll(e); });
            }
    }
    if (on) Navigate(nodes);
}

}  // namespace orin
