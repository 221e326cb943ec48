/*
 * Drives a Bullet dynamics world from the engine's rigidbody and collider components. Adding or
 * removing one only marks the structure dirty; Refresh later finds each collider's owning body and
 * builds shapes, and RebuildBody assembles compounds with mass and inertia. A fixed step runs Sync
 * to pull in transforms and settings, then the substeps, each followed by GatherContacts, then
 * WritePoses and BuildNotices; Dispatch delivers the queued notices to components afterwards.
 * Transform version numbers are the shared thread: a version differing from the recorded one means
 * the game, not physics, moved the object. Interpolate shows blended poses between steps and
 * RestorePoses undoes that.
 */
#include "platform/physics/physics_world.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"
#include "platform/physics/layer_mask.h"
#include "platform/physics/physics_internal.h"

namespace orin {

namespace {

PhysicsWorld::Impl* g_impl = nullptr;  // for Bullet's global callbacks

constexpr float kTriggerSlop = 0.0f;     // trigger overlap: any penetration
constexpr float kContactSlop = 0.01f;    // collision touch: within 1 cm
constexpr size_t kMaxContactsPerPair = 8;

// The mode with the higher rank decides for both sides, so the result doesn't depend on argument
// order. For example, 0.6 with Minimum against 0.5 with Multiply ranks 1 against 2, so the values
// are multiplied and give 0.3. Equal ranks mean equal modes, so the tie needs no further rule.
float Combine(float a, float b, PhysicMaterialCombine ma, PhysicMaterialCombine mb) {
    auto rank = [](PhysicMaterialCombine m) {
        switch (m) {
            case PhysicMaterialCombine::Average: return 0;
            case PhysicMaterialCombine::Minimum: return 1;
            case PhysicMaterialCombine::Multiply: return 2;
            case PhysicMaterialCombine::Maximum: return 3;
        }
        return 0;
    };
    PhysicMaterialCombine m = rank(ma) >= rank(mb) ? ma : mb;
    switch (m) {
        case PhysicMaterialCombine::Average: return (a + b) * 0.5f;
        case PhysicMaterialCombine::Minimum: return std::min(a, b);
        case PhysicMaterialCombine::Multiply: return a * b;
        case PhysicMaterialCombine::Maximum: return std::max(a, b);
    }
    return (a + b) * 0.5f;
}

// Bullet calls this for contact points of objects flagged CF_CUSTOM_MATERIAL_CALLBACK. It replaces
// Bullet's own mix of two per-object values, because a compound body has one friction and one
// restitution while its child colliders may each have a different material.
bool ContactAddedCallback(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                          const btCollisionObjectWrapper* w1, int, int) {
    ColliderState* a = PhysicsWorld::Impl::ColliderOfShape(w0);
    ColliderState* b = PhysicsWorld::Impl::ColliderOfShape(w1);
    if (a && b) {
        const PhysicMaterial& ma = a->builtMaterial;
        const PhysicMaterial& mb = b->builtMaterial;
        cp.m_combinedFriction = Combine(ma.dynamicFriction, mb.dynamicFriction, ma.frictionCombine, mb.frictionCombine);
        cp.m_combinedRestitution = Combine(ma.bounciness, mb.bounciness, ma.bounceCombine, mb.bounceCombine);
    }
    return true;
}

// The broadphase filter works on whole objects, so this repeats the layer and ignore tests for
// each pair of children inside compounds. A shape without a user pointer, such as a body's
// placeholder sphere, has no collider to judge by and is let through.
bool ChildPairCallback(const btCollisionShape* s0, const btCollisionShape* s1) {
    if (!g_impl) return true;
    auto* a = static_cast<const ColliderState*>(s0->getUserPointer());
    auto* b = static_cast<const ColliderState*>(s1->getUserPointer());
    if (!a || !b) return true;
    return g_impl->CollidersCollide(a, b);
}

struct OverlapFilter : btOverlapFilterCallback {
    explicit OverlapFilter(PhysicsWorld::Impl* i) : impl(i) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        auto* o0 = static_cast<btCollisionObject*>(p0->m_clientObject);
        auto* o1 = static_cast<btCollisionObject*>(p1->m_clientObject);
        auto* i0 = o0 ? static_cast<const ObjectInfo*>(o0->getUserPointer()) : nullptr;
        auto* i1 = o1 ? static_cast<const ObjectInfo*>(o1->getUserPointer()) : nullptr;
        // An object without an ObjectInfo has no layers or kind to filter by, so it gets no pairs.
        if (!i0 || !i1) return false;
        return impl->ShouldCollide(*i0, *i1);
    }
    PhysicsWorld::Impl* impl;
};

// The two addresses are ordered before mixing, so (a, b) and (b, a) give the same key. Bullet may
// report the same two colliders either way round from one step to the next.
uint64_t PairKey(const ColliderState* a, const ColliderState* b) {
    auto x = reinterpret_cast<uintptr_t>(a), y = reinterpret_cast<uintptr_t>(b);
    if (x > y) std::swap(x, y);
    return static_cast<uint64_t>(x) * 0x9E3779B97F4A7C15ull ^ static_cast<uint64_t>(y);
}

// Gives the weight of a collider in the centre of mass and inertia sums. Spheres use their true
// volume, so radius 0.5 gives about 0.52; other types use the volume of their bounding box,
// measured unrotated. The floor of 1e-6 keeps a flat shape from weighing nothing.
float ShapeVolume(const ColliderState* c) {
    if (!c->shape) return 0;
    btTransform id;
    id.setIdentity();
    btVector3 mn, mx;
    c->shape->getAabb(id, mn, mx);
    btVector3 d = mx - mn;
    switch (c->desc.type) {
        case ColliderShape::Type::Sphere: {
            float r = d.x() * 0.5f;
            return 4.18879f * r * r * r;
        }
        default: return std::max(1e-6f, d.x() * d.y() * d.z());
    }
}

Vec3 AbsVec(const Vec3& v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

// Compares squared length, so scales that differ by less than about 1e-5 count as equal and
// rounding noise doesn't cause a rebuild.
bool NearlySame(const Vec3& a, const Vec3& b) { return (a - b).SqrLength() < 1e-10f; }

}  // namespace

// ---------------------------------------------------------------------------------------------
// System

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
// Defined here because Impl must be a complete type where its unique_ptr is destroyed.
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::Get() { return Engine::Get().GetSystem<PhysicsWorld>(); }
PhysicsWorld* PhysicsWorld::Find() { return Engine::Get().FindSystem<PhysicsWorld>(); }

PhysicsWorld::Impl& PhysicsImpl() { return PhysicsWorld::Get().impl(); }
// Gives null when there is no world, where PhysicsImpl goes through Get instead.
PhysicsWorld::Impl* FindPhysicsImpl() {
    PhysicsWorld* w = PhysicsWorld::Find();
    return w ? &w->impl() : nullptr;
}

void PhysicsWorld::BeginFrame() { impl_->RestorePoses(); }
void PhysicsWorld::FixedStep(float dt) { impl_->Step(dt); }
void PhysicsWorld::DispatchNotices() { impl_->Dispatch(); }
void PhysicsWorld::AfterFixedSteps() { impl_->Interpolate(Time::fixedAlpha()); }
void PhysicsWorld::OnSceneUnloaded(int) { impl_->Recreate(); }
int PhysicsWorld::bodyCount() const { return static_cast<int>(impl_->bodies.size()); }
int PhysicsWorld::colliderCount() const { return static_cast<int>(impl_->colliders.size()); }
int64_t PhysicsWorld::stepCount() const { return impl_->steps; }

// ---------------------------------------------------------------------------------------------
// Bullet set-up

PhysicsWorld::Impl::Impl() {
    // The table must stay symmetric, because LayersCollide reads only the rows of its first
    // argument. That is why each change below is made both in the row of IgnoreCollision and in
    // the matching bit of the other layers' rows.
    layerCollides.fill(~0u);
    // Respawned and ghost cars: nothing but the drivable ground.
    for (int l = 0; l < 32; ++l) {
        if (l == LayerMask::Ground || l == LayerMask::IgnoreCollision) continue;
        layerCollides[static_cast<size_t>(l)] &= ~(1u << LayerMask::IgnoreCollision);
    }
    layerCollides[LayerMask::IgnoreCollision] = 1u << LayerMask::Ground;
    layerCollides[LayerMask::Ground] |= 1u << LayerMask::IgnoreCollision;
    g_impl = this;
    gContactAddedCallback = &ContactAddedCallback;
    gCompoundChildShapePairCallback = &ChildPairCallback;
    gCompoundCompoundChildShapePairCallback = &ChildPairCallback;
    CreateBullet();
}

// The collider and body states aren't owned by the world and may outlive it. Their registered
// flags are cleared so that a later RemoveCollider or RemoveBody returns at once and doesn't touch
// a world that is gone.
PhysicsWorld::Impl::~Impl() {
    for (ColliderState* c : colliders) {
        if (c->object && world) world->removeCollisionObject(c->object.get());
        c->object.reset();
        c->body = nullptr;
        c->registered = false;
    }
    for (BodyState* b : bodies) {
        if (b->inWorld && world) world->removeRigidBody(b->body.get());
        b->inWorld = false;
        b->registered = false;
        b->solids.clear();
        b->triggers.clear();
    }
    for (btActionInterface* a : actions)
        if (world) world->removeAction(a);
    DestroyBullet();
    // The callbacks are global to Bullet, so they are cleared only if they still belong to this
    // instance.
    if (g_impl == this) {
        g_impl = nullptr;
        gContactAddedCallback = nullptr;
        gCompoundChildShapePairCallback = nullptr;
        gCompoundCompoundChildShapePairCallback = nullptr;
    }
}

// The world keeps raw pointers to the dispatcher, broadphase, solver and configuration, so these
// are made first and must outlive it. Recreate calls this again, so any setting that has to
// survive a scene change must be applied here; gravity is taken from the stored field for that
// reason.
void PhysicsWorld::Impl::CreateBullet() {
    config = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
    broadphase = std::make_unique<btDbvtBroadphase>();
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(), config.get());
    world->setGravity(ToBt(gravity));
    // Static scenery is never moved by the simulation: its boxes are refreshed only when it moves.
    world->setForceUpdateAllAabbs(false);
    filter = std::make_unique<OverlapFilter>(this);
    world->getPairCache()->setOverlapFilterCallback(filter.get());
    // Ten solver passes run in each substep, so the cost grows with both this number and substeps.
    world->getSolverInfo().m_numIterations = 10;
    // Push penetrations apart by position only: velocity-based correction makes landings bounce.
    world->getSolverInfo().m_splitImpulse = 1;
    world->getSolverInfo().m_splitImpulsePenetrationThreshold = 0;
}

// Takes things down in the reverse order of use. The world still reaches into its broadphase and
// dispatcher while it is destroyed, and the pair cache inside the broadphase points at the filter,
// so the filter goes last.
void PhysicsWorld::Impl::DestroyBullet() {
    world.reset();
    solver.reset();
    broadphase.reset();
    dispatcher.reset();
    config.reset();
    filter.reset();
}

// Objects, bodies and actions leave the old world before it is destroyed, since they survive it
// and would otherwise keep broadphase handles into freed memory. They return in registration
// order, which keeps the order of pairs and solving repeatable. Contact history and queued notices
// are dropped, so pairs still touching afterwards are reported as entering again.
void PhysicsWorld::Impl::Recreate() {
    // A fresh broadphase and solver make a reloaded scene run exactly as its first load did.
    for (ColliderState* c : colliders)
        if (c->object) world->removeCollisionObject(c->object.get());
    for (BodyState* b : bodies)
        if (b->inWorld) world->removeRigidBody(b->body.get());
    for (btActionInterface* a : actions) world->removeAction(a);
    DestroyBullet();
    CreateBullet();
    for (ColliderState* c : colliders)
        if (c->object) {
            world->addCollisionObject(c->object.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
            if (!c->builtTrigger) c->object->forceActivationState(ISLAND_SLEEPING);
        }
    for (BodyState* b : bodies)
        if (b->inWorld) {
            // The flag still describes the old world; left set, AddBodyToWorld would return
            // without adding anything.
            b->inWorld = false;
            AddBodyToWorld(b);
        }
    for (btActionInterface* a : actions) world->addAction(a);
    pairs.clear();
    pairIndex.clear();
    lastPairs.clear();
    lastPairIndex.clear();
    notices.clear();
    for (auto it = meshes.begin(); it != meshes.end();) {
        // A count of one means only this cache still holds the mesh. A collider using it keeps a
        // second reference in its desc, so a triangle tree that a scaled shape still points to
        // isn't erased.
        if (it->second.mesh.use_count() <= 1) it = meshes.erase(it);
        else ++it;
    }
}

// ---------------------------------------------------------------------------------------------
// Registration

void PhysicsWorld::Impl::AddBody(BodyState* b) {
    // Registers a body but doesn't put it in the Bullet world; that happens in RebuildBody once
    // Refresh has found its colliders. The btRigidBody is created once and reused when the
    // component is registered again, so velocities, forces and pending moves from the earlier time
    // are reset here.
    if (b->registered) return;
    Rigidbody* rb = b->owner;
    if (!b->body) {
        b->placeholder = std::make_unique<btSphereShape>(0.05f);
        // Bullet treats zero mass as a static body, so the mass is kept above zero. There is no
        // motion state; poses are written to and read from the body directly.
        btRigidBody::btRigidBodyConstructionInfo ci(std::max(rb->mass, 1e-4f), nullptr, b->placeholder.get(),
                                                    btVector3(1, 1, 1));
        b->body = std::make_unique<btRigidBody>(ci);
        b->info.kind = ObjectKind::Body;
        b->info.body = b;
        b->body->setUserPointer(&b->info);
    }
    b->body->setLinearVelocity(btVector3(0, 0, 0));
    b->body->setAngularVelocity(btVector3(0, 0, 0));
    Transform& t = rb->transform();
    b->currPos = b->prevPos = b->shownPos = t.position();
    b->currRot = b->prevRot = b->shownRot = t.rotation();
    b->builtScale = t.lossyScale();
    b->force = b->torque = {};
    b->moving = b->moveRequested = b->movePosSet = b->moveRotSet = false;
    b->registered = true;
    b->shapeDirty = true;
    b->massDirty = true;
    b->builtMass = -1;
    bodies.push_back(b);
    // Colliders already placed as static, or on a body further up, may now belong to this one, so
    // their owners have to be searched for again.
    structureDirty = true;
    btTransform frame = ObjectToComFrame(b, b->currPos, b->currRot);
    b->body->setWorldTransform(frame);
    b->body->setInterpolationWorldTransform(frame);
    RecordWritten(b);
}

// The solids and triggers are released, not destroyed. With needsResolve set, the next Refresh
// gives them to another registered body up the hierarchy or, if there is none, places them on
// their own.
void PhysicsWorld::Impl::RemoveBody(BodyState* b) {
    if (!b->registered) return;
    RemoveBodyFromWorld(b);
    for (ColliderState* c : b->solids) {
        c->body = nullptr;
        c->childIndex = -1;
        c->needsResolve = true;
    }
    for (ColliderState* c : b->triggers) {
        if (c->object) world->removeCollisionObject(c->object.get());
        c->object.reset();
        c->body = nullptr;
        c->needsResolve = true;
    }
    b->solids.clear();
    b->triggers.clear();
    // The body must stop pointing at the compound before the compound is freed. The btRigidBody
    // itself lives on for a later AddBody and needs some valid shape meanwhile.
    b->body->setCollisionShape(b->placeholder.get());
    b->compound.reset();
    b->registered = false;
    bodies.erase(std::remove(bodies.begin(), bodies.end(), b), bodies.end());
    structureDirty = true;
}

void PhysicsWorld::Impl::AddCollider(ColliderState* c) {
    if (c->registered) return;
    c->registered = true;
    c->needsResolve = true;
    c->builtLayer = c->owner->gameObject()->layer;
    colliders.push_back(c);
    structureDirty = true;
}

// Stored pairs of this collider are purged along with it, so BuildNotices doesn't raise an exit
// for a contact cut off this way. Its ignored pairs are dropped too, since they are keyed by
// address and a new state could later be given the same one.
void PhysicsWorld::Impl::RemoveCollider(ColliderState* c) {
    if (!c->registered) return;
    DetachCollider(c);
    ForgetCollider(c);
    for (auto it = ignoredPairs.begin(); it != ignoredPairs.end();) {
        if (it->first == c || it->second == c) it = ignoredPairs.erase(it);
        else ++it;
    }
    c->registered = false;
    colliders.erase(std::remove(colliders.begin(), colliders.end(), c), colliders.end());
    structureDirty = true;
}

// Adding the same action twice has no effect. The pointer isn't owned: the caller must remove it
// before destroying the action, because Bullet calls it on every simulation step and Recreate adds
// it back to the fresh world.
void PhysicsWorld::Impl::AddAction(btActionInterface* a) {
    if (std::find(actions.begin(), actions.end(), a) != actions.end()) return;
    actions.push_back(a);
    world->addAction(a);
}

void PhysicsWorld::Impl::RemoveAction(btActionInterface* a) {
    auto it = std::find(actions.begin(), actions.end(), a);
    if (it == actions.end()) return;
    actions.erase(it);
    world->removeAction(a);
}

// ---------------------------------------------------------------------------------------------
// Building shapes and bodies

void PhysicsWorld::Impl::BuildShape(ColliderState* c, const Vec3& scale) {
    // Leaves shape null when the description can't be built, such as a mesh with no triangles or
    // an index out of range; Refresh then leaves the collider unplaced. Callers must detach the
    // collider first, because the old shape is freed here and an object or compound could still
    // point at it.
    c->shape.reset();
    c->childShape.reset();
    c->hullPoints.clear();
    c->desc = c->owner->shape();
    c->builtScale = scale;
    const ColliderShape& d = c->desc;
    Vec3 s = AbsVec(scale);
    float maxS = std::max({s.x, s.y, s.z});
    switch (d.type) {
        case ColliderShape::Type::Box: {
            // Scale may be negative for mirrored objects, but half extents must be positive. Size
            // (2, 1, 1) with scale (-3, 1, 1) gives half extents (3, 0.5, 0.5).
            Vec3 h = Vec3::Scale(AbsVec(d.size), s) * 0.5f;
            h = {std::max(h.x, 1e-3f), std::max(h.y, 1e-3f), std::max(h.z, 1e-3f)};
            c->shape = std::make_unique<btBoxShape>(ToBt(h));
            break;
        }
        case ColliderShape::Type::Sphere:
            // A sphere can't be stretched, so the largest axis scale is used for the whole radius.
            c->shape = std::make_unique<btSphereShape>(std::max(1e-3f, std::fabs(d.radius) * maxS));
            break;
        case ColliderShape::Type::Capsule: {
            int axis = std::clamp(d.direction, 0, 2);
            float axisScale = s[axis];
            float other = axis == 0 ? std::max(s.y, s.z) : (axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y));
            float r = std::max(1e-3f, std::fabs(d.radius) * other);
            // Bullet's capsule height is the distance between the cap centres, while the
            // description gives the full height. Height 2 with radius 0.5 leaves 1; anything
            // shorter than two radii becomes 0, which is a sphere.
            float h = std::max(0.0f, std::fabs(d.height) * axisScale - 2 * r);
            if (axis == 0) c->shape = std::make_unique<btCapsuleShapeX>(r, h);
            else if (axis == 1) c->shape = std::make_unique<btCapsuleShape>(r, h);
            else c->shape = std::make_unique<btCapsuleShapeZ>(r, h);
            break;
        }
        case ColliderShape::Type::Mesh: {
            const CollisionMesh* m = d.mesh.get();
            if (!m || m->vertices.empty() || m->indices.size() < 3) break;
            // Bullet reads the vertices through these indices without checking them, so one bad
            // index rejects the whole mesh before any shape is made.
            for (uint32_t i : m->indices)
                if (i >= m->vertices.size()) {
                    Log::Error("Mesh collider on " + c->owner->name() + " has an index past its vertices; ignored");
                    return;
                }
            // Bullet's triangle meshes are meant for objects the simulation doesn't move, so a
            // mesh on a non-kinematic body becomes a convex hull even when convex isn't asked for.
            // The nearest registered body up the hierarchy decides, as in Refresh.
            bool onMovingBody = false;
            for (Transform* p = &c->owner->transform(); p; p = p->parent()) {
                Rigidbody* rb = p->gameObject()->GetComponent<Rigidbody>();
                if (rb && rb->state() && rb->state()->registered) {
                    onMovingBody = !rb->isKinematic;
                    break;
                }
            }
            if (d.convex || onMovingBody) {
                auto hull = std::make_unique<btConvexHullShape>();
                // Takes every n-th vertex of a large mesh. With 1000 vertices the stride is 3 and
                // 334 points are kept; below 512 vertices the stride is 1 and all of them are
                // used.
                size_t stride = std::max<size_t>(1, m->vertices.size() / 256);  // hulls stay small
                for (size_t i = 0; i < m->vertices.size(); i += stride)
                    hull->addPoint(ToBt(Vec3::Scale(m->vertices[i], scale)), false);
                // The points were added without updating the bounds, so the box is computed once
                // here instead of after each point.
                hull->recalcLocalAabb();
                hull->setMargin(0.01f);
                c->shape = std::move(hull);
            } else {
                // The triangle tree is built once per mesh without scale and shared by all
                // colliders that use it; the scale goes into the light wrapper made for each
                // collider below.
                auto& e = meshes[m];
                if (!e.shape) {
                    // Bullet keeps pointers into the vertex and index arrays and doesn't copy
                    // them, so the entry holds a reference to the mesh for as long as its tree
                    // exists.
                    e.mesh = d.mesh;
                    btIndexedMesh im;
                    im.m_numTriangles = static_cast<int>(m->indices.size() / 3);
                    im.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(m->indices.data());
                    im.m_triangleIndexStride = 3 * sizeof(uint32_t);
                    im.m_numVertices = static_cast<int>(m->vertices.size());
                    im.m_vertexBase = reinterpret_cast<const unsigned char*>(&m->vertices[0].x);
                    im.m_vertexStride = sizeof(Vec3);
                    im.m_indexType = PHY_INTEGER;
                    im.m_vertexType = PHY_FLOAT;
                    e.array = std::make_unique<btTriangleIndexVertexArray>();
                    e.array->addIndexedMesh(im, PHY_INTEGER);
                    e.shape = std::make_unique<btBvhTriangleMeshShape>(e.array.get(), true, true);
                    e.shape->setMargin(0.01f);
                }
                c->shape = std::make_unique<btScaledBvhTriangleMeshShape>(e.shape.get(), ToBt(scale));
            }
            break;
        }
    }
    // ChildPairCallback and ColliderOfShape find the collider through this pointer. It is set on
    // the outer shape, the one that becomes a compound child.
    if (c->shape) c->shape->setUserPointer(c);
}

btTransform PhysicsWorld::Impl::ColliderWorld(const ColliderState* c) const {
    const Transform& t = c->owner->transform();
    Quat q = t.rotation();
    Vec3 p = t.position();
    // A mesh carries its offset in its vertices, so only the other types add a centre. Scale
    // affects just the offset here, because the size is already built into the shape.
    if (c->desc.type != ColliderShape::Type::Mesh) p += q * Vec3::Scale(c->desc.center, t.lossyScale());
    return ToBt(p, q);
}

// Bullet places a body by its centre of mass, the engine by the object's origin. With com (0, 0.5,
// 0), an unrotated object at (1, 0, 0) has its body at (1, 0.5, 0). ComFrameToObject is the exact
// reverse, and the two must change together.
btTransform PhysicsWorld::Impl::ObjectToComFrame(const BodyState* b, const Vec3& pos, const Quat& rot) const {
    return ToBt(pos + rot * b->com, rot);
}

void PhysicsWorld::Impl::ComFrameToObject(const BodyState* b, const btTransform& t, Vec3& pos, Quat& rot) const {
    // The rotation is normalised before it is used to turn com, so drift in the quaternion doesn't
    // leak into the position.
    rot = FromBt(t.getRotation()).Normalized();
    pos = FromBt(t.getOrigin()) - rot * b->com;
}

btTransform PhysicsWorld::Impl::BodyFrameOf(const BodyState* b) const {
    const Transform& t = b->owner->transform();
    return ObjectToComFrame(b, t.position(), t.rotation());
}

// Remembers the transform versions left by physics' own writes. Sync, WritePoses, Interpolate and
// RestorePoses compare against them to notice moves made by the game, so this must run after the
// pose is written, or the next Sync would take our own write for a teleport.
void PhysicsWorld::Impl::RecordWritten(BodyState* b) {
    b->writtenVersion = b->owner->transform().version();
    b->childVersions.clear();
    for (ColliderState* c : b->solids) b->childVersions.emplace_back(c, c->owner->transform().version());
    for (ColliderState* c : b->triggers) b->childVersions.emplace_back(c, c->owner->transform().version());
}

void PhysicsWorld::Impl::SetObjectPose(BodyState* b, const Vec3& pos, const Quat& rot) {
    b->owner->transform().SetPositionAndRotation(pos, rot);
    b->shownPos = pos;
    b->shownRot = rot;
    RecordWritten(b);
}

// A body gets one bit for each layer found among its solids, so layers 3 and 5 give 40. A body
// without solids gets 0, which matches no layer and so forms no pairs. Masking with 31 keeps the
// shift within the word.
void PhysicsWorld::Impl::RefreshLayerBits(ObjectInfo& info) {
    uint32_t bits = 0;
    if (info.kind == ObjectKind::Body) {
        for (ColliderState* c : info.body->solids) bits |= 1u << (c->builtLayer & 31);
    } else if (info.collider) {
        bits = 1u << (info.collider->builtLayer & 31);
    }
    info.layerBits = bits;
}

void PhysicsWorld::Impl::AttachStatic(ColliderState* c) {
    auto obj = std::make_unique<btCollisionObject>();
    obj->setCollisionShape(c->shape.get());
    // A riding trigger is placed from the body's physics pose, which may differ from the transform
    // while an interpolated pose shows. It needs c->local to be set before this call.
    btTransform wt = c->body ? c->body->body->getWorldTransform() * c->local : ColliderWorld(c);
    obj->setWorldTransform(wt);
    obj->setInterpolationWorldTransform(wt);
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    // Triggers are detected but never push anything. Solid scenery asks for the material callback
    // so that its contacts get their combined friction and bounce.
    if (c->builtTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    else flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    obj->setCollisionFlags(flags);
    obj->setFriction(c->builtMaterial.dynamicFriction);
    obj->setRestitution(c->builtMaterial.bounciness);
    c->info.kind = c->builtTrigger ? ObjectKind::Trigger : ObjectKind::Static;
    c->info.collider = c;
    c->info.body = c->body;
    RefreshLayerBits(c->info);
    obj->setUserPointer(&c->info);
    world->addCollisionObject(obj.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    // Triggers stay awake so they see sleeping bodies; scenery sleeps so its box is not refreshed.
    obj->forceActivationState(c->builtTrigger ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    c->object = std::move(obj);
    c->seenVersion = c->owner->transform().version();
    ++staticsSinceBalance;
}

// Takes a collider out of wherever it lives, as an object of its own, a compound child or a riding
// trigger, but keeps its shape. Calling it on an unplaced collider does nothing harmful. Losing a
// solid changes the body's mass distribution, so the body is marked for a rebuild.
void PhysicsWorld::Impl::DetachCollider(ColliderState* c) {
    if (c->object) {
        world->removeCollisionObject(c->object.get());
        c->object.reset();
    }
    if (BodyState* b = c->body) {
        auto& s = b->solids;
        if (std::find(s.begin(), s.end(), c) != s.end()) {
            s.erase(std::remove(s.begin(), s.end(), c), s.end());
            // The compound must not keep a pointer to a shape about to go.
            if (b->compound && c->shape) b->compound->removeChildShape(c->shape.get());
            b->shapeDirty = true;
            structureDirty = true;
        }
        auto& t = b->triggers;
        t.erase(std::remove(t.begin(), t.end(), c), t.end());
    }
    c->body = nullptr;
    c->childIndex = -1;
}

void PhysicsWorld::Impl::AddBodyToWorld(BodyState* b) {
    if (b->inWorld) return;
    world->addRigidBody(b->body.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    b->inWorld = true;
    // Adding a body can make Bullet assign it the world's gravity, so a body that should have none
    // is set back after the add.
    if (!b->builtGravity || b->builtKinematic) b->body->setGravity(btVector3(0, 0, 0));
}

void PhysicsWorld::Impl::RemoveBodyFromWorld(BodyState* b) {
    if (!b->inWorld) return;
    world->removeRigidBody(b->body.get());
    b->inWorld = false;
}

// Copies the component's settings to the Bullet body and records them in the built fields, which
// Sync compares to decide when to call this again. It reads solids, compound and inertia, so
// RebuildBody must have updated those first.
void PhysicsWorld::Impl::ApplyBodySettings(BodyState* b) {
    Rigidbody* rb = b->owner;
    btRigidBody* body = b->body.get();
    bool kin = rb->isKinematic;
    float mass = std::max(rb->mass, 1e-4f);
    // Read before builtKinematic is overwritten at the end; the change between old and new decides
    // about waking and adding the body again.
    bool wasKin = b->builtKinematic;
    int flags = body->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (kin) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    else flags &= ~btCollisionObject::CF_KINEMATIC_OBJECT;
    // A body without colliders has only the placeholder sphere, which must not push anything.
    if (b->solids.empty()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    else flags &= ~btCollisionObject::CF_NO_CONTACT_RESPONSE;
    // Automatic inertia is stored per unit of mass: 0.1 with mass 10 becomes 1. Inertia set
    // explicitly is used as it stands.
    btVector3 inertia = ToBt(b->inertia) * (b->autoInertia ? mass : 1.0f);
    body->setMassProps(kin ? 0.0f : mass, kin ? btVector3(0, 0, 0) : inertia);
    // setMassProps changes the static flag by itself depending on the mass, so the full set of
    // flags is written after it.
    body->setCollisionFlags(kin ? (flags | btCollisionObject::CF_STATIC_OBJECT) : (flags & ~btCollisionObject::CF_STATIC_OBJECT));
    if (kin) {
        body->setLinearVelocity(btVector3(0, 0, 0));
        body->setAngularVelocity(btVector3(0, 0, 0));
        // Bullet works out a kinematic body's velocity from its motion only while it is awake, so
        // it may never fall asleep.
        body->forceActivationState(DISABLE_DEACTIVATION);
    } else if (b->neverSleep) {
        body->forceActivationState(DISABLE_DEACTIVATION);
    } else if (wasKin || body->getActivationState() == DISABLE_DEACTIVATION) {
        // Coming back from kinematic or never-sleep, the body must leave DISABLE_DEACTIVATION, or
        // it could never go to rest again.
        body->forceActivationState(ACTIVE_TAG);
        body->setDeactivationTime(0);
    }
    bool grav = rb->useGravity;
    if (grav && !kin) {
        body->setFlags(body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body->setGravity(world->getGravity());
    } else {
        body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body->setGravity(btVector3(0, 0, 0));
    }
    uint32_t cs = rb->constraints;
    body->setLinearFactor(btVector3((cs & FreezePositionX) ? 0.f : 1.f, (cs & FreezePositionY) ? 0.f : 1.f,
                                    (cs & FreezePositionZ) ? 0.f : 1.f));
    body->setAngularFactor(btVector3((cs & FreezeRotationX) ? 0.f : 1.f, (cs & FreezeRotationY) ? 0.f : 1.f,
                                     (cs & FreezeRotationZ) ? 0.f : 1.f));
    body->setDamping(0, 0);  // drag is applied per substep, the engine's way
    body->setSleepingThresholds(0.08f, 0.08f);
    // Continuous collision sweeps a sphere sized from the thinnest half extent of the compound.
    // Half extents (1, 0.5, 2) give 0.5, so sweeping starts once a substep moves the body more
    // than 0.25, with a sphere of radius 0.3. A radius of 0 turns it off.
    float ccdRadius = 0;
    if (rb->continuousCollision && !kin && b->compound && b->compound->getNumChildShapes() > 0) {
        btTransform id;
        id.setIdentity();
        btVector3 mn, mx;
        b->compound->getAabb(id, mn, mx);
        btVector3 h = (mx - mn) * 0.5f;
        ccdRadius = std::max(0.02f, std::min({h.x(), h.y(), h.z()}));
    }
    body->setCcdMotionThreshold(ccdRadius * 0.5f);
    body->setCcdSweptSphereRadius(ccdRadius * 0.6f);
    if (!b->solids.empty()) {
        // These per-object values are only a base taken from the first solid; ContactAddedCallback
        // sets the real values for each contact point.
        body->setFriction(b->solids[0]->builtMaterial.dynamicFriction);
        body->setRestitution(b->solids[0]->builtMaterial.bounciness);
    }
    // setMassProps changes only the local inertia, so the world-space tensor must be worked out
    // again from the current rotation.
    body->updateInertiaTensor();
    // ShouldCollide depends on both settings, and Bullet filters a pair only when it first forms.
    // The body must leave and re-enter the world to be judged again; Sync does that when it sees
    // readd.
    if (b->inWorld && (wasKin != kin || b->builtDetect != rb->detectCollisions)) b->readd = true;
    b->builtMass = rb->mass;
    b->builtKinematic = kin;
    b->builtGravity = grav;
    b->builtConstraints = cs;
    b->builtDetect = rb->detectCollisions;
    b->builtCcd = rb->continuousCollision;
    b->massDirty = false;
}

// Builds a new compound from the solids and puts the body back in the world. The order matters:
// the centre of mass fixes the frame the children are placed in, those local poses feed the
// inertia, and ApplyBodySettings uses all of it. Each listed solid must already have a shape.
void PhysicsWorld::Impl::RebuildBody(BodyState* b) {
    btRigidBody* body = b->body.get();
    bool wasIn = b->inWorld;
    RemoveBodyFromWorld(b);
    Transform& t = b->owner->transform();
    // Physics pose of the object (it may differ from the transform while an interpolated pose shows).
    Vec3 pos = t.position();
    Quat rot = t.rotation();
    // An unchanged version means the transform shows a pose physics wrote, perhaps an interpolated
    // one, so the true pose of the last step is kept.
    if (wasIn && t.version() == b->writtenVersion) {
        pos = b->currPos;
        rot = b->currRot;
    } else {
        // The body is rebuilt where the transform stands (placed since it was added, or moved by
        // the game): that is its physics pose from now on, or the pose kept from before would
        // be written back over the transform between frames.
        b->prevPos = b->currPos = b->shownPos = pos;
        b->prevRot = b->currRot = b->shownRot = rot;
    }
    Vec3 oldComWorld = FromBt(body->getWorldTransform().getOrigin());

    // Averages the collider origins weighted by ShapeVolume, then brings the result into the
    // object's own axes. A volume of 1 at x = 0 and one of 3 at x = 4 balance at x = 3. Without
    // any volume the centre stays at the object's origin.
    if (b->autoCom) {
        Vec3 sum;
        float vol = 0;
        for (ColliderState* c : b->solids) {
            float v = ShapeVolume(c);
            sum += FromBt(ColliderWorld(c).getOrigin()) * v;
            vol += v;
        }
        Vec3 tp = t.position();
        b->com = vol > 0 ? t.rotation().Inverse() * (sum / vol - tp) : Vec3{};
    }
    // Child poses relative to the centre-of-mass frame of the transform as it stands.
    btTransform inv = ObjectToComFrame(b, t.position(), t.rotation()).inverse();
    // With more than eight children the compound gets its own bounding tree, so that a contact
    // search needn't test each child.
    auto compound = std::make_unique<btCompoundShape>(b->solids.size() > 8, static_cast<int>(b->solids.size()));
    for (size_t i = 0; i < b->solids.size(); ++i) {
        ColliderState* c = b->solids[i];
        c->local = inv * ColliderWorld(c);
        // Children are added in the order of solids, so the child index Bullet reports for a
        // contact is also the index into solids. ColliderOf relies on this.
        c->childIndex = static_cast<int>(i);
        compound->addChildShape(c->local, c->shape.get());
    }
    for (ColliderState* c : b->triggers) c->local = inv * ColliderWorld(c);

    if (b->autoInertia) {
        // Per unit mass; ApplyBodySettings scales by the mass.
        float vol = 0;
        for (ColliderState* c : b->solids) vol += ShapeVolume(c);
        btMatrix3x3 tensor(0, 0, 0, 0, 0, 0, 0, 0, 0);
        for (ColliderState* c : b->solids) {
            // Each collider takes a share of one unit of mass by its volume. Its own inertia is
            // turned into the body's axes and then moved out to its offset: a share of 0.5 at (2,
            // 0, 0) adds 2 around y and z and nothing around x.
            float m = vol > 0 ? ShapeVolume(c) / vol : 0;
            btVector3 li;
            c->shape->calculateLocalInertia(m, li);
            const btMatrix3x3& R = c->local.getBasis();
            btMatrix3x3 d(li.x(), 0, 0, 0, li.y(), 0, 0, 0, li.z());
            tensor += R * d * R.transpose();
            btVector3 o = c->local.getOrigin();
            float oo = o.dot(o);
            tensor[0][0] += m * (oo - o.x() * o.x());
            tensor[1][1] += m * (oo - o.y() * o.y());
            tensor[2][2] += m * (oo - o.z() * o.z());
        }
        if (b->solids.empty()) tensor = btMatrix3x3(0.1f, 0, 0, 0, 0.1f, 0, 0, 0, 0.1f);
        // Bullet takes inertia as three values along the body's axes, so only the diagonal is
        // used. The floor keeps a thin or tiny shape from having almost no resistance to turning.
        b->inertia = {std::max(tensor[0][0], 1e-4f), std::max(tensor[1][1], 1e-4f), std::max(tensor[2][2], 1e-4f)};
    }
    if (b->solids.empty()) {
        body->setCollisionShape(b->placeholder.get());
        b->compound.reset();
    } else {
        // The body is pointed at the new compound before the assignment below frees the old one.
        body->setCollisionShape(compound.get());
        b->compound = std::move(compound);
    }
    RefreshLayerBits(b->info);
    b->builtScale = t.lossyScale();
    ApplyBodySettings(b);
    btTransform frame = ObjectToComFrame(b, pos, rot);
    Vec3 newComWorld = FromBt(frame.getOrigin());
    // The stored velocity is that of the centre of mass, so when the centre shifts on a spinning
    // body the velocity is adjusted to keep the same motion. Spinning at 2 rad/s around y, a shift
    // of 1 along x adds -2 along z.
    if (wasIn && !b->builtKinematic) {
        btVector3 w = body->getAngularVelocity();
        body->setLinearVelocity(body->getLinearVelocity() + w.cross(ToBt(newComWorld - oldComWorld)));
    }
    body->setWorldTransform(frame);
    body->setInterpolationWorldTransform(frame);
    // The trigger poses were measured again from the new centre of mass, so their objects have to
    // be moved to match.
    for (ColliderState* c : b->triggers)
        if (c->object) {
            c->object->setWorldTransform(frame * c->local);
            c->info.layerBits = 1u << (c->builtLayer & 31);
        }
    AddBodyToWorld(b);
    b->shapeDirty = false;
    b->readd = false;
    RecordWritten(b);
}

// ---------------------------------------------------------------------------------------------
// Keeping bodies and transforms in step

void PhysicsWorld::Impl::Refresh() {
    // The flag is cleared before the work, because detaching a solid below sets it again. The
    // extra pass this causes is cheap: colliders already in place are skipped.
    if (!structureDirty) return;
    structureDirty = false;
    for (ColliderState* c : colliders) {
        BodyState* owner = nullptr;
        // The search starts at the collider's own object and stops at the nearest registered body,
        // so a nested body keeps its own colliders.
        for (Transform* p = &c->owner->transform(); p && !owner; p = p->parent())
            if (Rigidbody* rb = p->gameObject()->GetComponent<Rigidbody>())
                if (rb->state() && rb->state()->registered) owner = rb->state();
        bool trig = c->owner->isTrigger;
        // A trigger counts as placed only with an object of its own, while a solid counts either
        // with an object or as a body's child. A collider whose shape couldn't be built is
        // neither, so it is tried again on each pass.
        bool placed = c->object || (c->body && !c->builtTrigger);
        if (!c->needsResolve && placed && owner == c->body && trig == c->builtTrigger) continue;
        DetachCollider(c);
        c->needsResolve = false;
        c->builtTrigger = trig;
        c->builtMaterial = c->owner->material;
        c->builtLayer = c->owner->gameObject()->layer;
        BuildShape(c, c->owner->transform().lossyScale());
        if (!c->shape) continue;
        c->body = owner;
        if (trig) {
            if (owner) {
                owner->triggers.push_back(c);
                c->local = BodyFrameOf(owner).inverse() * ColliderWorld(c);
            }
            AttachStatic(c);
        } else if (owner) {
            owner->solids.push_back(c);
            owner->shapeDirty = true;
        } else {
            AttachStatic(c);
        }
    }
    // Bodies are rebuilt only after all colliders have been sorted, so a body that gained or lost
    // several is rebuilt once.
    for (BodyState* b : bodies)
        if (b->shapeDirty) RebuildBody(b);
    // Pieces placed one by one leave a lopsided tree that slows every ray and pair search. The
    // broadphase files new scenery into its fixed tree over the next steps: balance after that.
    if (staticsSinceBalance >= 64) {
        staticsSinceBalance = 0;
        balanceInSteps = 3;
    }
}

// Finds changes by comparing components with their built values, since they can be changed freely
// between steps. It refreshes twice: first so the loop sees colliders in their right places, then
// to rebuild those the loop found changed.
void PhysicsWorld::Impl::Sync() {
    Refresh();
    for (ColliderState* c : colliders) {
        Collider* col = c->owner;
        int layer = col->gameObject()->layer;
        if (col->isTrigger != c->builtTrigger || !(col->shape() == c->desc)) {
            c->needsResolve = true;
            structureDirty = true;
            continue;
        }
        if (!(col->material == c->builtMaterial)) {
            c->builtMaterial = col->material;
            // A solid inside a body needs nothing pushed to Bullet, because ContactAddedCallback
            // reads builtMaterial directly.
            if (c->object) {
                c->object->setFriction(c->builtMaterial.dynamicFriction);
                c->object->setRestitution(c->builtMaterial.bounciness);
            }
        }
        if (layer != c->builtLayer) {
            c->builtLayer = layer;
            // Existing pairs were filtered with the old layer: take the object out and put it back.
            if (c->object) {
                RefreshLayerBits(c->info);
                world->removeCollisionObject(c->object.get());
                world->addCollisionObject(c->object.get(), btBroadphaseProxy::DefaultFilter,
                                          btBroadphaseProxy::AllFilter);
                c->object->forceActivationState(c->builtTrigger ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
            } else if (c->body) {
                RefreshLayerBits(c->body->info);
                c->body->readd = true;
            }
        }
        // Only colliders without a body follow their own transform here; riding triggers are moved
        // along with their body in every substep.
        if (c->object && !c->body) {
            uint32_t v = col->transform().version();
            if (v != c->seenVersion) {
                c->seenVersion = v;
                Vec3 s = col->transform().lossyScale();
                // Scale is part of the built shape, so a new scale needs a new shape, while a
                // plain move only needs a new pose.
                if (!NearlySame(s, c->builtScale)) {
                    c->needsResolve = true;
                    structureDirty = true;
                    continue;
                }
                btTransform wt = ColliderWorld(c);
                c->object->setWorldTransform(wt);
                c->object->setInterpolationWorldTransform(wt);
                // Sleeping scenery is left out of Bullet's regular box updates, so its box is
                // refreshed by hand. Without this, rays and pair searches would still look for it
                // at the old place.
                world->updateSingleAabb(c->object.get());
            }
        }
    }
    Refresh();
    for (BodyState* b : bodies) {
        Rigidbody* rb = b->owner;
        Transform& t = rb->transform();
        if (rb->mass != b->builtMass || rb->isKinematic != b->builtKinematic || rb->useGravity != b->builtGravity ||
            rb->constraints != b->builtConstraints || rb->detectCollisions != b->builtDetect ||
            rb->continuousCollision != b->builtCcd || b->massDirty)
            ApplyBodySettings(b);
        bool rootMoved = t.version() != b->writtenVersion;
        if (!rootMoved) {
            for (auto& [c, v] : b->childVersions)
                if (c->owner->transform().version() != v) {
                    b->shapeDirty = true;  // a collider moved within the body
                    break;
                }
        }
        if (rootMoved && !NearlySame(t.lossyScale(), b->builtScale)) {
            // Only marks the solids; the second Refresh above has already run, so they are built
            // at the new scale by the next one.
            for (ColliderState* c : b->solids) c->needsResolve = true;
            structureDirty = true;
        }
        if (b->shapeDirty) RebuildBody(b);
        if (b->readd) {
            RemoveBodyFromWorld(b);
            AddBodyToWorld(b);
            b->readd = false;
        }
        btRigidBody* body = b->body.get();
        // A kinematic body moves towards a target over the whole step instead of jumping. The
        // target is the transform unless MovePosition or MoveRotation gave one; whichever of the
        // two wasn't given comes from the transform.
        if (b->builtKinematic) {
            Vec3 tp = t.position();
            Quat tr = t.rotation();
            if (b->movePosSet || b->moveRotSet) {
                if (b->movePosSet) tp = b->movePos;
                if (b->moveRotSet) tr = b->moveRot;
                // Tells WritePoses to write the target back, since in this case the transform
                // doesn't show it yet.
                b->moveRequested = true;
            }
            b->movePosSet = b->moveRotSet = false;
            btTransform target = ObjectToComFrame(b, tp, tr);
            btTransform cur = body->getWorldTransform();
            b->moving = rootMoved || b->moveRequested ||
                        (target.getOrigin() - cur.getOrigin()).length2() > 0 ||
                        target.getRotation() != cur.getRotation();
            b->moveFrom = cur;
            b->moveTo = target;
            if (b->moveRequested) {
                b->movePos = tp;
                b->moveRot = tr;
            }
            b->currPos = b->prevPos = tp;
            b->currRot = b->prevRot = tr;
            if (rootMoved) b->writtenVersion = t.version();
        } else if (rootMoved) {
            // Teleport: the game moved a simulated body.
            Vec3 p = t.position();
            Quat q = t.rotation();
            btTransform frame = ObjectToComFrame(b, p, q);
            body->setWorldTransform(frame);
            body->setInterpolationWorldTransform(frame);
            // The body may be asleep at its old place and has to be woken to react to the new one.
            // Its velocity is left as it was.
            body->activate(true);
            b->prevPos = b->currPos = b->shownPos = p;
            b->prevRot = b->currRot = b->shownRot = q;
            RecordWritten(b);
        }
    }
}

// Advances physics by one fixed step split into equal substeps: dt 0.02 with 4 substeps gives h =
// 0.005. Settings and transforms are read once at the start, poses are written once at the end,
// and contacts are gathered after each substep, so a touch lasting one substep is still noticed.
void PhysicsWorld::Impl::Step(float dt) {
    Sync();
    int n = std::max(1, substeps);
    float h = dt / static_cast<float>(n);
    BeginContacts();
    for (int i = 0; i < n; ++i) {
        // Kinematic bodies are placed at 0.25, 0.5, 0.75 and 1 of their move with 4 substeps.
        // Bullet derives their velocity from each partial move, which lets them push and carry
        // other bodies.
        float frac = static_cast<float>(i + 1) / static_cast<float>(n);
        for (BodyState* b : bodies) {
            if (!b->inWorld) continue;
            btRigidBody* body = b->body.get();
            Rigidbody* rb = b->owner;
            if (b->builtKinematic) {
                if (b->moving) {
                    btTransform tr;
                    tr.setOrigin(b->moveFrom.getOrigin().lerp(b->moveTo.getOrigin(), frac));
                    tr.setRotation(b->moveFrom.getRotation().slerp(b->moveTo.getRotation(), frac));
                    body->setWorldTransform(tr);
                } else {
                    // Standing still: no velocity left over from the last move.
                    body->setInterpolationWorldTransform(body->getWorldTransform());
                }
                b->preVel = FromBt(body->getLinearVelocity());
                b->preAngVel = FromBt(body->getAngularVelocity());
                continue;
            }
            // A sleeping body is left alone unless a force was added, since setting velocities or
            // forces on it has no use until it wakes.
            if (!body->isActive() && b->force.SqrLength() == 0 && b->torque.SqrLength() == 0) {
                b->preVel = b->preAngVel = {};
                continue;
            }
            // Bullet clears applied forces after each simulation step, so the stored force is
            // applied again in each substep. 100 N on 10 kg over four substeps of 0.005 s adds 0.2
            // m/s.
            if (b->force.SqrLength() > 0 || b->torque.SqrLength() > 0) {
                body->activate(true);
                body->applyCentralForce(ToBt(b->force));
                body->applyTorque(ToBt(b->torque));
            }
            btVector3 v = body->getLinearVelocity();
            btVector3 w = body->getAngularVelocity();
            // Dividing by 1 + drag * h can slow the body but not reverse it, however large the
            // drag. Drag 2 with h = 0.005 leaves about 99 percent per substep.
            if (rb->drag > 0) v *= 1.0f / (1.0f + rb->drag * h);
            if (rb->angularDrag > 0) w *= 1.0f / (1.0f + rb->angularDrag * h);
            float wl = w.length();
            // Scales the whole vector, so the limit changes the speed of the spin but not its
            // axis.
            if (rb->maxAngularVelocity > 0 && wl > rb->maxAngularVelocity) w *= rb->maxAngularVelocity / wl;
            body->setLinearVelocity(v);
            body->setAngularVelocity(w);
            // Kept for GatherContacts, because after the solver has run the approach speed of an
            // impact is already gone from the body.
            b->preVel = FromBt(v);
            b->preAngVel = FromBt(w);
        }
        for (BodyState* b : bodies)
            for (ColliderState* c : b->triggers)
                if (c->object) c->object->setWorldTransform(b->body->getWorldTransform() * c->local);
        stepping = true;
        // With zero as the maximum number of substeps, Bullet advances by exactly h and doesn't
        // subdivide or carry time over.
        world->stepSimulation(h, 0, h);
        stepping = false;
        GatherContacts();
    }
    // Forces stay in place for all substeps and are cleared only now, so they act for one whole
    // fixed step.
    for (BodyState* b : bodies) {
        b->force = b->torque = {};
        b->moving = false;
    }
    WritePoses();
    BuildNotices();
    // Refresh sets the counter to 3. It is tested as 3, 2, 1 and 0, so the tree is optimised on
    // the fourth pass and the counter ends at -1, which means nothing is due.
    if (balanceInSteps >= 0 && balanceInSteps-- == 0) broadphase->optimize();
    ++steps;
}

void PhysicsWorld::Impl::WritePoses() {
    for (BodyState* b : bodies) {
        if (!b->inWorld) continue;
        if (b->builtKinematic) {
            if (b->moveRequested) {
                b->moveRequested = false;
                SetObjectPose(b, b->movePos, b->moveRot);
                // Both poses are set to the target, so nothing is left to blend for a kinematic
                // body.
                b->currPos = b->prevPos = b->movePos;
                b->currRot = b->prevRot = b->moveRot;
            }
            continue;
        }
        Vec3 p;
        Quat q;
        ComFrameToObject(b, b->body->getWorldTransform(), p, q);
        b->prevPos = b->currPos;
        b->prevRot = b->currRot;
        b->currPos = p;
        b->currRot = q;
        Transform& t = b->owner->transform();
        if (t.version() != b->writtenVersion) continue;  // moved by the game since: next step teleports
        // Skipping an unchanged pose keeps the transform's version still for bodies at rest.
        if (!(p == b->shownPos) || !(q == b->shownRot)) SetObjectPose(b, p, q);
    }
}

// Shows a pose between the last two steps: x going from 1 to 1.2 with alpha 0.25 shows 1.05. Only
// the transform changes, not the Bullet body, and bodies moved by the game since the last write
// are skipped so that the move isn't overwritten.
void PhysicsWorld::Impl::Interpolate(float alpha) {
    for (BodyState* b : bodies) {
        if (!b->inWorld || b->builtKinematic) continue;
        if (b->owner->interpolation != RigidbodyInterpolation::Interpolate) continue;
        if (b->owner->transform().version() != b->writtenVersion) continue;
        if (b->prevPos == b->currPos && b->prevRot == b->currRot) continue;
        Vec3 p = Vec3::LerpUnclamped(b->prevPos, b->currPos, alpha);
        Quat q = Quat::Slerp(b->prevRot, b->currRot, alpha);
        SetObjectPose(b, p, q);
    }
}

void PhysicsWorld::Impl::RestorePoses() {
    // Game code between frames (FixedUpdate first) reads the pose the physics holds.
    for (BodyState* b : bodies) {
        if (!b->inWorld || b->builtKinematic) continue;
        if (b->owner->transform().version() != b->writtenVersion) continue;
        // Bodies already showing the step's pose are left alone, which avoids needless transform
        // writes.
        if (b->shownPos == b->currPos && b->shownRot == b->currRot) continue;
        SetObjectPose(b, b->currPos, b->currRot);
    }
}

// ---------------------------------------------------------------------------------------------
// Filtering

bool PhysicsWorld::Impl::LayersCollide(uint32_t bitsA, uint32_t bitsB) const {
    // Visits only the set bits, as bits & (bits - 1) clears the lowest one: 1010 in binary looks
    // at layer 1, then layer 3. An empty mask on either side never collides.
    for (uint32_t bits = bitsA; bits; bits &= bits - 1) {
        int l = __builtin_ctz(bits);
        if (layerCollides[static_cast<size_t>(l)] & bitsB) return true;
    }
    return false;
}

bool PhysicsWorld::Impl::Ignored(const ColliderState* a, const ColliderState* b) const {
    if (ignoredPairs.empty()) return false;
    // Pairs are looked up with the lower address first, so whatever fills ignoredPairs has to
    // store them in that order.
    return ignoredPairs.count({std::min(a, b), std::max(a, b)}) > 0;
}

bool PhysicsWorld::Impl::CollidersCollide(const ColliderState* a, const ColliderState* b) const {
    if (!LayersCollide(1u << (a->builtLayer & 31), 1u << (b->builtLayer & 31))) return false;
    return !Ignored(a, b);
}

// Decides whether two whole objects may form a pair at all. It rejects colliders of the same body,
// pairs without any body, bodies with detection off, and solid pairs where neither side is moved
// by the simulation. A trigger skips that last test, so it can see kinematic bodies.
bool PhysicsWorld::Impl::ShouldCollide(const ObjectInfo& a, const ObjectInfo& b) const {
    if (a.body && a.body == b.body) return false;
    if (!HasBody(a) && !HasBody(b)) return false;
    if (a.body && !a.body->builtDetect) return false;
    if (b.body && !b.body->builtDetect) return false;
    bool aTrig = a.kind == ObjectKind::Trigger, bTrig = b.kind == ObjectKind::Trigger;
    if (!aTrig && !bTrig) {
        bool aDyn = a.kind == ObjectKind::Body && !a.body->builtKinematic;
        bool bDyn = b.kind == ObjectKind::Body && !b.body->builtKinematic;
        if (!aDyn && !bDyn) return false;
    }
    if (!LayersCollide(a.layerBits, b.layerBits)) return false;
    // An ignored pair can be rejected here only if each object stands for a single collider. With
    // several solids the others may still collide, so the decision is left to ChildPairCallback.
    const ColliderState* ca = a.kind == ObjectKind::Body ? (a.body->solids.size() == 1 ? a.body->solids[0] : nullptr) : a.collider;
    const ColliderState* cb = b.kind == ObjectKind::Body ? (b.body->solids.size() == 1 ? b.body->solids[0] : nullptr) : b.collider;
    if (ca && cb && Ignored(ca, cb)) return false;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Contacts and notices

ColliderState* PhysicsWorld::Impl::ColliderOf(const btCollisionObject* o, int index) {
    auto* info = static_cast<const ObjectInfo*>(o->getUserPointer());
    if (!info) return nullptr;
    if (info->kind != ObjectKind::Body) return info->collider;
    const auto& s = info->body->solids;
    if (index >= 0 && static_cast<size_t>(index) < s.size()) return s[static_cast<size_t>(index)];
    return s.empty() ? nullptr : s[0];
}

ColliderState* PhysicsWorld::Impl::ColliderOfShape(const btCollisionObjectWrapper* w) {
    if (!w) return nullptr;
    // The triangles Bullet makes from a mesh carry no user pointer, so the collider is then found
    // through the collision object.
    if (auto* c = static_cast<ColliderState*>(w->getCollisionShape()->getUserPointer())) return c;
    return ColliderOf(w->getCollisionObject(), -1);
}

// Runs once per fixed step, not per substep, so enter, stay and exit are judged between whole
// steps.
void PhysicsWorld::Impl::BeginContacts() {
    lastPairs = std::move(pairs);
    lastPairIndex = std::move(pairIndex);
    pairs.clear();
    pairIndex.clear();
}

// Turns Bullet's contact points into one ContactPair per two colliders. Over the substeps of a
// step the impulse adds up and the highest closing speed is kept, while the point list holds only
// the latest substep that touched.
void PhysicsWorld::Impl::GatherContacts() {
    ++gatherRound;
    int n = dispatcher->getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        int np = m->getNumContacts();
        if (np == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        for (int j = 0; j < np; ++j) {
            btManifoldPoint& pt = m->getContactPoint(j);
            ColliderState* c0 = ColliderOf(o0, pt.m_index0);
            ColliderState* c1 = ColliderOf(o1, pt.m_index1);
            if (!c0 || !c1 || c0 == c1 || !c0->registered || !c1->registered) continue;
            bool trig = c0->builtTrigger || c1->builtTrigger;
            // Bullet also keeps points for shapes that are near but not yet touching. Solids count
            // as touching within 0.01, triggers only once they meet or overlap.
            if (pt.getDistance() > (trig ? kTriggerSlop : kContactSlop)) continue;
            if (!trig && !CollidersCollide(c0, c1)) continue;
            uint64_t key = PairKey(c0, c1);
            auto it = pairIndex.find(key);
            ContactPair* p;
            bool fresh = it == pairIndex.end();
            if (fresh) {
                pairIndex.emplace(key, pairs.size());
                pairs.emplace_back();
                p = &pairs.back();
                p->a = c0->owner;
                p->b = c1->owner;
                p->sa = c0;
                p->sb = c1;
                p->trigger = trig;
            } else {
                p = &pairs[it->second];
            }
            // For a trigger it is enough to know that the pair exists; points, impulses and speeds
            // aren't gathered.
            if (trig) continue;
            // Later manifolds may list the two colliders the other way round, so the normal is
            // turned to match the side order stored when the pair was first found.
            bool aIs0 = p->sa == c0;
            btVector3 nA = aIs0 ? pt.m_normalWorldOnB : -pt.m_normalWorldOnB;  // towards a
            btVector3 at = (pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f;
            if (p->round != gatherRound) {  // keep only the latest substep's points
                p->round = gatherRound;
                p->contacts.clear();
            }
            if (p->contacts.size() < kMaxContactsPerPair)
                p->contacts.push_back(ContactPoint{FromBt(at), FromBt(nA), pt.getDistance(), p->a.get(), p->b.get()});
            p->impulse += nA * pt.getAppliedImpulse();
            // Closing speed from the velocities before this substep.
            auto velAt = [&](ColliderState* c, Vec3& lin) {
                lin = {};
                if (!c->body) return Vec3{};
                lin = c->body->preVel;
                Vec3 r = FromBt(at - c->body->body->getWorldTransform().getOrigin());
                return c->body->preVel + Vec3::Cross(c->body->preAngVel, r);
            };
            Vec3 linA, linB;
            Vec3 va = velAt(p->sa, linA), vb = velAt(p->sb, linB);
            // The normal points towards a, so approach is positive. If a falls at 5 m/s onto
            // resting ground with normal (0, 1, 0), vb - va is (0, 5, 0) and the closing speed is
            // 5.
            float closing = Vec3::Dot(vb - va, FromBt(nA));
            if (fresh) {
                p->relVel = linB - linA;
                p->impactSpeed = std::max(0.0f, closing);
            } else {
                p->impactSpeed = std::max(p->impactSpeed, closing);
            }
        }
    }
}

void PhysicsWorld::Impl::ForgetCollider(const ColliderState* c) {
    auto purge = [&](std::vector<ContactPair>& v, std::unordered_map<uint64_t, size_t>& idx) {
        bool any = false;
        for (auto& p : v)
            if (p.sa == c || p.sb == c) any = true;
        if (!any) return;
        v.erase(std::remove_if(v.begin(), v.end(), [&](const ContactPair& p) { return p.sa == c || p.sb == c; }),
                v.end());
        idx.clear();
        // Erasing shifts the entries behind the gap, so the positions stored in the index are
        // worked out again from the start.
        for (size_t i = 0; i < v.size(); ++i) idx.emplace(PairKey(v[i].sa, v[i].sb), i);
    };
    purge(pairs, pairIndex);
    purge(lastPairs, lastPairIndex);
}

// Compares this step's pairs with the last step's: in both is a stay, only in the new list an
// enter, only in the old list an exit. Notices are only queued here, so game code doesn't run in
// the middle of a step.
void PhysicsWorld::Impl::BuildNotices() {
    for (auto& p : pairs) {
        bool old = lastPairIndex.count(PairKey(p.sa, p.sb)) > 0;
        Notice n;
        n.kind = p.trigger ? (old ? Notice::TriggerStay : Notice::TriggerEnter)
                           : (old ? Notice::CollisionStay : Notice::CollisionEnter);
        n.pair = p;
        if (old && !p.trigger) {
            const ContactPair& lp = lastPairs[lastPairIndex[PairKey(p.sa, p.sb)]];
            if (lp.sa != p.sa) {  // keep the side order of the first contact
                std::swap(n.pair.a, n.pair.b);
                std::swap(n.pair.sa, n.pair.sb);
                n.pair.relVel = -n.pair.relVel;
                n.pair.impulse = -n.pair.impulse;
                for (auto& cp : n.pair.contacts) {
                    cp.normal = -cp.normal;
                    std::swap(cp.thisCollider, cp.otherCollider);
                }
            }
        }
        notices.push_back(std::move(n));
    }
    for (auto& p : lastPairs) {
        if (pairIndex.count(PairKey(p.sa, p.sb))) continue;
        Notice n;
        n.kind = p.trigger ? Notice::TriggerExit : Notice::CollisionExit;
        n.pair = p;
        // The points belong to the last step that touched and no longer hold after the separation.
        n.pair.contacts.clear();
        notices.push_back(std::move(n));
    }
}

namespace {

// The objects that hear about a collider's contacts: its own and its body's.
void Receivers(Collider* c, std::vector<Ref<Component>>& out) {
    out.clear();
    GameObject* g = c->gameObject();
    for (auto& comp : g->components()) out.emplace_back(comp.get());
    Rigidbody* rb = c->attachedRigidbody();
    // When the body sits on the collider's own object its components are already listed, and
    // adding them again would notify them twice.
    if (rb && rb->gameObject() != g)
        for (auto& comp : rb->gameObject()->components()) out.emplace_back(comp.get());
}

// A pair is stored from the view of a, so for b the relative velocity, impulse and normals change
// sign and the colliders of each point swap places. The impact speed is the same for both.
Collision MakeCollision(Collider* other, const ContactPair& p, bool sideA) {
    Collision col;
    col.collider = other;
    col.rigidbody = other->attachedRigidbody();
    col.gameObject = other->gameObject();
    col.transform = col.rigidbody ? &col.rigidbody->transform() : &other->transform();
    col.relativeVelocity = sideA ? p.relVel : -p.relVel;
    col.impactSpeed = p.impactSpeed;
    col.impulse = sideA ? FromBt(p.impulse) : -FromBt(p.impulse);
    col.contacts = p.contacts;
    if (!sideA)
        for (auto& cp : col.contacts) {
            cp.normal = -cp.normal;
            std::swap(cp.thisCollider, cp.otherCollider);
        }
    return col;
}

}  // namespace

void PhysicsWorld::Impl::Dispatch() {
    if (notices.empty()) return;
    // The list is moved out first, so notices queued while handlers run wait for the next dispatch
    // and don't disturb this loop.
    auto list = std::move(notices);
    notices.clear();
    std::vector<Ref<Component>> recv;
    for (auto& n : list) {
        for (int side = 0; side < 2; ++side) {
            Collider* self = side == 0 ? n.pair.a.get() : n.pair.b.get();
            Collider* other = side == 0 ? n.pair.b.get() : n.pair.a.get();
            // If either collider is gone, neither side is told.
            if (!self || !other) break;
            // The receivers are copied as references up front, because a handler may add or remove
            // components while the loop runs.
            Receivers(self, recv);
            Collision col;
            // Relies on the enum listing the trigger kinds before the collision kinds.
            bool isCollision = n.kind >= Notice::CollisionEnter;
            if (isCollision) col = MakeCollision(other, n.pair, side == 0);
            for (auto& r : recv) {
                Component* comp = r.get();
                // Looked up again for each receiver, because the handler called just before may
                // have destroyed the other collider or disabled this component.
                Collider* o = side == 0 ? n.pair.b.get() : n.pair.a.get();
                if (!comp || !o || !comp->isActiveAndEnabled()) continue;
                switch (n.kind) {
                    case Notice::TriggerEnter: comp->OnTriggerEnter(*o); break;
                    case Notice::TriggerStay: comp->OnTriggerStay(*o); break;
                    case Notice::TriggerExit: comp->OnTriggerExit(*o); break;
                    case Notice::CollisionEnter: comp->OnCollisionEnter(col); break;
                    case Notice::CollisionStay: comp->OnCollisionStay(col); break;
                    case Notice::CollisionExit: comp->OnCollisionExit(col); break;
                }
            }
        }
    }
}

}  // namespace orin
