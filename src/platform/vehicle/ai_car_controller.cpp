#include "platform/vehicle/ai_car_controller.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "platform/physics/collider.h"
#include "platform/physics/layer_mask.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehicle/car_controller.h"
#include "platform/vehicle/vehicle_kit.h"
#include "platform/vehicle/waypoint_path.h"
#include "platform/vehicle/wheel_collider.h"

namespace orin {

CarController* AICarController::Car() const { return GetComponent<CarController>(); }

WaypointPath* AICarController::Path() {
    if (!waypointsContainer) waypointsContainer = GameObject::FindObjectOfType<WaypointPath>();
    return waypointsContainer.get();
}

void AICarController::SetDifficulty(int d) {
    switch (d) {
        case 1: speedScale = 0.8f; break;
        case 2: speedScale = 0.9f; break;
        case 3: speedScale = 1.0f; break;
        default: break;  // custom: as set
    }
}

void AICarController::OnEnable() {
    started_ = false;
    if (CarController* car = Car()) car->externalController = true;
}

void AICarController::OnDisable() {
    if (CarController* car = Car()) {
        car->externalController = false;
        car->throttleInput = car->brakeInput = car->steerInput = car->handbrakeInput = 0;
    }
}

void AICarController::Hold(CarController* car) {
    car->throttleInput = car->brakeInput = car->steerInput = 0;
    car->handbrakeInput = 1;
}

float AICarController::RoomFromCarsAlongside(CarController* car, float dt) {
    float want = 0;
    if (sideRoom > 0) {
        static const int mask = (1 << LayerMask::Player) | (1 << LayerMask::Enemy) | (1 << LayerMask::Default);
        Transform& me = car->transform();
        GameObject* self = car->gameObject();
        std::vector<GameObject*> seen;
        for (Collider* c : Physics::OverlapSphere(me.position(), 6.0f, mask, QueryTriggerInteraction::Ignore)) {
            GameObject* other = c->rootObject();
            if (!other || other == self || std::find(seen.begin(), seen.end(), other) != seen.end()) continue;
            seen.push_back(other);
            if (!other->GetComponent<CarController>()) continue;
            Vec3 local = me.InverseTransformPoint(other->transform().position());
            // Alongside: overlapping lengthways and closer sideways than two cars' widths.
            if (std::fabs(local.z) > 6.0f || std::fabs(local.x) > 4.0f) continue;
            want += (local.x >= 0 ? -1.0f : 1.0f) * (4.0f - std::fabs(local.x));
        }
    }
    want = std::clamp(want, -sideRoom, sideRoom);
    float step = 1.5f * dt;
    sideShift_ += std::clamp(want - sideShift_, -step, step);
    return sideShift_;
}

float AICarController::SpeedBehindCarAhead(CarController* car, float v) const {
    if (keepBehind <= 0) return 1e9f;
    static const int mask = (1 << LayerMask::Player) | (1 << LayerMask::Enemy) | (1 << LayerMask::Default);
    Transform& me = car->transform();
    GameObject* self = car->gameObject();
    // Ahead as far as the gap and what it takes to brake from this speed to a standstill.
    float range = std::min(90.0f, keepBehind + 6.0f + v * v / (2.0f * 3.0f));
    Vec3 centre = me.position() + me.forward() * (range * 0.5f);
    float allowed = 1e9f;
    std::vector<GameObject*> seen;
    for (Collider* c : Physics::OverlapSphere(centre, range * 0.5f + 2.0f, mask, QueryTriggerInteraction::Ignore)) {
        GameObject* other = c->rootObject();
        if (!other || other == self || std::find(seen.begin(), seen.end(), other) != seen.end()) continue;
        seen.push_back(other);
        auto* theirs = other->GetComponent<CarController>();
        if (!theirs || !theirs->rigid()) continue;
        Vec3 local = me.InverseTransformPoint(other->transform().position());
        // In the lane ahead: overlapping sideways, in front of the nose.
        if (local.z < 2.0f || local.z > range || std::fabs(local.x) > 2.4f) continue;
        float theirSpeed = Vec3::Dot(theirs->rigid()->velocity(), me.forward());
        // Closing no faster than the gap beyond `keepBehind` can be braked away at a gentle 3 m/s²;
        // nearer than that, dropping back.
        float gap = local.z - 4.5f - keepBehind;
        float closing = std::sqrt(2.0f * 3.0f * std::fabs(gap));
        allowed = std::min(allowed, std::max(0.0f, std::max(0.0f, theirSpeed) + (gap >= 0 ? closing : -closing)));
    }
    return allowed;
}

void AICarController::Restart() {
    started_ = true;
    finished_ = false;
    progressDistance = 0;
    lap = 0;
    state = State::Driving;
    stuckTimer_ = stateTimer_ = upsideTimer_ = offPathTimer_ = sideShift_ = 0;
    retries_ = 0;
    progressAtRetry_ = 0;
    WaypointPath* path = Path();
    CarController* car = Car();
    if (path && car && car->rigid()) pathDistance = path->NearestDistance(car->rigid()->position());
}

void AICarController::Respawn() {
    WaypointPath* path = Path();
    CarController* car = Car();
    if (!path || !car || path->NodeCount() < 2) return;
    float d = path->NearestDistance(car->rigid()->position(), pathDistance, 40.0f);
    // Not on a loop or a wall: move on to a stretch that is near level.
    for (int i = 0; i < 50 && std::fabs(path->DirectionAtDistance(d).y) > 0.5f; ++i) d = path->Wrap(d + 2.0f);
    Vec3 dir = path->DirectionAtDistance(d);
    Vec3 flat = Vec3{dir.x, 0, dir.z}.Normalized();
    if (flat.SqrLength() == 0) flat = Vec3::Forward();
    Vec3 right = Vec3::Cross(Vec3::Up(), flat).Normalized();
    Vec3 p = path->PointAtDistance(d) + right * laneOffset + Vec3::Up() * 0.6f;
    car->Reposition(p, Quat::LookRotation(flat, Vec3::Up()));
    if (car->currentGear < 0) car->ChangeGear(0);
    pathDistance = d;
    ++respawns;
    retries_ = 0;
    stuckTimer_ = upsideTimer_ = offPathTimer_ = 0;
    state = State::Driving;
    progressAtRetry_ = progressDistance;
}

void AICarController::FixedUpdate() {
    CarController* car = Car();
    if (!car) return;
    car->externalController = true;
    WaypointPath* path = Path();
    Rigidbody* rb = car->rigid();
    if (!path || !rb || path->NodeCount() < 2 || !car->canControl) {
        Hold(car);
        return;
    }
    if (!started_) Restart();
    float dt = Time::fixedDeltaTime();
    Vec3 pos = rb->position();
    Quat rot = rb->rotation();
    float v = car->forwardSpeed();
    float L = path->Length();

    // Where along the path: searched near the last place, so laps and crossings stay apart.
    float d = path->NearestDistance(pos, pathDistance, std::max(25.0f, std::fabs(v) * 1.2f + 10.0f));
    float delta = d - pathDistance;
    if (path->closed && L > 0) delta = std::remainder(delta, L);
    progressDistance += delta;
    pathDistance = d;
    if (path->closed && L > 0) lap = std::max(0, static_cast<int>(std::floor(progressDistance / L)));
    else if (d >= L - 3.0f) finished_ = true;
    if (progressDistance - progressAtRetry_ > 20.0f) retries_ = 0;

    // On its roof: back onto the path.
    Vec3 up = rot * Vec3::Up();
    if (up.y < 0.3f && car->groundedWheelCount() < 2) upsideTimer_ += dt;
    else upsideTimer_ = 0;
    if (Vec3::Distance(path->PointAtDistance(d), pos) > offPathDistance) offPathTimer_ += dt;
    else offPathTimer_ = 0;
    if (respawnWhenStuck && (upsideTimer_ > upsideDownTime || offPathTimer_ > offPathTime)) {
        Respawn();
        Hold(car);
        return;
    }

    // Steering: pure pursuit of a point ahead.
    float look = std::max(lookAheadMin, std::fabs(v) * lookAheadTime);
    Vec3 dir = path->DirectionAtDistance(d + look);
    Vec3 right = Vec3::Cross(Vec3::Up(), dir).Normalized();
    // Room for a car alongside: drift away from it instead of leaning on it (a light car is
    // knocked off the road).
    float shift = RoomFromCarsAlongside(car, dt);
    Vec3 target = path->PointAtDistance(d + look) + right * (laneOffset + shift);
    Vec3 local = car->transform().InverseTransformPoint(target);
    float alpha = std::atan2(local.x, local.z);
    float wheelBase = 2.6f;
    if (car->FrontLeftWheelCollider() && car->RearLeftWheelCollider())
        wheelBase = std::max(1.0f, car->FrontLeftWheelCollider()->localPosition().z - car->RearLeftWheelCollider()->localPosition().z);
    float steerDeg = std::atan(2.0f * wheelBase * std::sin(alpha) / look) * kRad2Deg;
    // Steer against a yaw the line does not ask for (a landing, a bump, the tail stepping out),
    // as a driver catches a slide, rather than only once the nose already points off the line.
    if (yawDamping > 0 && car->groundedWheelCount() > 0 && v > 5.0f) {
        float wantedYaw = v * 2.0f * std::sin(alpha) / look;
        float yaw = rb->angularVelocity().y;
        steerDeg += yawDamping * (wantedYaw - yaw) * wheelBase / v * kRad2Deg;
    }
    float maxSteer = mathf::Lerp(car->maxSteerAngle, car->highSpeedSteerAngle,
                                 car->speed / std::max(1.0f, car->highSpeedSteerAngleAtSpeed));
    float steer = std::clamp(steerDeg / std::max(1.0f, maxSteer), -1.0f, 1.0f);
    // Front wheels off the road (bouncing after a landing) steer nothing; wheels turned hard
    // then bite all at once when they come down, so the driver keeps them near straight.
    WheelCollider* fl = car->FrontLeftWheelCollider();
    WheelCollider* fr = car->FrontRightWheelCollider();
    if (fl && fr && !(fl->isGrounded && fr->isGrounded) && std::fabs(v) > 15.0f) steer = std::clamp(steer, -0.25f, 0.25f);

    // Speed: the slowest of the target, the bends ahead (reachable by braking) and the end.
    float vmax = targetSpeed * speedScale / 3.6f;
    float desired = vmax;
    float scan = std::fabs(v) * std::fabs(v) / (2 * brakingDecel) + 15.0f;
    // Bends are measured over a stretch that grows with speed, so a kink between two path
    // points is not taken for a hairpin.
    float span = std::clamp(std::fabs(v) * 0.6f, 8.0f, 30.0f);
    float stride = std::max(3.0f, scan / 40.0f);
    for (float s = 0; s <= scan; s += stride) {
        float rate = path->TurnRateAtDistance(d + s, span);
        float vb = 1e9f;
        if (rate > 1e-4f) vb = std::sqrt(lateralGrip / rate) * speedScale;
        float lim = path->SpeedLimitAtDistance(d + s) / 3.6f;
        if (lim > 0) vb = std::min(vb, lim * speedScale);
        if (vb < 1e8f) desired = std::min(desired, std::sqrt(vb * vb + 2 * brakingDecel * s));
    }
    if (!path->closed) {
        float remaining = L - d;
        if (stopAtEnd) desired = std::min(desired, std::sqrt(2 * brakingDecel * std::max(0.0f, remaining - 3.0f)));
    }
    if (std::fabs(alpha) > 1.2f) desired = std::min(desired, 8.0f);  // facing away: turn round slowly
    // A slower car in the lane ahead (braking for a bend, say) is followed, not rammed; the side
    // room above lets the driver pass once alongside.
    desired = std::min(desired, SpeedBehindCarAhead(car, v));
    desiredSpeed = desired * 3.6f;

    float throttle = 0, brake = 0, hand = 0;
    float err = desired - v;
    if (desired < 0.5f && std::fabs(v) < 1.0f) hand = 1;  // arrived: wait, do not creep into reverse
    else if (err > 0) throttle = std::clamp(0.3f + err * 0.25f, 0.0f, 1.0f);
    else if (err < -1.5f) brake = std::clamp(-err * 0.15f, 0.1f, 1.0f);

    // Getting unstuck: back off with the wheels turned the other way, then try again.
    bool autoRev = car->automaticGear && !car->semiAutomaticGear && car->autoReverse && VehicleKit::settings().autoReverse;
    if (state == State::Driving) {
        if (recoverWhenStuck && throttle > 0.3f && std::fabs(v) < 1.5f) stuckTimer_ += dt;
        else stuckTimer_ = std::max(0.0f, stuckTimer_ - dt);
        if (recoverWhenStuck && stuckTimer_ > stuckTime) {
            stuckTimer_ = 0;
            ++retries_;
            if (retries_ > retriesBeforeRespawn && respawnWhenStuck) {
                Respawn();
                Hold(car);
                return;
            }
            state = State::Reversing;
            stateTimer_ = reverseTime;
            reverseSteer_ = alpha >= 0 ? -1.0f : 1.0f;
        }
    }
    if (state == State::Reversing) {
        stateTimer_ -= dt;
        steer = reverseSteer_;
        hand = 0;
        if (autoRev) {
            throttle = 0;
            brake = 1;
        } else {
            if (car->currentGear >= 0) car->ChangeGear(-1);
            throttle = 1;
            brake = 0;
        }
        if (stateTimer_ <= 0) {
            state = State::Driving;
            if (!autoRev) car->ChangeGear(0);
        }
    } else if (!autoRev && car->currentGear < 0) {
        car->ChangeGear(0);
    }
    if (finished_ && stopAtEnd) {
        throttle = 0;
        brake = std::fabs(v) > 1.0f ? 1.0f : 0.0f;
        hand = std::fabs(v) > 1.0f ? 0.0f : 1.0f;
        state = State::Stopped;
    }
    car->throttleInput = throttle;
    car->brakeInput = brake;
    car->steerInput = steer;
    car->handbrakeInput = hand;
}

}  // namespace orin
