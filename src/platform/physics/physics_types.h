#pragma once
// Plain types shared by the 3D physics facility: force modes, constraints, materials, contacts,
// collisions and ray-cast hits.
#include <cstdint>
#include <limits>
#include <vector>

#include "platform/engine/math.h"

namespace orin {

class Collider;
class Rigidbody;
class GameObject;
class Transform;

// How AddForce / AddTorque interpret their argument.
enum class ForceMode {
    Force,           // continuous force, N (mass-dependent), over the next physics step
    Acceleration,    // continuous acceleration, m/s² (mass-independent)
    Impulse,         // instant change of momentum, N·s
    VelocityChange,  // instant change of velocity, m/s
};

// Axes a body may not move or turn along (world axes). Bit flags, combine with |.
enum RigidbodyConstraints : uint32_t {
    ConstraintsNone = 0,
    FreezePositionX = 1u << 1,
    FreezePositionY = 1u << 2,
    FreezePositionZ = 1u << 3,
    FreezeRotationX = 1u << 4,
    FreezeRotationY = 1u << 5,
    FreezeRotationZ = 1u << 6,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};

enum class RigidbodyInterpolation { None, Interpolate };

// Whether a query sees trigger volumes. UseGlobal follows Physics::queriesHitTriggers.
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

enum class PhysicMaterialCombine { Average, Minimum, Multiply, Maximum };

// Surface response of a collider. Where two colliders meet, the combine mode of higher rank
// (Maximum > Multiply > Minimum > Average) decides.
struct PhysicMaterial {
    float dynamicFriction = 0.6f;
    float staticFriction = 0.6f;
    float bounciness = 0.0f;
    PhysicMaterialCombine frictionCombine = PhysicMaterialCombine::Average;
    PhysicMaterialCombine bounceCombine = PhysicMaterialCombine::Average;
    bool operator==(const PhysicMaterial&) const = default;
};

struct ContactPoint {
    Vec3 point;
    Vec3 normal;          // points from the other collider towards this one
    float separation = 0; // negative while penetrating
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// What a component learns about a contact (OnCollisionEnter / Stay / Exit), seen from its side.
struct Collision {
    Collider* collider = nullptr;      // the other collider
    Rigidbody* rigidbody = nullptr;    // the other collider's body, if any
    GameObject* gameObject = nullptr;  // the other collider's object
    Transform* transform = nullptr;    // the other body's transform (the collider's without a body)
    Vec3 relativeVelocity;             // other's velocity minus this side's, before the impact
    float impactSpeed = 0;             // closing speed along the contact normal at first touch, m/s
    Vec3 impulse;                      // total impulse the solver applied this step (on this side)
    std::vector<ContactPoint> contacts;
    int contactCount() const { return static_cast<int>(contacts.size()); }
    ContactPoint GetContact(int i) const {
        return (i >= 0 && i < contactCount()) ? contacts[static_cast<size_t>(i)] : ContactPoint{};
    }
};

struct RaycastHit {
    Vec3 point;
    Vec3 normal;
    float distance = 0;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    Vec2 textureCoord;    // on mesh colliders with texture coordinates, else (0, 0)
    int triangleIndex = -1;
    Transform* transform() const;  // the body's transform, else the collider's
};

struct Bounds {
    Vec3 center;
    Vec3 extents;  // half size
    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }
    Vec3 size() const { return extents * 2.0f; }
    bool Contains(const Vec3& p) const {
        Vec3 d = p - center;
        return std::fabs(d.x) <= extents.x && std::fabs(d.y) <= extents.y && std::fabs(d.z) <= extents.z;
    }
};

inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

}  // namespace orin
