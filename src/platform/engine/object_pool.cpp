/*
 * Keeps built copies in slots and hands them out again instead of building new ones. Spawn takes a
 * slot index from the kind's free list or calls Build; Despawn, DespawnAll and Update all end in
 * Return, which puts the index back. Each copy carries a PooledObject mark with its kind and slot
 * indices, so kinds and slots are never erased or reordered. timedOut_ must match the number of
 * slots in use with a return time.
 */
#include "platform/engine/object_pool.h"

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/templates.h"
#include "platform/engine/time.h"

namespace orin {

ObjectPool::Kind* ObjectPool::FindKind(const std::string& key) {
    for (auto& k : kinds_)
        if (k.key == key) return &k;
    return nullptr;
}

const ObjectPool::Kind* ObjectPool::FindKind(const std::string& key) const {
    for (auto& k : kinds_)
        if (k.key == key) return &k;
    return nullptr;
}

void ObjectPool::AddKind(const std::string& key, Factory factory, int prewarm) {
    // The key is captured by value because the factory outlives this call.
    if (!factory) factory = [key] { return Templates::Instantiate(key); };
    if (Kind* k = FindKind(key)) {
        k->factory = std::move(factory);
    } else {
        Kind kind;
        kind.key = key;
        kind.factory = std::move(factory);
        kinds_.push_back(std::move(kind));
    }
    Prewarm(key, prewarm);
}

bool ObjectPool::HasKind(const std::string& key) const { return FindKind(key) != nullptr; }

// Tops up the waiting copies to count, rather than adding count: with 2 waiting and a count of 5
// it builds 3.
void ObjectPool::Prewarm(const std::string& key, int count) {
    Kind* k = FindKind(key);
    if (!k) return;
    while (static_cast<int>(k->free.size()) < count) {
        size_t before = k->slots.size();
        size_t i = Build(*k);
        // The index alone can't show failure. With 3 slots, success and failure both return 3, but
        // only success raises the slot count to 4.
        if (i == before && k->slots.size() == before) break;  // the factory built nothing
        k->free.push_back(i);
    }
}

// Builds one more copy of a kind, parked inactive at the scene's root (a copy's root is its own,
// as game code that tests the tag of a contact's root expects); returns its slot index (the
// slot count when nothing could be built).
size_t ObjectPool::Build(Kind& kind) {
    GameObject* obj = kind.factory ? kind.factory() : nullptr;
    if (!obj) {
        Log::Error("Object pool '" + name() + "' could not build a '" + kind.key + "'");
        return kind.slots.size();
    }
    obj->SetActive(false);
    auto* mark = obj->GetComponent<PooledObject>();
    if (!mark) mark = obj->AddComponent<PooledObject>();
    mark->pool = this;
    // Pointer arithmetic gives the index, so kind must be an element of kinds_. Indices are stored
    // since pointers would dangle when the vector grows.
    mark->kindIndex = static_cast<size_t>(&kind - kinds_.data());
    mark->slotIndex = kind.slots.size();
    kind.slots.push_back({Ref<GameObject>(obj), false, -1});
    return kind.slots.size() - 1;
}

GameObject* ObjectPool::Spawn(const std::string& key, const Vec3& position, const Quat& rotation, float lifetime,
                              GameObject* parent) {
    Kind* k = FindKind(key);
    if (!k) {
        AddKind(key);
        // Looked up again because AddKind may have reallocated kinds_.
        k = FindKind(key);
    }
    // The slot count stands for "none found" until a usable index replaces it.
    size_t index = k->slots.size();
    while (!k->free.empty()) {
        size_t i = k->free.back();
        k->free.pop_back();
        GameObject* o = k->slots[i].object.get();
        // Indices of destroyed or dying copies are popped and not put back, so they are skipped
        // once and then forgotten.
        if (o && !o->DestroyRequested()) {
            index = i;
            break;
        }
    }
    if (index == k->slots.size()) {
        // Every copy is out (or some were destroyed by others): build one more.
        index = Build(*k);
        if (index == k->slots.size()) return nullptr;
    }
    Slot& s = k->slots[index];
    GameObject* obj = s.object.get();
    s.inUse = true;
    // A lifetime of 2 at game time 10 gives 12; zero or less gives -1, which Update ignores.
    s.returnAt = lifetime > 0 ? Time::time() + lifetime : -1;
    if (lifetime > 0) ++timedOut_;
    Transform* to = parent ? &parent->transform() : nullptr;
    if (obj->transform().parent() != to) obj->transform().SetParent(to, false);
    obj->transform().SetPositionAndRotation(position, rotation);
    // Activated last, so the copy already has its parent and pose when it wakes.
    obj->SetActive(true);
    return obj;
}

// Does nothing for a slot not in use, which lets DespawnAll call it on every slot and keeps an
// index from entering the free list twice.
void ObjectPool::Return(Kind& kind, size_t index) {
    Slot& s = kind.slots[index];
    if (!s.inUse) return;
    if (s.returnAt >= 0) --timedOut_;
    // Cleared before SetActive, so a Despawn of the same copy made during deactivation stops at
    // the check above.
    s.inUse = false;
    s.returnAt = -1;
    if (GameObject* o = s.object.get()) {
        o->SetActive(false);
        if (o->transform().parent()) o->transform().SetParent(nullptr, false);
        // Pushed last, once the copy is inactive and detached. A destroyed copy's slot is not
        // pushed and stays as a gap, keeping later indices valid.
        kind.free.push_back(index);
    }
}

bool ObjectPool::Despawn(GameObject* obj) {
    if (!obj) return false;
    auto* mark = obj->GetComponent<PooledObject>();
    if (!mark || mark->pool.get() != this || mark->kindIndex >= kinds_.size()) return false;
    Kind& k = kinds_[mark->kindIndex];
    // The mark's fields are public, so the indices are range-checked and the slot must hold this
    // very object.
    if (mark->slotIndex >= k.slots.size() || k.slots[mark->slotIndex].object.get() != obj) return false;
    if (!k.slots[mark->slotIndex].inUse) return false;
    Return(k, mark->slotIndex);
    return true;
}

void ObjectPool::DespawnAll(const std::string& key) {
    if (Kind* k = FindKind(key))
        for (size_t i = 0; i < k->slots.size(); ++i) Return(*k, i);
}

// Includes copies destroyed since they were built, unlike the two counts below and Copies.
int ObjectPool::CreatedCount(const std::string& key) const {
    const Kind* k = FindKind(key);
    return k ? static_cast<int>(k->slots.size()) : 0;
}

int ObjectPool::ActiveCount(const std::string& key) const {
    const Kind* k = FindKind(key);
    if (!k) return 0;
    int n = 0;
    for (auto& s : k->slots) n += s.inUse && s.object ? 1 : 0;
    return n;
}

int ObjectPool::AvailableCount(const std::string& key) const {
    const Kind* k = FindKind(key);
    if (!k) return 0;
    int n = 0;
    for (size_t i : k->free) n += k->slots[i].object ? 1 : 0;
    return n;
}

std::vector<GameObject*> ObjectPool::Copies(const std::string& key) const {
    std::vector<GameObject*> out;
    if (const Kind* k = FindKind(key))
        for (auto& s : k->slots)
            if (GameObject* o = s.object.get()) out.push_back(o);
    return out;
}

ObjectPool* ObjectPool::Find(const std::string& poolName) {
    for (ObjectPool* p : GameObject::FindObjectsOfType<ObjectPool>(true))
        if (p->gameObject()->name == poolName && !p->DestroyRequested()) return p;
    return nullptr;
}

// Skips the scan when no return is pending. A slot whose copy was destroyed while out still
// expires here, which brings timedOut_ back down.
void ObjectPool::Update() {
    if (timedOut_ <= 0) return;
    double now = Time::time();
    for (auto& k : kinds_)
        for (size_t i = 0; i < k.slots.size(); ++i)
            if (k.slots[i].inUse && k.slots[i].returnAt >= 0 && now >= k.slots[i].returnAt) Return(k, i);
}

}  // namespace orin
