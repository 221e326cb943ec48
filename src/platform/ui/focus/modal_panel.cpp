/*
 * Tracks the open dialogs in one stack, one count and one pending flag shared by all panels.
 * Enabling a panel remembers the outside selection, puts the panel on top and asks for focus;
 * disabling undoes this and hands the selection back. The engine's reset hook clears the shared
 * state.
 */
#include "platform/ui/focus/modal_panel.h"

#include <algorithm>

#include "platform/engine/engine_core.h"
#include "platform/engine/game_object.h"
#include "platform/ui/event_system.h"
#include "platform/ui/selectable.h"

namespace orin {

namespace {
bool& Pending() {
    static bool p = false;
    return p;
}
std::vector<ModalPanel*>& Stack() {
    static std::vector<ModalPanel*> v;
    return v;
}
int& Open() {
    static int n = 0;
    return n;
}
[[maybe_unused]] const bool kReset = [] {
    Engine::AddResetHook([] {
        Pending() = false;
        Open() = 0;
        Stack().clear();
    });
    return true;
}();

bool Within(GameObject* go, GameObject* root) {
    for (GameObject* g = go; g; g = g->parentObject())
        if (g == root) return true;
    return false;
}
}  // namespace

bool ModalPanel::focusPending() { return Pending(); }
void ModalPanel::ClearFocusPending() { Pending() = false; }
int ModalPanel::openCount() { return Open(); }
ModalPanel* ModalPanel::Top() { return Stack().empty() ? nullptr : Stack().back(); }

void ModalPanel::OnEnable() {
    EventSystem* es = EventSystem::current();
    GameObject* sel = es ? es->currentSelectedGameObject() : nullptr;
    // A selection already inside the panel is not recorded, as closing would then try to return
    // the focus to a control being hidden.
    if (!Within(sel, gameObject())) previousSelection = sel;
    wantsFocus_ = true;
    Pending() = true;
    // open_ ties each panel to at most one count, however often the enable, disable and destroy
    // calls repeat.
    if (!open_) ++Open();
    open_ = true;
    // Removing before pushing avoids duplicates and moves a reopened panel to the top.
    Stack().erase(std::remove(Stack().begin(), Stack().end(), this), Stack().end());
    Stack().push_back(this);
}

void ModalPanel::OnDisable() {
    wantsFocus_ = false;
    if (open_) Open() = std::max(0, Open() - 1);
    open_ = false;
    Stack().erase(std::remove(Stack().begin(), Stack().end(), this), Stack().end());
    EventSystem* es = EventSystem::current();
    if (!es) return;
    GameObject* sel = es->currentSelectedGameObject();
    if (sel && !Within(sel, gameObject())) return;  // the focus already went elsewhere
    GameObject* back = previousSelection.get();
    auto* s = back ? back->GetComponent<Selectable>() : nullptr;
    bool usable = back && back->activeInHierarchy() && !back->DestroyRequested() && s && s->enabled() &&
                  s->IsInteractable();
    // If the old control is gone, hidden or disabled, the selection is cleared rather than left
    // inside the closed panel.
    es->SetSelectedGameObject(usable ? back : nullptr);
    // Anything still open underneath takes the focus again.
    Pending() = true;
}

}  // namespace orin

namespace orin {
// Drops the panel from the count and stack if it is still there; after OnDisable this changes
// nothing.
void ModalPanel::OnDestroy() {
    if (open_) Open() = std::max(0, Open() - 1);
    open_ = false;
    Stack().erase(std::remove(Stack().begin(), Stack().end(), this), Stack().end());
}
}  // namespace orin
