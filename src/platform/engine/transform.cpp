/*
 * Implements the transform hierarchy with the local pose as the only stored pose. World getters
 * walk up the parents on each call, and world setters convert their argument into the parent's
 * space before storing it. A change to the pose or parent ends in Touch, which marks the whole
 * subtree, since moving a parent moves its descendants in the world. Parent and child links are
 * kept in step by SetParent and Unlink.
 */
#include "platform/engine/transform.h"

#include <algorithm>

#include "platform/engine/game_object.h"

namespace orin {

// Costs one visit per descendant, so setting several values on a large hierarchy one by one
// repeats the whole walk.
void Transform::Touch() {
    ++version_;
    hasChanged = true;
    for (Transform* c : children_) c->Touch();
}

Vec3 Transform::position() const {
    if (!parent_) return localPosition_;
    return parent_->TransformPoint(localPosition_);
}

void Transform::SetPosition(const Vec3& p) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

Quat Transform::rotation() const {
    Quat q = localRotation_;
    // Each ancestor goes on the left: for root R, parent P and local L the result is R * P * L.
    for (const Transform* t = parent_; t; t = t->parent_) q = t->localRotation_ * q;
    return q;
}

void Transform::SetRotation(const Quat& q) {
    SetLocalRotation(parent_ ? parent_->rotation().Inverse() * q : q);
}

// Both parts are written before a single Touch, so the subtree is walked once instead of twice.
// Local scale is left alone.
void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
    if (parent_) {
        localPosition_ = parent_->InverseTransformPoint(p);
        localRotation_ = (parent_->rotation().Inverse() * q).Normalized();
    } else {
        localPosition_ = p;
        localRotation_ = q.Normalized();
    }
    Touch();
}

// A plain per-axis product that ignores rotations, so it is only approximate when a rotated object
// sits under a non-uniformly scaled parent.
Vec3 Transform::lossyScale() const {
    Vec3 s = localScale_;
    for (const Transform* t = parent_; t; t = t->parent_) s = Vec3::Scale(s, t->localScale_);
    return s;
}

Vec3 Transform::TransformPoint(const Vec3& p) const {
    Vec3 r = localRotation_ * Vec3::Scale(p, localScale_) + localPosition_;
    return parent_ ? parent_->TransformPoint(r) : r;
}

// Undoes TransformPoint in reverse order: ancestors first, then position, rotation and scale. With
// local position (1,0,0), scale 2 and no rotation or parent, (5,0,0) becomes (4,0,0) and then
// (2,0,0).
Vec3 Transform::InverseTransformPoint(const Vec3& p) const {
    Vec3 local = parent_ ? parent_->InverseTransformPoint(p) : p;
    Vec3 d = localRotation_.Inverse() * (local - localPosition_);
    // An axis scaled to zero has no inverse; it yields 0 rather than infinity or NaN.
    auto safeDiv = [](float a, float b) { return std::abs(b) > 1e-12f ? a / b : 0.0f; };
    return {safeDiv(d.x, localScale_.x), safeDiv(d.y, localScale_.y), safeDiv(d.z, localScale_.z)};
}

Vec3 Transform::TransformVector(const Vec3& v) const {
    Vec3 r = localRotation_ * Vec3::Scale(v, localScale_);
    return parent_ ? parent_->TransformVector(r) : r;
}

Vec3 Transform::InverseTransformVector(const Vec3& v) const {
    Vec3 local = parent_ ? parent_->InverseTransformVector(v) : v;
    Vec3 d = localRotation_.Inverse() * local;
    auto safeDiv = [](float a, float b) { return std::abs(b) > 1e-12f ? a / b : 0.0f; };
    return {safeDiv(d.x, localScale_.x), safeDiv(d.y, localScale_.y), safeDiv(d.z, localScale_.z)};
}

Mat4 Transform::localToWorldMatrix() const {
    Mat4 m = Mat4::TRS(localPosition_, localRotation_, localScale_);
    return parent_ ? parent_->localToWorldMatrix() * m : m;
}

void Transform::LookAt(const Vec3& worldPoint, const Vec3& worldUp) {
    Vec3 d = worldPoint - position();
    // Closer than about 1e-6 units there is no usable direction, so the rotation is kept.
    if (d.SqrLength() < 1e-12f) return;
    SetRotation(Quat::LookRotation(d, worldUp));
}

void Transform::Translate(const Vec3& d, Space space) {
    // Self follows the object's own axes but ignores its scale: d is a distance in world units
    // either way.
    SetPosition(position() + (space == Space::Self ? TransformDirection(d) : d));
}

void Transform::Rotate(const Vec3& e, Space space) {
    Quat q = Quat::Euler(e);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (space == Space::Self)
        SetLocalRotation(localRotation_ * q);
    else
        SetRotation(q * rotation());
}

void Transform::Rotate(const Vec3& axis, float degrees, Space space) {
    if (space == Space::Self)
        SetLocalRotation(localRotation_ * Quat::AngleAxis(degrees, axis));
    else
        SetRotation(Quat::AngleAxis(degrees, axis) * rotation());
}

// Swings the position around the point and turns the object by the same amount: half a turn about
// Y through the origin takes (1,0,0) to (-1,0,0).
void Transform::RotateAround(const Vec3& point, const Vec3& axis, float degrees) {
    Quat q = Quat::AngleAxis(degrees, axis);
    Vec3 p = position();
    SetPositionAndRotation(point + q * (p - point), q * rotation());
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

// Takes one path part per pass, and the first child with a matching name wins without
// backtracking. An empty path returns this transform, and a trailing slash is ignored.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : cur->children_)
            if (c->owner_->name == part) { next = c; break; }
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Transform*>(cur);
}

bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return owner_->RootIndex();
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<int>(it - parent_->children_.begin());
}

// The index counts positions after this child is removed: in A, B, C, moving A to 1 gives B, A, C.
// Roots are left where they are.
void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& v = parent_->children_;
    v.erase(std::find(v.begin(), v.end(), this));
    index = std::clamp(index, 0, static_cast<int>(v.size()));
    v.insert(v.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    // One past the end once this child is taken out; SetSiblingIndex clamps it to the last place.
    if (parent_) SetSiblingIndex(parent_->childCount());
}

// Leaves the version and pose untouched, so the caller has to follow up as SetParent does.
void Transform::Unlink() {
    if (!parent_) return;
    auto& v = parent_->children_;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
    parent_ = nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    if (newParent && newParent->IsChildOf(this)) return;  // would make a cycle
    // World values must be read before Unlink, while the old parent chain still defines them.
    Vec3 wp = position();
    Quat wr = rotation();
    Vec3 ws = lossyScale();
    Unlink();
    parent_ = newParent;
    if (parent_) parent_->children_.push_back(this);
    if (worldPositionStays) {
        if (parent_) {
            Vec3 ps = parent_->lossyScale();
            // World scale 2 under a parent scaled 4 becomes local 0.5. Where the parent's scale is
            // near zero, the world value is kept as the local one.
            auto safeDiv = [](float a, float b) { return std::abs(b) > 1e-12f ? a / b : a; };
            localScale_ = {safeDiv(ws.x, ps.x), safeDiv(ws.y, ps.y), safeDiv(ws.z, ps.z)};
        } else {
            localScale_ = ws;
        }
        SetPositionAndRotation(wp, wr);
    } else {
        // The local pose is unchanged, but the world pose now depends on another parent.
        Touch();
    }
    owner_->OnParentChanged();
}

void Transform::DetachChildren() {
    // SetParent removes each child from children_, so the loop runs over a copy.
    auto copy = children_;
    for (Transform* c : copy) c->SetParent(nullptr, true);
}

}  // namespace orin
