/*
 * Keeps one shared lane manager and moves the lane index a single step at a time across the list
 * of markers. The first instance to wake holds the slot until it is destroyed or the engine
 * resets. PlayerControl moves the index and then steers toward the current marker's x.
 */
#include "endless/lanes/lane_manager.h"

#include "platform/engine/engine.h"

namespace orin {

namespace {
Ref<LaneManager>& InstanceRef() {
    static Ref<LaneManager> r;
    return r;
}
const bool kReset = [] {
    Engine::AddResetHook([] { InstanceRef().reset(); });
    return true;
}();
}  // namespace

LaneManager* LaneManager::Instance() { return InstanceRef().get(); }

void LaneManager::Awake() {
    (void)kReset;
    if (!InstanceRef()) InstanceRef() = this;
}

void LaneManager::OnDestroy() {
    if (InstanceRef().get() == this) InstanceRef().reset();
}

GameObject* LaneManager::CurrentLane() const {
    // The index starts at 2, so with fewer than three markers this gives null until the index
    // comes into range.
    if (currentLane < 0 || currentLane >= static_cast<int>(totalLanes.size())) return nullptr;
    return totalLanes[static_cast<size_t>(currentLane)].get();
}

GameObject* LaneManager::SwitchToLeftLane() {
    if (currentLane > 0) --currentLane;
    return CurrentLane();
}

GameObject* LaneManager::SwitchToRightLane() {
    if (currentLane < lastIndex()) ++currentLane;
    return CurrentLane();
}

float LaneManager::LaneX(int lane) const {
    if (lane < 0 || lane >= static_cast<int>(totalLanes.size()) || !totalLanes[static_cast<size_t>(lane)]) return 0;
    return totalLanes[static_cast<size_t>(lane)]->transform().position().x;
}

}  // namespace orin
