// Plays the garage's paint shop as a player would and writes a picture of every step: the shop
// on the colour page, a new colour, the wheel page with a wheel fitted, the decal page with
// decals stamped by a click on the car and by the keyboard's places, the garage after DONE, and
// the painted car in a GT level. Renders offscreen; for looking at the paint shop by eye.
//
//   paint_tour [--out DIR] [--size WxH]
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "offscreen_tour.h"
#include "content/service_objects.h"
#include "core/game_manager.h"
#include "platform/engine/engine.h"
#include "platform/engine/input.h"
#include "platform/engine/scene_manager.h"
#include "platform/ui/event_system.h"
#include "platform/ui/ui_automation.h"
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

bool Tap(Tour& t, const std::string& path, double after = 0.3) {
    bool ok = ui::PressByPath(path);
    if (!ok) std::fprintf(stderr, "paint_tour: could not press %s\n", path.c_str());
    t.Run(after);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path out = "paint_tour";
    int width = 1280, height = 720;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--out" && i + 1 < argc) out = argv[++i];
        else if (a == "--size" && i + 1 < argc) std::sscanf(argv[++i], "%dx%d", &width, &height);
        else {
            std::fprintf(stderr, "usage: paint_tour [--out DIR] [--size WxH]\n");
            return 1;
        }
    }
    Tour t;
    t.tool = "paint_tour";
    t.out = out;
    if (!t.Open(width, height)) return 1;
    BuildServiceObjects();
    t.Run(0.1);
    GameManager::Instance().sessionStatus = 1;
    SceneManager::LoadScene("PlayerSelection");
    WaitScene(t, "PlayerSelection", 3);
    t.Run(1.5);
    const std::string shop = "Canvas/PaintShop/Card/";
    Tap(t, "Canvas/Screen/CustomizeButton", 0.6);
    std::printf("paint shop: focus on %s\n", Focused().c_str());
    t.Shoot("paint_page");
    // Keys only: from DONE over to the card's controls and down its page.
    for (Key k : {Key::Left, Key::Left, Key::Up, Key::Up, Key::Left, Key::Down}) {
        Press(t, k, 0.1);
        std::printf("  key -> focus on %s\n", Focused().c_str());
    }
    t.Shoot("paint_page_keys");
    Press(t, Key::Enter, 0.2);
    std::printf("  Enter -> colour %s\n", Focused().c_str());
    Tap(t, shop + "PaintPage/ColorPicker/Swatch4", 0.3);
    ui::SetSliderByPath(shop + "PaintPage/ColorPicker/BRIGHTNESSSlider", 0.8f);
    t.Run(0.3);
    t.Shoot("paint_blue");
    Tap(t, shop + "Tabs/WHEELSTab");
    Tap(t, shop + "WheelsPage/Wheel2", 0.5);
    t.Shoot("wheels_racing");
    Tap(t, shop + "Tabs/DECALSTab", 0.5);
    Tap(t, shop + "DecalsPage/Decal1");
    // A click on the car: the middle of the turntable.
    Vec2 car{width * 0.62f, height * 0.52f};
    ui::TouchDown(car, 1);
    t.Frame();
    ui::TouchUp(car, 1);
    t.Run(0.3);
    t.Shoot("decal_clicked");
    Tap(t, shop + "DecalsPage/Decal6");
    Tap(t, shop + "DecalsPage/SpotLEFT");
    ui::SetSliderByPath(shop + "DecalsPage/SizeSlider", 1.5f);
    t.Run(0.2);
    Tap(t, shop + "DecalsPage/Decal0");
    Tap(t, shop + "DecalsPage/SpotBONNET");
    ui::SetSliderByPath(shop + "DecalsPage/TurnSlider", 30);
    Tap(t, shop + "DecalsPage/Decal3");
    ui::SetSliderByPath(shop + "DecalsPage/TurnSlider", 0);
    Tap(t, shop + "DecalsPage/SpotTAIL");
    t.Run(0.3);
    t.Shoot("decals_stamped");
    // The mouse over the paint shows the brush ring where the next decal would land.
    Input::FeedMouseMove({width * 0.66f, height * 0.47f});
    t.Run(0.2);
    if (GameObject* ring = ui::FindByPath("Canvas/PaintShop/PaintCursor")) {
        Vec2 c = ui::ScreenPointOf("Canvas/PaintShop/PaintCursor");
        std::printf("brush ring: %s at %.0f, %.0f (input kind %d, touches %d)\n", ring->activeSelf() ? "shown" : "hidden", c.x,
                    c.y, static_cast<int>(Input::lastInputKind()), Input::touchCount());
    }
    t.Shoot("decal_cursor");
    // What the shop costs a frame (wall time, rendering included): standing open, and with the
    // last decal's size slider dragged every frame (a redraw and an upload each frame).
    auto timeFrames = [&t](const char* what, const std::function<void(int)>& each) {
        const int n = 180;
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < n; ++i) {
            each(i);
            t.Frame();
        }
        double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / n;
        std::printf("frame time, %s: %.2f ms\n", what, ms);
    };
    timeFrames("decal page open", [](int) {});
    // The same redraw without any picture to upload: the colour dragged (paint page).
    Tap(t, shop + "Tabs/PAINTTab");
    timeFrames("hue slider dragged", [&shop](int i) {
        ui::SetSliderByPath(shop + "PaintPage/ColorPicker/HUESlider", static_cast<float>(i % 60) / 60.0f);
    });
    Tap(t, shop + "Tabs/DECALSTab");
    timeFrames("size slider dragged", [&shop](int i) {
        ui::SetSliderByPath(shop + "DecalsPage/SizeSlider", 1.0f + 0.5f * static_cast<float>(i % 30) / 30.0f);
    });
    Tap(t, "Canvas/PaintShop/DoneButton", 1.0);
    std::printf("after DONE: focus on %s\n", Focused().c_str());
    t.Shoot("garage_after_done");
    Tap(t, "Canvas/Screen/PlayButton", 1.4);
    for (int i = 0; i < 6 && Focused() != "GT STUNTS"; ++i) Press(t, Key::Right, 0.1);
    Press(t, Key::Enter);
    WaitScene(t, "LevelSelection", 6);
    t.Run(1.5);
    Press(t, Key::Enter);
    WaitScene(t, "GamePlay_GT", 8);
    t.RunUntil([] {
        CarController* c = VehicleKit::activePlayerVehicle();
        return c && c->canControl;
    }, 20);
    t.Run(0.5);
    t.Shoot("painted_car_in_level");
    return 0;
}
