/*
 * Holds the state through which 2D colliders, bodies, wheel joints and the world meet Box2D. The
 * world's lists hold plain pointers to these states, so a state must be removed before it is
 * destroyed. Each state keeps the Box2D objects made for it beside the settings they were made
 * with, since component fields can change in between. Contacts are recorded as events, turned into
 * notices and then dispatched.
 */
#pragma once
// Box2D-facing internals of the 2D physics facility (only platform/physics2d includes this).
#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <array>
#include <map>
#include <memory>
#include <vector>

#include "platform/engine/object.h"
#include "platform/physics2d/collider_2d.h"
#include "platform/physics2d/physics_world_2d.h"
#include "platform/physics2d/rigidbody_2d.h"
#include "platform/physics2d/wheel_joint_2d.h"

namespace orin {

inline b2Vec2 ToB2(const Vec2& v) { return {v.x, v.y}; }
inline Vec2 FromB2(const b2Vec2& v) { return {v.x, v.y}; }

struct Body2DState;

struct Collider2DState {
    Collider2D* owner = nullptr;
    bool registered = false;
    // Starts true, so the owning body is looked up through the parents until the world has
    // resolved it.
    bool needsResolve = true;
    Collider2DShape desc;
    Vec2 builtScale{1, 1};
    bool builtTrigger = false;
    PhysicsMaterial2D builtMaterial;
    float builtDensity = 1;
    int builtLayer = 0;
    Body2DState* body = nullptr;
    b2Body* staticBody = nullptr;  // own static body when not on a Rigidbody2D
    // Box2D owns the fixtures, so these pointers are valid only until the fixtures or their body
    // are destroyed.
    std::vector<b2Fixture*> fixtures;
    uint32_t seenVersion = ~0u;
};

struct Body2DState {
    Rigidbody2D* owner = nullptr;
    bool registered = false;
    b2Body* body = nullptr;
    std::vector<Collider2DState*> colliders;
    bool massDirty = true;
    bool comSet = false;
    Vec2 com;
    // Applied settings.
    RigidbodyType2D builtType = RigidbodyType2D::Dynamic;
    // No real mass is negative, so this cannot match one before the first apply.
    float builtMass = -1;
    bool builtAutoMass = false;
    float builtGravity = 1, builtDrag = 0, builtAngularDrag = 0;
    bool builtFreeze = false, builtSimulated = true, builtBullet = false;
    // Poses (angles in radians); z and the transform's version as last written.
    Vec2 prevPos, currPos, shownPos;
    float prevAngle = 0, currAngle = 0, shownAngle = 0;
    uint32_t writtenVersion = ~0u;
    // Kinematic motion this step.
    bool movePosSet = false, moveRotSet = false;
    // Zero is a valid position and angle, so the flags above, not the values, tell whether a
    // target is waiting.
    Vec2 movePos;
    float moveAngle = 0;
    bool kinematicMove = false;
    Vec2 kinTarget;
    float kinTargetAngle = 0;
    bool writeAfterStep = false;
    // Kept across a world rebuild.
    Vec2 savedVel;
    float savedAngVel = 0;
};

struct WheelJoint2DState {
    WheelJoint2D* owner = nullptr;
    bool registered = false;
    // Box2D destroys a joint together with either of its bodies, so this pointer must not be used
    // after that.
    b2WheelJoint* joint = nullptr;
    b2Body* bodyA = nullptr;
    b2Body* bodyB = nullptr;
    Vec2 connectedAnchor;
    bool anchorConfigured = false;
};

struct PhysicsWorld2D::Impl {
    Impl();
    ~Impl();

    std::unique_ptr<b2World> world;
    // Box2D does not take ownership of the filter and listeners set on a world, so they are held
    // here beside it.
    std::unique_ptr<b2ContactFilter> filter;
    std::unique_ptr<b2ContactListener> listener;
    std::unique_ptr<b2DestructionListener> destruction;
    void CreateWorld();
    void Recreate();

    Vec2 gravity{0, -9.81f};
    // Bit b of row a says whether layers a and b collide. The array starts as zeros, which means
    // no collisions until bits are set.
    std::array<uint32_t, 32> layerCollides{};
    std::vector<Body2DState*> bodies;
    std::vector<Collider2DState*> colliders;
    std::vector<WheelJoint2DState*> joints;
    bool structureDirty = false;
    bool suppressEvents = false;  // our own fixture removal ends contacts silently
    int64_t steps = 0;

    void AddBody(Body2DState* b);
    void RemoveBody(Body2DState* b);
    void AddCollider(Collider2DState* c);
    void RemoveCollider(Collider2DState* c);
    void AddJoint(WheelJoint2DState* j);
    void RemoveJoint(WheelJoint2DState* j);

    // Queries call this before reading fixtures, so it has to work outside a step.
    void Refresh();
    void Sync(float dt);
    void Step(float dt);
    void WritePoses();
    void Interpolate(float alpha);
    void RestorePoses();

    void CreateBody(Body2DState* b);
    void DestroyFixtures(Collider2DState* c);
    void BuildFixtures(Collider2DState* c);
    void ApplySettings(Body2DState* b);
    void ApplyMass(Body2DState* b);
    void UpdateJoint(WheelJoint2DState* j);
    void DestroyJoint(WheelJoint2DState* j);
    void SetPose(Body2DState* b, const Vec2& p, float angle);
    static void ObjectPose(const Transform& t, Vec2& p, float& angle);
    bool LayersCollide(int a, int b) const {
        // With only bit 5 set in row 3, layers 3 and 5 give 1 and layers 3 and 4 give 0. The & 31
        // wraps larger numbers, so 33 reads as 1.
        return (layerCollides[static_cast<size_t>(a & 31)] >> (b & 31)) & 1u;
    }

    // Contacts.
    struct Event {
        bool begin = true;
        bool sensor = false;
        Ref<Collider2D> a, b;
        // Plain pointers that do not keep a collider alive, unlike an owning reference.
        Collider2DState* sa = nullptr;
        Collider2DState* sb = nullptr;
        std::vector<ContactPoint2D> points;  // seen from a
        Vec2 relVel;                         // b minus a
    };
    std::vector<Event> events;
    // A count rather than a flag, because two colliders with several fixtures can have several
    // contacts at once; they touch while it is above zero. The key is an ordered pair, so (a, b)
    // and (b, a) are different entries.
    std::map<std::pair<const Collider2DState*, const Collider2DState*>, int> touching;
    struct Notice {
        enum Kind { TriggerEnter, TriggerExit, CollisionEnter } kind;
        // The event is held by value, so a notice stays complete when the event list is cleared.
        Event e;
    };
    std::vector<Notice> notices;
    void BuildNotices();
    void Dispatch();
    void ForgetCollider(const Collider2DState* c);
    int TouchCount(const Collider2DState* a, const Collider2DState* b) const;
};

// This one gives a reference that callers use unchecked, while the Find form below may give null
// and must be tested.
PhysicsWorld2D::Impl& Physics2DImpl();
PhysicsWorld2D::Impl* FindPhysics2DImpl();

}  // namespace orin
