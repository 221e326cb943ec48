#include "parking/parking_autopilot.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "parking/gear_selector.h"
#include "parking/parking_game_controller.h"
#include "platform/engine/engine.h"
#include "platform/vehicle/car_controller.h"
#include "stunt/vehicle_list.h"

namespace orin {

namespace {

// Signed angle (radians) from direction a to b on the ground, positive turning right.
float SignedAngle(float ax, float az, float bx, float bz) {
    return std::atan2(az * bx - ax * bz, ax * bx + az * bz);
}

}  // namespace

Vec3 ParkedCarSize(int vehicle) {
    const VehicleInfo& v = VehicleList::At(vehicle);
    return {v.looks.width, v.looks.height, v.looks.length};
}

void ParkingAutopilot::AddObstacles(ParkingPlanner& planner, const ParkingLevel& level) {
    for (const ParkingBox& b : level.obstacles) planner.AddBox(b.position.x, b.position.z, b.size.x, b.size.z, b.heading);
    for (const ParkingCar& c : level.parkedCars) {
        Vec3 size = ParkedCarSize(c.vehicle);
        planner.AddBox(c.position.x, c.position.z, size.x, size.z, c.heading);
    }
    for (const ParkingProp& p : level.props)
        if (p.kind == "movingCar") {
            Vec3 size = ParkedCarSize(p.vehicle);
            planner.AddBox(p.moveTo.x, p.moveTo.z, size.x, size.z, p.heading);
        }
        else {
            // The posts either side of an opening (the gate lifts, the door rolls up).
            Vec3 right = HeadingDir(p.heading + 90.0f);
            for (float side : {-1.0f, 1.0f}) {
                Vec3 at = p.position + right * (side * (p.width * 0.5f + 0.3f));
                planner.AddBox(at.x, at.z, 0.6f, 0.6f, p.heading);
            }
        }
}

ParkingPlanner ParkingAutopilot::MakePlanner(const ParkingLevel& level, const ParkingCarShape& shape) {
    ParkingPlanner planner(level.minX, level.minZ, level.maxX, level.maxZ);
    planner.car = shape;
    AddObstacles(planner, level);
    return planner;
}

ParkingPath ParkingAutopilot::PlanFrom(const ParkingLevel& level, const ParkingCarShape& shape, const ParkingPose& from) {
    ParkingPlanner planner = MakePlanner(level, shape);
    Vec3 goal = BayParkedPosition(level.bay, shape.length);
    ParkingPose g{goal.x, goal.z, BayParkedHeading(level.bay)};
    const int dir = level.bay.reverse ? -1 : 1;
    // The room asked for beside and ahead of the car, most first: a big car sways more about its
    // way, so it asks for more where there is room; tight spots take what there is.
    struct Room {
        float side, end, straightIn;
        int expansions;
    };
    std::vector<Room> rooms;
    if (shape.width > 2.2f) rooms.push_back({0.4f, 0.25f, std::min(4.0f, shape.length), 250000});
    rooms.push_back({0.25f, 0.15f, std::min(4.0f, shape.length), 250000});
    rooms.push_back({0.12f, 0.08f, 2.0f, 500000});
    ParkingPath p;
    for (const Room& r : rooms) {
        planner.sideMargin = r.side;
        planner.endMargin = r.end;
        planner.maxExpansions = r.expansions;
        p = planner.Plan(from, g, dir, r.straightIn);
        if (p.found) break;
    }
    return p;
}

ParkingPose ParkingAutopilot::Pose() const {
    Transform& t = car->transform();
    Vec3 f = t.forward();
    return {t.position().x, t.position().z, HeadingOf(f)};
}

void ParkingAutopilot::Replan() {
    ++replans_;
    path_ = PlanFrom(level, shape, Pose());
    planned_ = true;
    segment_ = 0;
    nearest_ = 0;
    stuckTime_ = 0;
    if (!path_.found) Log::Warning("Parking autopilot: no way into the bay from here");
}

void ParkingAutopilot::Drive(float throttle, float brake, float steer) {
    CarController* c = car.get();
    c->externalController = true;
    c->throttleInput = throttle;
    c->brakeInput = brake;
    c->steerInput = std::clamp(steer, -1.0f, 1.0f);
    c->handbrakeInput = 0;
}

void ParkingAutopilot::FixedUpdate() {
    CarController* c = car.get();
    ParkingGameController* pc = controller.get();
    GearSelector* gear = gearBox.get();
    if (!c || !pc || !gear) return;
    if (!pc->flightEnded() || pc->levelFailedFlag || pc->completionStarted()) {
        if (pc->flightEnded()) Drive(0, 1, 0);
        return;
    }
    if (!planned_) Replan();
    if (recovery_ > 0) {
        // Backing off whatever the car ran into, before finding a new way from there.
        recovery_ -= Time::deltaTime();
        int wantedGear = recoveryDir_ > 0 ? 0 : 2;
        if (gear->gearDirection != wantedGear) {
            Drive(0, 1, 0);
            if (std::fabs(c->forwardSpeed()) < 0.3f) gear->Select(wantedGear);
        } else {
            Drive(c->forwardSpeed() * static_cast<float>(recoveryDir_) < 1.0f ? 0.35f : 0.0f, 0, 0);
        }
        if (recovery_ <= 0) {
            Drive(0, 1, 0);
            Replan();
        }
        return;
    }
    if (!path_.found || segment_ >= path_.segments.size()) {
        Drive(0, 1, 0);
        return;
    }
    const float dt = Time::deltaTime();
    const ParkingPathSegment& seg = path_.segments[segment_];
    const bool last = segment_ + 1 == path_.segments.size();
    const int dir = seg.direction;
    const float v = c->forwardSpeed() * static_cast<float>(dir);  // along the way

    // Into the right gear first, at a stand-still, through the selector like a player.
    int wanted = dir > 0 ? 0 : 2;
    if (gear->gearDirection != wanted || !c->canControl) {
        Drive(0, 1, 0);
        if (std::fabs(c->forwardSpeed()) < 0.3f) gear->Select(wanted);
        return;
    }
    if (c->changingGear) {
        Drive(0, 0.3f, 0);
        return;
    }

    // Where the car is on this stretch: the nearest point a little ahead of the last one.
    ParkingPose pose = Pose();
    const float half = shape.wheelbase * 0.5f;
    auto rear = [&](const ParkingPose& p) {
        float h = p.heading * kDeg2Rad;
        return Vec2{p.x - std::sin(h) * half, p.z - std::cos(h) * half};
    };
    Vec2 r = rear(pose);
    const auto& pts = seg.points;
    size_t best = nearest_;
    float bestD = 1e9f;
    for (size_t i = nearest_; i < pts.size() && i < nearest_ + 24; ++i) {
        Vec2 q = rear(pts[i]);
        float d = (q - r).Length();
        if (d < bestD) { bestD = d; best = i; }
    }
    nearest_ = best;
    float remaining = 0;
    for (size_t i = best + 1; i < pts.size(); ++i) remaining += std::hypot(pts[i].x - pts[i - 1].x, pts[i].z - pts[i - 1].z);

    if (bestD > 1.6f) {  // strayed off the way
        Drive(0, 1, 0);
        if (std::fabs(c->forwardSpeed()) < 0.3f) Replan();
        return;
    }

    // End of a stretch: stop, then the next one (the bay's sensor ends the last by itself).
    if (!last && (remaining < 0.25f || best + 1 >= pts.size())) {
        Drive(0, 1, 0);
        stopTime_ += dt;
        if (std::fabs(c->forwardSpeed()) < 0.15f && stopTime_ > 0.2f) {
            ++segment_;
            nearest_ = 0;
            stopTime_ = 0;
        }
        return;
    }
    stopTime_ = 0;

    // Pure pursuit on the rear axle towards a point ahead on the way (past the end of the last
    // stretch it runs on straight).
    float look = std::clamp(1.5f + 0.6f * std::fabs(v), 1.5f, 3.0f);
    Vec2 target = rear(pts.back());
    {
        float acc = 0;
        bool found = false;
        for (size_t i = best + 1; i < pts.size(); ++i) {
            acc += std::hypot(pts[i].x - pts[i - 1].x, pts[i].z - pts[i - 1].z);
            if (acc >= look) { target = rear(pts[i]); found = true; break; }
        }
        if (!found) {
            float h = pts.back().heading * kDeg2Rad;
            float extra = look - acc;
            Vec2 fwd{std::sin(h) * dir, std::cos(h) * dir};
            target = rear(pts.back()) + fwd * std::max(0.0f, extra);
        }
    }
    float h = pose.heading * kDeg2Rad;
    float mx = std::sin(h) * dir, mz = std::cos(h) * dir;  // direction of motion
    Vec2 to = target - r;
    float d = std::max(0.5f, to.Length());
    float alpha = SignedAngle(mx, mz, to.x, to.y);
    float delta = std::atan(2.0f * shape.wheelbase * std::sin(alpha) / d);
    float steer = delta / (shape.maxSteerDeg * kDeg2Rad) * static_cast<float>(dir);

    // Speed: slow near a stop and into the bay.
    float vt = cruiseSpeed;
    if (remaining < 4.0f) vt = approachSpeed + (cruiseSpeed - approachSpeed) * std::max(0.0f, remaining - 1.0f) / 3.0f;
    if (last && remaining < 6.0f) vt = approachSpeed;
    if (std::fabs(steer) > 0.7f) vt = std::min(vt, 1.8f);
    float throttle = 0, brake = 0;
    if (v < vt) throttle = std::clamp((vt - v) * 0.6f + 0.15f, 0.0f, 0.7f);
    else if (v > vt + 0.4f) brake = std::clamp((v - vt) * 0.5f, 0.0f, 0.8f);
    if (v < -0.3f) { throttle = 0; brake = 0.6f; }  // rolling the wrong way
    Drive(throttle, brake, steer);

    // Stuck against something: back off the plan and find another from here.
    if (throttle > 0.1f && std::fabs(v) < 0.1f) stuckTime_ += dt;
    else stuckTime_ = 0;
    if (stuckTime_ > 1.5f) {
        recovery_ = 1.6f;
        recoveryDir_ = -dir;
        stuckTime_ = 0;
    }
}

}  // namespace orin
