// Plays career level 1 the way a player does and writes a picture of every step: the overview
// flight, choosing a driver, walking to a car, getting in, the countdown, the barrel roll, the
// finish and choosing the next driver. Renders offscreen; for looking at the career by eye.
//
//   career_tour [--out DIR] [--level N] [--size WxH]
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "offscreen_tour.h"
#include "content/service_objects.h"
#include "core/game_manager.h"
#include "platform/character/character_motor.h"
#include "platform/engine/engine.h"
#include "platform/engine/launch_options.h"
#include "stunt/autopilot.h"
#include "stunt/career/character_camera.h"
#include "stunt/career/character_selection.h"
#include "stunt/career/character_view.h"
#include "stunt/orin_game_controller.h"
#include "stunt/tricks/barrel_roller.h"

using namespace orin;
using orin::tour::Tour;

int main(int argc, char** argv) {
    std::filesystem::path out = "career_tour";
    int level = 1, width = 1280, height = 720;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--out" && i + 1 < argc) out = argv[++i];
        else if (a == "--level" && i + 1 < argc) level = std::atoi(argv[++i]);
        else if (a == "--size" && i + 1 < argc) std::sscanf(argv[++i], "%dx%d", &width, &height);
        else {
            std::fprintf(stderr, "usage: career_tour [--out DIR] [--level N] [--size WxH]\n");
            return 1;
        }
    }
    Tour t;
    t.tool = "career_tour";
    t.out = out;
    if (!t.Open(width, height)) return 1;

    // As after the splash: the fader and the other service objects are alive (they settle in on
    // their first frame, before the level's scene replaces the empty one).
    BuildServiceObjects();
    t.Run(0.1);
    auto& gm = GameManager::Instance();
    gm.sessionStatus = 1;
    gm.currentGameMode = GameMode::CAREER;
    gm.CurrentLevel = level;
    gm.CurrentPlayer = 0;
    SceneManager::LoadScene("GamePlay");
    t.Run(0.2);
    auto* c = GameObject::FindObjectOfType<Orin_GameController>(true);
    if (!c) {
        std::fprintf(stderr, "career_tour: no level controller\n");
        return 1;
    }

    // 1. The overview flight.
    t.RunUntil([&] { return c->rampOverviewCamera && c->rampOverviewCamera->activeSelf(); }, 5);
    t.Run(4.5);
    t.Shoot("overview_flight");

    // 2. Choosing a driver: look at the second, come back to the first.
    c->EndOverViewCutscene();
    auto* sel = dynamic_cast<CharacterSelection*>(c->characterSelection.get());
    if (!sel) {
        std::fprintf(stderr, "career_tour: no character choice\n");
        return 1;
    }
    t.Run(1.5);
    sel->NextCharacter();
    t.Run(1.4);
    t.Shoot("choose_driver");
    sel->PreviousCharacter();
    t.Run(1.4);

    // 3. On foot, and the walk to the first car.
    sel->SelectCharacter();
    t.Run(0.8);
    t.Shoot("on_foot");
    GameObject* door = sel->carSpawnPoints.empty() ? nullptr : sel->carSpawnPoints[0].get();
    auto walkTo = [&]() {
        if (!sel->activeCharacter || !door) return;
        auto* view = sel->activeCharacter->GetComponent<CharacterView>();
        Vec3 to = door->transform().TransformPoint({-2.3f, 0, 0.3f}) - sel->activeCharacter->transform().position();
        to.y = 0;
        Vec3 f = view && view->view() ? view->view()->flatForward() : Vec3::Forward();
        Vec3 r = view && view->view() ? view->view()->flatRight() : Vec3::Right();
        Vec3 d = to.Normalized();
        Input::SetVirtualAxis("Vertical", Vec3::Dot(d, f));
        Input::SetVirtualAxis("Horizontal", Vec3::Dot(d, r));
    };
    t.RunUntil([&] {
        walkTo();
        return sel->carEnterBtn && sel->carEnterBtn->activeSelf();
    }, 30);
    Input::SetVirtualAxis("Vertical", 0);
    Input::SetVirtualAxis("Horizontal", 0);
    t.Run(0.6);
    t.Shoot("at_the_car");

    // 4. Getting in: the screen fades and the countdown starts.
    sel->SelectCar();
    t.Run(0.6);
    t.Shoot("getting_in");
    t.Run(3.5);
    t.Shoot("countdown");

    // 5. Driving: the autopilot takes the car once the countdown hands it over.
    GameObject* car = c->player.get();
    if (car) Autopilot::Attach(car);
    // From here on the autopilot plays like a player: after a fall the next driver takes the
    // next car.
    LaunchOptions::Get().autoplay = true;
    BarrelRoller* roller = car ? car->GetComponent<BarrelRoller>() : nullptr;
    if (roller && t.RunUntil([&] { return roller->isDoingBarrelRoll; }, 120)) {
        t.Run(0.55);
        t.Shoot("barrel_roll");
    }
    t.RunUntil([&] { return gm.GameStatus == "Complete"; }, 240);
    t.Run(9.0);  // the counters have counted up
    t.Shoot("finish");

    // 6. The next driver.
    c->ChooseNextCharacter();
    t.Run(7.0);  // through the fade
    t.Shoot("next_driver");
    t.host->Close();
    return 0;
}
