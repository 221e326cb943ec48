/*
 * Ties a 2D collider to the world through its Collider2DState: enabling registers the state, and
 * disabling or destroying takes it out. Touch and point tests then read what the world keeps for
 * that state.
 */
#include "platform/physics2d/collider_2d.h"

#include "platform/engine/game_object.h"
#include "platform/physics2d/physics2d_internal.h"

namespace orin {

Collider2D::Collider2D() : state_(std::make_unique<Collider2DState>()) { state_->owner = this; }
Collider2D::~Collider2D() {
    if (state_->registered)
        if (auto* w = FindPhysics2DImpl()) w->RemoveCollider(state_.get());
}
void Collider2D::OnEnable() { Physics2DImpl().AddCollider(state_.get()); }
void Collider2D::OnDisable() {
    if (auto* w = FindPhysics2DImpl()) w->RemoveCollider(state_.get());
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
    // The stored body counts only once the world has resolved it. Until then the nearest active
    // and enabled body is searched for, from this object upwards.
    if (state_->registered && !state_->needsResolve) return state_->body ? state_->body->owner : nullptr;
    for (Transform* p = &transform(); p; p = p->parent())
        if (Rigidbody2D* rb = p->gameObject()->GetComponent<Rigidbody2D>())
            if (rb->isActiveAndEnabled()) return rb;
    return nullptr;
}

Transform& Collider2D::rootTransform() const { return *transform().root(); }
GameObject* Collider2D::rootObject() const { return transform().root()->gameObject(); }

bool Collider2D::OverlapPoint(const Vec2& p) const {
    // Refreshed before the fixture list is read, so the test does not run on outdated fixtures.
    if (auto* w = FindPhysics2DImpl()) w->Refresh();
    for (b2Fixture* f : state_->fixtures)
        if (f->TestPoint(ToB2(p))) return true;
    return false;
}

bool Collider2D::IsTouching(const Collider2D* other) const {
    auto* w = FindPhysics2DImpl();
    if (!w || !other) return false;
    return w->TouchCount(state_.get(), other->state()) > 0;
}

}  // namespace orin
