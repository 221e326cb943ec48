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

// Seconds until the car at carZ (speed v) reaches something spanning [z - half, z + half] that
// moves at speed u; 0 when alongside, infinity when it never will.
float MeetTime(float carZ, float v, float z, float half, float u) {
    float ahead = z - half - (carZ + 2.5f);
    float behind = (carZ - 2.5f) - (z + half);
    if (ahead <= 0 && behind <= 0) return 0;
    if (behind > 0) return kInf;
    float closing = v - u;
    return closing > 0.1f ? ahead / closing : kInf;
}
}  // namespace

EndlessAutopilot* EndlessAutopilot::AttachIfRequested(GameObject* host) {
    if (!host || !LaunchOptions::Get().autoplay) return nullptr;
    auto* a = host->AddComponent<EndlessAutopilot>();
    a->quitWhenPaid = LaunchOptions::Get().headless;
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
        if (self->quitWhenPaid) Application::Quit();
    };
}

float EndlessAutopilot::LaneDanger(int lane, float carZ, float carSpeed) const {
    LaneManager* lanes = LaneManager::Instance();
    float t = kInf;
    if (HR_TrafficPooling* pool = HR_TrafficPooling::instance()) {
        for (auto& ref : pool->_trafficCars) {
            HR_TrafficCar* c = ref.get();
            if (!c || c->destroyed || !c->gameObject()->activeInHierarchy()) continue;
            Vec3 p = c->transform().position();
            bool inLane = c->currentLine == lane || (lanes && NearestLane(*lanes, p.x) == lane) ||
                          (lanes && std::fabs(lanes->LaneX(lane) - p.x) < 2.6f);
            if (!inLane) continue;
            float u = c->rigid ? c->rigid->velocity().z : 0;
            t = std::min(t, MeetTime(carZ, carSpeed, p.z, 2.6f, u));
        }
    }
    for (RoadHazard* h : RoadHazard::Active()) {
        Vec3 p = h->transform().position();
        if (!lanes || std::fabs(lanes->LaneX(lane) - p.x) > h->halfWidth + 1.0f) continue;
        t = std::min(t, MeetTime(carZ, carSpeed, p.z, h->halfLength, 0));
    }
    return t;
}

int EndlessAutopilot::ChooseLane() const {
    GameplayController* gc = GameplayController::Instance();
    LaneManager* lanes = LaneManager::Instance();
    if (!gc || !lanes || !gc->player || lanes->totalLanes.empty()) return -1;
    Vec3 car = gc->player->transform().position();
    float v = std::max(1.0f, gc->playerRb ? gc->playerRb->velocity().z : 20.0f);
    int cur = lanes->currentLane, last = lanes->lastIndex();
    std::vector<float> danger(static_cast<size_t>(last + 1));
    for (int l = 0; l <= last; ++l) danger[static_cast<size_t>(l)] = LaneDanger(l, car.z, v);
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
        bonus[static_cast<size_t>(NearestLane(*lanes, r->transform().position().x))] += 6;
    }
    int best = cur;
    float bestScore = -kInf;
    for (int target = 0; target <= last; ++target) {
        int step = target > cur ? 1 : -1;
        bool reachable = true;
        // Every lane crossed on the way must stay clear until the car is through it.
        for (int k = cur; reachable; k += step) {
            float needed = reactionSeconds * 0.5f + kLaneChangeSeconds * static_cast<float>(std::abs(k - cur) + 1);
            if (k != cur && danger[static_cast<size_t>(k)] < needed) reachable = false;
            if (k == target) break;
        }
        if (!reachable) continue;
        float safe = std::min(danger[static_cast<size_t>(target)], 6.0f);
        float score = safe * 10.0f + bonus[static_cast<size_t>(target)] - 0.8f * static_cast<float>(std::abs(target - cur));
        if (danger[static_cast<size_t>(target)] < reactionSeconds + kLaneChangeSeconds * static_cast<float>(std::abs(target - cur)))
            score -= 100;
        if (target == cur) score += 0.5f;  // no change without a reason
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
