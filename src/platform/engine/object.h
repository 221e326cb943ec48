#pragma once
// Base of everything that lives in a scene, and a weak reference that turns null once
// its target is gone (the game code tests references before use, as it would test for absence).
#include <cstdint>
#include <memory>

namespace orin {

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    uint64_t InstanceId() const { return id_; }
    // True once Destroy was requested; the object still exists until the end of the frame.
    bool DestroyRequested() const { return destroyRequested_; }
    const std::shared_ptr<const char>& AliveToken() const { return alive_; }

protected:
    friend class Engine;
    bool destroyRequested_ = false;

private:
    uint64_t id_;
    std::shared_ptr<const char> alive_;
};

// A reference that becomes null when its target is deleted.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p) {
        if (p) token_ = p->AliveToken();
    }
    template <class U>
    Ref(const Ref<U>& o) : Ref(static_cast<T*>(o.get())) {}

    T* get() const { return (ptr_ && !token_.expired()) ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    operator T*() const { return get(); }
    void reset() { ptr_ = nullptr; token_.reset(); }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

private:
    T* ptr_ = nullptr;
    std::weak_ptr<const char> token_;
};

}  // namespace orin
