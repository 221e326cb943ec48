#pragma once
// A simulated body in the XY plane. Its colliders are the Collider2D components on its object
// and children. Dynamic bodies write their pose to the transform (interpolated for drawing);
// kinematic bodies follow their transform (or MovePosition); moving a dynamic body's
// transform teleports it. Angles are degrees about Z, counter-clockwise.
#include <memory>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/physics2d/physics2d_types.h"

namespace orin {

struct Body2DState;

class Rigidbody2D : public Component {
public:
    Rigidbody2D();
    ~Rigidbody2D() override;

    RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
    float mass = 1.0f;
    bool useAutoMass = false;  // mass from the colliders' density and area
    float gravityScale = 1.0f;
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool freezeRotation = false;
    bool simulated = true;
    bool continuousCollision = false;  // for fast small bodies
    bool interpolate = true;

    bool isKinematic() const { return bodyType == RigidbodyType2D::Kinematic; }
    void SetKinematic(bool k) { bodyType = k ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic; }

    Vec2 velocity() const;
    void SetVelocity(const Vec2& v);
    float angularVelocity() const;  // degrees per second
    void SetAngularVelocity(float degPerSecond);
    Vec2 position() const;
    float rotation() const;  // degrees
    void SetPosition(const Vec2& p);
    void SetRotation(float degrees);
    void MovePosition(const Vec2& p);
    void MoveRotation(float degrees);
    Vec2 centerOfMass() const;  // local
    void SetCenterOfMass(const Vec2& local);
    Vec2 worldCenterOfMass() const;
    float inertia() const;

    void AddForce(const Vec2& f, ForceMode2D mode = ForceMode2D::Force);
    void AddRelativeForce(const Vec2& f, ForceMode2D mode = ForceMode2D::Force);
    void AddForceAtPosition(const Vec2& f, const Vec2& worldPoint, ForceMode2D mode = ForceMode2D::Force);
    void AddTorque(float t, ForceMode2D mode = ForceMode2D::Force);
    Vec2 GetPointVelocity(const Vec2& worldPoint) const;
    bool IsSleeping() const;
    void Sleep();
    void WakeUp();

    void OnEnable() override;
    void OnDisable() override;
    Body2DState* state() const { return state_.get(); }

private:
    std::unique_ptr<Body2DState> state_;
};

}  // namespace orin
