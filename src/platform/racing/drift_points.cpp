/*
 * Scores a car's slides step by step. Each drifting step adds points to the open chain and
 * restarts its timer; other steps run the timer until the chain is banked, and a hard hit throws
 * the chain away. Banking and losing both do nothing without open points, and both clear the
 * chain's counters.
 */
#include "platform/racing/drift_points.h"

#include <cmath>
#include <cstdio>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/physics/layer_mask.h"
#include "platform/physics/physics_types.h"
#include "platform/physics/rigidbody.h"
#include "platform/racing/race_host.h"
#include "platform/vehicle/car_controller.h"

namespace orin {

namespace {
// Rounds to a whole number and builds it from the last digit forward, with a comma before every
// further group of three: 1234567.2 gives "1,234,567".
std::string Grouped(float v) {
    long long n = std::llround(v);
    std::string digits = std::to_string(n < 0 ? -n : n);
    std::string out;
    int c = 0;
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (c > 0 && c % 3 == 0) out.insert(out.begin(), ',');
        out.insert(out.begin(), *it);
        ++c;
    }
    return n < 0 ? "-" + out : out;
}
}  // namespace

void DriftPoints::Bank() {
    if (currentPoints <= 0) return;
    // The multiplier counts only here, for the whole chain: 500 points at 3 bank 1500.
    float pts = currentPoints * static_cast<float>(multiplier);
    totalPoints += pts;
    bestDrift = std::max(bestDrift, pts);
    longestDrift = std::max(longestDrift, chainLength_);
    ++banked;
    if (RaceHost* host = RaceHost::Active()) host->ShowDriftRaceInfo("+ " + Grouped(pts), Color::RGB255(90, 230, 120));
    currentPoints = 0;
    multiplier = 1;
    chainLength_ = slideTime_ = chainTimer_ = 0;
}

void DriftPoints::Lose() {
    if (currentPoints <= 0) return;
    ++lost;
    if (RaceHost* host = RaceHost::Active()) host->ShowDriftRaceInfo("Drift Failed!", Color::RGB255(255, 80, 70));
    currentPoints = 0;
    multiplier = 1;
    chainLength_ = slideTime_ = chainTimer_ = 0;
    drifting = false;
}

void DriftPoints::FixedUpdate() {
    RaceHost* host = RaceHost::Active();
    // Without a race host scoring runs freely; with one it waits for the start.
    if (host && !host->isRaceStarted()) return;
    auto* car = GetComponent<CarController>();
    auto* rb = GetComponent<Rigidbody>();
    if (!car || !rb) return;
    float dt = Time::deltaTime();
    Vec3 v = rb->velocity();
    Vec3 flat{v.x, 0, v.z};
    float speed = flat.Length();
    Vec3 fwd = transform().forward();
    fwd.y = 0;
    slideAngle = 0;
    // Below 0.5 m/s, or with the nose almost straight up or down, the angle means nothing and
    // stays 0.
    if (speed > 0.5f && fwd.SqrLength() > 1e-4f) slideAngle = Vec3::Angle(fwd.Normalized(), flat / speed);
    bool grounded = car->groundedWheelCount() >= 2;
    drifting = grounded && speed > minSpeed && slideAngle >= minAngle && slideAngle <= maxAngle && car->forwardSpeed() > 0;
    if (drifting) {
        // The 3.6 turns m/s into km/h: 20 degrees at 10 m/s and the default rate give 20 x 36 x
        // 0.12 = 86.4 points per second.
        currentPoints += slideAngle * speed * 3.6f * pointsRate * dt;
        slideTime_ += dt;
        chainLength_ += dt;
        chainTimer_ = 0;
        // Sliding time adds up over the whole chain, so with 2 s per step, 5 s of sliding gives 1
        // + 2 = 3.
        multiplier = std::min(maxMultiplier, 1 + static_cast<int>(slideTime_ / multiplierStep));
    } else if (currentPoints > 0) {
        chainTimer_ += dt;
        if (chainTimer_ >= chainTime) Bank();
    }
}

void DriftPoints::OnCollisionEnter(const Collision& c) {
    if (c.gameObject && c.gameObject->layer == LayerMask::Ground) return;
    if (c.impactSpeed < hitSpeed) return;
    Lose();
}

}  // namespace orin
