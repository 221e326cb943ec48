// Pictures of the parking mode, offscreen at 1280x720: the camera flight, driving, the gear
// selector, the bay's progress bar and the result (level 1 by the autopilot), a hit and the
// failure panel, the high view, and a gate, a garage and a night lot.
//
//   parking_tour [--out DIR]      (default /tmp/parking-tour)
#include <cstdio>
#include <string>

#include "content/parking/parking_scene.h"
#include "core/game_manager.h"
#include "offscreen_tour.h"
#include "parking/gear_selector.h"
#include "parking/parking_camera_switch.h"
#include "parking/parking_detection_script.h"
#include "parking/parking_game_controller.h"
#include "platform/engine/launch_options.h"
#include "platform/ui/image.h"
#include "platform/vehicle/car_controller.h"

using namespace orin;

namespace {

ParkingGameController* OpenLevel(tour::Tour& t, int level, bool autoplay) {
    LaunchOptions::Get().autoplay = autoplay;
    auto& gm = GameManager::Instance();
    gm.sessionStatus = 1;
    gm.Initialized = true;
    gm.currentGameMode = GameMode::PARKING;
    gm.CurrentLevel = level;
    gm.CurrentPlayer = 0;
    SceneManager::LoadScene("MyParkingMode");
    t.Run(2.0 / 60.0);  // the old level goes, the new one is built
    t.RunUntil([] { return ParkingGameController::instance && ParkingGameController::instance->player; }, 5);
    return ParkingGameController::instance;
}

}  // namespace

int main(int argc, char** argv) {
    tour::Tour t;
    t.tool = "parking_tour";
    t.out = "/tmp/parking-tour";
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--out" && i + 1 < argc) t.out = argv[++i];
        else {
            std::fprintf(stderr, "usage: parking_tour [--out DIR]\n");
            return 2;
        }
    }
    if (!t.Open(1280, 720)) return 1;
    RegisterParkingScene();

    // Level 1 as a player sees it, parked by the autopilot.
    ParkingGameController* c = OpenLevel(t, 1, true);
    if (!c) return 1;
    t.Run(1.2);
    t.Shoot("flight_bay");
    t.Run(2.8);
    t.Shoot("flight_blend");
    t.RunUntil([&] { return c->flightEnded(); }, 8);
    t.Shoot("hand_over");
    t.Run(3.0);
    t.Shoot("driving");
    c->PauseGame();
    t.Run(0.3);
    t.Shoot("paused");
    c->ResumeGame();
    auto* det = c->player->GetComponent<ParkingDetectionScript>();
    t.RunUntil([&] { return det->fillBar && det->fillBar->fillAmount > 0.4f; }, 60);
    t.Shoot("progress_bar");
    t.RunUntil([&] { return c->parking_UI.LevelCompletePanel->activeInHierarchy(); }, 30);
    t.Run(2.5);
    t.Shoot("result");

    // Level 7 by hand: into a barrier, then out of hits.
    c = OpenLevel(t, 7, false);
    t.RunUntil([&] { return c->flightEnded(); }, 10);
    c->parking_UI.GearBox->GetComponent<GearSelector>()->Select(0);
    auto* car = c->player->GetComponent<CarController>();
    car->externalController = true;
    car->handbrakeInput = 0;
    car->throttleInput = 0.7f;
    car->steerInput = 0.25f;
    t.RunUntil([&] { return c->totalhits < 3; }, 20);
    t.Run(0.15);
    t.Shoot("hit");
    det = c->player->GetComponent<ParkingDetectionScript>();
    for (int i = 0; i < 3; ++i) det->RegisterHit("Hurdle");
    t.Run(c->GameLooseDelay + 1.0);
    t.Shoot("failed");

    // The high view over a row of cars, a boom gate at night, a garage door.
    c = OpenLevel(t, 8, false);
    t.RunUntil([&] { return c->flightEnded(); }, 10);
    c->gameObject()->GetComponent<ParkingCameraSwitch>()->Toggle();
    t.Run(0.5);
    t.Shoot("top_view");
    c = OpenLevel(t, 16, true);
    t.RunUntil([&] { return c->flightEnded(); }, 10);
    t.Run(4.0);
    t.Shoot("gate_at_night");
    c = OpenLevel(t, 10, true);
    t.RunUntil([&] { return c->flightEnded(); }, 10);
    t.Run(7.0);
    t.Shoot("garage_door");
    return 0;
}
