#include "stunt/tricks/enforced_anti_roll.h"

#include <cmath>

#include "platform/physics/physics.h"

namespace orin {

namespace {
constexpr float kGravity = 9.81f;
constexpr const char* kRoutine = "FixRotationRoutine";
}  // namespace

void EnforcedAntiRoll::Awake() {
    if (!playerCar) playerCar = GetComponent<CarController>();
}

Rigidbody* EnforcedAntiRoll::Body() const { return GetComponent<Rigidbody>(); }

bool EnforcedAntiRoll::IsInAir() const {
    if (!playerCar) return true;
    for (WheelCollider* w : playerCar->allWheelColliders())
        if (w && w->isGrounded) return false;
    return true;
}

bool EnforcedAntiRoll::IsAngleAproximateEqual(float a, float b, float tolerance, float& difference) {
    difference = (a < 180 && b < 180) ? std::fabs(a - b) : 360 - std::fabs(a - b);
    return difference <= tolerance;
}

void EnforcedAntiRoll::Update() {
    if (IsInAir()) {
        airTime += Time::deltaTime();
        lastAirTime = airTime;
    } else {
        airTime = 0;
        if (fixingRot) {
            StopCoroutine(kRoutine);
            fixingRot = false;
        }
    }
    if (fixAutomatically && airTime > airTimeRequiredForActivation && !fixingRot) {
        float pitch = transform().eulerAngles().x;
        if (pitch > 10 && pitch < 350) StartRighting();
    }
}

void EnforcedAntiRoll::FixRotation() {
    if (!fixAutomatically && !fixingRot) StartRighting();
}

void EnforcedAntiRoll::StartRighting() {
    fixingRot = true;  // set before the routine's first frame so Update never starts a second
    ++rightingsStarted;
    StartCoroutine(FixRotationRoutine(), kRoutine);
}

Routine EnforcedAntiRoll::FixRotationRoutine() {
    fixingRot = true;
    float elapsed = 0;
    Rigidbody* body = Body();
    playerVelocity = body ? body->velocity() : Vec3::Zero();
    float landTime = 2.0f * playerVelocity.Length() / kGravity;
    landingTime = landTime;
    rightingElapsed = 0;
    while (elapsed < landTime) {
        body = Body();
        if (body) body->SetAngularVelocity(Vec3::Zero());

        // The ray starts at the height of the wheels' contact patch, below the body.
        float h = 0;
        if (playerCar) {
            WheelCollider* front = playerCar->FrontLeftWheelCollider();
            WheelCollider* rear = playerCar->RearLeftWheelCollider();
            if (front && rear) {
                h = (std::fabs(front->localPosition().y) + std::fabs(rear->localPosition().y)) / 2 +
                    front->radius + front->suspensionDistance;
            }
        }
        Transform& tr = transform();
        Vec3 euler = tr.eulerAngles();
        // Over a gap with nothing below yet, the car is turned to fly true: nose along its path,
        // wheels level, so it meets a landing ramp at the ramp's own slope.
        Vec3 v = body ? body->velocity() : playerVelocity;
        float flat = std::sqrt(v.x * v.x + v.z * v.z);
        float targetPitch = flat > 1.0f ? std::atan2(-v.y, flat) * kRad2Deg : euler.x;
        // A lip that kicked the tail round leaves the nose off the path: it is turned back along
        // the flight too, or the car lands crabwise and the tyres throw it sideways off the road.
        float targetYaw = flat > 1.0f ? std::atan2(v.x, v.z) * kRad2Deg : euler.y;
        float targetRoll = 0;
        RaycastHit hit;
        if (Physics::Raycast(tr.position() - Vec3{0, h, 0}, Vec3::Down(), 100.0f, hit, groundLayer,
                             QueryTriggerInteraction::Ignore)) {
            // The time still to fall that far at the present sink rate, counted from the start.
            float sink = std::max(0.0f, -v.y);
            float remaining = (-sink + std::sqrt(sink * sink + 2.0f * kGravity * hit.distance)) / kGravity;
            landTime = elapsed + remaining;
            landingTime = landTime;
            targetPitch = 90 - Vec3::Angle(tr.forward(), hit.normal);
            targetRoll = Vec3::Angle(hit.normal, tr.right()) - 90;
        }
        float t = landTime > 0 ? mathf::Clamp01(elapsed / landTime) : 1.0f;
        Quat goal = Quat::Euler(mathf::LerpAngle(euler.x, targetPitch, t), mathf::LerpAngle(euler.y, targetYaw, t),
                                mathf::LerpAngle(euler.z, targetRoll, t));
        Quat turned = Quat::RotateTowards(tr.rotation(), goal, t);
        if (body)
            vehicle_kit::TurnAboutCentre(*body, turned);
        else
            tr.SetRotation(turned);

        elapsed += Time::deltaTime();
        rightingElapsed = elapsed;
        co_await Wait::EndOfFrame();
    }
    fixingRot = false;
    if (Rigidbody* b = Body()) b->SetAngularVelocity(Vec3::Zero());
}

}  // namespace orin
