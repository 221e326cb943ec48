#pragma once
// A pool of reusable scene objects, one list per kind (a template name or a factory of its
// own). Spawn hands out an inactive copy, or builds one only when every copy is in use;
// Despawn deactivates a copy and keeps it for the next Spawn. Copies spawned with a lifetime
// return by themselves. Once a pool is warm, spawning and returning allocate nothing.
//
// A pool is a component on a scene object and is found by that object's name
// (ObjectPool::Find("Effects")); it goes with its scene.
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"

namespace orin {

class GameObject;

class ObjectPool : public Component {
public:
    using Factory = std::function<GameObject*()>;

    // Declares a kind built by `factory` (default: the template of that name) and builds
    // `prewarm` copies at once. Declaring a kind again keeps its copies and replaces the factory.
    void AddKind(const std::string& key, Factory factory = {}, int prewarm = 0);
    bool HasKind(const std::string& key) const;
    void Prewarm(const std::string& key, int count);

    // A copy of `key` placed at the pose (under `parent` when given, else at the scene's root) and
    // activated; lifetime > 0 returns it after that many seconds of game time. An unknown key
    // is declared on first use as the template of that name. nullptr when nothing can be built.
    GameObject* Spawn(const std::string& key, const Vec3& position, const Quat& rotation, float lifetime = 0,
                      GameObject* parent = nullptr);
    // Returns a copy to its pool (deactivated, at the scene's root). False for an object the pool does
    // not own or one already returned.
    bool Despawn(GameObject* obj);
    void DespawnAll(const std::string& key);

    // Figures of one kind: copies ever built, in use now, waiting.
    int CreatedCount(const std::string& key) const;
    int ActiveCount(const std::string& key) const;
    int AvailableCount(const std::string& key) const;
    // Every copy of a kind (in use or not), in the order they were built.
    std::vector<GameObject*> Copies(const std::string& key) const;

    static ObjectPool* Find(const std::string& poolName);

    void Update() override;

private:
    struct Slot {
        Ref<GameObject> object;
        bool inUse = false;
        double returnAt = -1;  // game time of an automatic return, < 0: none
    };
    struct Kind {
        std::string key;
        Factory factory;
        std::vector<Slot> slots;
        std::vector<size_t> free;  // indices of waiting slots
    };
    Kind* FindKind(const std::string& key);
    const Kind* FindKind(const std::string& key) const;
    size_t Build(Kind& kind);
    void Return(Kind& kind, size_t index);

    std::vector<Kind> kinds_;
    int timedOut_ = 0;  // copies in use with a pending return
};

// Marks a copy with the kind and slot it came from (set by the pool).
class PooledObject : public Component {
public:
    Ref<ObjectPool> pool;
    size_t kindIndex = 0;
    size_t slotIndex = 0;
};

}  // namespace orin
