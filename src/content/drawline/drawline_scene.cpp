// The "DrawLine" scene: a side view of the thirty draw-line levels. It builds the camera (an
// orthographic side view that keeps 19.2 units across and follows the car), the sun, the sky and
// hills, every level from data/levels/drawline/ (inactive; the controller wakes the chosen one),
// the car, the line drawer, the controller with its sounds, and the screens. With --autoplay
// the level's stored solution is drawn like a player's stroke.
#include "content/audio/level_radio.h"
#include "content/drawline/drawline_ui.h"
#include "content/drawline/drawline_world.h"
#include "drawline/drawline_car_controller.h"
#include "drawline/drawline_game_play.h"
#include "drawline/drawline_level.h"
#include "drawline/line_autoplay.h"
#include "drawline/lines_drawer.h"
#include "drawline/smooth_follow_2d.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/engine/launch_options.h"
#include "platform/physics/layer_mask.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/render_settings.h"

namespace orin {

namespace {

// The order of the steps matters. The camera stands at its start position before the backdrop
// records it, the controller exists before the levels are pushed into it, and the car exists
// before the camera and the line drawer are pointed at it.
void BuildDrawLineScene() {
    RenderSettings::fog = false;
    RenderSettings::skybox = nullptr;
    RenderSettings::ambientSkyColor = Color::RGB255(200, 214, 236);
    RenderSettings::ambientEquatorColor = Color::RGB255(180, 190, 206);
    RenderSettings::ambientGroundColor = Color::RGB255(150, 150, 160);
    GameObject* sunObj = GameObject::Create("Sun");
    sunObj->transform().SetRotation(Quat::Euler(40, 30, 0));  // from above, behind the camera's left
    auto* sun = sunObj->AddComponent<Light>();
    sun->type = LightType::Directional;
    sun->shadows = LightShadows::None;
    sun->intensity = 1.1f;
    RenderSettings::sun = sun;

    GameObject* camObj = GameObject::Create("Main Camera");
    camObj->tag = "MainCamera";
    // Smaller z is nearer the camera. From -15 the clouds at 150 are 165 units away, well inside
    // the far plane of 400, and the wheel hubs at -1.17 are still 13.83 units off, beyond the near
    // plane.
    camObj->transform().SetPosition({0, 0, -15});
    auto* cam = camObj->AddComponent<Camera>();
    cam->orthographic = true;
    cam->clearFlags = CameraClear::SolidColor;
    cam->backgroundColor = Color::RGB255(150, 204, 250);
    cam->nearClipPlane = 0.3f;
    cam->farClipPlane = 400;
    camObj->AddComponent<AudioListener>();
    camObj->AddComponent<CameraManager>()->Apply();
    auto* follow = camObj->AddComponent<SmoothFollow2D>();
    // The backdrop stores the camera's current position as its zero point, so the camera must not
    // be moved between here and the start of play without updating the layers.
    drawline_world::BuildBackdrop(camObj);

    GameObject* ctlObj = GameObject::Create("DrawLineGame");
    auto* game = ctlObj->AddComponent<Drawline_GamePlay>();
    game->mainMenu = Scenes::MainMenu;
    const auto& lo = LaunchOptions::Get();
    // A level number given for some other launch scene is ignored.
    if (lo.scene == "DrawLine" && lo.level) game->debugLevel = *lo.level;
    auto* sfx = ctlObj->AddComponent<AudioSource>();
    game->Sfx.audioSource = sfx;
    game->Sfx.marker = AudioClip::Find("Marker");
    game->Sfx.confeti = AudioClip::Find("Star");
    game->Sfx.Win = AudioClip::Find("WinJingle");
    content::AddLevelRadio(GameObject::Create("Music"));

    // Levels, levelHints, levelTitles, levelKillY and this list are parallel: one index means the
    // same level in each. A level has to be added to all of them or to none.
    std::vector<std::vector<Vec2>> solutions;
    for (const DrawLineLevelData& level : DrawLineLevelData::LoadShipped()) {
        game->Levels.emplace_back(drawline_world::BuildLevel(level));
        game->levelHints.push_back(level.hint);
        game->levelTitles.push_back(level.title);
        game->levelKillY.push_back(level.killY);
        solutions.push_back(level.solution);
    }
    // An empty folder is only logged. The build goes on without levels, which is why the next line
    // tests the list before calling front().
    if (game->Levels.empty()) Log::Error("No draw-line levels found in data/levels/drawline/");
    // The hint traces the stored solution of the first level only.
    if (!solutions.empty()) game->UI.handPointer = drawline_world::BuildDrawHint(solutions.front());

    drawline::CarController* car = nullptr;
    GameObject* carObj = drawline_world::BuildCar(&car);
    game->playerCar = carObj;
    // The camera follows the Body that carries the controller and the Rigidbody2D. The PlayerCar
    // root above it has no body of its own for the physics to move.
    follow->target = car ? car->gameObject() : nullptr;

    GameObject* drawerObj = GameObject::Create("LinesDrawer");
    // This depth lies between the level's faces, which reach from 0 to -0.05, and the drawing hint
    // at -0.45.
    drawerObj->transform().SetPosition({0, 0, -0.3f});
    auto* drawer = drawerObj->AddComponent<LinesDrawer>();
    drawer->carController = car;
    drawer->gamePlay = game;
    drawer->lineTemplate = drawline_world::kLineTemplate;
    // One field takes a mask with a bit for each layer, the next a plain layer index. They are not
    // interchangeable: index 8 would be bit 256 in a mask.
    drawer->cantDrawOverLayer = LayerMask::GetMask({"CantDrawOver", "Player"});
    drawer->cantDrawOverLayerIndex = LayerMask::NameToLayer("CantDrawOver");
    drawer->cam = cam;
    drawer->penCursor = drawline_world::BuildPenCursor(nullptr);
    game->linesDrawer = drawer;

    BuildDrawLineUi(*game);

    if (lo.autoplay) {
        auto* autoplay = ctlObj->AddComponent<DrawLineAutoplay>();
        autoplay->gamePlay = game;
        // The move empties the list, so it has to stay after the hint has taken its path from it.
        autoplay->levelSolutions = std::move(solutions);
    }
}

}  // namespace

ORIN_SCENE("DrawLine") { BuildDrawLineScene(); }

}  // namespace orin
