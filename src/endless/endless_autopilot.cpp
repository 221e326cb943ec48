#include "endless/endless_autopilot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "endless/gameplay_controller.h"
#include "endless/lanes/input_manager.h"
#include "endless/lanes/lane_manager.h"
#include "endless/road_hazard.h"
#include "endless/stunts/jump_start_trigger.h"
#include "endless/traffic/hr_traffic_car.h"
#include "endless/traffic/hr_traffic_pooling.h"
#include "endless/traffic/pickups.h"
#include "platform/engine/engine.h"
#include "platform/engine/launch_options.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"

namespace orin {

namespace {
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kLaneChangeSeconds = 0.35f;  // one lane over at the lane pull's pace

// The lane whose centre line is nearest x, and whether x is near enough to another to touch it.
int NearestLane(const LaneManager& lanes, float x) {
    int best = 0;
    float bestD = kInf;
    for (int i = 0; i <= lanes.lastIndex(); ++i) {
        float d = std::fabs(lanes.LaneX(i) - x);
        if (d < bestD) {
            bestD = d;
            best = i;
        }
    }
    return best;
}

// When the car at carZ (speed v, 2.5 m either side of its centre) overlaps something spanning
// [z - half, z + half] that moves at speed u along the road: the window [t0, t1] in seconds from
// now; empty (t0 = inf) when it never does.
struct Window {
    float t0 = kInf, t1 = kInf;
};
Window Overlap(float carZ, float v, float z, float half, float u) {
    float ahead = z - half - (carZ + 2.5f);   // gap from the car's nose to its tail
    float behind = (carZ - 2.5f) - (z + half); // gap from its nose to the car's tail
    float closing = v - u;
    Window w;
    if (ahead <= 0 && behind <= 0) {           // alongside now
        w.t0 = 0;
        w.t1 = closing > 0.1f ? (z + half - (carZ - 2.5f)) / closing : kInf;
        return w;
    }
    if (ahead > 0 && closing > 0.1f) {
        w.t0 = ahead / closing;
        w.t1 = (z + half - (carZ - 2.5f)) / closing;
    } else if (behind > 0 && closing < -0.1f) {  // something faster coming up from behind
        w.t0 = behind / -closing;
        w.t1 = (carZ + 2.5f - (z - half)) / -closing;
    }
    return w;
}
}  // namespace

EndlessAutopilot* EndlessAutopilot::AttachIfRequested(GameObject* host) {
    if (!host || !LaunchOptions::Get().autoplay) return nullptr;
    auto* a = host->AddComponent<EndlessAutopilot>();
    const auto& lo = LaunchOptions::Get();
    // Without a window: one run and out, or, when the command line sets its own end (a soak
    // run of so many minutes), run after run until then.
    a->quitWhenPaid = lo.headless && !lo.stopCondition;
    a->retryWhenPaid = lo.headless && lo.stopCondition;
    return a;
}

void EndlessAutopilot::Start() {
    GameplayController* gc = GameplayController::Instance();
    if (!gc) return;
    Ref<EndlessAutopilot> self(this);
    gc->onRewardPaid = [self] {
        GameplayController* g = GameplayController::Instance();
        if (!self || !g) return;
        Log::Info("Endless run over after " + std::to_string(static_cast<int>(g->GameStayTime)) + " s and " +
                  std::to_string(static_cast<int>(g->totalDistanceCovered)) + " m: " + std::to_string(g->totalReward) +
                  " coins paid and saved");
        // The result panel stays up a moment (its counters count up), then the game closes.
        if (self->quitWhenPaid || self->retryWhenPaid) self->StartCoroutine(self->QuitSoon());
    };
}

Routine EndlessAutopilot::QuitSoon() {
    co_await Wait::RealSeconds(3.0f);
    if (quitWhenPaid) {
        Application::Quit();
    } else if (GameplayController* gc = GameplayController::Instance()) {
        gc->RestartGame();
    }
}

void EndlessAutopilot::LaneWindows(int lane, float carZ, float carSpeed, std::vector<float>& out) const {
    out.clear();
    LaneManager* lanes = LaneManager::Instance();
    if (!lanes) return;
    auto add = [&](const Window& w) {
        if (w.t0 < kInf) {
            out.push_back(w.t0);
            out.push_back(w.t1);
        }
    };
    if (HR_TrafficPooling* pool = HR_TrafficPooling::instance()) {
        for (auto& ref : pool->_trafficCars) {
            HR_TrafficCar* c = ref.get();
            if (!c || c->destroyed || !c->gameObject()->activeInHierarchy()) continue;
            Vec3 p = c->transform().position();
            // A car counts in the lane it is in and in the one it is heading for.
            bool inLane = c->currentLine == lane || std::fabs(lanes->LaneX(lane) - p.x) < 2.8f;
            if (!inLane) continue;
            float half = c->bodyCollider ? c->bodyCollider->size.z * 0.5f + 0.5f : 3.0f;
            add(Overlap(carZ, carSpeed, p.z, half, c->rigid ? c->rigid->velocity().z : 0));
        }
    }
    for (RoadHazard* h : RoadHazard::Active()) {
        Vec3 p = h->transform().position();
        if (std::fabs(lanes->LaneX(lane) - p.x) > h->halfWidth + 1.2f) continue;
        add(Overlap(carZ, carSpeed, p.z, h->halfLength + 0.5f, 0));
    }
}

int EndlessAutopilot::ChooseLane() const {
    GameplayController* gc = GameplayController::Instance();
    LaneManager* lanes = LaneManager::Instance();
    if (!gc || !lanes || !gc->player || lanes->totalLanes.empty()) return -1;
    Vec3 car = gc->player->transform().position();
    float v = std::max(1.0f, gc->playerRb ? gc->playerRb->velocity().z : 20.0f);
    int cur = lanes->currentLane, last = lanes->lastIndex();
    std::vector<std::vector<float>> windows(static_cast<size_t>(last + 1));
    for (int l = 0; l <= last; ++l) LaneWindows(l, car.z, v, windows[static_cast<size_t>(l)]);
    // Whether lane l is clear through [from, to] seconds from now (with a margin either side).
    auto clear = [&](int l, float from, float to) {
        const auto& w = windows[static_cast<size_t>(l)];
        for (size_t i = 0; i + 1 < w.size(); i += 2)
            if (w[i] < to + margin && w[i + 1] > from - margin) return false;
        return true;
    };
    // The first time lane l is blocked from `from` on.
    auto blockedAt = [&](int l, float from) {
        float t = kInf;
        const auto& w = windows[static_cast<size_t>(l)];
        for (size_t i = 0; i + 1 < w.size(); i += 2)
            if (w[i + 1] > from - margin) t = std::min(t, std::max(from, w[i]));
        return t;
    };
    std::vector<float> bonus(static_cast<size_t>(last + 1), 0.0f);
    for (Pickups* p : Pickups::Active()) {
        if (p->consumed()) continue;
        Vec3 at = p->transform().position();
        float dz = at.z - car.z;
        if (dz < 4 || dz > pickupReach) continue;
        float worth = 1;
        switch (p->pickupType) {
            case PickupType::Health: worth = gc->allowedHits < 3 ? 8.0f : 0.0f; break;
            case PickupType::BOLT: worth = 3; break;
            case PickupType::MAGNET: worth = 2.5f; break;
            default: worth = 1; break;
        }
        bonus[static_cast<size_t>(NearestLane(*lanes, at.x))] += worth * (1.0f - 0.5f * dz / pickupReach);
    }
    for (JumpStartTrigger* r : JumpStartTrigger::Active()) {
        float dz = r->transform().position().z - car.z;
        if (dz < 4 || dz > pickupReach || gc->isInStunt) continue;
        // Worth it only if the lane stays clear through the flight and the landing: the car
        // cannot change lanes in the air.
        int lane = NearestLane(*lanes, r->transform().position().x);
        float foot = dz / v;
        if (clear(lane, foot, foot + stuntSeconds)) bonus[static_cast<size_t>(lane)] += 6;
    }
    int best = cur;
    float bestScore = -kInf;
    for (int target = 0; target <= last; ++target) {
        int steps = std::abs(target - cur), dir = target > cur ? 1 : -1;
        // The car is in lane cur + dir*k from k*T - T/2 to k*T + T/2 (T: one lane's crossing).
        bool ok = true;
        for (int k = 1; k <= steps && ok; ++k) {
            float enter = (static_cast<float>(k) - 0.6f) * kLaneChangeSeconds;
            float leave = k == steps ? enter + 0.6f : (static_cast<float>(k) + 0.6f) * kLaneChangeSeconds;
            ok = clear(cur + dir * k, std::max(0.0f, enter), leave);
        }
        if (!ok) continue;
        float arrive = static_cast<float>(steps) * kLaneChangeSeconds;
        float free = std::min(blockedAt(target, arrive) - arrive, horizon);
        float score = free * 10.0f + bonus[static_cast<size_t>(target)] - 1.0f * static_cast<float>(steps);
        if (free < reactionSeconds) score -= 200;  // a lane that will be blocked before it can be left again
        if (target == cur) score += 1.0f;          // no change without a reason
        if (score > bestScore) {
            bestScore = score;
            best = target;
        }
    }
    return best;
}

void EndlessAutopilot::Update() {
    InputManager* input = InputManager::Instance();
    GameplayController* gc = GameplayController::Instance();
    LaneManager* lanes = LaneManager::Instance();
    if (!input) return;
    input->autoLeft = input->autoRight = false;
    if (!gc || !lanes || gc->currentGameState != GameState::PLAYING || gc->isInStunt) {
        pressedLastFrame_ = false;
        return;
    }
    wanted_ = ChooseLane();
    if (wanted_ < 0 || pressedLastFrame_) {
        pressedLastFrame_ = false;  // a release between presses: each press is one lane
        return;
    }
    if (wanted_ < lanes->currentLane) input->autoLeft = true;
    else if (wanted_ > lanes->currentLane) input->autoRight = true;
    pressedLastFrame_ = input->autoLeft || input->autoRight;
}

}  // namespace orin
