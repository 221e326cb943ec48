// The lobby scene "Freemode" (mode LobbyMode), opened from the garage's FREE ROAM button or
// straight from the command line (--scene Freemode --car N): the sky and the sea, the island
// (the lobby environment, with its fifteen portals), the carrier out at sea, the spawn points,
// the time-travel and return effects with their cameras, the driving camera, the music, the
// lobby controller with its 120 portal levels (data/levels/lobby_portals) and its screens.
#include <algorithm>

#include "content/audio/level_radio.h"
#include "content/lobby/lobby_sounds.h"
#include "content/lobby/lobby_ui.h"
#include "content/lobby/lobby_world.h"
#include "content/pieces/level_devices.h"
#include "content/pieces/piece_templates.h"
#include "content/scenes/direct_start.h"
#include "content/vehicles/vehicle_templates.h"
#include "core/game_manager.h"
#include "frontend/sounds_continuer.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/engine/launch_options.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_settings.h"
#include "platform/vehicle/car_camera.h"
#include "presentation/radio.h"
#include "stunt/lobby/free_mode_manager.h"
#include "stunt/level_table.h"
#include "stunt/nitro_manager.h"
#include "stunt/vehicle_list.h"

namespace orin {

namespace {

GameObject* PointAt(const std::string& name, const Pose& p) {
    GameObject* g = GameObject::Create(name);
    g->transform().SetPositionAndRotation(p.position, p.rotation);
    return g;
}

ParticleSystem* Particles(GameObject* parent, const std::string& name, const Vec3& local) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform().SetLocalPosition(local);
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->useUnscaledTime = true;
    ps->blend = ParticleBlend::Additive;
    return ps;
}

Camera* FixedCamera(GameObject* parent, const std::string& name, const Vec3& at, const Vec3& lookAt, float depth) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform().SetPosition(at);
    go->transform().SetRotation(Quat::LookRotation((lookAt - at).Normalized(), Vec3::Up()));
    auto* cam = go->AddComponent<Camera>();
    cam->depth = depth;
    cam->fieldOfView = 60;
    cam->farClipPlane = 1800;
    return cam;
}

// The time-travel view: a camera looking down a tunnel of streaking light high over the sea;
// its first child, the burst of arrival, comes on 2 s into a transfer.
GameObject* BuildTimeTravel() {
    const Vec3 at{0, 900, -1800};
    GameObject* root = GameObject::Create("TimeTravelParticle");
    root->transform().SetPosition(at);
    ParticleSystem* burst = Particles(root, "ArrivalBurst", {0, 0, 26});
    burst->loop = false;
    burst->duration = 2.0f;
    burst->rateOverTime = 0;
    burst->bursts = {{0.0f, 160, 1, 0.1f}};
    burst->startLifetime = {0.6f, 1.2f};
    burst->startSpeed = {18, 36};
    burst->startSize = {0.5f, 1.2f};
    burst->shape = ParticleShape::Sphere;
    burst->shapeRadius = 1.0f;
    burst->startColor = Color::RGB255(255, 255, 255);
    burst->startColor2 = Color::RGB255(150, 230, 255);
    burst->maxParticles = 200;
    burst->colorOverLifetime = {{0, Color{1, 1, 1, 1}}, {1, Color{0.6f, 0.8f, 1, 0}}};
    burst->gameObject()->SetActive(false);

    ParticleSystem* tunnel = Particles(root, "WarpTunnel", {0, 0, 70});
    tunnel->rateOverTime = 160;
    tunnel->startLifetime = {0.9f, 1.2f};
    tunnel->startSpeed = {55, 75};
    tunnel->startSize = {0.25f, 0.5f};
    tunnel->shape = ParticleShape::Cone;
    tunnel->shapeAngle = 6;
    tunnel->shapeRadius = 9;
    tunnel->stretchWithVelocity = true;
    tunnel->lengthScale = 3.5f;
    tunnel->startColor = Color::RGB255(120, 200, 255);
    tunnel->startColor2 = Color::RGB255(220, 120, 255);
    tunnel->maxParticles = 240;
    tunnel->gameObject()->transform().SetLocalRotation(Quat::Euler(0, 180, 0));  // streaming toward the camera

    Camera* cam = FixedCamera(root, "WarpCamera", at, at + Vec3{0, 0, 10}, 5);
    cam->clearFlags = CameraClear::SolidColor;
    cam->backgroundColor = Color::RGB255(14, 8, 40);
    root->SetActive(false);
    return root;
}

// The return: sparks round the car at the lobby start, seen from a camera in front of it.
GameObject* BuildRespawn(const Pose& start) {
    GameObject* root = GameObject::Create("RespawnParticle");
    root->transform().SetPositionAndRotation(start.position, start.rotation);
    ParticleSystem* sparks = Particles(root, "Sparks", {0, 0, 0});
    sparks->rateOverTime = 40;
    sparks->startLifetime = {1.0f, 1.8f};
    sparks->startSpeed = {1, 3};
    sparks->startSize = {0.2f, 0.4f};
    sparks->gravityModifier = -0.15f;
    sparks->shape = ParticleShape::Sphere;
    sparks->shapeRadius = 3.0f;
    sparks->startColor = Color::RGB255(255, 220, 90);
    sparks->startColor2 = Color::RGB255(255, 255, 220);
    sparks->maxParticles = 120;
    Vec3 fwd = start.rotation * Vec3::Forward(), right = start.rotation * Vec3::Right();
    Vec3 eye = start.position + fwd * 8.5f + right * 4.0f + Vec3{0, 2.6f, 0};
    FixedCamera(root, "RespawnCamera", eye, start.position + Vec3{0, 0.8f, 0}, 5);
    root->SetActive(false);
    return root;
}

void BuildLobbyScene() {
    EnsurePieceTemplates();
    EnsureVehicleTemplates();
    EnsureDeviceInstallers();
    lobby::EnsureLobbyTemplates();
    lobby::EnsureLobbySounds();
    auto& gm = GameManager::Instance();
    const auto& lo = LaunchOptions::Get();
    if (TakeDirectStart("Freemode")) {
        gm.CurrentPlayer = lo.car.value_or(gm.CurrentPlayer);
    }
    gm.currentGameMode = GameMode::LobbyMode;
    gm.CurrentPlayer = VehicleList::ClampIndex(gm.CurrentPlayer);

    GameObject* sunObj = GameObject::Create("Sun");
    auto* sun = sunObj->AddComponent<Light>();
    sun->type = LightType::Directional;
    RenderSettings::ApplyEnvironment(EnvironmentLook::Preset("SUNNY"), sun);
    lobby::BuildSea();
    GameObject* carrier = lobby::BuildCarrier();
    carrier->SetActive(false);  // shown when the first portal is entered

    const Pose start = lobby::LobbyStart();
    GameObject* spawn = PointAt("FreemodeSpawnPoint", start);
    GameObject* carrierSpawn = PointAt("CarrierSpawnPoint", lobby::CarrierStart());
    GameObject* climbSpawn = PointAt("MountainClimbSpawnPoint", lobby::MountainStart());

    GameObject* drive = GameObject::Create("DrivingCamera");
    auto* carCam = drive->AddComponent<CarCamera>();
    if (Camera* cam = carCam->camera()) {
        cam->farClipPlane = 1800;
        cam->gameObject()->tag = "MainCamera";
    }
    // The nitro tank, as in the stunt levels: the NOS button or key burns it, nitro pickups and
    // pads fill it, and it refills while unused.
    auto* nitro = GameObject::Create("Nitro")->AddComponent<NitroManager>();
    nitro->unlimited = false;
    nitro->maxNitroAmount = 100;
    nitro->currentNitroAmount = 100;
    nitro->decreaseSpeed = 5;
    nitro->refillSpeed = 2;
    nitro->drivingCamera = carCam;

    // The menus' music ends where the lobby's own begins: the level radio, the island's tune first.
    if (SoundsContinuer::Instance) GameObject::Destroy(SoundsContinuer::Instance->gameObject());
    GameObject* music = GameObject::Create("BGMusic");
    if (Radio* radio = content::AddLevelRadio(music)) {
        auto& tracks = radio->audios;
        if (auto it = std::find(tracks.begin(), tracks.end(), std::string("IslandRun")); it != tracks.end())
            std::rotate(tracks.begin(), it, it + 1);
        radio->randomPlayAtStart = false;
    }

    // The controller's values are set before it wakes, as a scene's saved values are.
    GameObject* controllerObj = GameObject::Create("FreeModeManager");
    controllerObj->SetActive(false);
    auto* m = controllerObj->AddComponent<FreeModeManager>();
    m->allPlayers = VehicleList::TemplateNames();
    m->Environment = "LobbyEnvironment";
    m->CarrierSpawnPoint = carrierSpawn;
    m->MountainClimbSpawnPoint = climbSpawn;
    m->FreemodeSpawnPoint = spawn;
    m->CarrierStartPoint = carrier;
    m->TimeTravelParticle = BuildTimeTravel();
    m->RespawnParticle = BuildRespawn(start);
    m->drivingCamera = carCam;
    m->GameLooseDelay = 2.0f;
    m->sound.BGMusic = music;
    m->sound.source = controllerObj->AddComponent<AudioSource>();
    if (auto table = LevelTable::Load("levels/lobby_portals/levels")) {
        // A layout that cannot be read keeps its place (the portal's other levels stay where they
        // are) but has no finish, so its portal does not open it.
        for (auto& level : table->levels) {
            auto layout = level.LoadLayout();
            m->Levels.push_back({layout ? std::move(*layout) : LevelDataScriptable{}, std::move(level)});
        }
    }
    if (static_cast<int>(m->Levels.size()) != FreeModeManager::TotalPortalLevels())
        Log::Error("The lobby has " + std::to_string(m->Levels.size()) + " portal levels of " +
                   std::to_string(FreeModeManager::TotalPortalLevels()));
    m->routeToPortal = [](const Vec3& from, int portal) { return lobby::RouteToPortal(from, portal); };
    Ref<FreeModeManager> ref(m);
    m->onLevelPlaced = [ref](GameObject* root, int entry) {
        if (ref && entry >= 0 && entry < static_cast<int>(ref->Levels.size()))
            ApplyLevelDevices(ref->Levels[static_cast<size_t>(entry)].level, root);
    };
    lobby::BuildLobbyUi(*m);
    controllerObj->SetActive(true);
}

const bool kScene = [] {
    SceneManager::Register("Freemode", [] { BuildLobbyScene(); },
                           {[] { EnsurePieceTemplates(); }, [] { EnsureVehicleTemplates(); },
                            [] { lobby::EnsureLobbyTemplates(); }, [] { lobby::EnsureLobbySounds(); }});
    return true;
}();

}  // namespace

}  // namespace orin
