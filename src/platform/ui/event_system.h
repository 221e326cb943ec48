#pragma once
// The scene's input dispatcher switch and selection. While no enabled EventSystem exists, the
// pointer reaches no control (screens switch theirs off while a full-screen ad shows); only
// canvases marked alwaysInteractive still answer. The dispatching itself runs in UiSystem, in
// the Update phase after the components' Update.
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace orin {

class GameObject;

class EventSystem : public Component {
public:
    // The first enabled event system of the loaded scenes, or nullptr.
    static EventSystem* current();
    // Creates an "EventSystem" object in the scene being built if none exists.
    static EventSystem* Ensure();

    float pixelDragThreshold = 10.0f;  // pointer travel (pixels) before a press becomes a drag
    // Arrow keys, WASD, Tab and the pad's d-pad and stick move the focus between controls;
    // Enter, Space and pad A press the focused one. Gameplay scenes that steer with the
    // arrows switch it off; an open modal panel (pause, results) still takes them.
    bool keyboardNavigation = true;

    GameObject* currentSelectedGameObject() const { return selected_.get(); }
    void SetSelectedGameObject(GameObject* go);
    // True while a pointer (any finger, or the mouse) is over a control that blocks it.
    bool IsPointerOverGameObject() const;
    // Whether the focus ring and the selected tint show: on while the player uses keys or a
    // pad, off after a tap or click until the next key or pad press.
    bool showSelection = false;

    // A "press a key" prompt (remapping a control) holds the keys and pad this frame: the
    // focus does not move and no control or back key answers them. Call every frame it waits.
    static void HoldKeysForCapture();
    // Held this frame or the last (so the key that ends the prompt is not also a back key).
    static bool keysCaptured();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Ref<GameObject> selected_;
};

}  // namespace orin

#include "platform/engine/game_object.h"

namespace orin::ui_detail {

// The first object from go up through its parents with an enabled component implementing I.
template <class I>
GameObject* FindHandler(GameObject* go) {
    for (GameObject* g = go; g; g = g->parentObject()) {
        if (!g->activeInHierarchy() || g->DestroyRequested()) continue;
        for (auto& c : g->components())
            if (c->enabled() && !c->DestroyRequested() && dynamic_cast<I*>(c.get())) return g;
    }
    return nullptr;
}

// Calls fn on every enabled component of go implementing I (a component may destroy others).
template <class I, class F>
bool Execute(GameObject* go, F&& fn) {
    if (!go || !go->activeInHierarchy() || go->DestroyRequested()) return false;
    Ref<GameObject> alive(go);
    bool any = false;
    std::vector<Ref<Component>> comps;
    for (auto& c : go->components())
        if (dynamic_cast<I*>(c.get())) comps.emplace_back(c.get());
    for (auto& rc : comps) {
        if (!alive || !rc || !rc->enabled() || rc->DestroyRequested()) continue;
        fn(*dynamic_cast<I*>(rc.get()));
        any = true;
    }
    return any;
}

}  // namespace orin::ui_detail
