/*
 * Numbers the cars of a multiplayer level by the distance each has left. The component keeps
 * itself in a single slot and removes itself in other modes. Its start routine waits for the
 * player's car, gathers the cars once, and then a repeating call rewrites their ranks until it is
 * cancelled.
 */
#include "stunt/rank_manager.h"

#include "stunt/orin_game_controller.h"

#include <algorithm>

#include "core/game_manager.h"
#include "platform/engine/engine.h"
#include "stunt/vehicle_stats.h"

namespace orin {

namespace {
Ref<RankManager>& Slot() {
    static Ref<RankManager> s;
    return s;
}
const bool kReset = [] {
    Engine::AddResetHook([] { Slot().reset(); });
    return true;
}();
}  // namespace

RankManager* RankManager::Instance() {
    (void)kReset;
    return Slot().get();
}

void RankManager::Awake() {
    if (GameManager::Instance().currentGameMode != GameMode::MULTIPLAYER) {
        GameObject::Destroy(gameObject());
        return;
    }
    if (!Slot()) Slot() = this;
}

void RankManager::OnDestroy() {
    // A duplicate that never took the slot must not empty it for the instance that holds it.
    if (Slot().get() == this) Slot().reset();
}

void RankManager::Start() {
    // Awake may already have requested destruction, and Start can still be reached, so no routine
    // is launched on a doomed object.
    if (DestroyRequested() || gameObject()->DestroyRequested()) return;
    StartCoroutine(StartRanking(), "StartRanking");
}

Routine RankManager::StartRanking() {
    co_await Wait::Seconds(0.1);
    // The level has started once the player's car stands at its start: it is put down after the
    // race's own scene has been added, so the cars are collected then, all of them at once.
    co_await Wait::Until([] {
        auto* controller = GameObject::FindObjectOfType<Orin_GameController>();
        return !controller || controller->player;
    });
    racers.clear();
    for (auto* s : GameObject::FindObjectsOfType<VehicleStats>()) racers.emplace_back(s);
    _racers.clear();
    for (auto& r : racers)
        if (r) _racers[r.get()] = r->GetDistanceFromLastPoint();
    InvokeRepeating("UpdateRanks", [this] { UpdateRanks(); }, 1.0f, 0.1f);
}

// With distances 120, 80 and 80 in found order, the cars get ranks 3, 1 and 2. Cars destroyed
// since they were collected are skipped and leave no gap in the places.
void RankManager::UpdateRanks() {
    _racers.clear();
    std::vector<std::pair<VehicleStats*, float>> order;
    for (auto& r : racers) {
        if (!r) continue;
        float d = r->GetDistanceFromLastPoint();
        _racers[r.get()] = d;
        order.emplace_back(r.get(), d);
    }
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    temp.clear();
    for (size_t k = 0; k < order.size(); ++k) {
        temp.push_back(order[k].second);
        order[k].first->rank = static_cast<int>(k) + 1;
    }
}

std::vector<VehicleStats*> RankManager::GetRacerVehicles() const {
    std::vector<VehicleStats*> out;
    for (auto& r : racers)
        if (r) out.push_back(r.get());
    return out;
}

void RankManager::StopUpdatingRanks() {
    if (IsInvoking("UpdateRanks")) CancelInvoke("UpdateRanks");
}

}  // namespace orin
