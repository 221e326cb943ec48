#pragma once
// Plain types of the 2D physics facility (the draw-line mode): body types, force modes,
// materials, contacts, ray-cast hits, joint motor and suspension.
#include <vector>

#include "platform/engine/math.h"

namespace orin {

class Collider2D;
class Rigidbody2D;
class GameObject;
class Transform;

enum class RigidbodyType2D { Dynamic, Kinematic, Static };
enum class ForceMode2D { Force, Impulse };

struct PhysicsMaterial2D {
    float friction = 0.4f;
    float bounciness = 0.0f;
    bool operator==(const PhysicsMaterial2D&) const = default;
};

struct ContactPoint2D {
    Vec2 point;
    Vec2 normal;  // points from the other collider towards this one
    float separation = 0;
};

// A 2D contact, seen from the side that hears about it.
struct Collision2D {
    Collider2D* collider = nullptr;       // the other collider
    Collider2D* otherCollider = nullptr;  // this side's collider
    Rigidbody2D* rigidbody = nullptr;     // the other collider's body
    Rigidbody2D* otherRigidbody = nullptr;
    GameObject* gameObject = nullptr;     // the other collider's object
    Transform* transform = nullptr;
    Vec2 relativeVelocity;                // other minus this, at the first touch
    std::vector<ContactPoint2D> contacts;
    int contactCount() const { return static_cast<int>(contacts.size()); }
};

struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Rigidbody2D* rigidbody = nullptr;
    Vec2 point;
    Vec2 normal;
    Vec2 centroid;       // where a cast shape sits at the hit
    float distance = 0;
    float fraction = 0;
    Transform* transform() const;
    explicit operator bool() const { return collider != nullptr; }
};

// Wheel joint motor: speed in degrees per second (negative turns clockwise), torque limit N·m.
struct JointMotor2D {
    float motorSpeed = 0;
    float maxMotorTorque = 10000;
};

// Wheel joint spring: angle of travel in degrees (90 = straight up the body), oscillation
// frequency in Hz, damping ratio (1 = critical).
struct JointSuspension2D {
    float dampingRatio = 0.7f;
    float frequency = 2.0f;
    float angle = 90.0f;
};

}  // namespace orin
