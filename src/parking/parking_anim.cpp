/*
 * Moves level props on physics steps and starts those moves from a trigger. ParkingAnim counts the
 * player's colliders; the first one in signals ParkingPropAnimator, which can run both ways, and
 * enables MRS_Manager, which makes a single trip to a world pose. For a vehicle it also enables
 * VehicleTyres, which in turn enables the wheels' ObjectRotator components. Components switched on
 * this way have to start disabled, or they move without waiting for the car.
 */
#include "parking/parking_anim.h"

#include <algorithm>

#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace orin {

namespace {

// Eases in and out over 0 to 1: the speed is zero at both ends, and a quarter of the time covers
// about 16% of the way.
float Smooth(float t) { return t * t * (3.0f - 2.0f * t); }

// Kinematic props move through their body, so the physics pushes what they meet.
void MoveTo(GameObject* g, const Vec3& worldPos, const Quat& worldRot) {
    if (auto* rb = g->GetComponent<Rigidbody>(); rb && rb->isKinematic) {
        rb->MovePosition(worldPos);
        rb->MoveRotation(worldRot);
    } else {
        g->transform().SetPositionAndRotation(worldPos, worldRot);
    }
}

bool IsPlayerBody(Collider& c) {
    // When the collider has a body, only the tag of the body's object counts; the collider's own
    // tag is used when there is none.
    if (Rigidbody* rb = c.attachedRigidbody()) return rb->gameObject()->CompareTag("Player");
    return c.gameObject() && c.gameObject()->CompareTag("Player");
}

}  // namespace

void ParkingPropAnimator::SetTrigger(const std::string& name) {
    if (name == "playAnimation") target_ = 1;
    else if (name == "playReverse") target_ = 0;
}

void ParkingPropAnimator::FixedUpdate() {
    // With a 0.02 s step and a duration of 1.2 s, t_ advances by 1/60, so a full move takes 60
    // steps. The lower limit avoids dividing by a zero duration.
    float step = Time::deltaTime() / std::max(0.05f, duration);
    // Runs towards the target from wherever t_ is, so a gate reversed halfway turns back from
    // there without a jump, and min and max stop it exactly on the target.
    t_ = target_ > t_ ? std::min(target_, t_ + step) : std::max(target_, t_ - step);
    float k = Smooth(t_);
    Transform& tr = transform();
    Vec3 lp = Vec3::LerpUnclamped(closedLocalPosition, openLocalPosition, k);
    Quat lr = Quat::Slerp(closedLocalRotation, openLocalRotation, k);
    Transform* parent = tr.parent();
    // The poses are relative to the parent but MoveTo takes world values, so they are converted
    // each step and follow a parent that moves.
    Vec3 wp = parent ? parent->TransformPoint(lp) : lp;
    Quat wr = parent ? parent->rotation() * lr : lr;
    MoveTo(gameObject(), wp, wr);
}

void MRS_Manager::OnEnable() {
    // The starting pose is taken on the first enable only; switching the component off and on
    // resumes the same trip.
    if (started_) return;
    started_ = true;
    fromPos_ = transform().position();
    fromRot_ = transform().rotation();
    t_ = 0;
}

void MRS_Manager::FixedUpdate() {
    // Once the trip is done the object is no longer written to.
    if (t_ >= 1.0f) return;
    t_ = std::min(1.0f, t_ + Time::deltaTime() / std::max(0.05f, duration));
    float k = Smooth(t_);
    MoveTo(gameObject(), Vec3::LerpUnclamped(fromPos_, targetPosition, k), Quat::Slerp(fromRot_, targetRotation, k));
}

void ObjectRotator::Update() {
    // Multiplying on the right turns about the object's own axis, so a steered or tilted wheel
    // still spins about its axle.
    transform().SetLocalRotation(transform().localRotation() * Quat::AngleAxis(degreesPerSecond * Time::deltaTime(), axis));
}

void VehicleTyres::OnEnable() {
    for (auto& t : tyres)
        if (GameObject* g = t.get())
            if (auto* r = g->GetComponent<ObjectRotator>()) r->SetEnabled(true);
}

void ParkingAnim::Start() {
    if (auto* s = GetComponent<AudioSource>()) audioSrc = s;
}

void ParkingAnim::PlayClip(const std::shared_ptr<AudioClip>& clip) {
    AudioSource* s = audioSrc.get();
    if (!s) return;
    // Without a clip of its own, the call plays whatever the source already holds.
    if (clip) s->clip = clip;
    s->Play();
}

void ParkingAnim::OnTriggerEnter(Collider& other) {
    // The car has more than one collider: it enters with the first and leaves with the last.
    if (!IsPlayerBody(other) || insideCount_++ > 0) return;
    PlayClip(enterSound);
    if (GameObject* a = animObj.get())
        if (auto* anim = a->GetComponent<ParkingPropAnimator>()) anim->SetTrigger("playAnimation");
    if (GameObject* m = movementObj.get()) {
        if (auto* mrs = m->GetComponent<MRS_Manager>()) mrs->SetEnabled(true);
        if (isVehicle)
            if (auto* tyres = m->GetComponent<VehicleTyres>()) tyres->SetEnabled(true);
    }
}

void ParkingAnim::OnTriggerExit(Collider& other) {
    // The car's colliders sit on children of its tagged root: its body counts as the car.
    if (!IsPlayerBody(other) || insideCount_ == 0 || --insideCount_ > 0) return;
    // Only the animator is sent back; a trip that MRS_Manager has begun carries on to its target.
    if (GameObject* a = animObj.get())
        if (auto* anim = a->GetComponent<ParkingPropAnimator>()) anim->SetTrigger("playReverse");
    PlayClip(exitSound);
}

}  // namespace orin
