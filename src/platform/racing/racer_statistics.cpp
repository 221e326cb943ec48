/*
 * Runs one racer's race from the physics step: it measures progress, advances the clocks, counts
 * checkpoints, closes laps and then looks for reasons to respawn the car. Progress and lap counts
 * come from the ProgressTracker on the same object, while rules come from the active RaceHost,
 * which is told of finishes, knock-outs and respawns. Without a host or tracker, or before the
 * race starts, a step does nothing. Once finished or knockedOut is set, steps stop too, which
 * freezes the times.
 */
#include "platform/racing/racer_statistics.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/physics/rigidbody.h"
#include "platform/racing/race_containers.h"
#include "platform/racing/race_host.h"
#include "platform/racing/progress_tracker.h"
#include "platform/vehicle/ai_car_controller.h"
#include "platform/vehicle/car_controller.h"
#include "platform/vehicle/waypoint_path.h"

namespace orin {

bool RacerStatistics::IsPlayer() const { return gameObject()->CompareTag("Player"); }

ProgressTracker* RacerStatistics::tracker() const { return GetComponent<ProgressTracker>(); }

CarController* RacerStatistics::car() const { return GetComponent<CarController>(); }

void RacerStatistics::SetCheckpointDistances(std::vector<float> d) {
    // FixedUpdate tests only the next checkpoint in line, so the distances must ascend.
    std::sort(d.begin(), d.end());
    checkpoints_ = std::move(d);
    checkpointsPerLap = static_cast<int>(checkpoints_.size());
    checkpointsTaken_ = true;
}

void RacerStatistics::Start() {
    if (!GetComponent<ProgressTracker>()) gameObject()->AddComponent<ProgressTracker>();
    // Distances set before Start win over the scene's, even when the list given was empty.
    if (!checkpointsTaken_) {
        std::vector<float> d;
        for (RaceCheckpoint* cp : GameObject::FindObjectsOfType<RaceCheckpoint>()) d.push_back(cp->pathDistance);
        SetCheckpointDistances(std::move(d));
    }
    if (RaceHost* host = RaceHost::Active()) {
        checkpointTimeLeft = host->rules().initialCheckpointTime;
        if (ProgressTracker* t = tracker()) t->totalLaps = host->rules().totalLaps;
    }
}

void RacerStatistics::FixedUpdate() {
    RaceHost* host = RaceHost::Active();
    ProgressTracker* t = tracker();
    if (!host || !t || !host->isRaceStarted() || finished || knockedOut) return;
    const RaceRules& rules = host->rules();
    t->totalLaps = rules.totalLaps;
    if (!racing_) {
        // The first step of the race: the checkpoint clock starts full.
        racing_ = true;
        checkpointTimeLeft = rules.initialCheckpointTime;
    }
    float dt = Time::deltaTime();
    // Measuring comes first because the checkpoint, lap and respawn tests below all read the
    // tracker's values.
    t->Measure();
    lapTime += dt;
    totalRaceTime += dt;
    if (CarController* c = car()) topSpeed = std::max(topSpeed, c->speed * 0.621371f);

    // Checkpoints of the lap being driven.
    float L = t->lapLength();
    // The empty test also protects the division by checkpointsPerLap.
    if (!checkpoints_.empty() && L > 0) {
        // One step may pass several checkpoints, up to four; others wait for the next step.
        for (int guard = 0; guard < 4; ++guard) {
            int lapIdx = checkpoint / checkpointsPerLap;
            // The checkpoint count runs over the whole race, so it is split into lap and place.
            // With a 1000 m lap and checkpoints at 200 and 600, count 3 gives lap index 1 and
            // place 1, due at 1600 m.
            float next = static_cast<float>(lapIdx) * L + checkpoints_[static_cast<size_t>(checkpoint % checkpointsPerLap)];
            if (t->progress < next) break;
            ++checkpoint;
            checkpointTimeLeft = rules.initialCheckpointTime;
        }
    }
    if (rules.kind == RaceKind::Checkpoints && rules.clock == RaceClock::CountDown) {
        checkpointTimeLeft -= dt;
        if (checkpointTimeLeft <= 0) {
            checkpointTimeLeft = 0;
            // This class only reads knockedOut, so setting it is left to the host.
            host->KnockoutRacer(*this);
            return;
        }
    }
    while (!finished && !knockedOut && t->lapsCompleted() >= lap) CompleteLap();
    // Closing a lap can end this racer's race, and a car that is out must not be respawned below.
    if (finished || knockedOut) return;
    if (rules.kind == RaceKind::Drift && rules.timeLimit && totalRaceTime >= rules.driftTimeLimit) {
        FinishRace();
        return;
    }
    wrongWay = t->wrongWay;
    CheckRespawn(dt);
}

void RacerStatistics::CompleteLap() {
    RaceHost* host = RaceHost::Active();
    if (!host) return;
    const RaceRules& rules = host->rules();
    previousLapTime = lapTime;
    lapTimes.push_back(lapTime);
    // Zero stands for no lap yet, so the first lap is taken as the best.
    if (bestLapTime <= 0 || lapTime < bestLapTime) bestLapTime = lapTime;
    if (IsPlayer()) {
        float stored = host->StoredBestLap();
        if (stored <= 0 || lapTime < stored) {
            host->StoreBestLap(lapTime);
            if (rules.showRaceInfoMessages) host->ShowRaceInfo("New best time!", 2.0f, Color::White());
        }
    }
    // The lap just closed is kept apart from the new lap number. With three laps, closing lap 3
    // sets lap to 4 and finishes the race.
    int done = lap;
    ++lap;
    lapTime = 0;
    if (done >= rules.totalLaps) {
        FinishRace();
        return;
    }
    if (IsPlayer() && lap == rules.totalLaps && rules.showRaceInfoMessages) host->ShowRaceInfo("Final Lap!", 2.0f, Color::White());
    if (rules.kind == RaceKind::LapKnockout) {
        // The last racer still in the race to complete this lap leaves it.
        bool anyBehind = false;
        for (RacerStatistics* other : GameObject::FindObjectsOfType<RacerStatistics>()) {
            if (other == this || other->knockedOut || other->finished) continue;
            // A racer whose lap number is not above the closed one is still driving that lap.
            // After this car closes lap 1, another on lap 1 saves it from the knock-out.
            if (other->lap <= done) { anyBehind = true; break; }
        }
        if (!anyBehind) host->KnockoutRacer(*this);
    }
}

void RacerStatistics::FinishRace() {
    if (finished) return;
    // Set before the host is told, so a call back into this method returns at once.
    finished = true;
    wrongWay = false;
    if (RaceHost* host = RaceHost::Active()) {
        position = host->LivePlace(*this);
        host->RacerFinished(*this);
    }
}

void RacerStatistics::AiTakeOver() {
    auto* ai = GetComponent<AICarController>();
    if (!ai) {
        ai = gameObject()->AddComponent<AICarController>();
        // Only a newly added driver gets this setting; an existing one keeps its own.
        ai->stopAtEnd = false;
    }
    ai->SetEnabled(true);
    if (CarController* c = car()) c->canControl = true;
}

void RacerStatistics::RequestRespawn() {
    RaceHost* host = RaceHost::Active();
    ProgressTracker* t = tracker();
    if (!host || !t || !t->path) return;
    WaypointPath* path = t->path.get();
    auto nodes = path->nodes();
    if (nodes.empty()) return;
    // The node a few metres behind the car, so it comes back facing the way on.
    int n = path->NodeAtDistance(path->Wrap(t->pathDistance - 4.0f));
    n = std::clamp(n, 0, static_cast<int>(nodes.size()) - 1);
    host->RespawnRacer(transform(), *nodes[static_cast<size_t>(n)], ignoreCollisionTime);
    ++respawns;
    t->ClearWrongWay();
    wrongWay = false;
    respawnCooldown_ = 3.0f;
    // Timers restart from zero so that the trouble just solved can't trigger a second respawn.
    stuckTimer_ = offRoadTimer_ = upsideTimer_ = wrongTimer_ = 0;
    if (host->rules().penalties) totalRaceTime += respawnPenalty;
}

void RacerStatistics::CheckRespawn(float dt) {
    RaceHost* host = RaceHost::Active();
    ProgressTracker* t = tracker();
    CarController* c = car();
    if (!host || !t || !c) return;
    // For 3 s after a respawn no timer runs, giving the car time to get going.
    if (respawnCooldown_ > 0) {
        respawnCooldown_ -= dt;
        return;
    }
    // A car that isn't allowed to drive is not stuck. The other timers work alike: each needs an
    // unbroken spell, and one good step sets it back to zero.
    bool trying = c->canControl;
    if (trying && std::fabs(c->forwardSpeed()) < 1.5f) stuckTimer_ += dt;
    else stuckTimer_ = 0;
    if (t->lateral > offRoadDistance) offRoadTimer_ += dt;
    else offRoadTimer_ = 0;
    // An up vector this low means the car is tipped by more than about 72 degrees.
    if (transform().up().y < 0.3f) upsideTimer_ += dt;
    else upsideTimer_ = 0;
    if (wrongWay && host->rules().forceWrongwayRespawn) wrongTimer_ += dt;
    else wrongTimer_ = 0;
    if (stuckTimer_ > stuckTime || offRoadTimer_ > offRoadTime || upsideTimer_ > upsideDownTime ||
        wrongTimer_ > wrongWayRespawnTime)
        RequestRespawn();
}

}  // namespace orin
