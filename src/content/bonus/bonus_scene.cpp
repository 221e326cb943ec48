// "BonusLevel", the scene of the bonus run (BONUS mode). Built from:
// - the course of data/levels/bonus/levels.json (level 1) placed with the stunt pieces, its fall
//   volumes catching cars for the bonus level (back to the respawn point, no failure);
// - the start deck's hangar, out of which a dummy of the player's car drives on a rig path in the
//   opening cut scene (a timeline of virtual-camera shots over the hangar, the car and the
//   course, ending on the prize);
// - a fan of prize platforms beyond the last kicker, one per car of the garage with the car on
//   show, its landing spot and its sparkles;
// - the finish cameras (a wide shot, then a camera riding along with the car through its
//   flight) and the volumes that hand over to them and carry the car to its prize.
//
// Which car: GameManager.CurrentPlayer, or with --scene BonusLevel --car N the car N (the
// manager's stand-alone start). With --autoplay the autopilot drives the course.
#include "content/bonus/bonus_scene.h"

#include <algorithm>
#include <cmath>

#include "content/bonus/bonus_ui.h"
#include "content/bonus/bonus_world.h"
#include "content/scenes/direct_start.h"
#include "content/scenes/level_scene_parts.h"
#include "content/environments/level_effects.h"
#include "content/audio/level_radio.h"
#include "content/pieces/level_devices.h"
#include "content/pieces/piece_common.h"
#include "content/pieces/piece_mesh.h"
#include "content/pieces/piece_templates.h"
#include "content/vehicles/vehicle_templates.h"
#include "core/game_manager.h"
#include "core/save_data.h"
#include "frontend/sounds_continuer.h"
#include "platform/animation/animation_clip.h"
#include "platform/animation/animation_player.h"
#include "platform/animation/timeline.h"
#include "platform/camera_rig/camera_brain.h"
#include "platform/camera_rig/dolly_cart.h"
#include "platform/camera_rig/rig_path.h"
#include "platform/camera_rig/virtual_camera.h"
#include "platform/engine/engine.h"
#include "platform/engine/launch_options.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/layer_mask.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/mesh_shapes.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_settings.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "platform/vehicle/car_camera.h"
#include "platform/vehicle/waypoint_path.h"
#include "presentation/camera_angle_changer.h"
#include "stunt/autopilot.h"
#include "stunt/bonus/animation_speed_handler.h"
#include "stunt/bonus/animator_speed_controller.h"
#include "stunt/bonus/bonus_fail_trigger.h"
#include "stunt/bonus/bonus_landing_trigger.h"
#include "stunt/bonus/bonus_level_manager.h"
#include "stunt/bonus/enablaer_handler.h"
#include "stunt/bonus/manage_virtual_cams.h"
#include "stunt/bonus/set_time_scale_scr.h"
#include "stunt/level_fail_trigger.h"
#include "stunt/level_table.h"
#include "stunt/nitro_manager.h"
#include "stunt/race_start_count_down.h"
#include "stunt/road_geometry.h"
#include "stunt/piece_catalogue.h"
#include "stunt/target.h"
#include "stunt/vehicle_list.h"

namespace orin {

namespace {

constexpr int kFinishChannel = 1;  // the finish cameras' brain and shots
constexpr float kDollySpeed = 9.0f;

Quat Heading(float deg) { return Quat::Euler(0, deg, 0); }

// Boxes gathered into one mesh under one object (one draw call), with a box collider for each
// solid one; positions in that object's frame.
struct Boxes {
    PieceMesh mesh{"Boxes"};
    std::vector<std::pair<Vec3, Vec3>> solids;  // centre, size
    void Add(Vec3 at, Vec3 size, Color color, bool solid, const Quat& rot = Quat::Identity()) {
        mesh.Box(at, size, color, rot);
        if (solid) solids.emplace_back(at, size);
    }
    GameObject* Build(const std::string& name, GameObject* parent, std::shared_ptr<Material> material) {
        GameObject* go = CreateMeshObject(name, mesh.Finish(), std::move(material), parent);
        for (auto& [at, size] : solids) go->AddComponent<BoxCollider>(size, at);
        return go;
    }
};

void AddFallVolume(const std::string& name, Vec3 at, Vec3 size) {
    GameObject* fall = GameObject::Create(name);
    fall->transform().SetPosition(at);
    auto* box = fall->AddComponent<BoxCollider>(size);
    box->isTrigger = true;
    fall->layer = LayerMask::IgnoreRaycast;
    fall->AddComponent<BonusFailTrigger>();
}

// The course's own fall volumes catch cars for the bonus level instead of failing it.
void MakeFallsBonus(GameObject* root) {
    for (auto* t : root->GetComponentsInChildren<LevelFailTrigger>(true)) {
        t->gameObject()->AddComponent<BonusFailTrigger>();
        t->SetEnabled(false);
        GameObject::Destroy(t);
    }
}

// The hangar on the deck behind the start: walls, roof and an open door facing the course.
void BuildHangar(GameObject* parent, const Vec3& doorAt, float heading) {
    GameObject* h = GameObject::Create("Hangar", parent);
    h->transform().SetPositionAndRotation(doorAt, Heading(heading));
    const Color wall = Color::RGB255(196, 204, 214), roof = Color::RGB255(222, 86, 52), trim = Color::RGB255(40, 52, 72);
    const float w = 14, d = 22, ht = 7;
    Boxes b;
    b.Add({0, -1.0f, -d * 0.5f - 2}, {w + 8, 2, d + 10}, Color::RGB255(120, 128, 140), true);
    b.Add({-w * 0.5f, ht * 0.5f, -d * 0.5f}, {0.6f, ht, d}, wall, true);
    b.Add({w * 0.5f, ht * 0.5f, -d * 0.5f}, {0.6f, ht, d}, wall, true);
    b.Add({0, ht * 0.5f, -d}, {w, ht, 0.6f}, wall, true);
    b.Add({0, ht + 0.4f, -d * 0.5f}, {w + 1.5f, 0.8f, d + 1.0f}, roof, false);
    b.Add({0, ht - 0.6f, 0}, {w + 0.4f, 1.2f, 0.8f}, trim, false);
    b.Add({0, ht + 1.6f, 0.2f}, {8, 1.6f, 0.3f}, Color::RGB255(255, 198, 41), false);
    b.Build("Building", h, pieces::SolidMaterial());
    // Lamps along the ceiling, glowing.
    Boxes lamps;
    for (int i = 0; i < 3; ++i)
        lamps.Add({0, ht - 0.3f, -4.0f - 6.0f * static_cast<float>(i)}, {6, 0.2f, 0.6f}, Color::RGB255(255, 244, 214), false);
    lamps.Build("Lamps", h, pieces::GlowMaterial());
}

ParticleSystem* AddSparkles(GameObject* parent, float height) {
    GameObject* go = GameObject::Create("Sparkles", parent);
    go->transform().SetLocalPosition({0, height, 0});
    go->transform().SetLocalRotation(Quat::Euler(-90, 0, 0));
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->playOnAwake = false;
    ps->loop = false;
    ps->duration = 1.0f;
    ps->rateOverTime = 0;
    ps->bursts = {{0.0f, 120, 1, 0.1f}, {0.4f, 80, 1, 0.1f}, {0.9f, 60, 1, 0.1f}};
    ps->startSpeed = {6, 12};
    ps->startLifetime = {1.6f, 2.6f};
    ps->startSize = {0.2f, 0.36f};
    ps->startColor = Color::RGB255(255, 214, 0);
    ps->startColor2 = Color::RGB255(0, 229, 255);
    ps->gravityModifier = 0.5f;
    ps->drag = 0.6f;
    ps->shapeAngle = 35;
    ps->simulationSpace = ParticleSpace::World;
    go->SetActive(false);
    return ps;
}

struct Platforms {
    std::vector<Ref<GameObject>> landing;  // by vehicle index (0 stays empty: the first car is free)
    GameObject* cars = nullptr;            // CarsOnFinishPlatforms
    Vec3 centre;
};

// A fan of platforms high beyond the lip, one per car that can be won.
Platforms BuildPlatforms(const Vec3& lip, float heading) {
    Platforms out;
    GameObject* root = GameObject::Create("FinishPlatforms");
    out.cars = GameObject::Create("CarsOnFinishPlatforms");
    out.cars->SetActive(false);
    int n = VehicleList::Count();
    out.landing.resize(static_cast<size_t>(std::max(0, n)));
    Vec3 sum;
    int count = 0;
    const Color deck = Color::RGB255(36, 44, 66), rim = Color::RGB255(255, 198, 41), pillar = Color::RGB255(150, 160, 176);
    Boxes look;  // every platform in one mesh, in world space
    for (int i = 1; i < n; ++i) {
        float spread = static_cast<float>(i) - 0.5f * static_cast<float>(n);
        float a = heading + spread * 13.0f;
        float dist = 120.0f + 9.0f * std::abs(spread);
        Vec3 at = lip + Heading(a) * Vec3::Forward() * dist + Vec3{0, 6.0f + 1.5f * std::abs(spread), 0};
        GameObject* p = GameObject::Create("PrizePlatform_" + std::to_string(i), root);
        p->transform().SetPositionAndRotation(at, Heading(a));
        Quat r = Heading(a);
        look.Add(at + r * Vec3{0, -0.6f, 0}, {18, 1.2f, 18}, deck, false, r);
        look.Add(at + r * Vec3{0, -0.95f, 0}, {18.6f, 0.7f, 18.6f}, rim, false, r);
        look.Add(at + r * Vec3{0, 0.01f, 0}, {12, 0.04f, 12}, Color::RGB255(58, 70, 102), false, r);
        float h = at.y + 15.0f;
        look.Add(at + Vec3{0, -h * 0.5f - 1.2f, 0}, {3, h, 3}, pillar, false, r);
        p->AddComponent<BoxCollider>(Vec3{18, 1.2f, 18}, Vec3{0, -0.6f, 0});
        auto* target = p->AddComponent<Target>();
        target->Sparkls = AddSparkles(p, 1.0f)->gameObject();
        // The landing spot, beside the prize car, facing the same way as the platform.
        GameObject* land = GameObject::Create("LandingPos_" + std::to_string(i), p);
        land->transform().SetLocalPosition({-4.2f, 0.9f, -1.5f});
        out.landing[static_cast<size_t>(i)] = land;
        // The prize itself, on show, turning slowly.
        GameObject* show = GameObject::Create("Car_" + std::to_string(i), out.cars);
        show->transform().SetPositionAndRotation(at + Heading(a) * Vec3{4.2f, 0, 1.5f}, Heading(a + 200));
        BuildVehicleModel(i, show);
        auto* anim = show->AddComponent<AnimationPlayer>();
        std::vector<PoseKey> keys;
        Vec3 local = show->transform().localPosition();
        for (int k = 0; k <= 4; ++k)
            keys.push_back({static_cast<float>(k) * 3.0f, local, Heading(a + 200 + 90.0f * static_cast<float>(k))});
        auto ctl = std::make_shared<AnimationController>();
        ctl->name = "Turntable";
        AnimationClip clip;
        clip.name = "Turn";
        clip.loop = true;
        clip.speedParameter = "TurnSpeed";
        AnimationTrack track;
        track.keys = keys;
        track.smooth = false;
        clip.tracks.push_back(track);
        ctl->states.push_back(clip);
        ctl->defaultState = "Turn";
        anim->controller = ctl;
        // Each turntable has its own pace (AnimatorSpeedController), times the spin parameter
        // (AnimationSpeedHandler): slow on show, fast for the car just won.
        show->AddComponent<AnimatorSpeedController>()->speed = 0.8f + 0.05f * static_cast<float>(i % 3);
        auto* speed = show->AddComponent<AnimationSpeedHandler>();
        speed->animator = anim;
        speed->variableName = "TurnSpeed";
        speed->defaultAnimationSpeed = 0.6f;
        sum = sum + at;
        ++count;
    }
    look.Build("PlatformsLook", root, pieces::SolidMaterial());
    out.centre = count ? sum * (1.0f / static_cast<float>(count)) : lip;
    return out;
}

VirtualCamera* Shot(GameObject* parent, const std::string& name, int channel, int priority, float fov) {
    GameObject* go = GameObject::Create(name, parent);
    auto* vc = go->AddComponent<VirtualCamera>();
    vc->channel = channel;
    vc->priority = priority;
    vc->lens.fieldOfView = fov;
    vc->lens.farClipPlane = 1800;
    return vc;
}

void BuildBonusScene() {
    EnsurePieceTemplates();
    EnsureVehicleTemplates();
    EnsureDeviceInstallers();
    auto& gm = GameManager::Instance();
    const auto& lo = LaunchOptions::Get();
    GameManager::LoadSaveOnce();
    gm.GameStatus = "";
    bool direct = TakeDirectStart(kBonusSceneName);
    int car = VehicleList::ClampIndex(direct ? lo.car.value_or(0) : gm.CurrentPlayer);
    if (!direct) gm.CurrentPlayer = car;
    const bool prize = BonusLevelManager::HasPrizeAfter(car);
    const std::string carName = VehicleList::At(car).Name;
    const std::string prizeName = prize ? VehicleList::At(car + 1).Name : std::string();

    // Light and sky.
    auto* sun = GameObject::Create("Sun")->AddComponent<Light>();
    sun->type = LightType::Directional;
    auto level = BonusCourse();
    RenderSettings::ApplyEnvironment(EnvironmentLook::Preset(level ? level->environment : std::string("SUNNY")), sun);

    // The manager first (inactive: it opens once the scene is complete), then what it looks after.
    GameObject* mgrObj = GameObject::Create("BonusLevelManager");
    mgrObj->tag = "GameController";
    mgrObj->SetActive(false);
    auto* m = mgrObj->AddComponent<BonusLevelManager>();
    auto* nitro = mgrObj->AddComponent<NitroManager>();
    nitro->maxNitroAmount = 100;
    nitro->currentNitroAmount = 100;
    nitro->autoRefill = true;
    nitro->refillSpeed = 4;
    m->allPlayers = VehicleList::TemplateNames();
    m->isdebug = direct;
    m->playerToSpawn = car;
    m->PreviousScene = Scenes::MainMenu;
    m->NextScene = Scenes::PlayerSelection;
    // The slow-motion angles over the run's long jumps swing the bonus level's own camera (not
    // under the autopilot, whose runs prove the course).
    CameraAngleChanger::bonusCameraProvider = [] {
        return BonusLevelManager::instance ? BonusLevelManager::instance->playerCam.get() : nullptr;
    };
    if (level && !lo.autoplay) AddSlowMotionJumps(*level);

    // The menus' music, carried on from the garage, gives way to the run's own.
    if (SoundsContinuer::Instance) GameObject::Destroy(SoundsContinuer::Instance->gameObject());
    // The level music, switched off with its holder when the prize is won.
    GameObject* sounds = GameObject::Create("All Audio Sources");
    content::AddLevelRadio(GameObject::Create("Music", sounds));

    // The course.
    Pose spawn{{0, 40.5f, 10}, Quat::Identity()};
    Vec3 lip{0, 40, 300};
    float lipHeading = 0;
    WaypointPath* path = nullptr;
    float ground = 0;
    if (level) {
        spawn = level->playerSpawnPoint;
        ground = level->groundHeight;
        if (auto layout = level->LoadLayout()) {
            GameObject* root = PlaceLayoutNow(*layout, "BonusCourse");
            ApplyLevelDevices(*level, root);
            MakeFallsBonus(root);
            // The kicker at the end of the line: where the flight to the prize begins.
            auto placed = CollectPieces(*layout, PieceCatalogue::Shipped());
            if (!level->course.empty())
                if (const PlacedPiece* last = FindPiece(placed, level->course.back().piece)) {
                    RoadPort exit = road::Exit(*last);
                    lip = exit.position;
                    lipHeading = road::HeadingOf(exit.direction);
                }
        }
        // On past the kicker's lip, so the driver keeps its foot down into the landing volume.
        path = BuildLevelPath(*level, 140.0f);
    }
    BuildSea(ground);
    AddFallVolume("FallVolume", {0, ground - 12.0f, 0}, {6000, 20, 6000});

    // Start: the hangar behind the spawn, the car's parking spot and the respawn point.
    float h0 = spawn.rotation.EulerAngles().y;
    Vec3 fwd = spawn.rotation * Vec3::Forward();
    Vec3 deck = spawn.position - Vec3{0, 0.5f, 0};
    Vec3 door = deck - fwd * 14.0f;
    BuildHangar(nullptr, door, h0);
    GameObject* parking = GameObject::Create("SpawnPoint");
    parking->transform().SetPositionAndRotation(spawn.position, spawn.rotation);
    m->spawanPoint = parking;
    GameObject* respawn = GameObject::Create("RespawnPoint");
    respawn->transform().SetPositionAndRotation(spawn.position, spawn.rotation);
    m->lastSpawnPoint = respawn;

    // The dummies: one per car, riding the path out of the hangar to the spawn.
    GameObject* dollyTrack = GameObject::Create("DriveOutPath");
    auto* rail = dollyTrack->AddComponent<RigPath>();
    rail->SetPoints({spawn.position - fwd * 30.0f, spawn.position - fwd * 20.0f, spawn.position - fwd * 10.0f, spawn.position});
    GameObject* dummies = GameObject::Create("Vehicles");
    std::vector<Ref<DollyCart>> carts;
    for (int i = 0; i < VehicleList::Count(); ++i) {
        GameObject* holder = GameObject::Create("Dummy_" + std::to_string(i), dummies);
        GameObject* model = BuildVehicleModel(i, holder);
        if (model) model->transform().SetLocalPosition({0, -0.5f, 0});  // the holder stands where the car's root will
        auto* cart = holder->AddComponent<DollyCart>();
        cart->path = rail;
        cart->speed = kDollySpeed;
        cart->easeDistance = 6;
        cart->Restart(0);
        cart->SetEnabled(false);  // the cut scene sets it off
        carts.emplace_back(cart);
        holder->SetActive(false);
    }
    m->vehicles = dummies;

    // Prize platforms and the finish.
    Platforms plats = BuildPlatforms(lip, lipHeading);
    m->CarsOnFinishPlatforms = plats.cars;
    Vec3 lipFwd = Heading(lipHeading) * Vec3::Forward();
    Vec3 lipRight = Heading(lipHeading) * Vec3::Right();

    // Cameras: the driving camera, the countdown's three cuts.
    LevelCameras cameras = BuildLevelCameras();  // the cut scene shows the countdown at its end
    m->playerCam = cameras.carCamera;
    nitro->drivingCamera = cameras.carCamera;
    GameObject* countdownObj = cameras.countdownObject;
    RaceStartCountDown* countdown = cameras.countdown;

    // The finish cameras on their own channel, and the volumes before and at the lip.
    GameObject* finishBrain = GameObject::Create("FinishCameraBrain");
    {
        auto* cam = finishBrain->AddComponent<Camera>();
        cam->depth = 3;
        cam->farClipPlane = 1800;
        auto* brain = finishBrain->AddComponent<CameraBrain>();
        brain->channel = kFinishChannel;
        brain->defaultBlend = {BlendCurve::EaseInOut, 1.2f};
        finishBrain->SetActive(false);
    }
    GameObject* camVolume = GameObject::Create("FinishCamerasVolume");
    // On the kicker itself, where the car is committed to the jump.
    camVolume->transform().SetPositionAndRotation(lip - lipFwd * 9.0f, Heading(lipHeading));
    {
        auto* box = camVolume->AddComponent<BoxCollider>(Vec3{40, 16, 4});
        box->isTrigger = true;
        camVolume->layer = LayerMask::IgnoreRaycast;
    }
    auto* mvc = camVolume->AddComponent<ManageVirtualCams>();
    mvc->CameraBrainObj = finishBrain;
    VirtualCamera* wide = Shot(camVolume, "WideShot", kFinishChannel, 10, 50);
    wide->transform().SetPosition(lip + lipRight * 26.0f - lipFwd * 12.0f + Vec3{0, 4, 0});
    wide->transform().SetRotation(Quat::LookRotation((lip + lipFwd * 30.0f + Vec3{0, 8, 0} - wide->transform().position()).Normalized()));
    VirtualCamera* flight = Shot(camVolume, "FlightCamera", kFinishChannel, 20, 58);
    Vec3 toPrize = (plats.centre - lip);
    toPrize.y = 0;
    toPrize = toPrize.SqrLength() > 1 ? toPrize.Normalized() : lipFwd;
    flight->offsetInTargetSpace = false;
    flight->followOffset = toPrize * -13.0f + lipRight * 5.0f + Vec3{0, 5.5f, 0};
    flight->lookAtOffset = {0, 0.8f, 0};
    flight->gameObject()->SetActive(false);
    mvc->virtualCams = {wide, flight};

    GameObject* landingObj = GameObject::Create("LandingVolume");
    landingObj->transform().SetPositionAndRotation(lip + Vec3{0, 4, 0} - lipFwd * 1.5f, Heading(lipHeading));
    {
        auto* box = landingObj->AddComponent<BoxCollider>(Vec3{30, 14, 5});
        box->isTrigger = true;
        landingObj->layer = LayerMask::IgnoreRaycast;
    }
    auto* landing = landingObj->AddComponent<BonusLandingTrigger>();
    landing->landingPosArr = plats.landing;
    landing->virtualCams = {flight};

    // The screens.
    BonusScreens ui = BuildBonusUi(*m, countdown, carName, prizeName);
    m->bonusIndicationPanel = ui.banner;
    // A prize the career still gates is the player's, but drives once its career level is passed.
    if (prize && ui.complete)
        if (Transform* hint = ui.complete->transform().Find("Card/Hint")) {
            const VehicleInfo& won = VehicleList::At(car + 1);
            if (won.LevelRequired > 0 && SaveData::Instance().CareerModeLevel < won.LevelRequired)
                if (auto* t = hint->gameObject()->GetComponent<Text>())
                    t->text = "Drive it once career level " + std::to_string(won.LevelRequired) + " is passed";
        }
    m->CompletePanel = ui.complete;
    // The prize turntable spins up as the completion panel opens.
    if (prize && ui.complete)
        if (Transform* shown = plats.cars->transform().Find("Car_" + std::to_string(car + 1))) {
            Ref<AnimationSpeedHandler> speed(shown->gameObject()->GetComponent<AnimationSpeedHandler>());
            auto* onShow = ui.complete->AddComponent<EnablaerHandler>();
            onShow->enableFunctions.push_back([speed] { if (speed) speed->ChangeAnimationSpeed(2.5f); });
        }

    // The opening cut scene.
    GameObject* cut = GameObject::Create("CutScene");
    cut->SetActive(false);
    auto* tl = cut->AddComponent<Timeline>();
    GameObject* cutCam = GameObject::Create("CutSceneCamera", cut);
    {
        auto* cam = cutCam->AddComponent<Camera>();
        cam->depth = 1;
        cam->farClipPlane = 1800;
        auto* brain = cutCam->AddComponent<CameraBrain>();
        brain->defaultBlend = {BlendCurve::EaseInOut, 1.4f};
        // The chase looks back at the car, the fly-over ahead along the course: a cut between
        // them, where a blend would swing the view half round over the sea.
        brain->customBlends = {{"HangarShot", "ChaseShot", {BlendCurve::EaseInOut, 1.0f}},
                               {"ChaseShot", "FlyOverShot", {BlendCurve::Cut, 0.0f}}};
    }
    GameObject* shots = GameObject::Create("Shots", cut);
    VirtualCamera* hangarShot = Shot(shots, "HangarShot", 0, 10, 50);
    hangarShot->transform().SetPosition(door + fwd * 22.0f + Heading(h0) * Vec3::Right() * 9.0f + Vec3{0, 3.2f, 0});
    hangarShot->transform().SetRotation(Quat::LookRotation((door + Vec3{0, 2.5f, 0} - hangarShot->transform().position()).Normalized()));
    // The camera stands on the first shot from its first frame (not at the world's origin, over
    // the open sea, until the rig's first update).
    cutCam->transform().SetPositionAndRotation(hangarShot->transform().position(), hangarShot->transform().rotation());
    VirtualCamera* chase = Shot(shots, "ChaseShot", 0, 10, 55);
    chase->offsetInTargetSpace = true;
    chase->followOffset = {-4.5f, 1.6f, 6.5f};
    chase->lookAtOffset = {0, 0.7f, 0};
    if (m->vehicles && car < dummies->transform().childCount()) {
        GameObject* dummy = dummies->transform().GetChild(car)->gameObject();
        chase->follow = dummy;
        chase->lookAt = dummy;
    }
    // The fly-over: a camera on a rail along the course, looking ahead at the prize.
    GameObject* overRail = GameObject::Create("FlyOverPath", cut);
    auto* over = overRail->AddComponent<RigPath>();
    Vec3 mid = (spawn.position + lip) * 0.5f;
    over->SetPoints({spawn.position + fwd * 30.0f + Vec3{0, 25, 0}, mid + Vec3{-40, 45, 0}, lip - lipFwd * 60.0f + Vec3{0, 30, 0},
                     lip + lipFwd * 40.0f + Vec3{0, 22, 0}});
    VirtualCamera* flyShot = Shot(shots, "FlyOverShot", 0, 10, 55);
    auto* flyCart = flyShot->gameObject()->AddComponent<DollyCart>();
    flyCart->path = over;
    flyCart->orientToPath = false;
    flyCart->speed = over->Length() / 4.2f;
    GameObject* prizeMark = GameObject::Create("PrizeMark", cut);
    prizeMark->transform().SetPosition(prize && car + 1 < static_cast<int>(plats.landing.size()) && plats.landing[static_cast<size_t>(car + 1)]
                                           ? plats.landing[static_cast<size_t>(car + 1)]->transform().position()
                                           : plats.centre);
    // The fly-over looks at a mark that rides the course ahead of it and comes to rest on the
    // prize before the caption: the road, its jumps and the platforms stay in the picture (looking at the
    // prize alone, hundreds of metres off, the first seconds showed only sea and sky).
    GameObject* lookRailObj = GameObject::Create("FlyOverLookPath", cut);
    auto* lookRail = lookRailObj->AddComponent<RigPath>();
    std::vector<Vec3> lookPts{spawn.position};
    if (level)
        for (size_t i = 2; i < level->waypoints.size(); i += 2) lookPts.push_back(level->waypoints[i].position);
    lookPts.push_back(lip);
    lookPts.push_back(prizeMark->transform().position());
    lookRail->SetPoints(lookPts);
    GameObject* lookMark = GameObject::Create("FlyOverLook", cut);
    auto* lookCart = lookMark->AddComponent<DollyCart>();
    lookCart->path = lookRail;
    lookCart->orientToPath = false;
    lookCart->speed = lookRail->Length() / 2.4f;  // on the prize before its caption shows
    lookCart->Restart(0);
    lookCart->SetEnabled(false);  // the fly-over sets it off
    flyShot->lookAt = lookMark;
    flyShot->lookAtOffset = {0, 1, 0};
    // A slow-motion beat as the fly-over reaches the prize.
    GameObject* slowMo = GameObject::Create("SlowMotionBeat", cut);
    auto* slow = slowMo->AddComponent<SetTimeScaleScr>();
    slow->timescaleValue = 0.7f;
    slow->ObjectToEnable = ui.caption;
    slowMo->SetActive(false);

    Ref<BonusLevelManager> mgr(m);
    Ref<DollyCart> myCart = car < static_cast<int>(carts.size()) ? carts[static_cast<size_t>(car)] : Ref<DollyCart>();
    Ref<GameObject> cdRef(countdownObj);
    Ref<Button> skipRef(ui.skip);
    Ref<DollyCart> flyRef(flyCart);
    Ref<DollyCart> lookRef(lookCart);
    const float outTime = 0.6f + rail->Length() / kDollySpeed + 1.4f;  // the ease makes the drive a little longer
    tl->AddActivation(hangarShot->gameObject(), 0, 2.6f);
    tl->AddActivation(chase->gameObject(), 2.6f, outTime + 0.4f);
    tl->AddActivation(flyShot->gameObject(), outTime + 0.4f, outTime + 5.0f);
    tl->AddActivation(slowMo, outTime + 3.0f, outTime + 5.0f);
    tl->AddActivation(ui.caption, outTime + 3.0f, outTime + 5.0f);
    tl->AddActivation(ui.skip->gameObject(), 1.0f, outTime + 5.0f);
    tl->AddSignal(0.6f, "DriveOut", [myCart] { if (myCart) myCart->SetEnabled(true); });
    tl->AddSignal(outTime, "ParkDummy", [myCart] {
        if (!myCart) return;
        myCart->SetEnabled(false);
        myCart->Restart(myCart->path ? myCart->path->Length() : 0);
    });
    tl->AddSignal(outTime, "GetPlayerOutFromSpawnPoint", [mgr] { if (mgr) mgr->GetPlayerOutFromSpawnPoint(); });
    tl->AddSignal(outTime + 0.4f, "FlyOver", [flyRef, lookRef] {
        if (flyRef) flyRef->Restart(0);
        if (lookRef) {
            lookRef->SetEnabled(true);
            lookRef->Restart(0);
        }
    });
    tl->AddSignal(outTime + 5.0f, "StartCountdown", [cdRef] {
        Time::SetTimeScale(1);
        if (cdRef) cdRef->SetActive(true);
    });
    tl->AddSignal(outTime + 5.0f, "DisableTimeline", [mgr] { if (mgr) mgr->DisableTimeline(); });
    Ref<Timeline> tlRef(tl);
    if (ui.skip) ui.skip->onClick.AddListener([tlRef] { if (tlRef) tlRef->JumpToEnd(); });
    m->cutScene = cut;

    // While the level opens: the start deck and the hangar from above the course, until the cut
    // scene's own camera takes over.
    GameObject* openingCam = GameObject::Create("OpeningCamera");
    {
        auto* cam = openingCam->AddComponent<Camera>();
        cam->farClipPlane = 1800;
        cam->fieldOfView = 50;
        Vec3 at = spawn.position + fwd * 70.0f + Heading(h0) * Vec3::Right() * 30.0f + Vec3{0, 22, 0};
        openingCam->transform().SetPositionAndRotation(at, Quat::LookRotation((door + Vec3{0, 3, 0} - at).Normalized()));
    }
    Ref<GameObject> openingRef(openingCam);
    cut->AddComponent<EnablaerHandler>()->enableFunctions.push_back([openingRef] {
        if (openingRef) openingRef->SetActive(false);
    });

    // Open.
    mgrObj->SetActive(true);
    if (m->player && Autopilot::Requested() && level) Autopilot::Attach(m->player.get(), &*level, path);
}

}  // namespace

void RegisterBonusScene() {
    SceneManager::Register(kBonusSceneName, [] { BuildBonusScene(); },
                           {[] { EnsurePieceTemplates(); }, [] { EnsureVehicleTemplates(); }, [] {}});
}

namespace {
const bool kRegistered = [] {
    RegisterBonusScene();
    return true;
}();
}  // namespace

}  // namespace orin
