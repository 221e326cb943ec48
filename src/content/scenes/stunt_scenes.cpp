// The stunt gameplay scenes: "GamePlay" (free mode, career and time trial on the career list),
// "GamePlay_GT", "GamePlay_MountainClimb", "GamePlay_Multiplayer" and the multiplayer level
// scenes "MultiplayerLevel " + N it adds. Each builds the level's world (sky, light, sea or land,
// the course where it is part of the scene, its driving line), the level controller with its
// sounds, the driving and countdown cameras and the screens.
//
// Which level: the game-wide state's mode, level and car, or, the first time a scene opened
// straight from the command line (--scene, --mode, --level, --car) is built, those values as the
// controller's stand-alone start.
#include <algorithm>
#include <cmath>
#include <optional>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "content/audio/level_radio.h"
#include "content/audio/stunt_effects.h"
#include "content/environments/environment_world.h"
#include "content/environments/level_effects.h"
#include "content/pieces/level_devices.h"
#include "content/pieces/piece_templates.h"
#include "content/scenes/direct_start.h"
#include "content/scenes/stunt_scenes.h"

#include "content/scenes/level_scene_parts.h"
#include "content/ui/stunt_ui.h"
#include "content/vehicles/vehicle_templates.h"
#include "core/game_manager.h"
#include "platform/engine/engine.h"
#include "platform/engine/json_read.h"
#include "platform/engine/launch_options.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/layer_mask.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/mesh_shapes.h"
#include "platform/render/render_settings.h"
#include "platform/vehicle/ai_car_controller.h"
#include "platform/vehicle/car_camera.h"
#include "platform/vehicle/car_controller.h"
#include "platform/vehicle/waypoint_path.h"
#include "stunt/level_fail_trigger.h"
#include "stunt/my_sound_manager.h"
#include "stunt/nitro_manager.h"
#include "stunt/orin_game_controller.h"
#include "stunt/race_start_count_down.h"
#include "stunt/revive_offer_wall.h"
#include "stunt/rank_manager.h"
#include "stunt/vehicle_list.h"
#include "stunt/vehicle_roles.h"
#include "stunt/vehicle_stats.h"

namespace orin {

namespace {

const json_read::Where kFile{"data/stunt_scenes.json", ""};

CareerStageBuilder& StageBuilder() {
    static CareerStageBuilder b;
    return b;
}

struct SceneKind {
    const char* scene;
    std::vector<GameMode> modes;  // first: the mode of a stand-alone start without --mode
};

const SceneKind kGamePlay{"GamePlay", {GameMode::FREE, GameMode::TIME_TRIAL, GameMode::CAREER}};
const SceneKind kGt{"GamePlay_GT", {GameMode::GT_STUNTS}};
const SceneKind kClimb{"GamePlay_MountainClimb", {GameMode::MOUNTAIN_CLIMB}};
const SceneKind kMulti{"GamePlay_Multiplayer", {GameMode::MULTIPLAYER}};

bool Hosts(const SceneKind& k, GameMode m) { return std::find(k.modes.begin(), k.modes.end(), m) != k.modes.end(); }

std::optional<GameMode> LaunchMode() {
    const auto& lo = LaunchOptions::Get();
    if (lo.mode) return static_cast<GameMode>(*lo.mode);
    if (!lo.modeName.empty())
        if (auto m = TryParseEnum<GameMode>(lo.modeName)) return *m;
    return std::nullopt;
}

std::vector<Level_Data> LoadList(GameMode mode) {
    auto table = LevelTable::LoadForMode(static_cast<int>(mode));
    if (!table) {
        Log::Error("No level list for " + ToString(mode));
        return {};
    }
    return std::move(table->levels);
}

// The level's world: every environment's sun and scenery, its own shown; the sky switcher puts
// the chosen one in place when the level starts.
EnvironmentWorld BuildWorld(const Level_Data* level, int levelNumber) {
    EnvironmentSite site;
    float ground = level ? level->groundHeight : 0.0f;
    site.groundHeight = ground;
    site.seed = static_cast<uint32_t>(levelNumber * 31 + 7);
    if (level)
        for (size_t i = 0; i < level->waypoints.size(); ++i) {
            const PathPoint& p = level->waypoints[i];
            site.path.push_back(p.position);
            site.widths.push_back(p.width);
            site.airborne.push_back(p.kind == "takeoff");
        }
    EnvironmentWorld world =
        BuildEnvironmentWorld(site, EnvironmentNumber(level && !level->environment.empty() ? level->environment : "SUNNY"));

    // A last fall volume under everything, wherever a car leaves the course.
    GameObject* fall = GameObject::Create("FallVolume");
    fall->transform().SetPosition({0, ground - 12.0f, 0});
    auto* box = fall->AddComponent<BoxCollider>(Vec3{6000, 20, 6000});
    box->isTrigger = true;
    fall->layer = LayerMask::IgnoreRaycast;
    fall->AddComponent<LevelFailTrigger>();
    return world;
}

GameObject* BuildCourse(const Level_Data& level, int number, GameObject* parent) {
    auto layout = level.LoadLayout();
    if (!layout) return nullptr;
    GameObject* root = PlaceLayoutNow(*layout, "Level" + std::to_string(number), parent);
    ApplyLevelDevices(level, root);
    return root;
}

struct Built {
    Orin_GameController* controller = nullptr;
    const Level_Data* level = nullptr;
};

// The stunt scenes' editor values (data/stunt_scenes.json): controller delays and switches,
// failure texts, the nitro tank and the revive offer, and each scene's PreviousScene.
struct SceneValues {
    nlohmann::json doc;
    static SceneValues FromText(const std::string& text) {
        SceneValues out;
        out.doc = json_read::ParseLenient(text);
        if (out.doc.is_discarded() || !out.doc.is_object()) {
            Log::Error("stunt_scenes.json could not be read; using the built-in scene values");
            out.doc = nlohmann::json::object();
        }
        return out;
    }
    static const SceneValues& Get() {
        static SceneValues v = [] {
            auto text = Resources::LoadText("stunt_scenes");
            return text ? FromText(*text) : SceneValues{nlohmann::json::object()};
        }();
        return v;
    }
    const nlohmann::json& Section(const char* name) const {
        static const nlohmann::json empty = nlohmann::json::object();
        auto it = doc.find(name);
        return it != doc.end() && it->is_object() ? *it : empty;
    }
    std::string PreviousScene(const std::string& scene) const {
        auto it = doc.find("scenes");
        if (it == doc.end() || !it->is_array()) return {};
        for (auto& s : *it)
            if (s.is_object() && json_read::Field(s, "scene", std::string(), kFile.At("scenes")) == scene)
                return json_read::Field(s, "PreviousScene", std::string(), kFile.At("scenes").At(scene));
        return {};
    }
};

// A scene value by type; one of the wrong type is reported with its place and the default used.
template <class T>
T Value(const nlohmann::json& obj, const char* key, T fallback) {
    return json_read::Field(obj, key, fallback, kFile);
}

void ApplySceneValues(const SceneValues& v, Orin_GameController& c, NitroManager& nitro, const std::string& scene,
                      GameMode mode) {
    const auto& ctl = v.Section("controller");
    c.GameWinDelay = Value(ctl, "GameWinDelay", 2.5f);
    c.GameLooseDelay = Value(ctl, "GameLooseDelay", 2.0f);
    c.isTimerEnabled = Value(ctl, "isTimerEnabled", true);
    c.ReasonBased = Value(ctl, "ReasonBased", true);
    c.States = {{"Time's up! The clock ran out before the finish."}, {"You fell off the course!"}};
    if (auto it = ctl.find("States"); it != ctl.end() && it->is_array()) {
        std::vector<GameOver> states;
        for (auto& s : *it)
            if (s.is_object()) states.push_back({json_read::Field(s, "Reason", std::string(), kFile.At("controller.States"))});
        if (!states.empty()) c.States = std::move(states);
    }
    const auto& n = v.Section("nitro");
    nitro.maxNitroAmount = Value(n, "maxNitroAmount", 100.0f);
    nitro.currentNitroAmount = nitro.maxNitroAmount;
    nitro.decreaseSpeed = Value(n, "decreaseSpeed", 5.0f);
    nitro.refillSpeed = Value(n, "refillSpeed", 2.0f);
    nitro.autoRefill = Value(n, "autoRefill", true);
    nitro.unlimited = Value(n, "unlimited", false);  // a real tank: pickups and pads fill it
    nitro.minFov = Value(n, "minFov", 50.0f);
    nitro.maxFov = Value(n, "maxFov", 70.0f);
    std::string prev = v.PreviousScene(scene);
    c.PreviousScene = mode == GameMode::FREE ? Scenes::MainMenu
                                             : ParseEnum<Scenes>(prev.empty() ? "LevelSelection" : prev, Scenes::LevelSelection);
}

float ReviveLifetime() { return Value(SceneValues::Get().Section("reviveOfferWall"), "lifetimeOfOfferwall", 5.0f); }

Built BuildStuntScene(const SceneKind& kind) {
    EnsurePieceTemplates();
    EnsureVehicleTemplates();
    EnsureDeviceInstallers();
    auto& gm = GameManager::Instance();
    const auto& lo = LaunchOptions::Get();

    // Mode, level and car of this run.
    bool direct = TakeDirectStart(kind.scene);
    GameMode mode = kind.modes.front();
    int levelNumber = std::max(1, gm.CurrentLevel);
    int car = gm.CurrentPlayer;
    if (direct) {
        if (auto m = LaunchMode(); m && Hosts(kind, *m)) mode = *m;
        levelNumber = std::max(1, lo.level.value_or(1));
        car = lo.car.value_or(0);
        // A level opened from the command line is played in its own world unless one is asked for.
        gm.currentSelectedEnvironment = static_cast<EnvironmentEnum>(lo.environment.value_or(0));
    } else if (Hosts(kind, gm.currentGameMode)) {
        mode = gm.currentGameMode;
    }
    car = VehicleList::ClampIndex(car);

    GameObject* controllerObj = GameObject::Create("GameController");
    controllerObj->tag = "GameController";
    auto* nitro = controllerObj->AddComponent<NitroManager>();
    auto* c = controllerObj->AddComponent<Orin_GameController>();
    controllerObj->AddComponent<MySoundManager>()->gameController = c;

    auto& list = c->LevelsForMode(mode);
    list = LoadList(mode);
    if (!list.empty()) levelNumber = std::min(levelNumber, static_cast<int>(list.size()));
    gm.currentGameMode = mode;
    gm.CurrentLevel = levelNumber;
    gm.CurrentPlayer = car;
    // The ranking removes itself outside multiplayer, so it has an object of its own.
    if (mode == GameMode::MULTIPLAYER) GameObject::Create("RankManager")->AddComponent<RankManager>();

    c->isdebug = direct;
    c->StartLevel = levelNumber;
    c->startPlayer = car;
    c->currentMode = mode;
    ApplySceneValues(SceneValues::Get(), *c, *nitro, kind.scene, mode);
    c->NextScene = Scenes::LevelSelection;
    c->allPlayers = VehicleList::TemplateNames();
    auto& sfx = c->SFX_Elements;
    sfx.LevelStartVoiceOverSFX = {"vo_lets_go", "vo_ready_set"};
    sfx.LevelCompleteSFX = "level_complete";
    sfx.LevelCompleteVoiceOvers = {"vo_awesome", "vo_great_drive"};
    sfx.LevelFailedSFX = "level_failed";
    sfx.LevelFailedVoiceOvers = {"vo_try_again"};
    content::PrepareStuntSounds();
    GameObject* music = GameObject::Create("Music");
    sfx.BGMusicLoops = {music};
    content::AddLevelRadio(music);
    GameObject* ticker = GameObject::Create("CountDownTicker");
    ticker->SetActive(false);
    sfx.CountDown = ticker;
    GameObject::Create("SFXController");

    const Level_Data* level = nullptr;
    if (levelNumber >= 1 && levelNumber <= static_cast<int>(list.size())) level = &list[static_cast<size_t>(levelNumber - 1)];
    EnvironmentWorld world = BuildWorld(level, levelNumber);
    BuildLevelEffects(level, levelNumber, mode, world.switcher,
                      EnvironmentNumber(level && !level->environment.empty() ? level->environment : "SUNNY"));

    // Cameras: the driving camera and the three countdown cuts around the car.
    LevelCameras cameras = BuildLevelCameras();  // showing the countdown's object starts it
    GameObject* drive = cameras.driving;
    c->drivingCamera = drive;
    nitro->drivingCamera = cameras.carCamera;
    GameObject* countdownObj = cameras.countdownObject;
    RaceStartCountDown* countdown = cameras.countdown;
    c->countDownCamera = countdownObj;
    c->raceStartCountDown = countdown;

    BuildStuntUi(*c, countdown, mode);
    if (auto* revive = GameObject::FindObjectOfType<ReviveOfferWall>(true)) revive->lifetimeOfOfferwall = ReviveLifetime();
    if (mode == GameMode::CAREER && level && StageBuilder()) StageBuilder()(*c, *level, levelNumber);

    // The course: part of the scene in free mode, time trial and GT stunts; placed by the
    // controller in career and mountain climb; in its own level scene in multiplayer.
    if (level && mode != GameMode::MULTIPLAYER) {
        Ref<Orin_GameController> ctl(c);
        const Level_Data* lvl = level;
        if (mode == GameMode::CAREER || mode == GameMode::MOUNTAIN_CLIMB)
            c->onLayoutPlaced = [ctl, lvl](GameObject* root) {
                if (ctl) ApplyLevelDevices(*lvl, root);
            };
        else
            BuildCourse(*level, levelNumber, nullptr);
        BuildLevelPath(*level);
    }
    return {c, level};
}

// The course of multiplayer level N with its computer drivers, added to "GamePlay_Multiplayer".
void BuildMultiplayerLevel(int number) {
    EnsurePieceTemplates();
    EnsureVehicleTemplates();
    auto list = LoadList(GameMode::MULTIPLAYER);
    if (number < 1 || number > static_cast<int>(list.size())) {
        Log::Error("No multiplayer level " + std::to_string(number));
        return;
    }
    const Level_Data& level = list[static_cast<size_t>(number - 1)];
    BuildCourse(level, number, nullptr);
    WaypointPath* path = BuildLevelPath(level);
    auto avatars = StuntAvatars();
    int nCars = VehicleList::Count();
    for (size_t i = 0; i < level.opponentSpawnPoints.size(); ++i) {
        const Pose& at = level.opponentSpawnPoints[i];
        int pick = (number + static_cast<int>(i) * 3) % std::max(1, nCars);
        GameObject* car = Templates::Instantiate(VehicleList::At(pick).templateName, at.position, at.rotation);
        if (!car) continue;
        car->name = "Opponent" + std::to_string(i + 1);
        SetVehicleRole(car, VehicleRole::Opponent);
        auto* cc = car->GetComponent<CarController>();
        if (cc) {
            cc->canControl = false;  // the opponent card's "GO!" starts them
            if (!cc->engineRunning) cc->StartEngine();
        }
        auto* ai = car->AddComponent<AICarController>();
        ai->waypointsContainer = path;
        ai->stopAtEnd = false;
        // Later races bring faster, braver rivals.
        ai->speedScale = 0.82f + 0.16f * std::clamp(level.difficulty, 0.0f, 1.0f) - 0.04f * static_cast<float>(i);
        if (auto* stats = car->GetComponent<VehicleStats>()) {
            stats->randomizeRacerName = true;
            if (!avatars.empty()) stats->avatar = avatars[(i + 1 + static_cast<size_t>(number)) % avatars.size()];
        }
    }
}

}  // namespace

void SetCareerStageBuilder(CareerStageBuilder builder) { StageBuilder() = std::move(builder); }

int MultiplayerLevelSceneCount() { return kMaxMultiplayerLevelScenes; }

void ApplyStuntSceneValues(const std::string& text, Orin_GameController& controller, NitroManager& nitro,
                           const std::string& scene, int mode) {
    ApplySceneValues(SceneValues::FromText(text), controller, nitro, scene, static_cast<GameMode>(mode));
}

void RegisterStuntScenes() {
    for (const SceneKind* k : {&kGamePlay, &kGt, &kClimb, &kMulti}) {
        const SceneKind* kind = k;
        SceneManager::Register(kind->scene, [kind] { BuildStuntScene(*kind); },
                               {[] { EnsurePieceTemplates(); }, [] { EnsureVehicleTemplates(); }, [] {}});
    }
    for (int n = 1; n <= kMaxMultiplayerLevelScenes; ++n)
        SceneManager::Register("MultiplayerLevel " + std::to_string(n), [n] { BuildMultiplayerLevel(n); });
}

namespace {
const bool kScenes = [] {
    RegisterStuntScenes();
    return true;
}();
}  // namespace

}  // namespace orin
