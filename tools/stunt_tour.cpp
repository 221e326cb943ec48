// Plays a stunt level the way a player meets it and writes a picture of every step: the start
// countdown's camera cuts, driving, a jump in the air, the pause menu, the result panel once it has
// counted up (in multiplayer the opponent card first and the results table), and, on a second try, the failure panel after a fall off the course. Renders
// offscreen; for looking at a level's flow by eye.
//
//   stunt_tour [--scene GamePlay_GT] [--mode GT_STUNTS] [--level N] [--car N] [--out DIR] [--size WxH]
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "offscreen_tour.h"
#include "content/service_objects.h"
#include "core/game_manager.h"
#include "platform/engine/engine.h"
#include "platform/engine/launch_options.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/button.h"
#include "platform/vehicle/car_controller.h"
#include "stunt/autopilot.h"
#include "stunt/level_fail_trigger.h"
#include "stunt/opponent_selection.h"
#include "stunt/orin_game_controller.h"

using namespace orin;
using orin::tour::Tour;

namespace {

CarController* PlayerCar(Orin_GameController* c) {
    return c && c->player ? c->player->GetComponent<CarController>() : nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path out = "stunt_tour";
    std::string scene = "GamePlay_GT", mode = "GT_STUNTS";
    int level = 1, car = 1, width = 1280, height = 720;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--out" && i + 1 < argc) out = argv[++i];
        else if (a == "--scene" && i + 1 < argc) scene = argv[++i];
        else if (a == "--mode" && i + 1 < argc) mode = argv[++i];
        else if (a == "--level" && i + 1 < argc) level = std::atoi(argv[++i]);
        else if (a == "--car" && i + 1 < argc) car = std::atoi(argv[++i]);
        else if (a == "--size" && i + 1 < argc) std::sscanf(argv[++i], "%dx%d", &width, &height);
        else {
            std::fprintf(stderr,
                         "usage: stunt_tour [--scene NAME] [--mode MODE] [--level N] [--car N] [--out DIR] [--size WxH]\n");
            return 1;
        }
    }
    auto parsed = TryParseEnum<GameMode>(mode);
    if (!parsed) {
        std::fprintf(stderr, "stunt_tour: unknown mode %s\n", mode.c_str());
        return 1;
    }
    GameMode gameMode = *parsed;
    Tour t;
    t.tool = "stunt_tour";
    t.out = out;
    if (!t.Open(width, height)) return 1;

    BuildServiceObjects();
    t.Run(0.1);
    auto& gm = GameManager::Instance();
    auto open = [&]() -> Orin_GameController* {
        gm.sessionStatus = 1;
        gm.currentGameMode = gameMode;
        gm.CurrentLevel = level;
        gm.CurrentPlayer = car - 1;
        SceneManager::LoadScene(scene);
        t.Run(0.2);
        return GameObject::FindObjectOfType<Orin_GameController>(true);
    };
    // In multiplayer the opponent card is looked at before the autopilot presses on from it.
    const bool multiplayer = gameMode == GameMode::MULTIPLAYER;
    LaunchOptions::Get().autoplay = !multiplayer;
    Orin_GameController* c = open();
    if (!c) {
        std::fprintf(stderr, "stunt_tour: no level controller in %s\n", scene.c_str());
        return 1;
    }
    if (multiplayer) {
        OpponentSelection* card = nullptr;
        t.RunUntil([&] {
            card = GameObject::FindObjectOfType<OpponentSelection>();
            return card && card->nextBtn && card->nextBtn->interactable;
        }, 15);
        t.Run(0.8);
        t.Shoot("opponent_card");
        if (c->player) Autopilot::Attach(c->player.get(), c->CurrentLevelData());
        LaunchOptions::Get().autoplay = true;
        if (card) card->Next();
    }

    // 1. The start countdown: the three camera cuts, then GO.
    if (t.RunUntil([&] { return c->countDownCamera && c->countDownCamera->activeSelf(); }, 8)) {
        t.Run(1.2);
        t.Shoot("countdown_first_cut");
        t.Run(1.5);
        t.Shoot("countdown_second_cut");
        t.Run(1.5);
        t.Shoot("countdown_third_cut");
    }
    t.RunUntil([&] { return PlayerCar(c) && PlayerCar(c)->canControl; }, 20);

    // 2. Driving, then the first time all four wheels are off the road.
    t.Run(6.0);
    t.Shoot("driving");
    if (t.RunUntil([&] { return PlayerCar(c) && !PlayerCar(c)->IsGrounded(); }, 90)) {
        t.Run(0.4);
        t.Shoot("jump");
    }

    // 3. The pause menu over the level.
    if (c->Game_Elements.PauseMenu && gm.GameStatus.empty()) {
        c->Game_Elements.PauseMenu->SetActive(true);
        c->PauseGame();
        t.Run(0.5);
        t.Shoot("pause_menu");
        c->Game_Elements.PauseMenu->SetActive(false);
        c->ResumeGame();
    }

    // 4. The finish and its result, counted up.
    if (t.RunUntil([&] { return !gm.GameStatus.empty(); }, 400) && gm.GameStatus == "Complete") {
        t.Run(9.0);
        t.Shoot("result");
    } else {
        std::fprintf(stderr, "stunt_tour: the level ended '%s'\n", gm.GameStatus.c_str());
    }

    // 5. A second try that ends in a fall off the course.
    c = open();
    if (!c) return 1;
    t.RunUntil([&] { return PlayerCar(c) && PlayerCar(c)->canControl; }, 20);
    t.Run(3.0);
    LevelFailTrigger* fall = GameObject::FindObjectOfType<LevelFailTrigger>();
    if (fall && c->player) {
        Vec3 at = fall->transform().position() + Vec3{0, 6, 0};
        if (auto* rb = c->player->GetComponent<Rigidbody>()) {
            rb->SetPosition(at);
            rb->SetVelocity({0, -5, 0});
        } else {
            c->player->transform().SetPosition(at);
        }
    }
    t.RunUntil([&] { return c->Game_Elements.LevelFailed && c->Game_Elements.LevelFailed->activeSelf(); }, 12);
    t.Run(3.0);
    t.Shoot("failure");
    t.host->Close();
    return 0;
}
