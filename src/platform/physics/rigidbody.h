#pragma once
// A simulated body. The colliders on its object and its children (down to the next Rigidbody)
// form its shape. Dynamic bodies write their pose to the transform after each physics step
// (interpolated between the last two steps for drawing); kinematic bodies follow their
// transform. Moving the transform of a dynamic body teleports it.
// Fields may be changed at any time; the world applies them at the next physics step.
#include <memory>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/physics/physics_types.h"

namespace orin {

struct BodyState;

class Rigidbody : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    float mass = 1.0f;
    float drag = 0.0f;          // linear damping: v *= 1 / (1 + drag * dt)
    float angularDrag = 0.05f;
    float maxAngularVelocity = 7.0f;  // rad/s
    bool useGravity = true;
    bool isKinematic = false;
    bool detectCollisions = true;
    uint32_t constraints = ConstraintsNone;  // RigidbodyConstraints bits
    RigidbodyInterpolation interpolation = RigidbodyInterpolation::Interpolate;
    // Continuous collision against fast motion (on by default: thin ramps at 90 m/s).
    bool continuousCollision = true;

    // State.
    Vec3 velocity() const;
    void SetVelocity(const Vec3& v);
    Vec3 angularVelocity() const;  // rad/s, world
    void SetAngularVelocity(const Vec3& w);
    // Pose of the object (not the centre of mass) as the physics sees it.
    Vec3 position() const;
    Quat rotation() const;
    // Teleport: body and transform move at once, velocities kept.
    void SetPosition(const Vec3& p);
    void SetRotation(const Quat& q);
    // Kinematic bodies move there during the next step (pushing what is in the way);
    // dynamic bodies are teleported.
    void MovePosition(const Vec3& p);
    void MoveRotation(const Quat& q);

    // Centre of mass in the object's local space. Automatic (from the colliders) until set.
    Vec3 centerOfMass() const;
    void SetCenterOfMass(const Vec3& local);
    void ResetCenterOfMass();
    Vec3 worldCenterOfMass() const;
    // Local principal moments of inertia (diagonal), kg·m². Automatic from the shape until set.
    Vec3 inertiaTensor() const;
    void SetInertiaTensor(const Vec3& diagonal);
    void ResetInertiaTensor();

    // Forces.
    void AddForce(const Vec3& f, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const Vec3& localF, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vec3& t, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(const Vec3& localT, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vec3& f, const Vec3& worldPoint, ForceMode mode = ForceMode::Force);
    void AddExplosionForce(float force, const Vec3& center, float radius, float upwardsModifier = 0,
                           ForceMode mode = ForceMode::Force);
    Vec3 GetPointVelocity(const Vec3& worldPoint) const;
    Vec3 GetRelativePointVelocity(const Vec3& localPoint) const;

    bool IsSleeping() const;
    void Sleep();
    void WakeUp();

    void OnEnable() override;
    void OnDisable() override;

    BodyState* state() const { return state_.get(); }  // physics internals

private:
    std::unique_ptr<BodyState> state_;
};

}  // namespace orin
