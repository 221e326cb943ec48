/*
 * Runs ray, sweep and overlap queries against a Bullet collision world and changes its gravity,
 * substeps and collision rules. A public static call resolves the trigger option, builds a filter
 * and passes it to the world object, which usually refreshes itself first and then casts with a
 * callback. Filtering happens twice, per collision object before the geometry test and per
 * collider on a hit, because one compound body can hold colliders with different layers. Rays walk
 * the broadphase here so that boxes get an exact slab test, while other shapes go to Bullet's own
 * cast.
 */
#include "platform/physics/physics.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/physics/physics_internal.h"

namespace orin {

bool Physics::queriesHitTriggers = true;

namespace {
// Upper limit for cast lengths. An unbounded maxDistance would otherwise give an end point that
// cannot be used for interpolation.
constexpr float kMaxRay = 100000.0f;

// The constructor of the global below registers the hook during static initialisation, so an
// engine reset puts the trigger setting back to its default.
struct ResetRegistrar {
    ResetRegistrar() {
        Engine::AddResetHook([] { Physics::queriesHitTriggers = true; });
    }
} g_resetPhysicsSettings;

const ObjectInfo* InfoOf(const btCollisionObject* o) {
    return o ? static_cast<const ObjectInfo*>(o->getUserPointer()) : nullptr;
}

// Coarse test on a whole collision object, run before any geometry work. It may let through a
// compound whose hit child fails the filter, so PassesQuery still has to check the collider
// itself.
bool ObjectMayPass(const ObjectInfo* info, const PhysicsWorld::Impl::QueryFilter& f) {
    // Objects without a user pointer cannot be traced back to a collider and are invisible to
    // queries.
    if (!info) return false;
    if (!(info->layerBits & static_cast<uint32_t>(f.layerMask))) return false;
    if (!f.triggers && info->kind == ObjectKind::Trigger) return false;
    if (f.exclude && info->body == f.exclude) return false;
    return true;
}

// Collider of a ray or sweep hit: compound children report their index in the shape info.
ColliderState* HitCollider(const btCollisionObject* o, const btCollisionWorld::LocalShapeInfo* si, int& triangle) {
    const ObjectInfo* info = InfoOf(o);
    triangle = -1;
    if (!info) return nullptr;
    // An object that is not a body stands for a single collider, so the index in the shape info
    // can only be a triangle.
    if (info->kind != ObjectKind::Body) {
        if (si) triangle = si->m_triangleIndex;
        return info->collider;
    }
    int idx = 0;
    if (si) {
        // On a body, shape part -1 marks the index as a compound child, the convention
        // ExactRay::Shape follows when it fills in the info. Any other part number means the index
        // is a triangle.
        if (si->m_shapePart == -1) idx = si->m_triangleIndex;
        else triangle = si->m_triangleIndex;
    }
    return PhysicsWorld::Impl::ColliderOf(o, idx);
}

}  // namespace

bool ResolveQueryTriggers(QueryTriggerInteraction q) {
    switch (q) {
        case QueryTriggerInteraction::Ignore: return false;
        case QueryTriggerInteraction::Collide: return true;
        // UseGlobal ends up here, so the global flag is read at the time of the query.
        default: return Physics::queriesHitTriggers;
    }
}

Transform* RaycastHit::transform() const {
    // The body goes first: a hit on a child collider of a compound yields the transform of the
    // object that carries the Rigidbody, not that of the child.
    if (rigidbody) return &rigidbody->transform();
    if (collider) return &collider->transform();
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// World queries

bool PhysicsWorld::Impl::PassesQuery(const ColliderState* c, const QueryFilter& f) const {
    if (!c || !c->registered) return false;
    // The mask keeps the shift below within 0..31; a layer of 40 would be treated as 8.
    int layer = c->owner->gameObject()->layer & 31;
    if (!(f.layerMask & (1 << layer))) return false;
    // Uses the trigger state the collider was built with, not the public isTrigger field, which
    // may have been changed since.
    if (!f.triggers && c->builtTrigger) return false;
    // Drops colliders of one body, so a query can start inside that body without hitting it.
    // Static scenery has no body and is not affected.
    if (f.exclude && c->body == f.exclude) return false;
    return true;
}

void PhysicsWorld::Impl::FillHit(RaycastHit& hit, ColliderState* c, const btVector3& point, const btVector3& normal,
                                 float dist, int triangle) const {
    // Clears results left from an earlier query, so textureCoord keeps its default when the block
    // below is skipped.
    hit = RaycastHit{};
    hit.point = FromBt(point);
    hit.normal = FromBt(normal).Normalized();
    hit.distance = dist;
    hit.collider = c->owner;
    hit.rigidbody = c->body ? c->body->owner : nullptr;
    hit.triangleIndex = triangle;
    // Texture coordinates need the real triangles. A convex hull has none that match the mesh's
    // index list, so it is left out here.
    const CollisionMesh* m = c->desc.type == ColliderShape::Type::Mesh && !c->desc.convex ? c->desc.mesh.get() : nullptr;
    if (m && triangle >= 0 && triangle < m->triangleCount() && m->uv.size() == m->vertices.size()) {
        // Barycentric weights of the hit in the mesh's own space.
        Vec3 p = c->owner->transform().InverseTransformPoint(hit.point);
        size_t t = static_cast<size_t>(triangle) * 3;
        uint32_t i0 = m->indices[t], i1 = m->indices[t + 1], i2 = m->indices[t + 2];
        Vec3 a = m->vertices[i0], b = m->vertices[i1], cc = m->vertices[i2];
        Vec3 v0 = b - a, v1 = cc - a, v2 = p - a;
        float d00 = Vec3::Dot(v0, v0), d01 = Vec3::Dot(v0, v1), d11 = Vec3::Dot(v1, v1);
        float d20 = Vec3::Dot(v2, v0), d21 = Vec3::Dot(v2, v1);
        // Zero for a triangle without area; the check below avoids dividing by it. For a=(0,0,0),
        // b=(1,0,0), cc=(0,0,1) and p=(0.25,0,0.5), den is 1 and the weights are wv 0.25, ww 0.5
        // and wu 0.25.
        float den = d00 * d11 - d01 * d01;
        if (std::fabs(den) > 1e-12f) {
            float wv = (d11 * d20 - d01 * d21) / den;
            float ww = (d00 * d21 - d01 * d20) / den;
            float wu = 1.0f - wv - ww;
            hit.textureCoord = m->uv[i0] * wu + m->uv[i1] * wv + m->uv[i2] * ww;
        }
    }
}

namespace {

// Bullet reports ray normals on a scaled triangle mesh in the mesh's unscaled space: a ramp
// stretched along its length would tell the wheels it is steeper than it is. Bring the normal
// into the scaled shape (inverse scale, as normals transform).
btVector3 ScaledMeshNormal(const ColliderState* c, const btCollisionObject* obj, const btVector3& n) {
    if (!c || !c->shape || c->shape->getShapeType() != SCALED_TRIANGLE_MESH_SHAPE_PROXYTYPE) return n;
    // The object's rotation is the mesh's rotation only when the mesh is the object's whole shape.
    // Inside a compound the child has its own transform, so the normal is passed through.
    if (obj->getCollisionShape() != c->shape.get()) return n;
    btVector3 s = c->shape->getLocalScaling();
    // A scale near zero on one axis cannot be inverted.
    if (std::fabs(s.x()) < 1e-6f || std::fabs(s.y()) < 1e-6f || std::fabs(s.z()) < 1e-6f) return n;
    const btMatrix3x3& b = obj->getWorldTransform().getBasis();
    // The basis is a pure rotation, so its transpose is its inverse and brings the normal into the
    // mesh's axes. With scale (1,1,2), a 45 degree normal (0, 0.707, -0.707) becomes (0, 0.707,
    // -0.354), normalised (0, 0.894, -0.447): a slope of about 27 degrees, as expected for a ramp
    // twice as long.
    btVector3 local = b.transpose() * n;
    local = btVector3(local.x() / s.x(), local.y() / s.y(), local.z() / s.z());
    return local.length2() > 0 ? b * local.normalized() : n;
}

// Collects ray hits in one of two modes: the closest one in best, or each accepted one in hits.
// The fraction returned to the caster is how far the ray still has to be searched.
struct RayCallback : btCollisionWorld::RayResultCallback {
    RayCallback(const PhysicsWorld::Impl& w, const PhysicsWorld::Impl::QueryFilter& f, bool all)
        : impl(w), filter(f), collectAll(all) {
        // The default sub-simplex cast is centimetres off on large boxes (long roads, ground).
        m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }
    // Replaces Bullet's group and mask test, so the query filter alone decides which objects are
    // tried.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return ObjectMayPass(InfoOf(static_cast<btCollisionObject*>(proxy->m_clientObject)), filter);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        int tri;
        ColliderState* c = HitCollider(r.m_collisionObject, r.m_localShapeInfo, tri);
        // Returning the fraction unchanged keeps a rejected collider from shortening the ray and
        // hiding what lies behind it.
        if (!impl.PassesQuery(c, filter)) return m_closestHitFraction;
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        n = ScaledMeshNormal(c, r.m_collisionObject, n);
        // The closest fraction is deliberately not lowered in this mode, otherwise farther
        // colliders would be cut off. Hits arrive unsorted and one collider can appear several
        // times; RayAll sorts that out.
        if (collectAll) {
            hits.push_back({c, r.m_hitFraction, n, tri});
            return m_closestHitFraction;
        }
        if (r.m_hitFraction < m_closestHitFraction) {
            m_closestHitFraction = r.m_hitFraction;
            m_collisionObject = r.m_collisionObject;
            best = {c, r.m_hitFraction, n, tri};
        }
        return m_closestHitFraction;
    }
    struct Hit {
        ColliderState* c = nullptr;
        float fraction = 1;
        btVector3 normal{0, 1, 0};
        int triangle = -1;
    };
    const PhysicsWorld::Impl& impl;
    PhysicsWorld::Impl::QueryFilter filter;
    bool collectAll;
    Hit best;
    std::vector<Hit> hits;
};

// Keeps the first contact of a swept shape. As with rays, a rejected collider leaves the fraction
// alone, so the sweep passes through it.
struct SweepCallback : btCollisionWorld::ConvexResultCallback {
    SweepCallback(const PhysicsWorld::Impl& w, const PhysicsWorld::Impl::QueryFilter& f) : impl(w), filter(f) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return ObjectMayPass(InfoOf(static_cast<btCollisionObject*>(proxy->m_clientObject)), filter);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        int tri;
        ColliderState* c = HitCollider(r.m_hitCollisionObject, r.m_localShapeInfo, tri);
        if (!impl.PassesQuery(c, filter)) return m_closestHitFraction;
        if (r.m_hitFraction < m_closestHitFraction) {
            m_closestHitFraction = r.m_hitFraction;
            best = c;
            triangle = tri;
            point = r.m_hitPointLocal;
            normal = normalInWorldSpace ? r.m_hitNormalLocal
                                        : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        }
        return m_closestHitFraction;
    }
    const PhysicsWorld::Impl& impl;
    PhysicsWorld::Impl::QueryFilter filter;
    ColliderState* best = nullptr;
    int triangle = -1;
    btVector3 point, normal;
};

// Gathers the colliders touching a probe object. Contacts come one point at a time, so the same
// collider can be reported repeatedly and is stored once.
struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    OverlapCallback(const PhysicsWorld::Impl& w, const PhysicsWorld::Impl::QueryFilter& f, const btCollisionObject* self)
        : impl(w), filter(f), probe(self) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return ObjectMayPass(InfoOf(static_cast<btCollisionObject*>(proxy->m_clientObject)), filter);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        // Bullet may pass the probe as either of the two objects, so the other side is found by
        // comparing, and its child index has to come from the same side.
        const btCollisionObjectWrapper* other = w0->getCollisionObject() == probe ? w1 : w0;
        int index = other == w0 ? index0 : index1;
        // The shape's own user pointer names the collider directly; the lookup by child index is
        // the fallback when the shape carries none.
        ColliderState* c = static_cast<ColliderState*>(other->getCollisionShape()->getUserPointer());
        if (!c) c = PhysicsWorld::Impl::ColliderOf(other->getCollisionObject(), index);
        // Bullet also reports points that are close but still apart. A positive distance means a
        // gap, so only touching or penetrating contacts count.
        if (cp.getDistance() > 0 || !impl.PassesQuery(c, filter)) return 0;
        if (std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
        return 0;
    }
    const PhysicsWorld::Impl& impl;
    PhysicsWorld::Impl::QueryFilter filter;
    const btCollisionObject* probe;
    std::vector<ColliderState*> found;
};


// Ray against a box in its own space (slab test). Rays that start inside do not hit it.
bool RayBox(const btTransform& t, const btBoxShape* box, const btVector3& from, const btVector3& to, float& fraction,
            btVector3& normal) {
    // Working in the box's space makes its faces axis-aligned. The segment runs from a at 0 to b
    // at 1, and the interval tmin..tmax is narrowed by one pair of faces per axis. With half
    // extents of 1, a=(-3,0,0) and b=(1,0,0), X gives t1 = 0.5 and t2 = 1, so the hit is at
    // fraction 0.5 with normal (-1,0,0).
    btTransform inv = t.inverse();
    btVector3 a = inv(from), b = inv(to);
    btVector3 h = box->getHalfExtentsWithMargin();
    btVector3 d = b - a;
    float tmin = 0, tmax = 1;
    int axis = -1;
    float sign = 0;
    for (int i = 0; i < 3; ++i) {
        // Parallel to this pair of faces: either the segment lies outside them and misses, or this
        // axis puts no limit on it.
        if (std::fabs(d[i]) < 1e-12f) {
            if (a[i] < -h[i] || a[i] > h[i]) return false;
            continue;
        }
        float t1 = (-h[i] - a[i]) / d[i], t2 = (h[i] - a[i]) / d[i];
        // Travelling in the positive direction enters through the lower face, whose normal is
        // negative. The swap below handles the opposite direction and flips the sign.
        float s = -1;
        if (t1 > t2) {
            std::swap(t1, t2);
            s = 1;
        }
        // The last face entered is the one that is hit. Strictly greater than the starting 0 means
        // that a start on the face itself does not count as entering.
        if (t1 > tmin) {
            tmin = t1;
            axis = i;
            sign = s;
        }
        tmax = std::min(tmax, t2);
        // Also rejects a box behind the start (tmax below 0) or beyond the end (tmin above 1).
        if (tmin > tmax) return false;
    }
    if (axis < 0) return false;  // starts inside
    btVector3 n(0, 0, 0);
    n[axis] = sign;
    normal = t.getBasis() * n;
    fraction = tmin;
    return true;
}

// The world's ray test, with exact boxes: Bullet's convex cast drifts by centimetres on large boxes,
// which makes wheels on a long road hop.
struct ExactRay : btBroadphaseRayCallback {
    ExactRay(const btVector3& f, const btVector3& t, btCollisionWorld::RayResultCallback& cb) : from(f), to(t), result(cb) {
        fromT.setIdentity();
        toT.setIdentity();
        fromT.setOrigin(f);
        toT.setOrigin(t);
        // The broadphase needs the inverse direction, its signs and the segment length to cull
        // bounding boxes. The direction is normalised here, so from and to must differ.
        btVector3 dir = (t - f).normalized();
        for (int i = 0; i < 3; ++i) {
            // A large number stands in for the inverse of a zero component, which avoids a
            // division by zero.
            m_rayDirectionInverse[i] = dir[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1.0f / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        m_lambda_max = dir.dot(t - f);
    }
    // Tests one shape and passes hits to the user's callback. The child argument is the index
    // inside a compound, or -1 when the shape is the whole object; it travels in the shape info so
    // that HitCollider can find the collider.
    void Shape(const btCollisionObject* obj, const btCollisionShape* shape, const btTransform& wt, int child) {
        if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
            float frac;
            btVector3 n;
            if (!RayBox(wt, static_cast<const btBoxShape*>(shape), from, to, frac, n)) return;
            // Bullet's cast drops hits beyond the closest one by itself; the box path has to do it
            // here.
            if (frac >= result.m_closestHitFraction) return;
            btCollisionWorld::LocalShapeInfo info;
            info.m_shapePart = -1;
            info.m_triangleIndex = child;
            btCollisionWorld::LocalRayResult r(obj, child >= 0 ? &info : nullptr, n, frac);
            result.addSingleResult(r, true);
            return;
        }
        // Sits between Bullet's cast and the user's callback to add the child index, which Bullet
        // does not know because it is handed the bare child shape.
        struct Adder : btCollisionWorld::RayResultCallback {
            btCollisionWorld::RayResultCallback* user;
            int index;
            btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool inWorld) override {
                btCollisionWorld::LocalShapeInfo info;
                info.m_shapePart = -1;
                info.m_triangleIndex = index;
                // Shape info already present carries a triangle index and must not be overwritten.
                // The local info only lives during this call, so the callback has to copy what it
                // needs.
                if (!r.m_localShapeInfo && index >= 0) r.m_localShapeInfo = &info;
                btScalar f = user->addSingleResult(r, inWorld);
                // Takes over the user's fraction, so a rejected hit does not shorten the cast and
                // an accepted one does.
                m_closestHitFraction = user->m_closestHitFraction;
                return f;
            }
        } adder;
        adder.user = &result;
        adder.index = child;
        // Starts from the best hit so far and uses the same cast flags; without the copy the GJK
        // setting of RayCallback would be lost here.
        adder.m_closestHitFraction = result.m_closestHitFraction;
        adder.m_flags = result.m_flags;
        btCollisionObjectWrapper w(nullptr, shape, obj, wt, -1, child);
        btCollisionWorld::rayTestSingleInternal(fromT, toT, &w, adder);
    }
    bool process(const btBroadphaseProxy* proxy) override {
        // Nothing can be nearer than a hit at the very start of the ray.
        if (result.m_closestHitFraction == 0) return false;
        auto* obj = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (!result.needsCollision(obj->getBroadphaseHandle())) return true;
        const btCollisionShape* shape = obj->getCollisionShape();
        const btTransform& wt = obj->getWorldTransform();
        if (shape->isCompound()) {
            auto* c = static_cast<const btCompoundShape*>(shape);
            // Children are tested one by one with their own world transforms, so boxes inside a
            // compound get the exact test too.
            for (int i = 0; i < c->getNumChildShapes(); ++i)
                Shape(obj, c->getChildShape(i), wt * c->getChildTransform(i), i);
        } else {
            Shape(obj, shape, wt, -1);
        }
        return true;
    }
    btVector3 from, to;
    btTransform fromT, toT;
    btCollisionWorld::RayResultCallback& result;
};

void ExactRayTest(btCollisionWorld* world, const btVector3& from, const btVector3& to,
                  btCollisionWorld::RayResultCallback& cb) {
    ExactRay ray(from, to, cb);
    world->getBroadphase()->rayTest(from, to, ray);
}

}  // namespace

// The light version of RayClosest: it takes end points, fills no RaycastHit and does not refresh
// the world, so it sees collision objects as they stand. The outputs are written only on a hit.
bool PhysicsWorld::Impl::RayLean(const btVector3& from, const btVector3& to, const QueryFilter& f,
                                 ColliderState*& hitCollider, btVector3& point, btVector3& normal, float& fraction) {
    RayCallback cb(*this, f, false);
    ExactRayTest(world.get(), from, to, cb);
    if (!cb.best.c) return false;
    hitCollider = cb.best.c;
    fraction = cb.best.fraction;
    point = from.lerp(to, fraction);
    // Falls back to straight up if the hit came with a zero normal, so callers get a unit vector.
    normal = cb.best.normal.length2() > 0 ? cb.best.normal.normalized() : btVector3(0, 1, 0);
    return true;
}

bool PhysicsWorld::Impl::RayClosest(const Vec3& from, const Vec3& dir, float maxDist, const QueryFilter& f,
                                    RaycastHit& hit) {
    // Pending changes are applied before the query, except while a step is running, when the world
    // must not be rebuilt underneath it.
    if (!stepping) Refresh();
    Vec3 d = dir.Normalized();
    // Written as a negation so that a NaN distance is refused as well as zero and negative ones.
    if (d.SqrLength() == 0 || !(maxDist > 0)) return false;
    float len = std::min(maxDist, kMaxRay);
    btVector3 a = ToBt(from), b = ToBt(from + d * len);
    RayCallback cb(*this, f, false);
    ExactRayTest(world.get(), a, b, cb);
    if (!cb.best.c) return false;
    // The fraction refers to the clamped length: with len 50, a fraction of 0.2 is a distance of
    // 10.
    FillHit(hit, cb.best.c, a.lerp(b, cb.best.fraction), cb.best.normal, cb.best.fraction * len, cb.best.triangle);
    return true;
}

std::vector<RaycastHit> PhysicsWorld::Impl::RayAll(const Vec3& from, const Vec3& dir, float maxDist,
                                                   const QueryFilter& f) {
    std::vector<RaycastHit> out;
    if (!stepping) Refresh();
    Vec3 d = dir.Normalized();
    if (d.SqrLength() == 0 || !(maxDist > 0)) return out;
    float len = std::min(maxDist, kMaxRay);
    btVector3 a = ToBt(from), b = ToBt(from + d * len);
    RayCallback cb(*this, f, true);
    ExactRayTest(world.get(), a, b, cb);
    // Sorting has to come before the duplicate check below, which keeps the first entry of each
    // collider. The stable sort leaves hits at equal distance in the order they were found.
    std::stable_sort(cb.hits.begin(), cb.hits.end(), [](auto& x, auto& y) { return x.fraction < y.fraction; });
    std::vector<ColliderState*> seen;
    for (auto& h : cb.hits) {
        if (std::find(seen.begin(), seen.end(), h.c) != seen.end()) continue;  // nearest hit per collider
        seen.push_back(h.c);
        RaycastHit r;
        FillHit(r, h.c, a.lerp(b, h.fraction), h.normal, h.fraction * len, h.triangle);
        out.push_back(r);
    }
    return out;
}

bool PhysicsWorld::Impl::SphereSweep(const Vec3& from, float radius, const Vec3& dir, float maxDist,
                                     const QueryFilter& f, RaycastHit& hit) {
    if (!stepping) Refresh();
    Vec3 d = dir.Normalized();
    if (d.SqrLength() == 0 || !(maxDist > 0) || !(radius > 0)) return false;
    float len = std::min(maxDist, kMaxRay);
    btSphereShape sphere(radius);
    btTransform a, b;
    a.setIdentity();
    b.setIdentity();
    a.setOrigin(ToBt(from));
    b.setOrigin(ToBt(from + d * len));
    SweepCallback cb(*this, f);
    world->convexSweepTest(&sphere, a, b, cb, 0.0f);
    if (!cb.best) return false;
    // The distance is how far the centre travelled, not how far away the touching point is. A
    // sphere of radius 0.5 moving towards a wall 10 away stops at 9.5, while the point lies on the
    // wall.
    FillHit(hit, cb.best, cb.point, cb.normal, cb.m_closestHitFraction * len, cb.triangle);
    return true;
}

std::vector<Collider*> PhysicsWorld::Impl::OverlapSphere(const Vec3& c, float r, const QueryFilter& f) {
    std::vector<Collider*> out;
    if (!stepping) Refresh();
    if (!(r > 0)) return out;
    btSphereShape sphere(r);
    // A temporary object that is never added to the world, so other queries cannot see it. It and
    // its shape only have to outlive the contact test.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    btTransform t;
    t.setIdentity();
    t.setOrigin(ToBt(c));
    probe.setWorldTransform(t);
    OverlapCallback cb(*this, f, &probe);
    world->contactTest(&probe, cb);
    for (ColliderState* s : cb.found) out.push_back(s->owner);
    return out;
}

// ---------------------------------------------------------------------------------------------
// Physics

Vec3 Physics::gravity() { return PhysicsImpl().gravity; }

void Physics::SetGravity(const Vec3& g) {
    auto& w = PhysicsImpl();
    w.gravity = g;
    // Bullet hands the new gravity on to its bodies, including ones that should not fall, so the
    // loop below sets those back to zero.
    w.world->setGravity(ToBt(g));
    for (BodyState* b : w.bodies)
        if (!b->builtGravity || b->builtKinematic) b->body->setGravity(btVector3(0, 0, 0));
}

int Physics::substeps() { return PhysicsImpl().substeps; }
// At least one substep is kept: 0 becomes 1, and 100 becomes 64.
void Physics::SetSubsteps(int n) { PhysicsImpl().substeps = std::clamp(n, 1, 64); }

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit, int layerMask,
                      QueryTriggerInteraction q) {
    return PhysicsImpl().RayClosest(origin, direction, maxDistance, {layerMask, ResolveQueryTriggers(q), nullptr}, hit);
}

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction q) {
    return Raycast(origin, direction, maxDistance, hit, layerMask, q);
}

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction q) {
    RaycastHit hit;
    return Raycast(origin, direction, maxDistance, hit, layerMask, q);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                            int layerMask, QueryTriggerInteraction q) {
    return PhysicsImpl().RayAll(origin, direction, maxDistance, {layerMask, ResolveQueryTriggers(q), nullptr});
}

bool Physics::Linecast(const Vec3& start, const Vec3& end, RaycastHit& hit, int layerMask, QueryTriggerInteraction q) {
    Vec3 d = end - start;
    float len = d.Length();
    // Coinciding end points give no direction, so this counts as a miss and avoids dividing by
    // zero.
    if (len <= 0) return false;
    return Raycast(start, d / len, len, hit, layerMask, q);
}

bool Physics::SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit, float maxDistance,
                         int layerMask, QueryTriggerInteraction q) {
    return PhysicsImpl().SphereSweep(origin, radius, direction, maxDistance,
                                     {layerMask, ResolveQueryTriggers(q), nullptr}, hit);
}

std::vector<Collider*> Physics::OverlapSphere(const Vec3& center, float radius, int layerMask,
                                              QueryTriggerInteraction q) {
    return PhysicsImpl().OverlapSphere(center, radius, {layerMask, ResolveQueryTriggers(q), nullptr});
}

bool Physics::CheckSphere(const Vec3& center, float radius, int layerMask, QueryTriggerInteraction q) {
    return !OverlapSphere(center, radius, layerMask, q).empty();
}

// Writes both halves of the matrix, since it has to stay symmetric: ignoring 3 and 8 clears bit 8
// in row 3 and bit 3 in row 8. Out-of-range layers are ignored.
void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) return;
    auto& w = PhysicsImpl();
    auto set = [&](int x, int y) {
        if (ignore) w.layerCollides[static_cast<size_t>(x)] &= ~(1u << y);
        else w.layerCollides[static_cast<size_t>(x)] |= 1u << y;
    };
    set(a, b);
    set(b, a);
    // Pairs already found were filtered with the old matrix.
    for (BodyState* bs : w.bodies) bs->readd = bs->inWorld;
    // Colliders with a collision object of their own are taken out and put back at once, which
    // discards their cached pairs. Bodies are only marked above and are re-added later.
    for (ColliderState* c : w.colliders)
        if (c->object) {
            w.world->removeCollisionObject(c->object.get());
            w.world->addCollisionObject(c->object.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
            // Bullet skips pairs in which both objects are inactive. Triggers therefore stay awake
            // to keep noticing sleeping bodies, while scenery sleeps and does not keep such pairs
            // busy.
            c->object->forceActivationState(c->builtTrigger ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
        }
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    // The matrix stores which layers collide, so the bit is inverted. A bad index reads as not
    // ignored.
    return !(PhysicsImpl().layerCollides[static_cast<size_t>(a)] & (1u << b));
}

int Physics::GetLayerCollisionMask(int layer) {
    if (layer < 0 || layer > 31) return 0;
    return static_cast<int>(PhysicsImpl().layerCollides[static_cast<size_t>(layer)]);
}

void Physics::IgnoreCollision(Collider* a, Collider* b, bool ignore) {
    if (!a || !b || a == b) return;
    auto& w = PhysicsImpl();
    const ColliderState* sa = a->state();
    const ColliderState* sb = b->state();
    // Pairs are stored by collider state, and both colliders must be registered in the world;
    // otherwise the call has no effect.
    if (!sa || !sb || !sa->registered || !sb->registered) return;
    // Ordered by address, so (a, b) and (b, a) share one entry and either order can undo the
    // other.
    auto key = std::make_pair(std::min(sa, sb), std::max(sa, sb));
    if (ignore) w.ignoredPairs.insert(key);
    else w.ignoredPairs.erase(key);
    // Pairs found earlier were filtered under the old rule, so both sides are re-added: a body
    // through its flag, a standalone object right here.
    for (const ColliderState* s : {sa, sb}) {
        if (s->body) s->body->readd = s->body->inWorld;
        else if (s->object) {
            w.world->removeCollisionObject(s->object.get());
            w.world->addCollisionObject(s->object.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
            s->object->forceActivationState(s->builtTrigger ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
        }
    }
}

}  // namespace orin
