/*
 * Stores a pose relative to the parent and derives the world pose from the chain of parents on
 * demand. Local setters write a field and call Touch; world setters convert first and then go
 * through the same path. Links between transforms are raw pointers, so whoever destroys one must
 * unlink it first, which is why GameObject and Engine are friends.
 */
#pragma once
// Position, rotation and scale of an object in its parent's space, and the hierarchy itself.
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/math.h"

namespace orin {

class GameObject;

enum class Space { Self, World };

class Transform {
public:
    explicit Transform(GameObject* owner) : owner_(owner) {}
    // Parents and children point at this very object, so a copy would not be part of the
    // hierarchy.
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject* gameObject() const { return owner_; }

    // Local space.
    const Vec3& localPosition() const { return localPosition_; }
    void SetLocalPosition(const Vec3& p) { localPosition_ = p; Touch(); }
    const Quat& localRotation() const { return localRotation_; }
    // Normalized on every write, so repeated small rotations don't let the quaternion drift from
    // unit length.
    void SetLocalRotation(const Quat& q) { localRotation_ = q.Normalized(); Touch(); }
    const Vec3& localScale() const { return localScale_; }
    void SetLocalScale(const Vec3& s) { localScale_ = s; Touch(); }
    Vec3 localEulerAngles() const { return localRotation_.EulerAngles(); }
    void SetLocalEulerAngles(const Vec3& e) { SetLocalRotation(Quat::Euler(e)); }

    // World space.
    Vec3 position() const;
    void SetPosition(const Vec3& p);
    Quat rotation() const;
    void SetRotation(const Quat& q);
    Vec3 eulerAngles() const { return rotation().EulerAngles(); }
    void SetEulerAngles(const Vec3& e) { SetRotation(Quat::Euler(e)); }
    Vec3 lossyScale() const;
    void SetPositionAndRotation(const Vec3& p, const Quat& q);

    Vec3 forward() const { return rotation() * Vec3::Forward(); }
    Vec3 right() const { return rotation() * Vec3::Right(); }
    Vec3 up() const { return rotation() * Vec3::Up(); }
    // World up settles the roll, so any earlier roll is lost.
    void SetForward(const Vec3& f) { SetRotation(Quat::LookRotation(f, Vec3::Up())); }
    // Replaces the whole rotation, starting from world up; the previous heading is not kept.
    void SetUp(const Vec3& u) { SetRotation(Quat::FromToRotation(Vec3::Up(), u) ); }

    void LookAt(const Vec3& worldPoint, const Vec3& worldUp = Vec3::Up());
    void LookAt(const Transform& target, const Vec3& worldUp = Vec3::Up()) { LookAt(target.position(), worldUp); }
    void Translate(const Vec3& d, Space space = Space::Self);
    void Rotate(const Vec3& eulerDeg, Space space = Space::Self);
    void Rotate(const Vec3& axis, float degrees, Space space = Space::Self);
    void RotateAround(const Vec3& point, const Vec3& axis, float degrees);

    // Points take scale, rotation and position; directions take rotation only; vectors take
    // rotation and scale. For an unrotated root at (5,0,0) with scale 2, (1,0,0) becomes (7,0,0),
    // (1,0,0) and (2,0,0) in turn.
    Vec3 TransformPoint(const Vec3& p) const;
    Vec3 InverseTransformPoint(const Vec3& p) const;
    Vec3 TransformDirection(const Vec3& d) const { return rotation() * d; }
    Vec3 InverseTransformDirection(const Vec3& d) const { return rotation().Inverse() * d; }
    Vec3 TransformVector(const Vec3& v) const;
    Vec3 InverseTransformVector(const Vec3& v) const;
    Mat4 localToWorldMatrix() const;
    // Rebuilt from the parent chain on each call, so keep the result when converting many points.
    Mat4 worldToLocalMatrix() const { return localToWorldMatrix().Inverse(); }

    // Hierarchy.
    Transform* parent() const { return parent_; }
    Transform* root();
    // With worldPositionStays the local values are recomputed to hold the world pose; without it
    // they are kept and the object moves with its new parent. A null parent makes it a root, and a
    // parent inside its own subtree is refused.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    // This is the live list: reparenting a child while iterating invalidates the iterators, so
    // copy it first.
    const std::vector<Transform*>& children() const { return children_; }
    // Finds a direct child by name; "a/b" walks a path of children.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform* other) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    void DetachChildren();
    // Incremented whenever this transform or an ancestor changes (renderers and bodies read it).
    uint32_t version() const { return version_; }
    // Touch sets this and nothing in this class clears it, so a reader must reset it to notice the
    // next change.
    bool hasChanged = false;

private:
    friend class GameObject;
    friend class Engine;
    void Touch();
    void Unlink();

    GameObject* owner_;
    Transform* parent_ = nullptr;
    // In sibling order; each entry's parent_ points back here.
    std::vector<Transform*> children_;
    Vec3 localPosition_{};
    Quat localRotation_{};
    Vec3 localScale_{1, 1, 1};
    // Wraps around eventually, so compare for inequality, not for greater.
    uint32_t version_ = 0;
};

}  // namespace orin
