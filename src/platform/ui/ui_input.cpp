/*
 * Turns touches, the mouse, keys and the gamepad into handler calls on UI objects, working from a
 * list of laid-out nodes in drawing order. Process runs it: it lets go of vanished fingers, sends
 * each touch through Press, Move and Release, then handles mouse hover, the wheel and lastly
 * keyboard focus in Navigate. Raycast picks the object for the pointer steps, FocusCandidates the
 * controls for focus, and both stop at an open dialog found by TopModal. Handlers may destroy
 * objects or ask for a cancel, so pointers hold Refs and CancelAll waits until Process ends.
 */
#include "platform/ui/ui_input.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/engine/input.h"
#include "platform/ui/canvas.h"
#include "platform/engine/time.h"
#include "platform/ui/event_system.h"
#include "platform/ui/focus/modal_panel.h"
#include "platform/ui/graphic.h"
#include "platform/ui/input_field.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/selectable.h"

namespace orin {

using ui_detail::Execute;
using ui_detail::FindHandler;

namespace {

// With input off, only nodes on a canvas marked alwaysInteractive still take the pointer.
bool Reachable(const UiNode& n, bool on) { return on || (n.canvas && n.canvas->alwaysInteractive); }

// The objects from hit up to the root that take enter/exit notices.
std::vector<GameObject*> EnterChain(GameObject* hit) {
    // Runs from the hit object outwards, so a child comes before its parents.
    std::vector<GameObject*> out;
    for (GameObject* g = hit; g; g = g->parentObject())
        for (auto& c : g->components())
            if (c->enabled() && dynamic_cast<IPointerEnterHandler*>(c.get())) {
                out.push_back(g);
                // One enabled handler is enough; without the break an object with two would be
                // listed, and notified, twice.
                break;
            }
    return out;
}

}  // namespace

namespace ui_detail {

// An object counts as within itself, and a null go gives false.
bool IsWithin(const GameObject* go, const GameObject* root) {
    for (const GameObject* g = go; g; g = g->parentObject())
        if (g == root) return true;
    return false;
}

// Returns the index of the dialog drawn last, or -1 with none open. With dialogs at 4 and 9 it
// gives 9, or 4 once the one at 9 has faded to alpha 0.01.
int TopModal(const std::vector<UiNode>& nodes) {
    // The test comes before the decrement: three nodes give 2, 1, 0, and an empty list ends at
    // once instead of wrapping the unsigned index.
    for (size_t i = nodes.size(); i-- > 0;) {
        // A dialog faded out or letting the pointer through is not holding the screen.
        if (nodes[i].alpha <= 0.01f || !nodes[i].blocksRaycasts) continue;
        if (auto* m = nodes[i].go->GetComponent<ModalPanel>(); m && m->enabled()) return static_cast<int>(i);
    }
    return -1;
}

// Collects the controls that keys may focus, in node order. The result points into nodes, so it is
// good only while that vector stays unchanged.
std::vector<const UiNode*> FocusCandidates(const std::vector<UiNode>& nodes) {
    std::vector<const UiNode*> out;
    int modal = TopModal(nodes);
    const GameObject* root = modal >= 0 ? nodes[static_cast<size_t>(modal)].go : nullptr;
    Vec2 screen = UiSystem::ScreenSize();
    // Nodes before the dialog are skipped by the starting index, and later ones outside it by
    // IsWithin below.
    for (size_t i = modal >= 0 ? static_cast<size_t>(modal) : 0; i < nodes.size(); ++i) {
        const UiNode& n = nodes[i];
        if (!n.blocksRaycasts || !n.interactable || n.alpha < 0.05f) continue;
        if (root && !IsWithin(n.go, root)) continue;
        auto* s = n.go->GetComponent<Selectable>();
        if (!s || !s->enabled() || !s->navigable || !s->IsInteractable()) continue;
        // A control whose own picture is switched off or see-through is not there for the player.
        if (Graphic* g = s->targetGraphic.get(); g && (!g->enabled() || g->color.a * n.alpha < 0.05f)) continue;
        // Only the centre is tested against the screen, and the clip rectangle is not looked at. A
        // control scrolled out of its list can thus stay a candidate, which is why Navigate
        // scrolls the focused one into view.
        Vec2 c = n.toScreen.Apply(n.rect.center());
        if (c.x < 0 || c.y < 0 || c.x > screen.x || c.y > screen.y) continue;  // off the screen
        out.push_back(&n);
    }
    return out;
}

}  // namespace ui_detail

// Walks from the last drawn node to the first, so the topmost hit wins. Returns null when nothing
// takes the point.
GameObject* UiInputDispatcher::Raycast(const std::vector<UiNode>& nodes, Vec2 pos, bool on) const {
    int modal = ui_detail::TopModal(nodes);
    for (size_t i = nodes.size(); i-- > 0;) {
        // With no dialog modal is -1 and this never fires. Otherwise the dialog's own node is
        // still tested, and so is whatever is drawn after it.
        if (static_cast<int>(i) < modal) break;  // beneath an open dialog
        const UiNode& n = nodes[i];
        if (!n.blocksRaycasts || !Reachable(n, on)) continue;
        // The clip is compared with the untransformed position, before the cost of inverting a
        // matrix.
        if (n.clipped && !n.clip.Contains(pos)) continue;
        Vec2 local;
        bool haveLocal = false;
        for (auto& c : n.go->components()) {
            auto* g = ui_detail::As<Graphic>(c.get(), ui_detail::kGraphic);
            if (!g || !g->enabled() || !g->raycastTarget || g->DestroyRequested()) continue;
            // The local point is worked out once per node, and only if a graphic there can be hit.
            // A node scaled to nothing has no inverse, so the break leaves its components and the
            // search goes on with the next node.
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

// Counts an object under the pointer even if it handles no enter notices, because enter holds the
// raw hit.
bool UiInputDispatcher::AnyPointerOverUi() const {
    for (auto& [id, p] : pointers_)
        if (p.active && p.enter) return true;
    return static_cast<bool>(hover_.enter);
}

// One entry per pressing pointer, so two fingers on one button list it twice.
std::vector<GameObject*> UiInputDispatcher::PressedObjects() const {
    std::vector<GameObject*> out;
    for (auto& [id, p] : pointers_)
        if (p.active && p.press) out.push_back(p.press.get());
    return out;
}

// A cheap test of whether this frame needs Process at all. Leftover pointers and a hovered object
// count as work even without new input, since they still have releases and exits to receive.
bool UiInputDispatcher::HasWork() const {
    if (!Input::touches().empty() || !pointers_.empty() || hover_.enter || Input::mouseScroll() != 0) return true;
    Vec2 m = Input::mousePosition();
    // Until a mouse has been seen, a position of exactly zero does not count as movement.
    if (m != lastMouse_ && (mouseSeen_ || m != Vec2{})) return true;
    if (ModalPanel::focusPending() || heldDir_ != MoveDirection::None) return true;
    // A held direction matters to menus only (gameplay steers with it): no layout walk for it
    // while driving.
    EventSystem* es = EventSystem::current();
    if (es && (es->keyboardNavigation || ModalPanel::openCount() > 0) && HeldDirection() != MoveDirection::None)
        return true;
    for (Key k : {Key::Left, Key::Right, Key::Up, Key::Down, Key::Enter, Key::Space, Key::Tab, Key::W, Key::A, Key::S,
                  Key::D})
        if (Input::GetKeyDown(k)) return true;
    for (GamepadButton b : {GamepadButton::DPadLeft, GamepadButton::DPadRight, GamepadButton::DPadUp,
                            GamepadButton::DPadDown, GamepadButton::A})
        if (Input::GetGamepadButtonDown(b)) return true;
    return false;
}

// Compares the objects entered before with those under the pointer now, sending exits first and
// enters second. Going from button A to button B in a panel P that also listens, {A, P} becomes
// {B, P}: A gets an exit, B an enter and P nothing.
void UiInputDispatcher::UpdateEnter(Pointer& p, GameObject* hit) {
    p.enter = hit;
    p.data.pointerEnter = hit;
    std::vector<GameObject*> now = hit ? EnterChain(hit) : std::vector<GameObject*>{};
    std::vector<Ref<GameObject>> keep;
    for (auto& old : p.entered) {
        GameObject* g = old.get();
        // An object destroyed since the last update just drops out, with no exit call.
        if (!g) continue;
        if (std::find(now.begin(), now.end(), g) == now.end())
            Execute<IPointerExitHandler>(g, [&](IPointerExitHandler& h) { h.OnPointerExit(p.data); });
        else
            keep.push_back(old);
    }
    for (GameObject* g : now) {
        bool had = std::any_of(keep.begin(), keep.end(), [&](const Ref<GameObject>& r) { return r.get() == g; });
        if (had) continue;
        // The enter handler may destroy its own object; only a survivor is remembered and owed an
        // exit later.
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
    // Set anew for each press. While it is false, Move starts a drag on any movement, however
    // short.
    p.data.useDragThreshold = true;
    p.data.rawPointerPress = hit;
    p.active = true;
    EventSystem* es = EventSystem::current();
    if (es) es->showSelection = false;
    // A press on empty space clears the selection and leaves the pointer active with nothing
    // pressed, so its later moves only update enter and exit.
    if (!hit) {
        if (es) es->SetSelectedGameObject(nullptr);
        p.press.reset();
        p.drag.reset();
        p.data.pointerPress = p.data.pointerDrag = nullptr;
        return;
    }
    GameObject* press = FindHandler<IPointerDownHandler>(hit);
    // An object that handles clicks but not presses must still be stored as the press, because
    // Release clicks only what was pressed.
    if (!press) press = FindHandler<IPointerClickHandler>(hit);
    // Pressing anything but the selection ends it (an input field stops editing).
    if (es && es->currentSelectedGameObject() && es->currentSelectedGameObject() != press)
        es->SetSelectedGameObject(nullptr);
    p.press = press;
    p.data.pointerPress = press;
    if (press) Execute<IPointerDownHandler>(press, [&](IPointerDownHandler& h) { h.OnPointerDown(p.data); });
    // Looked up apart from the press, so the two can be different objects, such as a button and
    // the list around it.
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
        // Example with a threshold of 10: pressed at (100, 100), a pointer at (103, 104) has
        // travelled 5 and waits, while at (106, 108) it has travelled 10 and the drag begins. A
        // zero delta never begins one, even with the threshold off.
        if (p.data.delta == Vec2{} || (p.data.useDragThreshold && travel < threshold)) return;
        Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(p.data); });
        p.data.dragging = true;
        // The press belongs to the drag now: the control it started on gets no click.
        GameObject* press = p.press.get();
        // If one object takes both press and drag, it keeps the press and can still be clicked on
        // release.
        if (press && press != drag) {
            Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(p.data); });
            p.data.eligibleForClick = false;
            p.press.reset();
            p.data.pointerPress = nullptr;
        }
    }
    // Read again because the handlers above may have destroyed the target. Once dragging, this
    // runs for a finger at rest too, with a zero delta.
    if (GameObject* d = p.drag.get())
        Execute<IDragHandler>(d, [&](IDragHandler& h) { h.OnDrag(p.data); });
}

// The order is pointer up, click, end of drag, then exits. The press and drag are cleared only
// afterwards, so the handlers still see them in the event data.
void UiInputDispatcher::Release(Pointer& p, const std::vector<UiNode>& nodes, bool on) {
    GameObject* hit = Raycast(nodes, p.data.position, on);
    if (GameObject* press = p.press.get()) {
        // OnPointerUp may destroy the control, and the Ref then turns false and stops the click.
        Ref<GameObject> rp(press);
        Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(p.data); });
        // A click needs the release over the same control that took the press.
        GameObject* clickTarget = hit ? FindHandler<IPointerClickHandler>(hit) : nullptr;
        if (rp && clickTarget == rp.get() && p.data.eligibleForClick) {
            // Press does not reset this, so it grows for as long as the finger's entry stays in
            // pointers_.
            ++p.data.clickCount;
            Execute<IPointerClickHandler>(rp.get(), [&](IPointerClickHandler& h) { h.OnPointerClick(p.data); });
        }
    }
    // A drag target that never passed the threshold got no begin, so it gets no end.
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

// Ends each press and drag as Release does, but without a click.
void UiInputDispatcher::CancelNow() {
    for (auto& entry : pointers_) {
        auto& p = entry.second;  // a plain reference: lambdas may capture it (clang 14 cannot capture bindings)
        if (GameObject* press = p.press.get())
            Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(p.data); });
        if (GameObject* drag = p.drag.get(); drag && p.data.dragging)
            Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(p.data); });
        UpdateEnter(p, nullptr);
    }
    // A finger still down finds a new, inactive entry on its next move and is ignored until it
    // begins again.
    pointers_.clear();
    UpdateEnter(hover_, nullptr);
}

void UiInputDispatcher::Select(GameObject* go) {
    if (EventSystem* es = EventSystem::current()) es->SetSelectedGameObject(go);
}

// Gives one direction at a time, testing left, right, up, then down; left and right held together
// read as left.
MoveDirection UiInputDispatcher::HeldDirection() const {
    bool keys = true;
    if (EventSystem* es = EventSystem::current())
        if (GameObject* sel = es->currentSelectedGameObject())
            if (auto* f = sel->GetComponent<InputField>(); f && f->isFocused()) keys = false;  // typing owns the letters
    // The first key counts at all times, the second only while no input field is being edited.
    auto key = [&](Key a, Key b) { return Input::GetKey(a) || (keys && Input::GetKey(b)); };
    float sx = Input::GetGamepadAxis(GamepadAxis::LeftX), sy = Input::GetGamepadAxis(GamepadAxis::LeftY);
    constexpr float kStick = 0.55f;
    // Sideways wins only if the stick leans at least as far that way: (-0.8, 0.6) is left, but
    // (-0.6, -0.8) falls through to up, since negative y is up.
    if (key(Key::Left, Key::A) || Input::GetGamepadButton(GamepadButton::DPadLeft) || (sx < -kStick && std::fabs(sx) >= std::fabs(sy)))
        return MoveDirection::Left;
    if (key(Key::Right, Key::D) || Input::GetGamepadButton(GamepadButton::DPadRight) || (sx > kStick && std::fabs(sx) >= std::fabs(sy)))
        return MoveDirection::Right;
    if (key(Key::Up, Key::W) || Input::GetGamepadButton(GamepadButton::DPadUp) || sy < -kStick) return MoveDirection::Up;
    if (key(Key::Down, Key::S) || Input::GetGamepadButton(GamepadButton::DPadDown) || sy > kStick) return MoveDirection::Down;
    return MoveDirection::None;
}

// Settles who has the focus first, the open dialog before anything else, then applies a direction
// or Tab, and last a submit. That order lets a submit reach the control focused in the same frame.
void UiInputDispatcher::Navigate(const std::vector<UiNode>& nodes) {
    EventSystem* es = EventSystem::current();
    if (!es) return;
    int modalIndex = ui_detail::TopModal(nodes);
    ModalPanel* modal = modalIndex >= 0 ? nodes[static_cast<size_t>(modalIndex)].go->GetComponent<ModalPanel>() : nullptr;
    // Gameplay scenes steer with the arrows: only an open dialog (pause, results) takes them.
    // A "press a key" prompt takes every key.
    if ((!es->keyboardNavigation && !modal) || EventSystem::keysCaptured()) {
        // Forgetting the direction makes one still held when navigation returns count as a new
        // press. The pending focus is cleared too, or HasWork would keep answering true.
        heldDir_ = MoveDirection::None;
        ModalPanel::ClearFocusPending();
        return;
    }
    GameObject* sel = es->currentSelectedGameObject();
    if (sel && (!sel->activeInHierarchy() || sel->DestroyRequested())) sel = nullptr;
    if (sel)
        if (auto* field = sel->GetComponent<InputField>(); field && field->isFocused()) return;  // typing owns the keys

    std::vector<const UiNode*> cands = ui_detail::FocusCandidates(nodes);
    auto isCand = [&](GameObject* go) {
        return go && std::any_of(cands.begin(), cands.end(), [&](const UiNode* n) { return n->go == go; });
    };
    // Tab order: the screen's focusOrder, then drawing order.
    auto tabOrder = [&] {
        // The stable sort keeps node order among equals: A, B, C with focusOrder 0, 1, 0 become A,
        // C, B. Each candidate has a Selectable, as FocusCandidates checked, so the lookups need
        // no null test.
        std::vector<const UiNode*> v = cands;
        std::stable_sort(v.begin(), v.end(), [](const UiNode* a, const UiNode* b) {
            return a->go->GetComponent<Selectable>()->focusOrder < b->go->GetComponent<Selectable>()->focusOrder;
        });
        return v;
    };
    auto reveal = [&](GameObject* go) {
        // A control scrolled out of its list comes into view as it takes the focus.
        for (GameObject* g = go ? go->parentObject() : nullptr; g; g = g->parentObject())
            if (auto* sr = g->GetComponent<ScrollRect>(); sr && sr->enabled()) {
                // Only the nearest enabled scroll view moves; any further out stay as they are.
                sr->ScrollIntoView(go->GetComponent<RectTransform>());
                break;
            }
    };
    // The local sel must follow the event system's selection, since the steps below go on using
    // it.
    auto focus = [&](GameObject* go) {
        Select(go);
        reveal(go);
        sel = go;
    };

    // An open dialog owns the focus: it takes it as it opens (unless the screen already gave it
    // to one of the dialog's controls), and keeps it inside.
    if (modal && modal->wantsFocus() && isCand(sel) && ui_detail::IsWithin(sel, modal->gameObject())) modal->FocusTaken();
    // Turns false only when the dialog has nothing to focus. The pending flag then survives,
    // HasWork stays true and the next frame tries again.
    bool placed = true;
    if (modal && (modal->wantsFocus() || !sel || !ui_detail::IsWithin(sel, modal->gameObject()))) {
        // What the screen focused beneath the dialog gets the focus back when the dialog closes
        // (a screen may choose its main button after a dialog already opened over it).
        if (sel && !ui_detail::IsWithin(sel, modal->gameObject()) && !modal->previousSelection)
            modal->previousSelection = sel;
        // The dialog's firstSelected is preferred if it can be focused now, then the first control
        // in tab order.
        GameObject* first = nullptr;
        if (Selectable* f = modal->firstSelected.get(); f && isCand(f->gameObject())) first = f->gameObject();
        if (!first && !cands.empty()) first = tabOrder().front()->go;
        if (first) {
            focus(first);
            modal->FocusTaken();
            // A direction still held from before (the throttle as the pause menu opens) does
            // not move the new focus: only a fresh press does.
            waitRelease_ = HeldDirection() != MoveDirection::None;
        } else {
            // Nothing to focus yet (the dialog fades in, its buttons come later): keep trying.
            if (sel && !ui_detail::IsWithin(sel, modal->gameObject())) Select(nullptr);
            sel = nullptr;
            placed = false;
        }
    }
    if (placed) ModalPanel::ClearFocusPending();
    bool selValid = isCand(sel);

    // Directions: a press moves once, a hold repeats after a pause.
    MoveDirection held = HeldDirection();
    MoveDirection dir = MoveDirection::None;
    // Unscaled time keeps the repeat running at the same pace when game time is slowed or stopped.
    float dt = Time::unscaledDeltaTime();
    // Nothing moves until every direction is let go; changing from left to up without a neutral
    // frame between does not count as a fresh press.
    if (waitRelease_) {
        if (held == MoveDirection::None) waitRelease_ = false;
        heldDir_ = held;
    } else if (held != heldDir_) {
        heldDir_ = held;
        heldFor_ = 0;
        // A hold moves on the press, then at 0.45 s, 0.57 s, 0.69 s and so on, by at most one step
        // a frame.
        nextRepeat_ = 0.45f;
        dir = held;
    } else if (held != MoveDirection::None) {
        heldFor_ += dt;
        if (heldFor_ >= nextRepeat_) {
            dir = held;
            nextRepeat_ += 0.12f;
        }
    }
    bool tab = Input::GetKeyDown(Key::Tab);
    bool submit = Input::GetKeyDown(Key::Enter) || Input::GetKeyDown(Key::Space) ||
                  Input::GetGamepadButtonDown(GamepadButton::A);
    if (dir == MoveDirection::None && !tab && !submit) return;

    if (dir != MoveDirection::None || tab) {
        es->showSelection = true;
        // With the focus lost, this press only places it and does not also move on from there.
        if (!selValid) {
            // Nothing usable has the focus: the first control in the screen's order.
            if (!cands.empty()) focus(tabOrder().front()->go);
        } else if (tab) {
            auto order = tabOrder();
            auto it = std::find_if(order.begin(), order.end(), [&](const UiNode* n) { return n->go == sel; });
            size_t i = static_cast<size_t>(it - order.begin());
            size_t count = order.size();
            // Adding count before subtracting keeps the unsigned value from wrapping: at i = 0 of
            // 3, Shift+Tab gives (0 + 3 - 1) % 3 = 2, the last control.
            size_t next = Input::GetShift() ? (i + count - 1) % count : (i + 1) % count;
            focus(order[next]->go);
        } else {
            bool consumed = false;
            // OnMove stands first so that it is called even if an earlier handler already used the
            // direction. A control that uses it keeps the focus.
            ui_detail::Execute<IMoveHandler>(sel, [&](IMoveHandler& h) { consumed = h.OnMove(dir) || consumed; });
            if (!consumed) {
                Vec2 d = dir == MoveDirection::Left ? Vec2{-1, 0} : dir == MoveDirection::Right ? Vec2{1, 0}
                         : dir == MoveDirection::Up ? Vec2{0, -1} : Vec2{0, 1};
                Vec2 from{};
                for (const UiNode* c : cands)
                    if (c->go == sel) from = c->toScreen.Apply(c->rect.center());
                const UiNode* best = nullptr;
                float bestScore = 0;
                for (const UiNode* c : cands) {
                    if (c->go == sel) continue;
                    Vec2 v = c->toScreen.Apply(c->rect.center()) - from;
                    float dot = Vec2::Dot(v, d);
                    // Controls level with the selection or behind it are left out, as are ones at
                    // the same point.
                    if (dot <= 1e-3f) continue;
                    // Favours controls that are near and straight ahead. Moving right, one at
                    // (100, 0) scores 100 / 10000 = 0.01, while (200, 0) and (100, 100) both score
                    // 0.005. On a tie the earlier candidate stays.
                    float score = dot / std::max(1e-3f, v.x * v.x + v.y * v.y);
                    if (score > bestScore) {
                        bestScore = score;
                        best = c;
                    }
                }
                if (best) focus(best->go);
            }
        }
    }
    if (submit) {
        // Read afresh, because the move above or a handler it called may have changed the
        // selection.
        sel = es->currentSelectedGameObject();
        // Only a control the player can reach: never one hidden beneath an open dialog.
        if (isCand(sel)) {
            es->showSelection = true;
            Execute<ISubmitHandler>(sel, [](ISubmitHandler& h) { h.OnSubmit(); });
        }
    }
}

// With on false, pointers reach only always-interactive canvases and Navigate is skipped. The
// nodes must stay in place for the whole call, as every step reads them.
void UiInputDispatcher::Process(const std::vector<UiNode>& nodes, bool on) {
    processing_ = true;
    // Its destructor runs on every way out, so a cancel asked for by a handler happens once no
    // pointer is in use any more.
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
            // A finger that vanished without an end is released at its last known position, so its
            // control is not left pressed.
            if (it->second.active) Release(it->second, nodes, on);
            it = pointers_.erase(it);
        } else {
            ++it;
        }
    }
    for (const Touch& t : touches) {
        // After a cancel request the remaining touches are not handled this frame, as their
        // pointers are about to be cleared.
        if (cancelPending_) break;
        Pointer& p = pointers_[t.fingerId];
        p.data.pointerId = t.fingerId;
        // Taken before the position is overwritten: from (100, 50) to (104, 47) the delta is (4,
        // -3).
        Vec2 prev = p.data.position;
        switch (t.phase) {
            case TouchPhase::Began:
                // A second begin without an end first closes the old press, at its old position,
                // so each press is matched by a release.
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
                // The final movement is delivered before the release, so a drag ends where the
                // finger lifted.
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
    // Cast again on each run even if the mouse is still, since the controls may have moved beneath
    // it.
    if (mouseSeen_) {
        hover_.data.pointerId = -1;
        hover_.data.position = mouse;
        UpdateEnter(hover_, Raycast(nodes, mouse, on));
    }
    float wheel = Input::mouseScroll();
    if (wheel != 0) {
        if (GameObject* hit = Raycast(nodes, mouse, on))
            if (GameObject* h = FindHandler<IScrollHandler>(hit)) {
                // The wheel gets its own event, so the hover pointer's data is left untouched.
                PointerEventData e;
                e.pointerId = -1;
                e.position = mouse;
                e.scrollDelta = {0, wheel};
                Execute<IScrollHandler>(h, [&](IScrollHandler& s) { s.OnScroll(e); });
            }
    }
    if (on) Navigate(nodes);
    else heldDir_ = MoveDirection::None;
}

}  // namespace orin
