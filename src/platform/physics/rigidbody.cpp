/*
 * Turns calls on a body into changes of its BodyState and of the Bullet body that state may hold.
 * Velocities and impulses reach the Bullet body at once, while forces and torques add up in the
 * state and changes of mass layout only raise dirty flags. Enabling hands the state to the physics
 * world and disabling takes it back, so methods test for a Bullet body before they touch it.
 * Callers speak in the object's own pose, which is converted to Bullet's centre of mass frame on
 * the way in.
 */
#include "platform/physics/rigidbody.h"

#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/physics/physics_internal.h"

namespace orin {

namespace {
// Both are tested, so a registered state without a Bullet body is not live and the pose methods
// use the transform instead.
bool Live(const BodyState* b) { return b->registered && b->body; }

// World inertia tensor times a vector (torque from an angular acceleration).
btVector3 WorldInertiaTimes(const btRigidBody* body, const btVector3& v) {
    const btVector3& inv = body->getInvInertiaDiagLocal();
    // Bullet stores inverse moments, and zero there means the axis cannot turn. Such an axis stays
    // zero instead of dividing by zero: an inverse of (0.5, 0, 0.25) gives (2, 0, 4).
    btVector3 diag(inv.x() > 0 ? 1 / inv.x() : 0, inv.y() > 0 ? 1 / inv.y() : 0, inv.z() > 0 ? 1 / inv.z() : 0);
    const btMatrix3x3& R = body->getWorldTransform().getBasis();
    // The tensor is diagonal only in the body's own axes, so the vector is turned into them,
    // scaled and turned back. For a rotation matrix the transpose is the inverse.
    btVector3 local = R.transpose() * v;
    return R * (local * diag);
}
}  // namespace

Rigidbody::Rigidbody() : state_(std::make_unique<BodyState>()) { state_->owner = this; }

Rigidbody::~Rigidbody() {
    // The lookup may return null, so destroying a body does not depend on the world still being
    // there.
    if (state_->registered)
        if (auto* w = FindPhysicsImpl()) w->RemoveBody(state_.get());
}

void Rigidbody::OnEnable() { PhysicsImpl().AddBody(state_.get()); }

void Rigidbody::OnDisable() {
    if (auto* w = FindPhysicsImpl()) w->RemoveBody(state_.get());
}

Vec3 Rigidbody::velocity() const { return state_->body ? FromBt(state_->body->getLinearVelocity()) : Vec3{}; }

void Rigidbody::SetVelocity(const Vec3& v) {
    if (!state_->body || isKinematic) return;
    // The linear factor is zero on locked axes, so a velocity set here cannot break a position
    // constraint.
    state_->body->setLinearVelocity(ToBt(v) * state_->body->getLinearFactor());
    // A sleeping body would not move with its new velocity, so it is woken. Setting zero leaves a
    // sleeping body asleep.
    if (v.SqrLength() > 0) state_->body->activate(true);
}

Vec3 Rigidbody::angularVelocity() const { return state_->body ? FromBt(state_->body->getAngularVelocity()) : Vec3{}; }

void Rigidbody::SetAngularVelocity(const Vec3& w) {
    if (!state_->body || isKinematic) return;
    state_->body->setAngularVelocity(ToBt(w) * state_->body->getAngularFactor());
    if (w.SqrLength() > 0) state_->body->activate(true);
}

Vec3 Rigidbody::position() const {
    if (!Live(state_.get())) return transform().position();
    // A kinematic body follows its transform, so that is the current pose. A dynamic body answers
    // with the pose of the last step, because its transform may hold one blended for drawing.
    if (isKinematic) return transform().position();
    return state_->currPos;
}

Quat Rigidbody::rotation() const {
    if (!Live(state_.get())) return transform().rotation();
    if (isKinematic) return transform().rotation();
    return state_->currRot;
}

// Keeps the rotation and writes the new pose to the Bullet body, the stored step poses and the
// object, which must agree afterwards.
void Rigidbody::SetPosition(const Vec3& p) {
    BodyState* b = state_.get();
    if (!Live(b)) {
        transform().SetPosition(p);
        return;
    }
    auto& w = PhysicsImpl();
    Quat q = rotation();
    btTransform frame = w.ObjectToComFrame(b, p, q);
    b->body->setWorldTransform(frame);
    // Bullet keeps a second transform for interpolation, which would otherwise still hold the
    // place before the teleport.
    b->body->setInterpolationWorldTransform(frame);
    b->body->activate(true);
    // With both step poses equal, drawing does not sweep across the jump. Going from x = 0 to x =
    // 10, a halfway blend would otherwise show 5.
    b->prevPos = b->currPos = p;
    b->prevRot = b->currRot = q;
    w.SetObjectPose(b, p, q);
}

void Rigidbody::SetRotation(const Quat& q0) {
    BodyState* b = state_.get();
    Quat q = q0.Normalized();
    if (!Live(b)) {
        transform().SetRotation(q);
        return;
    }
    auto& w = PhysicsImpl();
    Vec3 p = position();
    btTransform frame = w.ObjectToComFrame(b, p, q);
    b->body->setWorldTransform(frame);
    b->body->setInterpolationWorldTransform(frame);
    b->body->activate(true);
    b->prevPos = b->currPos = p;
    b->prevRot = b->currRot = q;
    w.SetObjectPose(b, p, q);
}

void Rigidbody::MovePosition(const Vec3& p) {
    if (!isKinematic) {
        SetPosition(p);
        return;
    }
    // Only the target is stored here; the flag marks it as pending, and a later call before the
    // step replaces it.
    state_->movePos = p;
    state_->movePosSet = true;
}

void Rigidbody::MoveRotation(const Quat& q) {
    if (!isKinematic) {
        SetRotation(q);
        return;
    }
    state_->moveRot = q.Normalized();
    state_->moveRotSet = true;
    // A rotation target needs a position as well. The present one is used so the body turns in
    // place, but a target already given by MovePosition is kept.
    if (!state_->movePosSet) {
        state_->movePos = transform().position();
        state_->movePosSet = true;
    }
}

Vec3 Rigidbody::centerOfMass() const { return state_->com; }

void Rigidbody::SetCenterOfMass(const Vec3& local) {
    state_->autoCom = false;
    // The new centre is readable at once, while the Bullet shape is only flagged for rebuilding.
    // An unregistered body keeps its own flag and does not trouble the world.
    state_->com = local;
    state_->shapeDirty = true;
    if (state_->registered) PhysicsImpl().structureDirty = true;
}

void Rigidbody::ResetCenterOfMass() {
    state_->autoCom = true;
    state_->shapeDirty = true;
    if (state_->registered) PhysicsImpl().structureDirty = true;
}

Vec3 Rigidbody::worldCenterOfMass() const { return position() + rotation() * state_->com; }

Vec3 Rigidbody::inertiaTensor() const {
    // Automatic inertia is stored per unit of mass, so 0.4 at mass 5 reads as 2. Values set by
    // hand are returned as they are.
    return state_->autoInertia ? state_->inertia * mass : state_->inertia;
}

void Rigidbody::SetInertiaTensor(const Vec3& d) {
    state_->autoInertia = false;
    // The floor keeps each moment above zero, so its inverse stays finite.
    state_->inertia = {std::max(d.x, 1e-6f), std::max(d.y, 1e-6f), std::max(d.z, 1e-6f)};
    state_->massDirty = true;
}

void Rigidbody::ResetInertiaTensor() {
    state_->autoInertia = true;
    state_->shapeDirty = true;
    if (state_->registered) PhysicsImpl().structureDirty = true;
}

// Force and Acceleration collect in the state, while Impulse and VelocityChange act on the Bullet
// body immediately. An acceleration of 2 on a mass of 3 is added as a force of 6.
void Rigidbody::AddForce(const Vec3& f, ForceMode mode) {
    BodyState* b = state_.get();
    if (!b->body || isKinematic) return;
    switch (mode) {
        case ForceMode::Force: b->force += f; break;
        case ForceMode::Acceleration: b->force += f * mass; break;
        case ForceMode::Impulse:
            b->body->activate(true);
            b->body->applyCentralImpulse(ToBt(f));
            break;
        case ForceMode::VelocityChange:
            b->body->activate(true);
            b->body->setLinearVelocity(b->body->getLinearVelocity() + ToBt(f) * b->body->getLinearFactor());
            break;
    }
}

void Rigidbody::AddRelativeForce(const Vec3& f, ForceMode mode) { AddForce(rotation() * f, mode); }

void Rigidbody::AddTorque(const Vec3& t, ForceMode mode) {
    BodyState* b = state_.get();
    if (!b->body || isKinematic) return;
    btRigidBody* body = b->body.get();
    switch (mode) {
        case ForceMode::Force: b->torque += t; break;
        // Uses the inertia and orientation the Bullet body has at this moment, not those at the
        // time of the step.
        case ForceMode::Acceleration: b->torque += FromBt(WorldInertiaTimes(body, ToBt(t))); break;
        case ForceMode::Impulse:
            body->activate(true);
            body->applyTorqueImpulse(ToBt(t));
            break;
        case ForceMode::VelocityChange:
            body->activate(true);
            body->setAngularVelocity(body->getAngularVelocity() + ToBt(t) * body->getAngularFactor());
            break;
    }
}

void Rigidbody::AddRelativeTorque(const Vec3& t, ForceMode mode) { AddTorque(rotation() * t, mode); }

void Rigidbody::AddForceAtPosition(const Vec3& f, const Vec3& p, ForceMode mode) {
    BodyState* b = state_.get();
    if (!b->body || isKinematic) return;
    // The lever arm starts at the centre of mass, not the object's origin, so a push through that
    // centre adds no spin.
    Vec3 r = p - worldCenterOfMass();
    switch (mode) {
        case ForceMode::Force:
        case ForceMode::Acceleration: {
            Vec3 F = mode == ForceMode::Force ? f : f * mass;
            b->force += F;
            b->torque += Vec3::Cross(r, F);
            break;
        }
        case ForceMode::Impulse:
        case ForceMode::VelocityChange: {
            // A velocity change becomes an impulse through the mass, and applyImpulse then changes
            // both the linear and the angular velocity.
            Vec3 J = mode == ForceMode::Impulse ? f : f * mass;
            b->body->activate(true);
            b->body->applyImpulse(ToBt(J), ToBt(r));
            break;
        }
    }
}

void Rigidbody::AddExplosionForce(float force, const Vec3& center, float radius, float upwards, ForceMode mode) {
    Vec3 com = worldCenterOfMass();
    // Lowering the centre tilts the push upwards; distance and falloff are measured from this
    // lowered point too.
    Vec3 from = center - Vec3::Up() * upwards;
    Vec3 d = com - from;
    float dist = d.Length();
    if (radius > 0 && dist > radius) return;
    // The push fades linearly: force 100 and radius 10 at distance 4 give 60. A radius of zero or
    // less turns off both the limit and the fading.
    float fall = radius > 0 ? 1.0f - dist / radius : 1.0f;
    // With the body right at the centre there is no direction to normalize, so it is pushed up.
    Vec3 dir = dist > 1e-5f ? d / dist : Vec3::Up();
    AddForce(dir * (force * fall), mode);
}

Vec3 Rigidbody::GetPointVelocity(const Vec3& p) const {
    // Adds the speed due to spin: turning at 2 rad/s, a point 3 m from the axis gains 6 m/s.
    return velocity() + Vec3::Cross(angularVelocity(), p - worldCenterOfMass());
}

Vec3 Rigidbody::GetRelativePointVelocity(const Vec3& local) const {
    return GetPointVelocity(transform().TransformPoint(local));
}

bool Rigidbody::IsSleeping() const {
    return state_->body && state_->body->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::Sleep() {
    if (!state_->body || isKinematic) return;
    state_->body->setLinearVelocity(btVector3(0, 0, 0));
    state_->body->setAngularVelocity(btVector3(0, 0, 0));
    state_->body->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    if (state_->body) state_->body->activate(true);
}

}  // namespace orin
