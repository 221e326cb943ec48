/*
 * Walks a capsule-shaped body by steering its horizontal velocity. Move only stores the wanted
 * direction; FixedUpdate turns it into velocity and facing, and records the speed from which
 * Update drives the walking phase. The wish stays in force until the next Move or Teleport, so a
 * caller must send zero to stop.
 */
#include "platform/character/character_motor.h"

#include <cmath>

#include "platform/engine/engine.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"

namespace orin {

CharacterMotor* CharacterMotor::AddTo(GameObject* obj, float height, float radius, float mass) {
    auto* capsule = obj->AddComponent<CapsuleCollider>(radius, height, 1);
    // Lifting the centre by half the height puts the object's origin at the feet, which the ground
    // ray relies on.
    capsule->center = {0, height * 0.5f, 0};
    capsule->material.dynamicFriction = 0;  // the motor does the walking: no sticking to walls
    capsule->material.staticFriction = 0;
    capsule->material.frictionCombine = PhysicMaterialCombine::Minimum;
    // Added before the motor, so that the motor's Awake can find it.
    auto* rb = obj->AddComponent<Rigidbody>();
    rb->mass = mass;
    // Keeps collisions from tipping the capsule over.
    rb->constraints = FreezeRotation;
    rb->angularDrag = 0;
    auto* m = obj->AddComponent<CharacterMotor>();
    m->height = height;
    m->radius = radius;
    m->body_ = rb;
    return m;
}

void CharacterMotor::Awake() {
    if (!body_) body_ = GetComponent<Rigidbody>();
}

void CharacterMotor::Move(const Vec3& direction) {
    Vec3 d{direction.x, 0, direction.z};
    float l = d.Length();
    // Shortens long input but leaves small input alone: {0.3, 0, 0.4} has length 0.5 and walks at
    // half speed.
    wanted_ = l > 1 ? d / l : d;
}

void CharacterMotor::Teleport(const Vec3& position, const Quat& rotation) {
    // Without this the old wish would walk the body off from its new place.
    wanted_ = Vec3::Zero();
    if (body_) {
        body_->SetPosition(position);
        body_->SetRotation(rotation);
        body_->SetVelocity(Vec3::Zero());
    } else {
        transform().SetPositionAndRotation(position, rotation);
    }
}

void CharacterMotor::FixedUpdate() {
    if (!body_) return;
    const float dt = Time::deltaTime();
    // Feet on the ground: a short ray from just above the feet.
    Vec3 feet = body_->position();
    RaycastHit hit;
    // Starting 0.3 m up with a length of 0.45 m, the ray reaches 0.15 m below the feet, which
    // allows for small steps and slopes.
    grounded_ = Physics::Raycast(feet + Vec3{0, 0.3f, 0}, Vec3::Down(), 0.45f, hit, groundMask,
                                 QueryTriggerInteraction::Ignore);

    Vec3 v = body_->velocity();
    Vec3 flat{v.x, 0, v.z};
    Vec3 target = wanted_ * walkSpeed;
    float accel = acceleration * (grounded_ ? 1.0f : airControl);
    flat = Vec3::MoveTowards(flat, target, accel * dt);
    // The vertical speed passes through untouched, so falling goes on as before.
    body_->SetVelocity({flat.x, v.y, flat.z});
    speed_ = flat.Length();

    // With almost no input there is no direction to face, so the last facing is kept.
    if (wanted_.SqrLength() > 1e-4f) {
        Quat face = Quat::LookRotation(wanted_, Vec3::Up());
        body_->MoveRotation(Quat::RotateTowards(body_->rotation(), face, turnSpeed * dt));
    }
}

// Each stride adds half a turn to the phase: at 2.8 m/s that is two strides, one full cycle, per
// second.
void CharacterMotor::Update() {
    // A stride of about 1.4 m: the body's swing follows the real walking speed.
    phase_ = std::fmod(phase_ + speed_ / 1.4f * kPi * Time::deltaTime(), 2 * kPi);
}

}  // namespace orin
