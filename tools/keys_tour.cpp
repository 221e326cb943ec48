// Plays the front end and a level with the keyboard only, as a desktop player does, and writes a
// picture of every step: the focus on the main menu, the quit dialog, the settings and the
// controls page, the garage, the level grid, driving with the touch controls hidden, the pause
// menu and its controls page. Renders offscreen; for looking at keyboard play by eye.
//
//   keys_tour [--out DIR] [--size WxH]
#include <cstdio>
#include <filesystem>
#include <string>

#include "offscreen_tour.h"
#include "content/service_objects.h"
#include "core/game_manager.h"
#include "platform/engine/engine.h"
#include "platform/engine/input.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/time.h"
#include "platform/ui/driving_controls.h"
#include "platform/ui/event_system.h"
#include "platform/vehicle/car_controller.h"
#include "platform/vehicle/vehicle_kit.h"

using namespace orin;
using orin::tour::Focused;
using orin::tour::Tour;
using orin::tour::WaitScene;

namespace {

void Press(Tour& t, Key k, double after = 0.25) {
    Input::FeedKey(k, true);
    t.Frame();
    Input::FeedKey(k, false);
    t.Run(after);
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path out = "keys_tour";
    int width = 1280, height = 720;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--out" && i + 1 < argc) out = argv[++i];
        else if (a == "--size" && i + 1 < argc) std::sscanf(argv[++i], "%dx%d", &width, &height);
        else {
            std::fprintf(stderr, "usage: keys_tour [--out DIR] [--size WxH]\n");
            return 1;
        }
    }
    Tour t;
    t.tool = "keys_tour";
    t.out = out;
    if (!t.Open(width, height)) return 1;
    BuildServiceObjects();
    t.Run(0.1);
    GameManager::Instance().sessionStatus = 1;
    SceneManager::LoadScene("MainMenu");
    WaitScene(t, "MainMenu", 3);
    t.Run(1.6);
    if (GameObject* daily = GameObject::Find("DailyRewardsPanel"); daily && daily->activeInHierarchy()) {
        std::printf("daily rewards: focus on %s\n", Focused().c_str());
        t.Shoot("daily_rewards");
        Press(t, Key::Escape);  // closes it; the focus goes back to the menu
    }
    std::printf("main menu: focus on %s\n", Focused().c_str());
    t.Shoot("menu_focus_play");
    Press(t, Key::Down);
    t.Shoot("menu_focus_down");
    Press(t, Key::Escape);
    std::printf("quit dialog: focus on %s\n", Focused().c_str());
    t.Shoot("quit_dialog");
    Press(t, Key::Enter);  // NO: back to the menu
    std::printf("after NO: focus on %s\n", Focused().c_str());
    // Settings: Tab round to the gear, Enter.
    for (int i = 0; i < 12 && Focused() != "SettingsButton"; ++i) Press(t, Key::Tab, 0.05);
    Press(t, Key::Enter, 0.5);
    std::printf("settings: focus on %s\n", Focused().c_str());
    t.Shoot("settings");
    for (int i = 0; i < 12 && Focused() != "ControlsButton"; ++i) Press(t, Key::Tab, 0.05);
    Press(t, Key::Enter, 0.5);
    std::printf("controls page: focus on %s\n", Focused().c_str());
    t.Shoot("controls_page");
    Press(t, Key::Enter, 0.2);  // wait for a key for Accelerate
    t.Shoot("controls_waiting");
    Press(t, Key::S, 0.4);       // S is Brake's: refused
    t.Shoot("controls_conflict");
    for (int i = 0; i < 8; ++i) Press(t, Key::Down, 0.05);
    t.Shoot("controls_scrolled");
    Press(t, Key::Escape, 0.3);  // closes the page
    Press(t, Key::Escape, 0.3);  // and the settings
    std::printf("back on the menu: focus on %s\n", Focused().c_str());
    for (int i = 0; i < 12 && Focused() != "PlayButton"; ++i) Press(t, Key::Tab, 0.05);
    Press(t, Key::Enter);
    WaitScene(t, "PlayerSelection", 6);
    t.Run(1.2);
    std::printf("garage: focus on %s\n", Focused().c_str());
    t.Shoot("garage");
    Press(t, Key::Enter, 1.2);
    std::printf("modes: focus on %s\n", Focused().c_str());
    t.Shoot("modes");
    for (int i = 0; i < 6 && Focused() != "GT STUNTS"; ++i) Press(t, Key::Right, 0.1);
    Press(t, Key::Enter);
    WaitScene(t, "LevelSelection", 6);
    t.Run(1.5);
    std::printf("levels: focus on %s\n", Focused().c_str());
    t.Shoot("levels");
    Press(t, Key::Enter);
    WaitScene(t, "GamePlay_GT", 8);
    t.RunUntil([] {
        CarController* car = VehicleKit::activePlayerVehicle();
        return car && car->canControl;
    }, 20);
    t.Run(0.5);
    Input::FeedKey(Key::Up, true);
    Input::FeedKey(Key::Left, true);
    t.Run(1.0);
    t.Shoot("driving_keys");
    Input::FeedKey(Key::Up, false);
    Input::FeedKey(Key::Left, false);
    // A tap brings the touch controls back.
    Input::FeedTouch(5, TouchPhase::Began, {640, 300});
    t.Frame();
    Input::FeedTouch(5, TouchPhase::Ended, {640, 300});
    t.Run(0.3);
    t.Shoot("driving_touch_shown");
    // Turned on for good, with the steering wheel: the wheel turns as the keys steer.
    DrivingControls::SetAlwaysShown(true);
    if (auto* dc = GameObject::FindObjectOfType<DrivingControls>(true)) dc->SetMode(DrivingControls::Mode::SteeringWheel);
    Input::FeedKey(Key::Right, true);
    t.Run(0.6);
    t.Shoot("driving_wheel_follows_keys");
    Input::FeedKey(Key::Right, false);
    DrivingControls::SetAlwaysShown(false);
    Press(t, Key::Escape, 0.4);
    std::printf("pause: focus on %s\n", Focused().c_str());
    t.Shoot("pause_menu");
    for (int i = 0; i < 4 && Focused() != "ControlsBtn"; ++i) Press(t, Key::Up, 0.1);
    Press(t, Key::Enter, 0.4);
    std::printf("pause controls: focus on %s\n", Focused().c_str());
    t.Shoot("pause_controls");
    Press(t, Key::Escape, 0.3);
    Press(t, Key::Escape, 0.3);
    std::printf("resumed: time scale %.0f\n", Time::timeScale());
    return 0;
}
