/*
 * Gives a scene object its list of owned components and the typed searches over it. A search uses
 * dynamic_cast, so asking for a base class also finds derived components, and it passes over
 * components whose destruction has been requested. The hierarchy searches follow the Transform
 * links down or up from one object, while the FindObject templates have the Engine visit its
 * objects. Those two templates come last, after engine_core.h is included, because Engine is only
 * forward declared before that point.
 */
#pragma once
// A scene object: name, tag, layer, active flag, transform, ordered children, components.
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/transform.h"

namespace orin {

class Engine;

class GameObject : public Object {
public:
    explicit GameObject(std::string name);
    ~GameObject() override;

    // Creates an object in the scene being built (or the active scene), optionally under a parent.
    static GameObject* Create(const std::string& name = "GameObject", GameObject* parent = nullptr);
    // Look-ups over the loaded scenes. Find/FindWithTag see active objects only.
    static GameObject* Find(const std::string& name);
    static GameObject* FindWithTag(const std::string& tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);
    template <class T> static T* FindObjectOfType(bool includeInactive = false);
    template <class T> static std::vector<T*> FindObjectsOfType(bool includeInactive = false);
    // Requests destruction at the end of the frame (children go with it).
    static void Destroy(Object* obj, float delay = 0.0f);
    static void DontDestroyOnLoad(GameObject* go);

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    bool activeSelf() const { return activeSelf_; }
    // The searches below test this flag, not activeSelf, when they leave out inactive objects.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool CompareTag(const std::string& t) const { return tag == t; }
    int sceneHandle() const { return scene_; }
    bool keptAcrossLoads() const;

    template <class T, class... Args> T* AddComponent(Args&&... args);
    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent(bool includeInactive = false) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Null for a root object, whose transform has no parent.
    GameObject* parentObject() const { return transform_.parent() ? transform_.parent()->gameObject() : nullptr; }
    // Position among the root objects of its scene (sibling index of a root).
    int RootIndex() const;

private:
    friend class Engine;
    friend class Transform;
    friend class Component;
    Component* AttachComponent(std::unique_ptr<Component> c);
    void OnParentChanged();
    void RefreshActive(bool parentActive);

    Transform transform_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    int scene_ = 0;
    size_t engineIndex_ = 0;
    // Each component lives in its own allocation, so the raw pointers handed out by AddComponent
    // and the searches stay good when this vector grows, until the component itself is destroyed.
    std::vector<std::unique_ptr<Component>> components_;
};

// ---- template definitions ----

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    // Taken before the move: once AttachComponent receives ownership, c is null.
    T* raw = c.get();
    AttachComponent(std::move(c));
    return raw;
}

template <class T>
T* GameObject::GetComponent() const {
    // The first match in list order wins, and a component waiting for destruction counts as
    // already gone.
    for (auto& c : components_)
        if (!c->DestroyRequested())
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
        if (!c->DestroyRequested())
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    // An inactive object ends the search for its whole branch, so its children are not visited
    // either.
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    // Depth first: a child's whole subtree is searched before its next sibling. With children P
    // and Q, a match below P is returned even if Q itself has one.
    for (Transform* ch : transform_.children())
        if (T* t = ch->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    // Same pruning as GetComponentInChildren: an inactive object contributes neither its own
    // components nor those of its children.
    if (!includeInactive && !activeInHierarchy_) return out;
    for (T* t : GetComponents<T>()) out.push_back(t);
    for (Transform* ch : transform_.children()) {
        // Each level returns its own vector, which is copied into the caller's, so the result
        // keeps the depth-first order: own components, then each child's subtree in turn.
        auto sub = ch->gameObject()->GetComponentsInChildren<T>(includeInactive);
        out.insert(out.end(), sub.begin(), sub.end());
    }
    return out;
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
    // Starts at the object itself, so its own component is preferred over one on an ancestor.
    for (const Transform* t = &transform_; t; t = t->parent()) {
        const GameObject* g = t->gameObject();
        // Only this object is skipped and the walk goes on upwards, unlike the downward searches,
        // which stop at an inactive object.
        if (!includeInactive && !g->activeInHierarchy_) continue;
        if (T* c = g->GetComponent<T>()) return c;
    }
    return nullptr;
}

// These forwarders are defined here because they need the full GameObject class. They use
// gameObject_ without a test, so a component must be attached before it calls them.
template <class T> T* Component::GetComponent() const { return gameObject_->GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool inc) const { return gameObject_->GetComponentInChildren<T>(inc); }
template <class T> T* Component::GetComponentInParent(bool inc) const { return gameObject_->GetComponentInParent<T>(inc); }
template <class T> std::vector<T*> Component::GetComponentsInChildren(bool inc) const {
    return gameObject_->GetComponentsInChildren<T>(inc);
}

}  // namespace orin

#include "platform/engine/engine_core.h"

namespace orin {
template <class T>
T* GameObject::FindObjectOfType(bool includeInactive) {
    T* found = nullptr;
    Engine::Get().ForEachObject([&](GameObject* g) {
        // A return leaves just this one call of the lambda, so the test on found keeps the first
        // match from being replaced by a later object.
        if (found || g->DestroyRequested()) return;
        if (!includeInactive && !g->activeInHierarchy()) return;
        for (auto& c : g->components_)
            if (!c->DestroyRequested())
                if (auto* t = dynamic_cast<T*>(c.get())) {
                    // Moves on to the next component rather than the next object: with a disabled
                    // match followed by an enabled one on the same object, the second is returned.
                    // GetComponent makes no such test.
                    if (!includeInactive && !c->enabled()) continue;
                    found = t;
                    return;
                }
    });
    return found;
}
template <class T>
std::vector<T*> GameObject::FindObjectsOfType(bool includeInactive) {
    // One object can add several entries here, one for each matching component.
    std::vector<T*> out;
    Engine::Get().ForEachObject([&](GameObject* g) {
        if (g->DestroyRequested()) return;
        if (!includeInactive && !g->activeInHierarchy()) return;
        for (auto& c : g->components_)
            if (!c->DestroyRequested())
                if (auto* t = dynamic_cast<T*>(c.get())) {
                    if (!includeInactive && !c->enabled()) continue;
                    out.push_back(t);
                }
    });
    return out;
}
}  // namespace orin
