/*
 * Ties a collider component to its record in the physics world. Enabling adds the ColliderState to
 * the world, and disabling or destroying removes it. Queries read that state: a collider may have
 * a collision object of its own or be part of a rigid body, and each query has to pick the
 * matching world transform.
 */
#include "platform/physics/collider.h"

#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/physics/physics_internal.h"

namespace orin {

// The state points back at its collider, so physics code holding only the state can reach the
// component.
Collider::Collider() : state_(std::make_unique<ColliderState>()) { state_->owner = this; }

Collider::~Collider() {
    if (state_->registered)
        if (auto* w = FindPhysicsImpl()) w->RemoveCollider(state_.get());
}

void Collider::OnEnable() { PhysicsImpl().AddCollider(state_.get()); }

void Collider::OnDisable() {
    if (auto* w = FindPhysicsImpl()) w->RemoveCollider(state_.get());
}

Rigidbody* Collider::attachedRigidbody() const {
    // Once placed, the stored body is the answer. Before that, the search starts at this object
    // and climbs, skipping bodies that aren't active and enabled.
    if (state_->registered && !state_->needsResolve) return state_->body ? state_->body->owner : nullptr;
    // Not placed yet: the body it will join.
    for (Transform* p = &transform(); p; p = p->parent())
        if (Rigidbody* rb = p->gameObject()->GetComponent<Rigidbody>())
            if (rb->isActiveAndEnabled()) return rb;
    return nullptr;
}

Transform& Collider::rootTransform() const { return *transform().root(); }
GameObject* Collider::rootObject() const { return transform().root()->gameObject(); }

Bounds Collider::bounds() const {
    Bounds b;
    auto* w = FindPhysicsImpl();
    const ColliderState* s = state_.get();
    // Without a world or a built shape, the result is a default Bounds moved to the object's
    // position.
    if (!w || !s->shape) {
        b.center = transform().position();
        return b;
    }
    // On a body, the collider's pose is the body's pose times its local offset; otherwise its own
    // object's pose is used, or one computed by the world if it has none.
    btTransform t = s->body ? s->body->body->getWorldTransform() * s->local
                            : (s->object ? s->object->getWorldTransform() : w->ColliderWorld(s));
    btVector3 mn, mx;
    s->shape->getAabb(t, mn, mx);
    b.center = FromBt((mn + mx) * 0.5f);
    b.extents = FromBt((mx - mn) * 0.5f);
    return b;
}

// Tests this collider alone, whatever else lies in the way; hit is written only when it returns
// true.
bool Collider::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance) const {
    auto* w = FindPhysicsImpl();
    ColliderState* s = state_.get();
    if (!w || !s->registered) return false;
    w->Refresh();
    if (!s->shape) return false;
    Vec3 d = direction.Normalized();
    // Written as a negation so that a NaN distance is rejected along with zero and negative ones.
    if (d.SqrLength() == 0 || !(maxDistance > 0)) return false;
    // Keeps the end point finite when the distance is infinite.
    float len = std::min(maxDistance, 100000.0f);
    btTransform from, to;
    from.setIdentity();
    to.setIdentity();
    from.setOrigin(ToBt(origin));
    to.setOrigin(ToBt(origin + d * len));
    const btCollisionObject* obj = s->object ? s->object.get() : (s->body ? s->body->body.get() : nullptr);
    if (!obj) return false;
    btTransform wt = s->body && !s->object ? s->body->body->getWorldTransform() * s->local : obj->getWorldTransform();
    struct Cb : btCollisionWorld::ClosestRayResultCallback {
        using ClosestRayResultCallback::ClosestRayResultCallback;
        int triangle = -1;
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
            // Bullet reports a further hit only if it is no farther than the closest so far, so
            // the last triangle stored belongs to the final hit.
            triangle = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            return ClosestRayResultCallback::addSingleResult(r, normalInWorld);
        }
    } cb(from.getOrigin(), to.getOrigin());
    cb.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    btCollisionObjectWrapper wrap(nullptr, s->shape.get(), obj, wt, -1, -1);
    btCollisionWorld::rayTestSingleInternal(from, to, &wrap, cb);
    if (!cb.hasHit()) return false;
    btVector3 n = cb.m_hitNormalWorld;
    if (s->shape->getShapeType() == SCALED_TRIANGLE_MESH_SHAPE_PROXYTYPE) {
        // Bullet gives the normal of a scaled mesh in its unscaled space; scale it as normals go.
        btVector3 sc = s->shape->getLocalScaling();
        if (std::fabs(sc.x()) > 1e-6f && std::fabs(sc.y()) > 1e-6f && std::fabs(sc.z()) > 1e-6f) {
            // The transpose undoes the rotation. For scale (2,1,1), a local normal (0.707,0.707,0)
            // divides to (0.354,0.707,0) and normalizes to (0.447,0.894,0).
            btVector3 local = wt.getBasis().transpose() * n;
            local = btVector3(local.x() / sc.x(), local.y() / sc.y(), local.z() / sc.z());
            if (local.length2() > 0) n = wt.getBasis() * local.normalized();
        }
    }
    // The hit fraction is relative to the clamped length: 0.25 of a 40-unit ray is a distance of
    // 10.
    w->FillHit(hit, s, cb.m_hitPointWorld, n, cb.m_closestHitFraction * len, cb.triangle);
    return true;
}

}  // namespace orin
