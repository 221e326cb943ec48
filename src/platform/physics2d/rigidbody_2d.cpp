/*
 * Gives game code a handle on one Box2D body. Enabling the component adds its state record to the
 * 2D world, and disabling or destroying it takes the record out again. Velocity, force and sleep
 * calls reach the body only while that record is registered and holds one; otherwise reads give
 * zero or false and writes do nothing. Position and rotation fall back to the transform instead,
 * so they also work on a disabled object.
 */
#include "platform/physics2d/rigidbody_2d.h"

#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/physics2d/physics2d_internal.h"

namespace orin {

// The record points back to its component, so the world can get from a body to its owner.
Rigidbody2D::Rigidbody2D() : state_(std::make_unique<Body2DState>()) { state_->owner = this; }
Rigidbody2D::~Rigidbody2D() {
    // A record still registered must leave the world before this object frees it, or the world
    // would keep a dangling pointer. Find is used because the world itself may already be gone.
    if (state_->registered)
        if (auto* w = FindPhysics2DImpl()) w->RemoveBody(state_.get());
}
void Rigidbody2D::OnEnable() { Physics2DImpl().AddBody(state_.get()); }
void Rigidbody2D::OnDisable() {
    if (auto* w = FindPhysics2DImpl()) w->RemoveBody(state_.get());
}

namespace {
// The body pointer counts only while the record is registered; callers must handle null.
b2Body* Live(const Body2DState* s) { return s->registered ? s->body : nullptr; }
}  // namespace

Vec2 Rigidbody2D::velocity() const {
    b2Body* b = Live(state_.get());
    return b ? FromB2(b->GetLinearVelocity()) : Vec2{};
}
void Rigidbody2D::SetVelocity(const Vec2& v) {
    if (b2Body* b = Live(state_.get())) {
        b->SetLinearVelocity(ToB2(v));
        // Only a non-zero velocity wakes the body, so setting zero on a sleeping one leaves it
        // asleep.
        if (v.x != 0 || v.y != 0) b->SetAwake(true);
    }
}
float Rigidbody2D::angularVelocity() const {
    b2Body* b = Live(state_.get());
    return b ? b->GetAngularVelocity() * kRad2Deg : 0.0f;
}
void Rigidbody2D::SetAngularVelocity(float w) {
    if (b2Body* b = Live(state_.get())) {
        b->SetAngularVelocity(w * kDeg2Rad);
        if (w != 0) b->SetAwake(true);
    }
}
Vec2 Rigidbody2D::position() const {
    if (b2Body* b = Live(state_.get())) return FromB2(b->GetPosition());
    Vec3 p = transform().position();
    return {p.x, p.y};
}
float Rigidbody2D::rotation() const {
    if (b2Body* b = Live(state_.get())) return b->GetAngle() * kRad2Deg;
    Vec2 p;
    float a;
    PhysicsWorld2D::Impl::ObjectPose(transform(), p, a);
    return a * kRad2Deg;
}
void Rigidbody2D::SetPosition(const Vec2& p) {
    b2Body* b = Live(state_.get());
    if (!b) {
        Vec3 cur = transform().position();
        transform().SetPosition({p.x, p.y, cur.z});
        return;
    }
    b->SetTransform(ToB2(p), b->GetAngle());
    b->SetAwake(true);
    Body2DState* s = state_.get();
    // Both ends of the interpolation pair take the new point; otherwise drawing would slide the
    // object from its old place to the new one.
    s->prevPos = s->currPos = p;
    Physics2DImpl().SetPose(s, p, b->GetAngle());
}
void Rigidbody2D::SetRotation(float deg) {
    b2Body* b = Live(state_.get());
    float a = deg * kDeg2Rad;
    if (!b) {
        // With no body the whole rotation is replaced by a turn about Z, so any tilt about X or Y
        // is lost.
        transform().SetRotation(Quat::AngleAxis(deg, Vec3::Forward()));
        return;
    }
    b->SetTransform(b->GetPosition(), a);
    b->SetAwake(true);
    Body2DState* s = state_.get();
    s->prevAngle = s->currAngle = a;
    Physics2DImpl().SetPose(s, FromB2(b->GetPosition()), a);
}
void Rigidbody2D::MovePosition(const Vec2& p) {
    // Only a kinematic body keeps the target for the world to pick up; the other types are
    // teleported at once. A second call before the target is used replaces the first.
    if (bodyType != RigidbodyType2D::Kinematic) {
        SetPosition(p);
        return;
    }
    state_->movePos = p;
    state_->movePosSet = true;
}
void Rigidbody2D::MoveRotation(float deg) {
    if (bodyType != RigidbodyType2D::Kinematic) {
        SetRotation(deg);
        return;
    }
    state_->moveAngle = deg * kDeg2Rad;
    state_->moveRotSet = true;
}
Vec2 Rigidbody2D::centerOfMass() const {
    if (b2Body* b = Live(state_.get())) return FromB2(b->GetLocalCenter());
    return state_->com;
}
void Rigidbody2D::SetCenterOfMass(const Vec2& local) {
    // The centre is stored even without a body and marked dirty, so it is not lost; with a live
    // body the mass is worked out again right away.
    state_->com = local;
    state_->comSet = true;
    state_->massDirty = true;
    if (auto* w = FindPhysics2DImpl())
        if (state_->registered && state_->body) w->ApplyMass(state_.get());
}
Vec2 Rigidbody2D::worldCenterOfMass() const {
    if (b2Body* b = Live(state_.get())) return FromB2(b->GetWorldCenter());
    return position();
}
float Rigidbody2D::inertia() const {
    b2Body* b = Live(state_.get());
    // Box2D gives inertia about the body's origin, so the parallel-axis part is taken off to get
    // it about the centre of mass. With mass 2, a centre 0.5 from the origin and 1.5 from Box2D,
    // the result is 1.5 - 2 x 0.25 = 1.0.
    return b ? b->GetInertia() - b->GetMass() * b2Dot(b->GetLocalCenter(), b->GetLocalCenter()) : 0.0f;
}
void Rigidbody2D::AddForce(const Vec2& f, ForceMode2D mode) {
    b2Body* b = Live(state_.get());
    if (!b) return;
    // A force acts over the coming step, while an impulse changes the velocity at once; both wake
    // the body.
    if (mode == ForceMode2D::Force) b->ApplyForceToCenter(ToB2(f), true);
    else b->ApplyLinearImpulseToCenter(ToB2(f), true);
}
void Rigidbody2D::AddRelativeForce(const Vec2& f, ForceMode2D mode) {
    b2Body* b = Live(state_.get());
    if (!b) return;
    // The vector is turned from the body's axes to world axes first, since AddForce takes world
    // space.
    AddForce(FromB2(b->GetWorldVector(ToB2(f))), mode);
}
void Rigidbody2D::AddForceAtPosition(const Vec2& f, const Vec2& p, ForceMode2D mode) {
    b2Body* b = Live(state_.get());
    if (!b) return;
    if (mode == ForceMode2D::Force) b->ApplyForce(ToB2(f), ToB2(p), true);
    else b->ApplyLinearImpulse(ToB2(f), ToB2(p), true);
}
void Rigidbody2D::AddTorque(float t, ForceMode2D mode) {
    b2Body* b = Live(state_.get());
    if (!b) return;
    if (mode == ForceMode2D::Force) b->ApplyTorque(t, true);
    else b->ApplyAngularImpulse(t, true);
}
Vec2 Rigidbody2D::GetPointVelocity(const Vec2& p) const {
    b2Body* b = Live(state_.get());
    return b ? FromB2(b->GetLinearVelocityFromWorldPoint(ToB2(p))) : Vec2{};
}
bool Rigidbody2D::IsSleeping() const {
    b2Body* b = Live(state_.get());
    return b && !b->IsAwake();
}
void Rigidbody2D::Sleep() {
    if (b2Body* b = Live(state_.get())) b->SetAwake(false);
}
void Rigidbody2D::WakeUp() {
    if (b2Body* b = Live(state_.get())) b->SetAwake(true);
}

Transform* RaycastHit2D::transform() const {
    // The body comes first, so a hit on a child's collider reports the object that carries the
    // body.
    if (rigidbody) return &rigidbody->transform();
    if (collider) return &collider->transform();
    return nullptr;
}

}  // namespace orin
