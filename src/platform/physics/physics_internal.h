#pragma once
// Bullet-facing internals of the 3D physics facility. Only sources inside platform/physics and
// platform/vehicle include this; game code sees the engine's own types.
#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <array>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>
#include <vector>

#include "platform/engine/object.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace orin {

inline btVector3 ToBt(const Vec3& v) { return {v.x, v.y, v.z}; }
inline Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
inline Quat FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
inline btTransform ToBt(const Vec3& p, const Quat& q) { return btTransform(ToBt(q), ToBt(p)); }

struct BodyState;
struct ColliderState;

enum class ObjectKind { Static, Trigger, Body };

// User pointer of every collision object the world creates.
struct ObjectInfo {
    ObjectKind kind = ObjectKind::Static;
    ColliderState* collider = nullptr;  // Static / Trigger: the one collider
    BodyState* body = nullptr;          // Body: the body; Trigger: the body it rides on (or null)
    uint32_t layerBits = 0;             // 1 << layer of each collider in the object
};

struct ColliderState {
    Collider* owner = nullptr;
    bool registered = false;   // enabled and known to the world
    bool needsResolve = true;  // owner body or shape must be worked out again

    // Built shape.
    ColliderShape desc;
    Vec3 builtScale{1, 1, 1};
    bool builtTrigger = false;
    PhysicMaterial builtMaterial;
    int builtLayer = 0;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionShape> childShape;  // inner shape of a scaled / convex wrapper
    std::vector<Vec3> hullPoints;

    // Where it lives.
    BodyState* body = nullptr;  // body it belongs to (solid child or riding trigger)
    int childIndex = -1;        // index in the body's compound
    btTransform local;          // pose relative to the body's centre-of-mass frame
    std::unique_ptr<btCollisionObject> object;  // static or trigger object of its own
    ObjectInfo info;
    uint32_t seenVersion = ~0u;  // transform version last synced
};

struct BodyState {
    Rigidbody* owner = nullptr;
    bool registered = false;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btSphereShape> placeholder;  // shape of a body without colliders
    ObjectInfo info;
    std::vector<ColliderState*> solids;    // compound children in order
    std::vector<ColliderState*> triggers;  // trigger colliders riding on this body
    bool inWorld = false;
    bool shapeDirty = true;
    bool massDirty = true;
    bool readd = false;  // remove and add again (pairs must be filtered anew)
    bool neverSleep = false;  // vehicles: their own forces must always act

    // Applied settings.
    float builtMass = -1;
    bool builtKinematic = false;
    bool builtGravity = true;
    uint32_t builtConstraints = 0;
    bool builtDetect = true;
    bool builtCcd = false;
    Vec3 builtScale{1, 1, 1};

    bool autoCom = true;
    Vec3 com;  // local to the object, unscaled units of the object space
    bool autoInertia = true;
    Vec3 inertia{1, 1, 1};

    // Pose of the object as the physics sees it, last two steps, and what the transform shows.
    Vec3 prevPos, currPos, shownPos;
    Quat prevRot, currRot, shownRot;
    uint32_t writtenVersion = ~0u;
    std::vector<std::pair<ColliderState*, uint32_t>> childVersions;

    // Accumulated for the current fixed step (world space).
    Vec3 force, torque;
    // Kinematic motion over the current fixed step.
    bool moving = false;
    btTransform moveFrom, moveTo;
    bool moveRequested = false;  // MovePosition / MoveRotation: write the transform after the step
    Vec3 movePos;
    Quat moveRot;
    bool movePosSet = false, moveRotSet = false;

    Vec3 preVel, preAngVel;  // before the current substep, for impact speeds
};

// A contact between two colliders gathered during a step.
struct ContactPair {
    Ref<Collider> a, b;
    ColliderState* sa = nullptr;
    ColliderState* sb = nullptr;
    bool trigger = false;
    int round = -1;  // gather round the contact points are from
    float impactSpeed = 0;
    Vec3 relVel;          // velocity of b minus velocity of a, before the touch
    btVector3 impulse{0, 0, 0};  // on a
    std::vector<ContactPoint> contacts;  // seen from a
};

struct MeshEntry {
    std::shared_ptr<const CollisionMesh> mesh;
    std::unique_ptr<btTriangleIndexVertexArray> array;
    std::unique_ptr<btBvhTriangleMeshShape> shape;
};

struct PhysicsWorld::Impl {
    Impl();
    ~Impl();

    // Bullet.
    std::unique_ptr<btDefaultCollisionConfiguration> config;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    std::unique_ptr<btOverlapFilterCallback> filter;
    void CreateBullet();
    void DestroyBullet();
    void Recreate();  // fresh world with the same objects (repeatable runs after a scene load)

    // Settings.
    Vec3 gravity{0, -9.81f, 0};
    int substeps = 4;
    std::array<uint32_t, 32> layerCollides{};
    std::set<std::pair<const ColliderState*, const ColliderState*>> ignoredPairs;

    // Registry, in registration order (keeps runs repeatable).
    std::vector<BodyState*> bodies;
    std::vector<ColliderState*> colliders;
    std::vector<btActionInterface*> actions;
    bool structureDirty = false;
    int staticsSinceBalance = 0;  // the broadphase tree is rebalanced after a level is placed
    int balanceInSteps = -1;
    std::map<const CollisionMesh*, MeshEntry> meshes;
    int64_t steps = 0;

    void AddBody(BodyState* b);
    void RemoveBody(BodyState* b);
    void AddCollider(ColliderState* c);
    void RemoveCollider(ColliderState* c);
    void AddAction(btActionInterface* a);
    void RemoveAction(btActionInterface* a);

    // Resolves owners and rebuilds what changed; cheap when nothing did.
    void Refresh();
    void Sync();  // transforms, settings, layers -> bodies
    void Step(float dt);
    void WritePoses();
    void Interpolate(float alpha);
    void RestorePoses();

    // Building.
    void BuildShape(ColliderState* c, const Vec3& scale);
    void AttachStatic(ColliderState* c);
    void DetachCollider(ColliderState* c);
    void RebuildBody(BodyState* b);
    void ApplyBodySettings(BodyState* b);
    void AddBodyToWorld(BodyState* b);
    void RemoveBodyFromWorld(BodyState* b);
    void RefreshLayerBits(ObjectInfo& info);
    btTransform ColliderWorld(const ColliderState* c) const;
    btTransform BodyFrameOf(const BodyState* b) const;  // centre-of-mass frame from the transform
    void SetObjectPose(BodyState* b, const Vec3& pos, const Quat& rot);
    btTransform ObjectToComFrame(const BodyState* b, const Vec3& pos, const Quat& rot) const;
    void ComFrameToObject(const BodyState* b, const btTransform& t, Vec3& pos, Quat& rot) const;
    void RecordWritten(BodyState* b);

    // Filtering.
    bool LayersCollide(uint32_t bitsA, uint32_t bitsB) const;
    bool ShouldCollide(const ObjectInfo& a, const ObjectInfo& b) const;
    bool CollidersCollide(const ColliderState* a, const ColliderState* b) const;
    bool Ignored(const ColliderState* a, const ColliderState* b) const;
    static bool HasBody(const ObjectInfo& i) { return i.body != nullptr; }

    // Contacts.
    std::vector<ContactPair> pairs;  // this step, in discovery order
    std::unordered_map<uint64_t, size_t> pairIndex;
    std::vector<ContactPair> lastPairs;
    int gatherRound = 0;
    bool stepping = false;  // inside Bullet's step: no structural changes
    std::unordered_map<uint64_t, size_t> lastPairIndex;
    void BeginContacts();
    void GatherContacts();
    void ForgetCollider(const ColliderState* c);
    static ColliderState* ColliderOf(const btCollisionObject* o, int index);
    static ColliderState* ColliderOfShape(const btCollisionObjectWrapper* w);

    struct Notice {
        enum Kind { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter, CollisionStay, CollisionExit } kind;
        ContactPair pair;
    };
    std::vector<Notice> notices;
    void BuildNotices();
    void Dispatch();

    // Queries.
    struct QueryFilter {
        int layerMask = ~0;
        bool triggers = true;
        const BodyState* exclude = nullptr;
    };
    bool PassesQuery(const ColliderState* c, const QueryFilter& f) const;
    bool RayClosest(const Vec3& from, const Vec3& dir, float maxDist, const QueryFilter& f, RaycastHit& hit);
    std::vector<RaycastHit> RayAll(const Vec3& from, const Vec3& dir, float maxDist, const QueryFilter& f);
    bool SphereSweep(const Vec3& from, float radius, const Vec3& dir, float maxDist, const QueryFilter& f,
                     RaycastHit& hit);
    std::vector<Collider*> OverlapSphere(const Vec3& c, float r, const QueryFilter& f);
    // Closest hit without building a RaycastHit (wheel rays, many per step).
    bool RayLean(const btVector3& from, const btVector3& to, const QueryFilter& f, ColliderState*& hitCollider,
                 btVector3& point, btVector3& normal, float& fraction);
    void FillHit(RaycastHit& hit, ColliderState* c, const btVector3& point, const btVector3& normal, float dist,
                 int triangle) const;
};

// The world's internals (creates the world on first use).
PhysicsWorld::Impl& PhysicsImpl();
PhysicsWorld::Impl* FindPhysicsImpl();
bool ResolveQueryTriggers(QueryTriggerInteraction q);

}  // namespace orin
