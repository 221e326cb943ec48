// "MyGamePlay": builds the chosen track's world, its cameras and sounds, the race screens, the
// standings, the race manager and the racing controller, in the order the race's set-up needs
// (screens, race manager, controller: the controller's creation starts the race).
#include "content/racing/racing_scene.h"

#include <algorithm>
#include <cstdio>

#include "content/audio/level_radio.h"
#include "content/pieces/piece_templates.h"
#include "content/racing/race_track_world.h"
#include "content/racing/race_ui_builder.h"
#include "content/scenes/direct_start.h"
#include "content/track_table.h"
#include "content/vehicles/vehicle_templates.h"
#include "core/game_manager.h"
#include "core/save_data.h"
#include "content/environments/environment_world.h"
#include "presentation/countdown_cameras.h"
#include "presentation/resolution_handler.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/launch_options.h"
#include "platform/engine/log.h"
#include "platform/engine/scene_manager.h"
#include "platform/racing/race_camera_manager.h"
#include "platform/racing/race_sound_manager.h"
#include "platform/racing/replay_recorder.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/render_settings.h"
#include "platform/vehicle/car_camera.h"
#include "platform/vehicle/waypoint_path.h"
#include "racing/race_manager.h"
#include "racing/race_position_list.h"
#include "racing/race_track_layout.h"
#include "racing/race_ui.h"
#include "racing/racing_game_controller.h"
#include "stunt/vehicle_list.h"

namespace orin {

namespace {

// Upper limit for the standings rows. The field is the rivals plus the player, clamped from 2 to
// this, so 5 rivals give 6 rows and 9 rivals give 8.
constexpr int kRacerRows = 8;

// Loaded on the first call and kept from then on, so references and pointers into the table stay
// good after the function that took them returns.
const TrackTable& Tracks() {
    static TrackTable table = TrackTable::LoadShipped();
    return table;
}

// With --autoplay the computer also presses the starting grid's start button.
class GridAutoStart : public Component {
public:
    float after = 1.5f;
    void Update() override {
        RaceManager* rm = RaceManager::instance;
        // The wait is counted only while the starting grid is open and the player's car exists, so
        // a slow set-up does not use it up.
        if (done_ || !rm || rm->_raceState != RaceManager::RaceState::StartingGrid || !rm->GetSpawnedPlayer()) return;
        waited_ += Time::deltaTime();
        if (waited_ < after) return;
        // Set before the countdown call, so the start is pressed at most once.
        done_ = true;
        if (RaceUI::instance) RaceUI::instance->StartCountDown(rm->countdownDelay);
    }

private:
    float waited_ = 0;
    bool done_ = false;
};

// A track that cannot be read leaves nothing to race: back to the menu rather than an empty scene.
class BackToMenu : public Component {
public:
    void Start() override { SceneManager::LoadScene("MainMenu"); }
};

// Makes a camera that starts hidden. Apart from the grid camera, which the scene build shows at
// once, they are left for the race's camera set-up to switch on.
GameObject* AddCamera(const std::string& name, const Vec3& at, const Vec3& lookAt, float fov) {
    GameObject* go = GameObject::Create(name);
    go->transform().SetPosition(at);
    // Two equal points give no direction to look in. The countdown cameras pass empty vectors for
    // both and get their pose afterwards.
    if (Vec3::Distance(at, lookAt) > 0.01f) go->transform().LookAt(lookAt);
    auto* cam = go->AddComponent<Camera>();
    cam->depth = 2;
    cam->fieldOfView = fov;
    cam->farClipPlane = 1500;
    go->tag = "MainCamera";
    go->SetActive(false);
    return go;
}

// The rivals' cars: on easy tracks at most a fifth faster than the player's own car (top speed),
// on medium ones a third, on hard ones any car of the garage; the player's own model only when
// nothing else fits, so the rivals do not look like the player's car.
std::vector<std::string> RivalCars(int playerCar, const std::string& difficulty) {
    const auto& all = VehicleList::All();
    const VehicleInfo& me = VehicleList::At(playerCar);
    // The difficulty text is compared exactly as spelled here, and any other text gets the factor
    // 100. For a player's car of 200 km/h the limits are 240.5, 270.5 and 20000.5 km/h.
    float cap = difficulty == "Easy" ? 1.2f : difficulty == "Meduim" ? 1.35f : 100.0f;
    std::vector<std::string> out;
    for (const VehicleInfo& v : all)
        if (v.templateName != me.templateName && v.physics.topSpeedKmh <= me.physics.topSpeedKmh * cap + 0.5f)
            out.push_back(v.templateName);
    // Keeps the list from ever being empty, for instance when the player drives the slowest car
    // and all others are above the limit.
    if (out.empty()) out.push_back(me.templateName);
    return out;
}

// The sound sits on a child object of its own and stays silent until something plays it.
AudioSource* Sfx(GameObject* parent, const std::string& name, const char* clip) {
    GameObject* go = GameObject::Create(name, parent);
    auto* src = go->AddComponent<AudioSource>();
    src->clip = AudioClip::Find(clip);
    src->playOnAwake = false;
    return src;
}

void BuildRacingScene() {
    EnsurePieceTemplates();
    EnsureVehicleTemplates();
    EnsureRaceMarkerTemplates();
    auto& gm = GameManager::Instance();
    const auto& lo = LaunchOptions::Get();
    const TrackTable& table = Tracks();
    int count = static_cast<int>(table.tracks.size());
    // Asked once and kept: asking uses the direct start up, so a second call would return false.
    // The answer also decides the settings below and the controller's debug switch.
    bool direct = TakeDirectStart("MyGamePlay");
    int track = gm.CurrentLevel;
    int car = gm.CurrentPlayer;
    if (direct) {
        // The command line counts tracks from 1 and the table from 0: --level 3 gives index 2,
        // while no level, 0 or a negative one gives the first track.
        track = std::max(1, lo.level.value_or(1)) - 1;
        car = lo.car.value_or(0);
    }
    // The inner max keeps the upper bound from falling to -1 with an empty table, which std::clamp
    // does not allow.
    track = std::clamp(track, 0, std::max(0, count - 1));
    car = VehicleList::ClampIndex(car);
    gm.currentGameMode = GameMode::RACING;
    // The clamped values go back into the game-wide state, because ChooseNextTrack counts on from
    // CurrentLevel.
    gm.CurrentLevel = track;
    gm.CurrentPlayer = car;
    // Coming from the menus, the settings already copied there are kept. They are taken from the
    // table only for a direct start or when no race type has been set.
    if (direct || gm.raceType.empty()) ApplyTrackSettings(track);
    // A save that has never been through the mode choice holds no track locks yet: the tracks
    // come locked but the first, so a win here still opens the next one.
    GameManager::LoadSaveOnce();
    // Must follow the loading of the save, or the list would be filled up before the stored locks
    // are in it. The loop only appends: with 3 stored entries and 10 tracks it adds 7 locked ones
    // and leaves the first 3 as they are.
    auto& locks = SaveData::Instance().careerTracksInfo;
    while (static_cast<int>(locks.size()) < count) locks.push_back({locks.empty() ? false : true});

    std::string err;
    auto layout = RaceTrackLayout::LoadShipped(track, &err);
    if (!layout) {
        Log::Error("Race track " + std::to_string(track + 1) + " could not be loaded: " + err);
        GameObject::Create("BackToMenu")->AddComponent<BackToMenu>();
        return;
    }
    // Null only when the table is empty. The controller then takes its laps and racers from the
    // game-wide state.
    const TrackEntry* entry = track < count ? &table.tracks[static_cast<size_t>(track)] : nullptr;
    // A race type name that cannot be parsed is raced as a circuit.
    RaceType type = TryParseEnum<RaceType>(gm.raceType).value_or(RaceType::Circuit);

    // Light, sky and fog of the track's environment.
    GameObject* sunObj = GameObject::Create("Sun");
    auto* sun = sunObj->AddComponent<Light>();
    sun->type = LightType::Directional;
    RenderSettings::ApplyEnvironment(EnvironmentLook::Preset(layout->environment), sun);

    RaceTrackWorld world = BuildRaceTrackWorld(*layout, type == RaceType::Checkpoints || type == RaceType::SpeedTrap, type != RaceType::Drift);
    // The world around the track: the scenery of its environment (the track brings its own ground).
    {
        EnvironmentSite site;
        site.path = layout->centre;
        // Repeats the first point at the end so that the stretch back to the start belongs to the
        // path too: 40 points become 41. The widths are sized after this, so there is one for each
        // point.
        if (!site.path.empty()) site.path.push_back(site.path.front());
        site.widths.assign(site.path.size(), layout->roadWidth);
        site.withGround = false;
        // Depends on the track alone, so a track passes the same seed on every load; index 2 gives
        // 37.
        site.seed = static_cast<uint32_t>(track * 17 + 3);
        GameObject* scenery = BuildEnvironmentScenery(EnvironmentNumber(layout->environment), site, world.root);
        scenery->SetActive(true);
    }

    // Cameras.
    GameObject* drive = GameObject::Create("DrivingCamera");
    auto* carCam = drive->AddComponent<CarCamera>();
    if (Camera* cam = carCam->camera()) {
        cam->farClipPlane = 1500;
        cam->gameObject()->tag = "MainCamera";
    }
    drive->SetActive(false);
    Vec3 d = world.startDirection;
    // A level unit vector across the track at the start, used to put cameras beside the road.
    Vec3 side = Vec3::Cross(Vec3::Up(), d).Normalized();
    // Midway between the third and fourth grid places; a grid with fewer than four falls back to
    // the start line.
    Vec3 gridMid = layout->grid.size() > 3 ? (layout->grid[2].position + layout->grid[3].position) * 0.5f : world.startLine;
    // Stands 14 to the side, 16 ahead and 9 above the middle of the grid and looks at a point 4
    // behind it, so the cars are seen from the front.
    GameObject* gridCam = AddCamera("StartingGridCamera", gridMid + side * 14.0f + d * 16.0f + Vec3{0, 9, 0}, gridMid - d * 4.0f, 55);
    gridCam->SetActive(true);
    // The countdown's shots: low in front, from the side, high behind, around the player's car.
    GameObject* countdownRig = GameObject::Create("CountdownCameras");
    auto* countdownSet = countdownRig->AddComponent<CountdownCameras>();
    {
        const Vec3 offsets[3] = {{3.4f, 1.0f, 7.0f}, {-6.8f, 2.0f, -0.5f}, {0.8f, 4.2f, -10.0f}};
        const Vec3 looks[3] = {{0, 0.7f, 0}, {0, 0.8f, 0.6f}, {0, 1.0f, 4.0f}};
        for (int i = 0; i < 3; ++i) {
            GameObject* cam = AddCamera("CountdownCam" + std::to_string(i + 1), {}, {}, 55);
            // Parented first and posed in local space after that, so the shots keep their place
            // relative to the rig wherever it is moved.
            cam->transform().SetParent(&countdownRig->transform(), false);
            cam->transform().SetLocalPosition(offsets[i]);
            cam->transform().SetLocalRotation(Quat::LookRotation((looks[i] - offsets[i]).Normalized(), Vec3::Up()));
            countdownSet->_cameras.emplace_back(cam->GetComponent<Camera>());
        }
    }
    GameObject::Create("CameraEffects")->AddComponent<ResolutionHandler>();
    // Stands 7 beyond the road's edge and 30 past the line, looking back at it. On a road 12 wide
    // that is 13 from the middle.
    GameObject* finishCam = AddCamera("FinishPointCamera", world.startLine + side * (layout->roadWidth * 0.5f + 7) + d * 30.0f + Vec3{0, 4, 0},
                                      world.startLine, 50);
    finishCam->AddComponent<RaceCameraTracker>();
    GameObject* cineCam = AddCamera("CinematicCamera", world.startLine + Vec3{0, 6, 0}, world.startLine + d * 10.0f, 50);
    auto* cineTrack = cineCam->AddComponent<RaceCameraTracker>();
    for (Transform* spot : world.cinematicPositions->transform().children()) cineTrack->positions.emplace_back(spot->gameObject());

    // The race's screens, then the standings.
    GameObject* uiObj = GameObject::Create("RaceUI");
    // Hidden while the screens are built, so the race UI becomes active with its references
    // already filled. The race manager and the controller below are handled the same way.
    uiObj->SetActive(false);
    auto* raceUi = uiObj->AddComponent<RaceUI>();
    // As many table rows as the field has cars.
    int rows = std::clamp(gm.totalRacers + 1, 2, kRacerRows);
    RaceScreens screens = BuildRaceScreens(*raceUi, rows);
    uiObj->SetActive(true);
    GameObject::Create("RacePositionList")->AddComponent<RacePositionList>();

    // The race manager with its cameras, sounds and replay.
    GameObject* rmObj = GameObject::Create("RaceManager");
    rmObj->SetActive(false);
    auto* rm = rmObj->AddComponent<RaceManager>();
    rmObj->AddComponent<RacePreferencesLoader>();
    rmObj->AddComponent<ReplayRecorder>();
    auto* cams = rmObj->AddComponent<RaceCameraManager>();
    cams->startingGridCamera = gridCam;
    cams->countdownSet = countdownSet;
    cams->playerCamera = drive;
    cams->finishPointCamera = finishCam;
    cams->cinematicCamera = cineCam;
    auto* sounds = rmObj->AddComponent<RaceSoundManager>();
    // The music is the radio's (below); the race kit's own music stays unset.
    sounds->musicStartMode = RaceSoundManager::MusicStart::AfterCountdown;
    rm->cameraManager = cams;
    rm->soundManager = sounds;
    rm->loadRacePreferences = true;
    rm->showStartingGrid = true;
    rm->autopilot = lo.autoplay;
    rm->markersParent = screens.markers;
    rm->playerPointer = "RacerPointerPlayer";
    rm->opponentPointer = "RacerPointerOpponent";
    rm->racerName = "RacerNameTag";
    // Uses the clamped car index, so the speed limit is measured against the car really driven.
    rm->opponentCars = RivalCars(car, gm.difficultyType);
    rm->timeTrialStartPoint = world.timeTrialStart;
    rm->pathContainer = world.path->gameObject();
    rm->spawnpointContainer = world.spawnpoints;
    rm->checkpointContainer = world.checkpoints;
    char ghost[48];
    // One ghost file per track, numbered from 1 with two digits: index 4 gives
    // ghost_track_05.json.
    std::snprintf(ghost, sizeof ghost, "ghost_track_%02d.json", track + 1);
    rm->ghostFile = ghost;
    if (lo.autoplay) rmObj->AddComponent<GridAutoStart>();
    rmObj->SetActive(true);

    // The controller last: its creation spawns the racers and opens the starting grid.
    GameObject* ctlObj = GameObject::Create("RacingGameController");
    ctlObj->SetActive(false);
    auto* ctl = ctlObj->AddComponent<RacingGameController>();
    ctl->raceManager = rm;
    ctl->raceUI = raceUi;
    ctl->isDebug = direct;
    // The controller counts tracks and cars from 1, the game-wide state from 0.
    ctl->playLevel = track + 1;
    ctl->currentPlayer = car + 1;
    ctl->totalLaps = entry ? entry->laps : gm.totalLaps;
    // Both sources count only the rivals, so the player is added: 5 rivals make 6 racers.
    ctl->totalRacers = entry ? entry->aiCount + 1 : gm.totalRacers + 1;
    ctl->PreviousScene = Scenes::MainMenu;
    ctl->NextScene = Scenes::MyGamePlay;
    ctl->GameWinDelay = 1.0f;
    ctl->GameLooseDelay = 1.0f;
    GameObject* music = GameObject::Create("Music");
    content::AddLevelRadio(music);
    ctl->soundProps.bgMusic = music->GetComponent<AudioSource>();
    ctl->soundProps.winSFX = Sfx(ctlObj, "WinSFX", "WinJingle");
    ctl->soundProps.loseSFX = Sfx(ctlObj, "LoseSFX", "LoseJingle");
    ctl->soundProps.countDownSFX = Sfx(ctlObj, "CountDownSFX", "CountdownBeep");
    ctl->soundProps.defaultBtnSFX = Sfx(ctlObj, "ButtonSFX", "UiClick");
    ctl->gameplay_UI.raceCanvas = screens.canvas;
    ctl->gameplay_UI.LapsBox = raceUi->racingUI.lapSlot;
    // One entry for every track, in table order, so that positions match track numbers. Only the
    // chosen track has a world; the others carry just their reward.
    for (int i = 0; i < count; ++i) {
        Gameplay_Level_Props lp;
        if (i == track) lp.gameLevel = world.root;
        lp.winReward = table.tracks[static_cast<size_t>(i)].coinsRewardAfterCompletion;
        ctl->gameplay_Level_Props.push_back(lp);
    }
    for (const std::string& t : VehicleList::TemplateNames()) ctl->playerProps.push_back({t});
    // By now the race manager is active and all the controller's references are set, which the
    // race's start relies on.
    ctlObj->SetActive(true);
}

}  // namespace

void ApplyTrackSettings(int index) {
    const TrackTable& table = Tracks();
    // An index outside the table leaves the current settings untouched.
    if (index < 0 || index >= static_cast<int>(table.tracks.size())) return;
    const TrackEntry& e = table.tracks[static_cast<size_t>(index)];
    auto& gm = GameManager::Instance();
    gm.raceType = TrackTable::RaceTypeName(e.raceType);
    gm.difficultyType = TrackTable::AiDifficultyName(e.aiDifficulty);
    gm.totalLaps = e.laps;
    // Holds the rivals without the player, which is why the scene build adds 1 wherever it needs
    // the whole field.
    gm.totalRacers = e.aiCount;
    gm.rewardCoins = e.coinsRewardAfterCompletion;
}

bool ChooseNextTrack() {
    auto& gm = GameManager::Instance();
    int next = gm.CurrentLevel + 1;
    const auto& locks = SaveData::Instance().careerTracksInfo;
    if (next < 0 || next >= static_cast<int>(Tracks().tracks.size())) return false;
    // A track with no stored lock entry counts as open.
    if (next < static_cast<int>(locks.size()) && locks[static_cast<size_t>(next)].isLocked) return false;
    // Changed only after all checks, so a false result leaves the state as it was. Loading the
    // scene again is up to the caller.
    gm.CurrentLevel = next;
    ApplyTrackSettings(next);
    return true;
}

void RegisterRacingScene() {
    SceneManager::Register("MyGamePlay", [] { BuildRacingScene(); },
                           {[] { EnsurePieceTemplates(); }, [] { EnsureVehicleTemplates(); }, [] { EnsureRaceMarkerTemplates(); }});
}

namespace {
// Registers the scene during static initialization, with no call needed from elsewhere.
const bool kScene = [] {
    RegisterRacingScene();
    return true;
}();
}  // namespace

}  // namespace orin
