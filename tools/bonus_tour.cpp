// bonus_tour: pictures of the bonus run as a player meets it, offscreen: the garage offering a
// locked car in the bonus run, the opening, the cut scene's shots, the countdown, the drive
// (by autopilot), the flight to the prize platform, the completion panel and the garage after.
// With --all-cars it plays the run with every car of the garage instead and reports which won
// their prize (the proof that every car makes it; no pictures).
//
//   bonus_tour [--out DIR]
//   bonus_tour --all-cars
#include <cstdio>
#include <string>

#include "content/bonus/bonus_scene.h"
#include "core/game_manager.h"
#include "core/save_data.h"
#include "offscreen_tour.h"
#include "platform/engine/launch_options.h"
#include "platform/ui/ui_automation.h"
#include "platform/vehicle/car_controller.h"
#include "stunt/bonus/bonus_landing_trigger.h"
#include "stunt/bonus/bonus_level_manager.h"
#include "stunt/vehicle_list.h"

using namespace orin;

namespace {

bool Press(tour::Tour& t, const std::string& path) {
    if (!ui::PressByPath(path)) {
        std::fprintf(stderr, "bonus_tour: cannot press %s (%s)\n", path.c_str(), ui::WhyNotPressable(path).c_str());
        return false;
    }
    t.Run(0.1);
    return true;
}

bool Driving() {
    auto* m = BonusLevelManager::instance;
    auto* car = m && m->player ? m->player->GetComponent<CarController>() : nullptr;
    return car && car->canControl;
}

int AllCars(tour::Tour& t) {
    LaunchOptions::Get().autoplay = true;
    int failed = 0;
    for (int car = 0; car + 1 < VehicleList::Count(); ++car) {
        auto& gm = GameManager::Instance();
        gm.sessionStatus = 1;
        gm.currentGameMode = GameMode::BONUS;
        gm.CurrentPlayer = car;
        SceneManager::LoadScene(kBonusSceneName);
        t.Run(0.1);
        bool won = t.RunUntil([] { return BonusLevelManager::instance && BonusLevelManager::instance->completed(); }, 150);
        auto* m = BonusLevelManager::instance;
        won = won && m->vehicleCollectedIndex == car + 1 && !SaveData::Instance().players[static_cast<size_t>(car + 1)].Locked;
        std::printf("%-12s %s\n", VehicleList::At(car).Name.c_str(), won ? "won its prize" : "did NOT win its prize");
        failed += won ? 0 : 1;
    }
    return failed ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    tour::Tour t;
    t.tool = "bonus_tour";
    t.out = "/tmp/bonus-tour";
    bool all = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--out" && i + 1 < argc) t.out = argv[++i];
        else if (a == "--all-cars") all = true;
        else {
            std::fprintf(stderr, "usage: bonus_tour [--out DIR] [--all-cars]\n");
            return 2;
        }
    }
    if (!t.Open(1280, 720)) return 1;
    RegisterBonusScene();
    GameManager::LoadSaveOnce();
    if (all) return AllCars(t);

    // The garage, on the first locked car.
    SceneManager::LoadScene("PlayerSelection");
    t.Run(1.5);
    if (!Press(t, "Canvas/Screen/NextButton")) return 1;
    t.Run(1.0);
    t.Shoot("garage_offer");
    LaunchOptions::Get().autoplay = true;
    if (!Press(t, "Canvas/Screen/BonusRunButton")) return 1;
    if (!t.RunUntil([] { return BonusLevelManager::instance != nullptr; }, 10)) return 1;
    t.Run(1.0);
    t.Shoot("opening");
    // The cut scene's shots, each once the rig has blended into it (the opening runs at a faster
    // time scale, so fixed waits would miss them).
    auto shotOn = [](const char* name) {
        GameObject* s = ui::FindByPath(std::string("CutScene/Shots/") + name);
        return s && s->activeInHierarchy();
    };
    t.RunUntil([&] { return shotOn("HangarShot"); }, 10);
    t.Run(1.0);
    t.Shoot("cut_scene_hangar");
    t.RunUntil([&] { return shotOn("ChaseShot"); }, 10);
    t.Run(0.9);
    t.Shoot("cut_scene_drive_out");
    t.RunUntil([&] { return shotOn("FlyOverShot"); }, 10);
    t.Run(1.0);
    t.Shoot("cut_scene_fly_over");
    t.RunUntil([] {
        GameObject* caption = ui::FindByPath("Canvas/BonusScreen/CutSceneCaption");
        return caption && caption->activeSelf();
    }, 10);
    t.Run(0.6);
    t.Shoot("cut_scene_prize");
    t.RunUntil([] { return Driving(); }, 30);
    t.Run(0.3);
    t.Shoot("go");
    t.Run(12);
    t.Shoot("driving");
    auto* landing = GameObject::FindObjectOfType<BonusLandingTrigger>(true);
    if (!landing || !t.RunUntil([landing] { return landing->flying(); }, 120)) return 1;
    t.Shoot("take_off");
    t.Run(0.6);
    t.Shoot("flight");
    t.RunUntil([landing] { return landing->landed(); }, 10);
    t.Run(0.6);
    t.Shoot("landed_sparkles");
    t.RunUntil([] { return BonusLevelManager::instance->completed(); }, 10);
    t.Run(1.0);
    t.Shoot("new_car_unlocked");
    if (!Press(t, "BonusOverlay/OverlayScreen/BonusComplete/Card/NextBtn")) return 1;
    t.RunUntil([] { return SceneManager::ActiveSceneName() == "PlayerSelection"; }, 20);
    t.Run(2.0);
    t.Shoot("garage_new_car");
    return 0;
}
