/*
 * Keeps each object's active state in step with its components' callbacks, and looks objects up
 * through the engine that owns them. An object is active in the hierarchy when its own flag and
 * its parent's state both allow it; SetActive and OnParentChanged hand changes to RefreshActive,
 * which carries them down the tree. Callbacks run game code that may alter this same state, so the
 * flags are set before the calls.
 */
#include "platform/engine/game_object.h"

#include <algorithm>

#include "platform/engine/engine_core.h"

namespace orin {

GameObject::GameObject(std::string n) : name(std::move(n)), transform_(this) {}
GameObject::~GameObject() = default;

GameObject* GameObject::Create(const std::string& name, GameObject* parent) {
    return Engine::Get().CreateObject(name, parent);
}

GameObject* GameObject::Find(const std::string& name) {
    GameObject* found = nullptr;
    // The walk cannot stop early, so the found check keeps the first match.
    Engine::Get().ForEachObject([&](GameObject* g) {
        if (!found && g->name == name && g->activeInHierarchy_ && !g->DestroyRequested()) found = g;
    });
    return found;
}

GameObject* GameObject::FindWithTag(const std::string& tag) {
    GameObject* found = nullptr;
    Engine::Get().ForEachObject([&](GameObject* g) {
        if (!found && g->tag == tag && g->activeInHierarchy_ && !g->DestroyRequested()) found = g;
    });
    return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& tag) {
    std::vector<GameObject*> out;
    Engine::Get().ForEachObject([&](GameObject* g) {
        if (g->tag == tag && g->activeInHierarchy_ && !g->DestroyRequested()) out.push_back(g);
    });
    return out;
}

void GameObject::Destroy(Object* obj, float delay) { Engine::Get().RequestDestroy(obj, delay); }

void GameObject::DontDestroyOnLoad(GameObject* go) { Engine::Get().KeepAcrossLoads(go); }

bool GameObject::keptAcrossLoads() const { return scene_ == Engine::kKeptScene; }

int GameObject::RootIndex() const {
    auto roots = Engine::Get().RootObjects(scene_);
    auto it = std::find(roots.begin(), roots.end(), this);
    // 0 means either the first root or an object that is not in the list.
    return it == roots.end() ? 0 : static_cast<int>(it - roots.begin());
}

Component* GameObject::AttachComponent(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->gameObject_ = this;
    components_.push_back(std::move(c));
    Engine::Get().RegisterComponent(raw);
    // On an inactive object, Awake waits until RefreshActive turns the object active.
    if (activeInHierarchy_ && !DestroyRequested()) {
        raw->awoken_ = true;
        raw->Awake();
        // Awake may have disabled or destroyed the component, or deactivated the object, so
        // everything is checked again.
        if (raw->enabled_ && !raw->destroyRequested_ && activeInHierarchy_) {
            raw->enabledNotified_ = true;
            raw->OnEnable();
        }
    }
    return raw;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    GameObject* p = parentObject();
    RefreshActive(p ? p->activeInHierarchy_ : true);
}

void GameObject::OnParentChanged() {
    GameObject* p = parentObject();
    if (p && p->scene_ != scene_) {
        // The whole subtree takes the new parent's scene, so objects moved under a kept one are
        // kept too. Detaching leaves the scene unchanged.
        std::function<void(GameObject*)> setScene = [&](GameObject* g) {
            g->scene_ = p->scene_;
            for (Transform* c : g->transform_.children()) setScene(c->gameObject());
        };
        setScene(this);
    }
    RefreshActive(p ? p->activeInHierarchy_ : true);
}

void GameObject::RefreshActive(bool parentActive) {
    bool now = parentActive && activeSelf_;
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    // Components of an object awaiting destruction get no callbacks here, but its children still
    // learn of the change.
    if (DestroyRequested()) {
        for (Transform* ch : transform_.children()) ch->gameObject()->RefreshActive(now);
        return;
    }
    // Indexed because a callback may attach a component and reallocate the vector, which would
    // invalidate iterators.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->destroyRequested_) continue;
        if (now) {
            if (!c->awoken_) {
                c->awoken_ = true;
                c->Awake();
            }
            if (c->enabled_ && !c->enabledNotified_ && activeInHierarchy_) {
                c->enabledNotified_ = true;
                c->OnEnable();
            }
        } else {
            if (c->enabledNotified_) {
                c->enabledNotified_ = false;
                c->OnDisable();
            }
            c->StopAllCoroutines();
        }
    }
    // Iterates over a copy, since callbacks may reparent children, and passes the current state,
    // which a callback above may have flipped since now was computed.
    auto kids = transform_.children();
    for (Transform* ch : kids) ch->gameObject()->RefreshActive(activeInHierarchy_);
}

}  // namespace orin
