#include "stunt/autopilot.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/launch_options.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/button.h"
#include "platform/vehicle/ai_car_controller.h"
#include "platform/vehicle/car_controller.h"
#include "platform/vehicle/waypoint_path.h"
#include "stunt/nitro_manager.h"
#include "stunt/opponent_selection.h"
#include "stunt/vehicle_nitro.h"
#include "stunt/tricks/do_move.h"
#include "stunt/tricks/do_move_y.h"

namespace orin {

bool Autopilot::Requested() { return LaunchOptions::Get().autoplay; }

Autopilot* Autopilot::AttachIfRequested(GameObject* car, const Level_Data* level) {
    return Requested() ? Attach(car, level) : nullptr;
}

float Autopilot::TakeoffSpeed(float minSpeed, float maxSpeed) {
    if (maxSpeed <= minSpeed) return minSpeed;
    float v = minSpeed + 0.45f * (maxSpeed - minSpeed);
    return std::clamp(v, std::min(minSpeed + 2.0f, maxSpeed), std::max(maxSpeed - 2.0f, minSpeed));
}

Autopilot* Autopilot::Attach(GameObject* go, const Level_Data* level, WaypointPath* path) {
    if (!go) return nullptr;
    auto* ai = go->GetComponent<AICarController>();
    if (!ai) ai = go->AddComponent<AICarController>();
    ai->waypointsContainer = path ? path : GameObject::FindObjectOfType<WaypointPath>(true);
    ai->speedScale = 1.0f;
    ai->targetSpeed = 400;
    ai->stopAtEnd = false;
    ai->laneOffset = 0;
    // High courses have no room to back up: when stuck, go straight back onto the line.
    ai->retriesBeforeRespawn = 0;
    // Added after the driver, so it sees the driver's inputs of each step before the car does.
    auto* pilot = go->GetComponent<Autopilot>();
    if (!pilot) pilot = go->AddComponent<Autopilot>();
    pilot->driver = ai;
    pilot->car = go->GetComponent<CarController>();
    pilot->course.clear();
    pilot->jumpBands.clear();
    if (level) {
        pilot->course = level->waypoints;
        for (const CourseStep& step : level->course)
            if (step.link == "jump") pilot->jumpBands.emplace_back(step.minSpeed, step.maxSpeed);
    }
    return pilot;
}

void Autopilot::Start() {
    // Blocks that slide across the road: the line keeps to the free half, the autopilot a little
    // further still.
    if (driver && driver->waypointsContainer) {
        WaypointPath* path = driver->waypointsContainer.get();
        auto add = [&](GameObject* g) {
            // Gates across the whole road sink away; only hazards on one side need room.
            if (!g || g->name == "RisingGate") return;
            Vec3 at = g->transform().position();
            float d = path->NearestDistance(at);
            // Moving scenery stands well off the road and asks for no room.
            if (Vec3::Distance(path->PointAtDistance(d), at) > 15.0f) return;
            // The line keeps to the middle of the free half, a quarter of the road's width from
            // its edge; the extra room stops short of putting the car's far side over that edge.
            float width = 0, best = 1e18f;
            for (const PathPoint& w : course)
                if (float dd = (w.position - at).SqrLength(); dd < best) best = dd, width = w.width;
            float margin = width > 0 ? std::clamp(0.25f * width - 1.4f, 0.0f, hazardMargin) : hazardMargin;
            hazards_.push_back({g, d, margin});
        };
        for (auto* m : GameObject::FindObjectsOfType<DoMove>(true)) add(m->gameObject());
        for (auto* m : GameObject::FindObjectsOfType<DoMoveY>(true)) add(m->gameObject());
        // Pendulums and rotating arms keep to their edge lane and are built to stop clear of the
        // line: the line alone passes them, and more room would put the car off the far edge of
        // the narrow roads they stand on.
    }
    dist_.assign(course.size(), 0.0f);
    limit_.assign(course.size(), 1e9f);
    size_t jump = 0;
    for (size_t i = 0; i < course.size(); ++i) {
        if (i > 0) dist_[i] = dist_[i - 1] + Vec3::Distance(course[i - 1].position, course[i].position);
        float limit = course[i].speed > 0 ? course[i].speed : 1e9f;
        if (course[i].kind == "takeoff" && jump < jumpBands.size()) {
            limit = std::min(limit, TakeoffSpeed(jumpBands[jump].first, jumpBands[jump].second));
            ++jump;
        }
        limit_[i] = limit;
    }
    // A jump is taken no faster than the road after its landing can be braked for: a car landing
    // at the band's middle may have too little run-out left for the bend that follows, where one
    // taken nearer the slow end (as a player would, seeing the bend ahead) makes it.
    jump = 0;
    for (size_t i = 0; i < course.size(); ++i) {
        if (course[i].kind != "takeoff") continue;
        if (jump >= jumpBands.size()) break;
        float lo = jumpBands[jump++].first;
        size_t land = i + 1;
        while (land < course.size() && course[land].kind != "landing") ++land;
        if (land >= course.size()) continue;
        float atLanding = 1e9f;
        for (size_t k = land; k < course.size(); ++k) {
            float s = dist_[k] - dist_[land];
            float reachable = std::sqrt(limit_[k] * limit_[k] + 2 * plannedDecel * s);
            atLanding = std::min(atLanding, reachable);
            if (s > 400.0f) break;
        }
        if (atLanding > 1e8f) continue;
        // Speed gained (or lost) in the flight from the lip down to the landing.
        float drop = course[i].position.y - course[land].position.y;
        float off = std::sqrt(std::max(0.0f, atLanding * atLanding - 2 * 9.81f * drop));
        // Never below what carries the car over the gap.
        limit_[i] = std::min(limit_[i], std::max(off, lo + 2.0f));
    }
}

void Autopilot::Restart() {
    sinceGround_ = sinceFirm_ = airTime_ = lastFlight_ = 0;
    usingNitro_ = false;
    if (car && car->rigid()) {
        // The whole course is searched: the car may be far from where it was.
        float bd = 1e18f;
        for (size_t i = 0; i < course.size(); ++i)
            if (float d = (course[i].position - car->rigid()->position()).SqrLength(); d < bd) bd = d, index_ = i;
    }
    if (driver) driver->Restart();
}

size_t Autopilot::Nearest(const Vec3& p) {
    // Searched near the last point, so a course that crosses itself is not confused.
    size_t lo = index_ > 6 ? index_ - 6 : 0, hi = std::min(course.size(), index_ + 12);
    size_t best = index_;
    float bd = 1e18f;
    for (size_t i = lo; i < hi; ++i) {
        float d = (course[i].position - p).SqrLength();
        if (d < bd) {
            bd = d;
            best = i;
        }
    }
    index_ = best;
    return best;
}

float Autopilot::TargetSpeed(size_t index, float v, float& loopSpeed) const {
    loopSpeed = 0;
    if (course.empty()) return 1e9f;
    // Downhill the brakes also fight gravity: the braking plan counts each stretch's slope, so a
    // steep descent into a bend is braked for early enough (the advised speeds assume the flat).
    constexpr float kMinDecel = 1.5f;
    float reach = std::min(600.0f, v * v / (2 * kMinDecel) + 40.0f);
    float target = 1e9f;
    float budget = 0;  // v² the car can shed by braking from here to point i
    for (size_t i = index; i < course.size(); ++i) {
        float s = dist_[i] - dist_[index];
        if (s > reach) break;
        if (i > index) {
            float len = dist_[i] - dist_[i - 1];
            float a = plannedDecel;
            bool flight = course[i].kind == "landing";
            if (len > 0.1f && !flight && course[i].kind != "loop" && course[i - 1].kind != "loop")
                a = std::clamp(plannedDecel - 9.81f * (course[i - 1].position.y - course[i].position.y) / len, kMinDecel,
                               plannedDecel);
            budget += 2 * a * len;
        }
        const PathPoint& w = course[i];
        float limit = i < limit_.size() ? limit_[i] : (w.speed > 0 ? w.speed : 1e9f);
        if (w.kind == "loop" && s < 60.0f && loopSpeed == 0) loopSpeed = std::min(limit, 1e8f);
        // A crest: the road bends down faster than the car would fall at this speed.
        if (w.kind == "road" && i > 0 && i + 1 < course.size()) {
            Vec3 a = course[i - 1].position, b = w.position, c = course[i + 1].position;
            float l1 = std::max(0.5f, Vec3::Distance(a, b)), l2 = std::max(0.5f, Vec3::Distance(b, c));
            float g1 = (b.y - a.y) / l1, g2 = (c.y - b.y) / l2;
            float kappa = (g1 - g2) / (0.5f * (l1 + l2));  // > 0 over a crest
            if (kappa > 1e-4f) limit = std::min(limit, std::sqrt(crestGrip / kappa));
            if (kappa < -1e-4f && dipGrip > 0) limit = std::min(limit, std::sqrt(dipGrip / -kappa));
        }
        target = std::min(target, std::sqrt(limit * limit + budget));
    }
    return target;
}

void Autopilot::KeepClearOfHazards(AICarController& ai, WaypointPath& path, float dt) {
    float target = 0;
    for (const Hazard& h : hazards_) {
        if (!h.object) continue;
        float ahead = h.pathDistance - ai.pathDistance;
        if (ahead < -10.0f || ahead > 60.0f) continue;
        Vec3 at = path.PointAtDistance(h.pathDistance);
        Vec3 dir = path.DirectionAtDistance(h.pathDistance);
        Vec3 right = Vec3::Cross(Vec3::Up(), Vec3{dir.x, 0, dir.z}.Normalized());
        float side = Vec3::Dot(h.object->transform().position() - at, right) >= 0 ? 1.0f : -1.0f;
        target = -side * h.margin;
    }
    float step = 2.0f * dt;
    ai.laneOffset += std::clamp(target - ai.laneOffset, -step, step);
}

void Autopilot::FixedUpdate() {
    CarController* c = car.get();
    AICarController* ai = driver.get();
    if (!c || !ai || !ai->isActiveAndEnabled() || !c->canControl) return;
    Rigidbody* rb = c->rigid();
    if (!rb) return;
    if (ai->waypointsContainer) KeepClearOfHazards(*ai, *ai->waypointsContainer, Time::deltaTime());
    bool grounded = c->groundedWheelCount() > 0;
    sinceGround_ = grounded ? sinceGround_ + Time::deltaTime() : 0;
    if (!grounded) airTime_ += Time::deltaTime();
    else if (airTime_ > 0) lastFlight_ = airTime_, airTime_ = 0;
    // Time on all four wheels: a car still bouncing on two after a landing is not braked hard.
    sinceFirm_ = c->groundedWheelCount() >= 4 ? sinceFirm_ + Time::deltaTime() : 0;
    float v = c->forwardSpeed();
    float loopSpeed = 0;
    float target = 1e9f;
    if (!course.empty() && ai->state == AICarController::State::Driving) {
        size_t at = Nearest(rb->position());
        target = TargetSpeed(at, v, loopSpeed);
        // A loop is run at its own speed: slowed down to it on the run-in (the slower road after
        // it is braked for on the run-out), and never braked in, where speed holds the car up.
        bool inLoop = course[at].kind == "loop";
        if (loopSpeed > 0) target = std::max(target, loopSpeed);
        // Where the line itself bends harder than the road (a change of lane round a hazard),
        // the driver's own reading of the line's bends holds the car back; it cannot read a loop.
        else if (!inLoop && grounded) target = std::min(target, ai->desiredSpeed / 3.6f);
        // The course's speeds, not the driver's own guesses (it cannot read loops or crests).
        float err = target - v;
        if (inLoop) {
            c->throttleInput = err > 0 ? 1.0f : 0.3f;
            c->brakeInput = 0;
        } else if (err > 0.5f) {
            c->throttleInput = std::clamp(0.4f + err * 0.2f, 0.0f, 1.0f);
            c->brakeInput = 0;
        } else if (err < -1.5f) {
            c->throttleInput = 0;
            c->brakeInput = std::clamp(-err * 0.3f, 0.1f, 1.0f);
        } else {
            c->throttleInput = 0.3f;
            c->brakeInput = 0;
        }
        c->handbrakeInput = 0;
        // A loop's path drifts sideways as it climbs, so its far side does not meet its entry;
        // the driver, looking ahead into it, would turn the car across the run-in and the foot.
        // The car goes in straight (until it tips up the wall), and the loop carries it over.
        bool level = (rb->rotation() * Vec3::Up()).y > 0.9f;
        if (loopSpeed > 0 && v > 20.0f && (!inLoop || level)) c->steerInput = std::clamp(c->steerInput, -0.1f, 0.1f);
    }
    if (!grounded) {
        // In the air the wheels do nothing for the car; keep them rolling for the landing.
        c->brakeInput = 0;
        c->handbrakeInput = 0;
        c->steerInput = 0;
    } else if (sinceFirm_ < 0.3f) {
        c->brakeInput = std::min(c->brakeInput, 0.3f);  // no locked wheels at touch-down
        // Nor, coming down from a flight, wheels turned hard at speed: the tyres bite all at once
        // as the springs load, and a heavy car at full lock spins.
        if (lastFlight_ > 0.2f && v > 20.0f) c->steerInput = std::clamp(c->steerInput, -0.3f, 0.3f);
    }
    // Nitro where the course wants more speed than the engine gives.
    NitroManager* nitro = NitroManager::Instance();
    if (!nitro) return;
    bool want = grounded && ai->state == AICarController::State::Driving && c->brakeInput <= 0 &&
                target < 1e8f && target > v + 2.0f && v > 12.0f && nitro->currentNitroAmount > 0;
    // A boost pad's push where the course asks for less speed: let go of it, as a player
    // tapping the nitro button would.
    if (nitro->playerNitro && nitro->playerNitro->NOS && !want && target < v - 1.0f) nitro->DisableNitro();
    if (want && !nitro->usingNitro) {
        nitro->UseNitro();
        usingNitro_ = true;
    } else if (!want && usingNitro_) {
        nitro->DisableNitro();
        usingNitro_ = false;
    }
}

void Autopilot::Update() {
    if (!car || car->canControl) return;
    // Multiplayer: the opponent card waits for its Next button.
    if (auto* card = GameObject::FindObjectOfType<OpponentSelection>())
        if (card->nextBtn && card->nextBtn->interactable && card->gameObject()->activeInHierarchy()) card->Next();
}

}  // namespace orin
