#pragma once
// Turns the frame's touches, mouse, wheel and keys into UI events: press, release, click,
// enter/exit, drag, scroll, selection moves and submit. Each finger is its own pointer, so
// several controls can be held at once (steer with one thumb, accelerate with the other).
// The object hit is the top-most raycast target under the pointer (canvases by sorting order,
// then hierarchy order), ignoring inactive objects, disabled graphics, targets outside their
// mask and canvas groups that do not block; a control that is not interactable still takes
// the press (and ignores it), so nothing beneath it is pressed.
#include <map>
#include <vector>

#include "platform/engine/object.h"
#include "platform/ui/event_handlers.h"
#include "platform/ui/ui_system.h"

namespace orin {

class Selectable;

class UiInputDispatcher {
public:
    // Dispatches this frame's input. dispatcherOn: an enabled EventSystem exists.
    void Process(const std::vector<UiNode>& nodes, bool dispatcherOn);
    // Ends every press and drag without clicks (the dispatcher was switched off).
    void CancelAll();
    // Whether this frame has any pointer, wheel or key input to dispatch.
    bool HasWork() const;

    // The object a pointer would hit at a window position, or nullptr. Nothing beneath the
    // top-most open modal panel is hit.
    GameObject* Raycast(const std::vector<UiNode>& nodes, Vec2 position, bool dispatcherOn) const;
    bool AnyPointerOverUi() const;

    // Presses held right now (pointer id -> pressed object), for tests and the debugger.
    std::vector<GameObject*> PressedObjects() const;

private:
    struct Pointer {
        PointerEventData data;
        Ref<GameObject> press, drag, enter;
        std::vector<Ref<GameObject>> entered;  // enter handlers currently entered
        bool active = false;
    };
    void Press(Pointer& p, const std::vector<UiNode>& nodes, bool on);
    void Move(Pointer& p, const std::vector<UiNode>& nodes, bool on);
    void Release(Pointer& p, const std::vector<UiNode>& nodes, bool on);
    void UpdateEnter(Pointer& p, GameObject* hit);
    void Navigate(const std::vector<UiNode>& nodes);
    void Select(GameObject* go);
    MoveDirection HeldDirection() const;

    void CancelNow();
    std::map<int, Pointer> pointers_;
    bool processing_ = false;
    bool cancelPending_ = false;  // CancelAll called from a listener during Process
    Pointer hover_;
    Vec2 lastMouse_{-1, -1};
    bool mouseSeen_ = false;
    // A direction held on the keys, d-pad or stick repeats after a pause (long grids).
    MoveDirection heldDir_ = MoveDirection::None;
    float heldFor_ = 0;
    float nextRepeat_ = 0;
    bool waitRelease_ = false;  // a dialog took the focus while a direction was held
};

}  // namespace orin

namespace orin::ui_detail {
// The index in nodes of the top-most open modal panel's root, or -1.
int TopModal(const std::vector<UiNode>& nodes);
// Whether go is root or inside it.
bool IsWithin(const GameObject* go, const GameObject* root);
// The controls the focus may move to: active, shown, interactable, navigable, and inside the
// top-most modal panel when one is open. In drawing order.
std::vector<const UiNode*> FocusCandidates(const std::vector<UiNode>& nodes);
}  // namespace orin::ui_detail
