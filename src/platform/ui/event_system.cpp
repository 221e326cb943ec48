#include "platform/ui/event_system.h"

#include <algorithm>
#include <vector>

#include "platform/engine/engine_core.h"
#include "platform/engine/input.h"
#include "platform/engine/time.h"
#include "platform/ui/ui_input.h"
#include "platform/ui/ui_system.h"

namespace orin {

namespace {
std::vector<EventSystem*>& Live() {
    static std::vector<EventSystem*> v;
    return v;
}
int64_t& CaptureFrame() {
    static int64_t f = -10;
    return f;
}
[[maybe_unused]] const bool kReset = [] {
    Engine::AddResetHook([] {
        Live().clear();
        CaptureFrame() = -10;
    });
    return true;
}();
}  // namespace

void EventSystem::HoldKeysForCapture() { CaptureFrame() = Time::frameCount(); }
bool EventSystem::keysCaptured() { return CaptureFrame() >= Time::frameCount() - 1; }

EventSystem* EventSystem::current() {
    for (EventSystem* e : Live())
        if (e->isActiveAndEnabled()) return e;
    return nullptr;
}

EventSystem* EventSystem::Ensure() {
    for (EventSystem* e : Live())
        if (!e->DestroyRequested()) return e;
    return GameObject::Create("EventSystem")->AddComponent<EventSystem>();
}

void EventSystem::SetSelectedGameObject(GameObject* go) {
    GameObject* old = selected_.get();
    if (old == go) return;
    selected_ = go;
    if (old) ui_detail::Execute<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); });
    if (go && selected_.get() == go) ui_detail::Execute<ISelectHandler>(go, [](ISelectHandler& h) { h.OnSelect(); });
}

bool EventSystem::IsPointerOverGameObject() const {
    auto* s = Engine::Get().FindSystem<UiSystem>();
    return s && s->dispatcher().AnyPointerOverUi();
}

void EventSystem::Awake() {
    // A screen opens showing where Enter or pad A would go (a desktop player may use either);
    // on a touch screen the focus shows from the first key or pad press. A tap or click hides
    // it again.
    showSelection = Input::lastInputKind() != InputKind::Touch;
    auto& v = Live();
    if (std::find(v.begin(), v.end(), this) == v.end()) v.push_back(this);
}

void EventSystem::OnEnable() {}

void EventSystem::OnDisable() {
    // Presses in progress end without clicks; the screens turn this off while an ad shows.
    if (!current())
        if (auto* s = Engine::Get().FindSystem<UiSystem>()) s->dispatcher().CancelAll();
}

void EventSystem::OnDestroy() {
    auto& v = Live();
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

}  // namespace orin
