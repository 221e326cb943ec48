// The parking scene "MyParkingMode": the chosen level of data/levels/parking with its
// surroundings, the parking controller with its sounds, the driving camera with the camera
// rig's brain and shake on it, the high view, the screens, and (with --autoplay) the parking
// autopilot on the player's car.
//
// Which level: the game-wide state's level and car, or, the first time the scene is built after
// a start straight into it from the command line (--scene MyParkingMode --level N --car C),
// those values as the controller's stand-alone start.
#include <algorithm>

#include "content/audio/level_radio.h"
#include "content/parking/parking_scene.h"
#include "content/parking/parking_props.h"
#include "content/parking/parking_sounds.h"
#include "content/parking/parking_ui.h"
#include "content/scenes/direct_start.h"
#include "content/vehicles/vehicle_templates.h"
#include "core/game_manager.h"
#include "parking/gear_selector.h"
#include "parking/parking_autopilot.h"
#include "parking/parking_camera_switch.h"
#include "parking/parking_game_controller.h"
#include "parking/parking_level.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/camera_rig/camera_brain.h"
#include "platform/camera_rig/camera_shake.h"
#include "platform/camera_rig/virtual_camera.h"
#include "platform/engine/engine.h"
#include "platform/engine/launch_options.h"
#include "platform/physics/box_collider.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/render_settings.h"
#include "platform/ui/button.h"
#include "platform/vehicle/car_camera.h"
#include "platform/vehicle/car_controller.h"
#include "platform/vehicle/vehicle_kit.h"
#include "stunt/vehicle_list.h"

namespace orin {

namespace {

constexpr const char* kScene = "MyParkingMode";

const ParkingLevel*& CurrentLevelData() {
    static const ParkingLevel* level = nullptr;
    return level;
}

const bool kReset = [] {
    Engine::AddResetHook([] {
        CurrentLevelData() = nullptr;
    });
    return true;
}();

AudioSource* Sound(GameObject* parent, const std::string& name, const std::string& clip, float volume, bool loop = false) {
    GameObject* g = GameObject::Create(name, parent);
    auto* s = g->AddComponent<AudioSource>();
    s->clip = AudioClip::Find(clip);
    s->volume = volume;
    s->loop = loop;
    return s;
}

ParkingCarShape ShapeOf(int vehicle) {
    const VehicleInfo& v = VehicleList::At(vehicle);
    ParkingCarShape s;
    s.length = v.looks.length;
    s.width = v.looks.width;
    s.wheelbase = v.looks.wheelbase;
    s.maxSteerDeg = v.physics.maxSteerAngle;
    return s;
}

// The car's chassis box is shorter than the car (it stays clear of ramps); in a parking lot the
// bumpers count too, so the car gets a box over its full length at bumper height.
void AddBumpers(GameObject* car, int vehicle) {
    const VehicleInfo& v = VehicleList::At(vehicle);
    GameObject* b = GameObject::Create("Bumpers", car);
    float lift = std::max(v.looks.groundClearance, v.physics.suspensionDistance * 0.8f + 0.1f) + 0.06f;
    float h = std::max(0.3f, v.looks.height * 0.35f);
    auto* box = b->AddComponent<BoxCollider>(Vec3{v.looks.width * 0.94f, h, v.looks.length * 0.98f}, Vec3{0, lift + h * 0.5f, 0});
    box->material.dynamicFriction = box->material.staticFriction = 0.15f;
}

void BuildParkingScene() {
    (void)kReset;
    EnsureVehicleTemplates();
    parking::EnsureParkingSounds();
    auto& gm = GameManager::Instance();
    const auto& lo = LaunchOptions::Get();

    bool direct = TakeDirectStart(kScene);
    int levelNumber = std::max(1, gm.CurrentLevel);
    int car = gm.CurrentPlayer;
    if (direct) {
        levelNumber = std::max(1, lo.level.value_or(1));
        car = lo.car.value_or(0);
    }
    const int count = std::max(1, ParkingLevel::ShippedCount());
    levelNumber = std::clamp(levelNumber, 1, count);
    car = VehicleList::ClampIndex(car);

    // Every level's rewards; the level played in full.
    static std::vector<ParkingLevel> levels;
    levels.clear();
    std::vector<bool> readable;
    for (int n = 1; n <= count; ++n) {
        auto L = ParkingLevel::Load(n);
        levels.push_back(L ? *L : ParkingLevel{});
        levels.back().number = n;
        readable.push_back(L.has_value());
    }
    // A broken level file (logged by the reader) is never played as an empty lot: the nearest
    // readable level before it stands in, else the first readable one.
    if (!readable[static_cast<size_t>(levelNumber - 1)]) {
        int stand = 0;
        for (int n = levelNumber - 1; n >= 1 && !stand; --n)
            if (readable[static_cast<size_t>(n - 1)]) stand = n;
        for (int n = levelNumber + 1; n <= count && !stand; ++n)
            if (readable[static_cast<size_t>(n - 1)]) stand = n;
        if (stand) {
            Log::Warning("Parking level " + std::to_string(levelNumber) + " cannot be read; playing level " +
                         std::to_string(stand) + " in its place");
            levels[static_cast<size_t>(levelNumber - 1)] = levels[static_cast<size_t>(stand - 1)];
            levels[static_cast<size_t>(levelNumber - 1)].number = levelNumber;
        }
    }
    const ParkingLevel& level = levels[static_cast<size_t>(levelNumber - 1)];
    CurrentLevelData() = &level;

    GameObject* ctlObj = GameObject::Create("ParkingGameController");
    ctlObj->tag = "GameController";
    auto* c = ctlObj->AddComponent<ParkingGameController>();
    c->isDebug = direct;
    c->playLevel = levelNumber;
    c->currentPlayer = car + 1;
    if (!direct) gm.currentGameMode = GameMode::PARKING;
    c->GameWinDelay = 1.2f;
    c->GameLooseDelay = 1.5f;
    c->PreviousScene = Scenes::LevelSelection;
    c->NextScene = Scenes::MyParkingMode;
    for (const std::string& name : VehicleList::TemplateNames()) c->playerProps.push_back({name});
    for (const ParkingLevel& L : levels) c->parking_Level_Props.push_back({nullptr, nullptr, L.winReward, L.loseReward});

    // Sounds.
    GameObject* sounds = GameObject::Create("All Audio Sources", ctlObj);
    auto& sp = c->soundProps;
    GameObject* music = GameObject::Create("BGMusic", sounds);
    content::AddLevelRadio(music);
    sp.bgMusic = music->GetComponent<AudioSource>();
    sp.defaultBtnSFX = Sound(ctlObj, "ButtonSFX", "UiClick", 0.8f);
    sp.winSFX = Sound(ctlObj, "WinSFX", "WinJingle", 0.9f);
    sp.loseSFX = Sound(ctlObj, "LoseSFX", "LoseJingle", 0.9f);
    sp.carIndicatorSFX = Sound(ctlObj, "CarIndicatorSFX", "ParkingHorn", 0.8f);
    sp.collideSFX = Sound(ctlObj, "CollideSFX", "Crash", 0.8f);
    sp.parkingImpactSFX = Sound(ctlObj, "ParkingImpactSFX", "ParkingChime", 0.9f);
    sp.gearShifSFX = Sound(ctlObj, "GearShiftSFX", "ParkingGearShift", 0.9f);

    // Light and sky of the level's environment.
    GameObject* sunObj = GameObject::Create("Sun");
    auto* sun = sunObj->AddComponent<Light>();
    sun->type = LightType::Directional;
    RenderSettings::ApplyEnvironment(EnvironmentLook::Preset(level.environment), sun);

    // The surroundings come from a template the controller places.
    Templates::Register("ParkingSurroundings", [] {
        const ParkingLevel* L = CurrentLevelData();
        return L ? parking::BuildSurroundings(*L) : nullptr;
    });
    c->Environment = "ParkingSurroundings";

    GameObject* levelObj = parking::BuildParkingLevel(level, "Level" + std::to_string(levelNumber));
    auto& props = c->parking_Level_Props[static_cast<size_t>(levelNumber - 1)];
    props.gameLevel = levelObj;
    if (Transform* sp2 = levelObj->transform().Find("SpawnPoint")) {
        props.spawnPoint = sp2->gameObject();
        if (Transform* start = sp2->Find("StartCamera")) c->vCamStart = start->gameObject();
    }

    // The driving camera, a little closer and higher than in stunts: room to see the car's corners.
    GameObject* drive = GameObject::Create("DrivingCamera");
    auto* carCam = drive->AddComponent<CarCamera>();
    carCam->playerViews = false;  // parking's own camera switch changes the view here
    carCam->TPSDistance = 6.2f;
    carCam->TPSHeight = 2.6f;
    carCam->minimumFOV = 58;
    carCam->maximumFOV = 62;
    VehicleKit::RegisterPlayerCamera(carCam);
    c->drivingCam = drive;
    CameraShake* shake = nullptr;
    if (Camera* cam = carCam->camera()) {
        cam->farClipPlane = 900;
        cam->gameObject()->tag = "MainCamera";
        auto* brain = cam->gameObject()->AddComponent<CameraBrain>();
        brain->defaultBlend = {BlendCurve::EaseInOut, 0.8f};
        brain->customBlends = {{"BayCamera", "StartCamera", {BlendCurve::EaseInOut, 5.0f}}};
        brain->SetEnabled(false);
        c->brain = brain;
        shake = cam->gameObject()->AddComponent<CameraShake>();
    }
    Ref<CameraShake> shakeRef(shake);
    c->onHit = [shakeRef](const std::string& tag) {
        if (CameraShake* s = shakeRef.get()) s->Shake(tag == "Vehicle" ? 1.2f : 0.9f, 0.45f, 14.0f);
    };

    // The high view the player can switch to.
    GameObject* topObj = GameObject::Create("TopCamera");
    auto* top = topObj->AddComponent<VirtualCamera>();
    top->priority = 50;
    top->followOffset = {0, 17.0f, -5.0f};
    top->offsetInTargetSpace = false;
    top->lookAtOffset = {0, 0, 0.5f};
    top->lens.fieldOfView = 55;
    top->lens.farClipPlane = 900;
    topObj->SetActive(false);

    parking::ParkingScreens screens = parking::BuildParkingUi(*c, levelNumber, level.title, level.bay.reverse);
    auto* sw = ctlObj->AddComponent<ParkingCameraSwitch>();
    sw->controller = c;
    sw->topView = top;
    sw->cameraButton = screens.cameraButton;
    if (screens.cameraButton)
        if (auto* b = screens.cameraButton->GetComponent<Button>()) {
            Ref<ParkingCameraSwitch> swRef(sw);
            b->onClick.AddListener([swRef] { if (swRef) swRef->Toggle(); });
        }

    Ref<ParkingGameController> ctl(c);
    Ref<GearSelector> gear(screens.gearSelector);
    const bool autoplay = lo.autoplay;
    const ParkingLevel* levelPtr = &level;
    Ref<CarCamera> chase(carCam);
    c->onPlayerSpawned = [ctl, gear, car, autoplay, levelPtr, chase](GameObject* playerCar) {
        AddBumpers(playerCar, car);
        // A big car needs the camera further back to see past it.
        const VehicleInfo& v = VehicleList::At(car);
        if (CarCamera* cam = chase.get()) {
            cam->TPSDistance = std::max(6.2f, v.looks.length * 1.55f);
            cam->TPSHeight = std::max(2.6f, v.looks.height * 1.9f);
            // The flight ends where the driving camera will stand.
            if (ctl)
                if (GameObject* start = ctl->vCamStart.get()) {
                    Vec3 at{0, cam->TPSHeight, -cam->TPSDistance};
                    start->transform().SetLocalPosition(at);
                    start->transform().SetLocalRotation(
                        Quat::LookRotation((Vec3{0, cam->TPSLookHeight, 0} - at).Normalized(), Vec3::Up()));
                }
        }
        if (!autoplay || !ctl) return;
        auto* ap = playerCar->AddComponent<ParkingAutopilot>();
        ap->car = playerCar->GetComponent<CarController>();
        ap->gearBox = gear;
        ap->controller = ctl;
        ap->level = *levelPtr;
        ap->shape = ShapeOf(car);
    };
}

}  // namespace

void RegisterParkingScene() {
    SceneManager::Register(kScene, [] { BuildParkingScene(); }, {[] { EnsureVehicleTemplates(); }, [] { parking::EnsureParkingSounds(); }});
}

namespace {
const bool kRegistered = [] {
    RegisterParkingScene();
    return true;
}();
}  // namespace

}  // namespace orin
