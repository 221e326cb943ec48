#pragma once
// Endless run tests: the real "EndLess" scene, headless, with the services a shipped game has
// (the stunt fixture's ad networks and analytics), and helpers to reach into the run.
#include <algorithm>
#include <string>

#include "../stunt/stunt_level_fixture.h"
#include "endless/gameplay_controller.h"
#include "endless/lanes/input_manager.h"
#include "endless/lanes/lane_manager.h"
#include "endless/lanes/player_control.h"
#include "endless/traffic/hr_traffic_car.h"
#include "endless/traffic/hr_traffic_pooling.h"
#include "endless/traffic/pickups.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/box_collider.h"
#include "endless/lanes/player_follow_camera.h"
#include "platform/camera_rig/camera_shake.h"
#include "platform/ui/ui_automation.h"

namespace orin::testing {

class EndlessTest : public StuntLevelTest {
protected:
    GameplayController* OpenRun(int car = 0) {
        auto& gm = GameManager::Instance();
        gm.sessionStatus = 1;
        gm.currentGameMode = GameMode::ENDLESS;
        gm.CurrentPlayer = car;
        SceneManager::LoadScene("EndLess");
        Frames(3);
        gc = GameplayController::Instance();
        return gc;
    }
    PlayerControl* Car() const { return gc && gc->playerControl ? gc->playerControl.get() : nullptr; }
    Rigidbody* Body() const { return gc && gc->playerRb ? gc->playerRb.get() : nullptr; }
    static LaneManager& Lanes() { return *LaneManager::Instance(); }
    // Keeps the run's clock from running out while a test looks at something else.
    void KeepClock() {
        if (gc) gc->AddGameplayTime(600);
    }
    // Every traffic car off the road, and the pool told to send none back.
    void ClearTraffic() {
        if (auto* pool = HR_TrafficPooling::instance()) {
            pool->SetEnabled(false);
            for (auto& c : pool->_trafficCars)
                if (c) c->gameObject()->SetActive(false);
        }
    }
    // Every pickup off the road.
    static void ClearPickups() {
        for (Pickups* p : std::vector<Pickups*>(Pickups::Active())) p->gameObject()->SetActive(false);
    }
    void HoldKey(Key k, bool down) { Input::FeedKey(k, down); }
    static std::string EventValue(const std::string& name) {
        std::string v = "<none>";
        for (auto& r : sdk::Analytics::Sink())
            if (r.name == name) v = r.value;
        return v;
    }

    GameplayController* gc = nullptr;
};

}  // namespace orin::testing
