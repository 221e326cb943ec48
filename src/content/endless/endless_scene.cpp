// The endless run, scene "EndLess": five lanes of road in a ring of patches that leapfrog ahead
// of the car through desert, jungle, city, snow and over a sea bridge, traffic of six looks,
// pickups, ramps, roadworks and time checkpoints; the run controller with its lanes, the chase
// camera, the screens and, with --autoplay, the autopilot.
//
// Which car: the game-wide CurrentPlayer, or, the first time the scene opens straight from the
// command line (--scene EndLess --car N), car N.
#include <memory>

#include "content/audio/level_radio.h"
#include "content/endless/endless_road.h"
#include "content/endless/endless_templates.h"
#include "content/endless/endless_ui.h"
#include "content/scenes/direct_start.h"
#include "core/game_manager.h"
#include "endless/endless_autopilot.h"
#include "endless/environment_regenerator.h"
#include "endless/fog_changer.h"
#include "endless/gameplay_controller.h"
#include "endless/lanes/input_manager.h"
#include "endless/lanes/lane_manager.h"
#include "endless/lanes/player_follow_camera.h"
#include "endless/traffic/hr_traffic_pooling.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/engine/launch_options.h"
#include "platform/engine/object_pool.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/render_settings.h"
#include "platform/render/sky.h"
#include "stunt/vehicle_list.h"

namespace orin {

namespace {

// One country's sun, sky and fog.
GameplayLight CountryLight(GameObject* holder, const char* name, const char* preset, Color fog, float density,
                           float sunIntensity, Vec3 sunEuler) {
    EnvironmentLook look = EnvironmentLook::Preset(preset);
    GameObject* sunObj = GameObject::Create(std::string("Sun_") + name, holder);
    sunObj->transform().SetRotation(Quat::Euler(sunEuler));
    auto* sun = sunObj->AddComponent<Light>();
    sun->type = LightType::Directional;
    sun->color = look.sunColor;
    sun->intensity = sunIntensity;
    sun->shadowStrength = look.shadowStrength;
    GameplayLight e;
    e.Sky = std::make_shared<SkyMaterial>(*look.sky);
    e.Sky->horizonColor = fog;
    e.Light = sunObj;
    e.fogColor = fog;
    e.fogDensity = density;
    e.ambientSky = look.ambientSky;
    e.ambientEquator = look.ambientEquator;
    e.ambientGround = look.ambientGround;
    sunObj->SetActive(false);
    return e;
}

std::vector<GameplayLight> BuildCountries() {
    GameObject* holder = GameObject::Create("Environmentlights");
    std::vector<GameplayLight> out;
    out.push_back(CountryLight(holder, "Jungle", "SUNNY", Color::RGB255(186, 222, 200), 0.0055f, 1.05f, {48, 30, 0}));
    out.push_back(CountryLight(holder, "Desert", "DESSERT", Color::RGB255(238, 214, 170), 0.005f, 1.15f, {55, -40, 0}));
    out.push_back(CountryLight(holder, "City", "CITY", Color::RGB255(176, 184, 200), 0.0058f, 0.95f, {40, 60, 0}));
    GameplayLight snow = CountryLight(holder, "Snow", "MOUNTAINS", Color::RGB255(220, 230, 242), 0.006f, 1.0f, {35, 20, 0});
    snow.Sky->clouds = 0.7f;
    out.push_back(snow);
    out.push_back(CountryLight(holder, "Bridge", "SUNNY", Color::RGB255(168, 206, 236), 0.005f, 1.1f, {42, -10, 0}));
    return out;
}

void BuildEndlessScene() {
    EnsureEndlessLayers();
    EnsureEndlessTemplates();
    auto& gm = GameManager::Instance();
    const auto& lo = LaunchOptions::Get();
    bool direct = TakeDirectStart("EndLess");
    if (direct) {
        gm.CurrentPlayer = lo.car.value_or(gm.CurrentPlayer);
    }
    gm.CurrentPlayer = VehicleList::ClampIndex(gm.CurrentPlayer);
    gm.currentGameMode = GameMode::ENDLESS;

    // Pools first: the road lays its pickups out of one as it is built.
    GameObject* pools = GameObject::Create("Pools");
    GameObject* effects = GameObject::Create("Effects", pools);
    auto* fxPool = effects->AddComponent<ObjectPool>();
    fxPool->AddKind("EndlessExplosion", {}, 3);
    fxPool->AddKind("EndlessPickupSparkle", {}, 6);
    auto* pickups = GameObject::Create("Pickups", pools)->AddComponent<ObjectPool>();
    pickups->AddKind("EndlessCoin", {}, 80);
    pickups->AddKind("EndlessBolt", {}, 8);
    pickups->AddKind("EndlessMagnet", {}, 6);
    pickups->AddKind("EndlessHealth", {}, 6);
    GameObject::Create("Traffic", pools)->AddComponent<ObjectPool>();

    // The controller and its scene values.
    GameObject* controllerObj = GameObject::Create("GameplayController");
    controllerObj->tag = "GameController";
    auto* c = controllerObj->AddComponent<GameplayController>();
    c->startGameplayTime = 15;
    // A gate every 350 m: at the start's 150 km/h that is about 8.5 s of driving for 10 s of
    // clock, so a clean run gains a little time and a crash or two costs it.
    c->nextCheckpointDistance = 350;
    c->allowedHits = 3;
    c->checkpointTemplate = "EndlessCheckpoint";
    for (int i = 0; i < VehicleList::Count(); ++i) c->players.push_back(EndlessCarTemplate(i));
    GameObject* spawn = GameObject::Create("SpawnPoint");
    spawn->transform().SetPosition({EndlessLaneX(2), 0, 0});
    c->spawnPoint = spawn;
    // The run's music, muted by the controller when the run ends.
    GameObject* music = GameObject::Create("Music");
    content::AddLevelRadio(music);
    c->GamePlaySfx = music->GetComponent<AudioSource>();

    // Lanes, left to right; the traffic keeps to the same ones.
    GameObject* laneObj = GameObject::Create("LaneManager");
    auto* lanes = laneObj->AddComponent<LaneManager>();
    for (int i = 0; i < kEndlessLanes; ++i) {
        GameObject* marker = GameObject::Create("Lane" + std::to_string(i), laneObj);
        marker->transform().SetPosition({EndlessLaneX(i), 0, 0});
        lanes->totalLanes.emplace_back(marker);
    }
    lanes->currentLane = 2;
    GameObject::Create("InputManager")->AddComponent<InputManager>();

    // The chase camera.
    GameObject* camRoot = GameObject::Create("PlayerFollowCamera");
    camRoot->transform().SetPosition({EndlessLaneX(2), 4.4f, -10.5f});
    GameObject* camObj = GameObject::Create("Camera", camRoot);
    camObj->tag = "MainCamera";
    auto* cam = camObj->AddComponent<Camera>();
    cam->farClipPlane = 600;
    cam->fieldOfView = 60;
    camObj->AddComponent<AudioListener>();
    auto* follow = camRoot->AddComponent<PlayerFollowCamera>();
    // High and far enough back to see all five lanes, the outer ones included.
    follow->height = 4.4f;
    follow->distance = 10.5f;
    follow->yawAngle = 13;
    c->playerCam = follow;

    // The countries and the road.
    std::vector<GameplayLight> countries = BuildCountries();
    GameObject* road = GameObject::Create("EnvironmentRegenerator");
    auto* regen = road->AddComponent<EnvironmentRegenerator>();
    BuildEndlessRoad(*regen, countries);
    if (!regen->patches.empty())
        if (auto* fog = regen->patches.front()->GetComponentInChildren<FogChanger>(true)) {
            fog->_camera = cam;
            fog->ApplyNow(FogChanger::LightIndex(CountryAt(0)));
        }
    RenderSettings::fogMode = FogMode::ExponentialSquared;

    // Traffic.
    auto* traffic = GameObject::Create("HR_TrafficPooling")->AddComponent<HR_TrafficPooling>();
    traffic->lines = lanes->totalLanes;
    for (const TrafficLook& look : TrafficLooks()) traffic->trafficCars.push_back({"Traffic_" + look.name, look.frequence});
    traffic->trafficSpawnDelay = 0.5f;
    traffic->startCars = 8;
    traffic->metersPerExtraCar = 600;

    BuildEndlessUi(*c);
    EndlessAutopilot::AttachIfRequested(controllerObj);
}

const bool kScene = [] {
    SceneManager::Register("EndLess", [] { BuildEndlessScene(); },
                           {[] { EnsureEndlessTemplates(); }, [] {}});
    return true;
}();

}  // namespace

}  // namespace orin
