/*
 * Runs a race from set-up to results. Awake registers the manager and loads the preferences; Init
 * fits the settings to the race type, turns the path nodes and spawns the cars; Countdown then
 * leads to StartRace, except in a time trial, which skips it. The player's finish goes from
 * RacerFinished through EndRace and FinishRoutine to ResultsStep, which pays the reward and opens
 * the results. These steps share _raceState, and whoever changes it must refresh the raceUi panels
 * as well.
 */
#include "racing/race_manager.h"

#include <algorithm>
#include <memory>

#include "core/game_manager.h"
#include "core/orin_save_load.h"
#include "core/save_data.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/application.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/random.h"
#include "platform/engine/resources.h"
#include "platform/engine/templates.h"
#include "platform/physics/layer_mask.h"
#include "platform/physics/rigidbody.h"
#include "platform/racing/drift_points.h"
#include "platform/racing/ghost_car.h"
#include "platform/racing/opponent_driver.h"
#include "platform/racing/progress_tracker.h"
#include "platform/racing/race_camera_manager.h"
#include "platform/racing/race_containers.h"
#include "platform/racing/race_sound_manager.h"
#include "platform/racing/racer_statistics.h"
#include "platform/racing/racer_tags.h"
#include "platform/racing/replay_recorder.h"
#include "platform/racing/time_trial.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/text.h"
#include "platform/vehicle/car_camera.h"
#include "platform/vehicle/ai_car_controller.h"
#include "platform/vehicle/car_controller.h"
#include "platform/vehicle/vehicle_kit.h"
#include "platform/vehicle/waypoint_path.h"
#include "racing/drift_autopilot.h"
#include "racing/race_position_list.h"
#include "racing/race_ui.h"
#include "racing/racing_game_controller.h"
#include "services/orin_ads_manager.h"
#include "stunt/rewarded_ad_watch.h"
#include "stunt/screen_fades.h"
#include "stunt/tricks/barrel_roller.h"
#include "stunt/tricks/enforced_anti_roll.h"
#include "stunt/vehicle_roles.h"
#include "stunt/vehicle_stats.h"

namespace orin {

RaceManager* RaceManager::instance = nullptr;

namespace {
// Disables the components on the car and below it but leaves them in place, so GetComponent may
// still find them.
template <class T>
void SwitchOff(GameObject* car) {
    for (T* c : car->GetComponentsInChildren<T>(true)) c->SetEnabled(false);
}
}  // namespace

// ---- race-preferences loader -----------------------------------------------------------------

void RacePreferencesLoader::Load() {
    RaceManager* rm = RaceManager::instance;
    if (!rm) return;
    auto& gm = GameManager::Instance();
    rm->totalLaps = gm.totalLaps;
    // The game manager counts the rivals alone, while totalRacers here includes the player: 5
    // rivals make a field of 6.
    rm->totalRacers = gm.totalRacers + 1;
    // The names must match the stored strings exactly, "Meduim" included. An unknown difficulty or
    // race type leaves the manager's own setting as it is.
    if (gm.difficultyType == "Easy") rm->aiDifficulty = AiDifficulty::Easy;
    else if (gm.difficultyType == "Meduim") rm->aiDifficulty = AiDifficulty::Meduim;
    else if (gm.difficultyType == "Hard") rm->aiDifficulty = AiDifficulty::Hard;
    static const std::pair<const char*, RaceType> kTypes[] = {
        {"Circuit", RaceType::Circuit},         {"LapKnockout", RaceType::LapKnockout}, {"TimeTrial", RaceType::TimeTrial},
        {"SpeedTrap", RaceType::SpeedTrap},     {"Checkpoints", RaceType::Checkpoints}, {"Drift", RaceType::Drift},
        {"Elimination", RaceType::Elimination}};
    for (auto& [name, type] : kTypes)
        if (gm.raceType == name) rm->_raceType = type;
}

// ---- creation ----------------------------------------------------------------------------------

void RaceManager::Awake() {
    // Set before the preferences are loaded, because the loader reaches the manager through this
    // pointer and does nothing while it is null.
    instance = this;
    RaceHost::SetActive(this);
    GameManager::LoadSaveOnce();
    raceUi = RaceUI::instance;
    if (loadRacePreferences) {
        if (auto* loader = GameObject::FindObjectOfType<RacePreferencesLoader>(true)) loader->Load();
        else Log::Warning("RaceManager: no race-preferences loader in the scene; the race keeps its own settings");
    }
    _controller = GameObject::FindObjectOfType<RacingGameController>(true);
}

void RaceManager::OnDestroy() {
    // When scenes change, the next manager may already have registered itself; this one must not
    // clear the other's pointer.
    if (instance == this) instance = nullptr;
    RaceHost::ClearActive(this);
}

// Refills one shared object on each call. A caller that keeps the reference sees later changes to
// the settings only after somebody calls rules() again.
const RaceRules& RaceManager::rules() const {
    // The cast relies on RaceType and RaceKind using the same numbers, so a type added to one must
    // get the same place in the other.
    rules_.kind = static_cast<RaceKind>(_raceType);
    rules_.clock = timerType == TimerType::CountDown ? RaceClock::CountDown : RaceClock::CountUp;
    rules_.totalLaps = totalLaps;
    rules_.initialCheckpointTime = initialCheckpointTime;
    rules_.driftTimeLimit = driftTimeLimit;
    rules_.forceWrongwayRespawn = forceWrongwayRespawn;
    rules_.timeTrialAutoDrive = timeTrialAutoDrive;
    rules_.penalties = penalties;
    rules_.timeLimit = timeLimit;
    rules_.showRaceInfoMessages = showRaceInfoMessages;
    rules_.continueAfterFinish = continueAfterFinish;
    return rules_;
}

// Searches the scene on each call, and the result is not in race order; use RacePositionList for
// places.
std::vector<RacerStatistics*> RaceManager::Racers() const { return GameObject::FindObjectsOfType<RacerStatistics>(true); }

// May be null: replay is optional, and the callers here test for it.
ReplayRecorder* RaceManager::recorder() const { return GetComponent<ReplayRecorder>(); }

// ---- set-up ------------------------------------------------------------------------------------

void RaceManager::Init() {
    if (!GameManager::Instance().Initialized) GameManager::LoadSaveOnce();
    CacheVariables();
    switch (_raceType) {
        case RaceType::Circuit: timerType = TimerType::CountUp; break;
        case RaceType::LapKnockout:
            // A knock-out needs at least two cars and runs one lap fewer than it has cars. Six
            // cars give five laps, enough to leave one car if one goes out each lap.
            totalRacers = std::max(2, totalRacers);
            totalLaps = totalRacers - 1;
            timerType = TimerType::CountUp;
            break;
        case RaceType::Checkpoints: timerType = TimerType::CountDown; break;
        case RaceType::Elimination:
            totalRacers = std::max(2, totalRacers);
            // The first elimination comes a full interval after the start, since the counter does
            // not run until raceStarted is set.
            eliminationCounter = eliminationTime;
            timerType = TimerType::CountDown;
            break;
        // Race types without a case here keep the timer type they were given.
        default: break;
    }
    // The path is refreshed before the cars appear, so their progress trackers start from finished
    // nodes.
    ConfigureNodes();
    SpawnRacers();
}

void RaceManager::CacheVariables() {
    // Fills gaps alone: a container assigned beforehand is kept, and the scene is searched just
    // for the missing ones.
    if (!pathContainer)
        if (auto* p = GameObject::FindObjectOfType<WaypointPath>(true)) pathContainer = p->gameObject();
    if (!spawnpointContainer)
        if (auto* s = GameObject::FindObjectOfType<SpawnpointContainer>(true)) spawnpointContainer = s->gameObject();
    if (!checkpointContainer)
        if (auto* c = GameObject::FindObjectOfType<CheckpointContainer>(true)) checkpointContainer = c->gameObject();
}

namespace {
// Depth first, each parent ahead of its own children, with t itself left out. The order decides
// which node follows which and which slot comes first on the grid; callers that need the root must
// handle it themselves.
void CollectBelow(Transform& t, std::vector<Transform*>& out) {
    for (Transform* ch : t.children()) {
        out.push_back(ch);
        CollectBelow(*ch, out);
    }
}
}  // namespace

void RaceManager::ConfigureNodes() {
    if (!pathContainer) return;
    std::vector<Transform*> nodes;
    CollectBelow(pathContainer->transform(), nodes);
    for (size_t i = 0; i < nodes.size(); ++i) {
        // The path is treated as a loop: of four nodes, the last (index 3) turns towards index 0.
        Transform* next = nodes[(i + 1) % nodes.size()];
        // Two nodes on the same spot give no direction to look in, and a single node would have to
        // look at itself; both keep their rotation.
        if (next != nodes[i] && Vec3::Distance(next->position(), nodes[i]->position()) > 1e-3f) nodes[i]->LookAt(next->position());
    }
    if (auto* path = pathContainer->GetComponent<WaypointPath>()) {
        // The length is read after the refresh, so raceDistance belongs to the nodes as they now
        // stand.
        path->Refresh();
        raceDistance = path->Length();
    }
}

GameObject* RaceManager::PlaceCar(const std::string& templateName, const Transform& at) {
    GameObject* car = Templates::Instantiate(templateName, at.position(), at.rotation());
    // The plain template name becomes the racer's vehicleName, and the rival's racerName too when
    // there is no list of names.
    if (car) car->name = templateName;
    return car;
}

// Brings val down to otherVal, or up to 1: (8, 6) gives 6, (0, 6) gives 1 and (3, 6) stays 3. The
// upper limit wins, even when it is below 1.
int RaceManager::SetValue(int val, int otherVal) { return otherVal < val ? otherVal : std::max(1, val); }

std::string RaceManager::ReplaceString(std::string s, const std::string& toRemove) {
    // An empty search text is found at position 0 every time, so without this return the loop
    // would never end.
    if (toRemove.empty()) return s;
    // The search starts again from the front after each removal, which also catches a match formed
    // by the two joined ends.
    for (size_t at = s.find(toRemove); at != std::string::npos; at = s.find(toRemove)) s.erase(at, toRemove.size());
    return s;
}

void RaceManager::SpawnRacers() {
    if (playerCar.empty()) {
        Log::Error("RaceManager: no player car to race with; nobody spawns");
        return;
    }
    spawnpoints.clear();
    if (spawnpointContainer) {
        std::vector<Transform*> below;
        CollectBelow(spawnpointContainer->transform(), below);
        // Every transform below the container counts as a grid slot, nested ones too, so helper
        // objects placed there would take a car.
        for (Transform* t : below) spawnpoints.emplace_back(t->gameObject());
    }
    int points = static_cast<int>(spawnpoints.size());
    // Each car needs a slot of its own: 8 racers on 6 points become 6. With racers wanted but no
    // points at all, the total drops to 0 and the loop below places nobody.
    totalRacers = points < totalRacers ? points : std::max(1, totalRacers);
    // Must follow the cap above, so that the player's place is a slot that exists.
    playerStartRank = SetValue(playerStartRank, totalRacers);
    totalLaps = std::clamp(totalLaps, 1, 1000);
    if (_playerSpawnPosition == PlayerSpawnPosition::Randomized) playerStartRank = Random::Range(1, totalRacers);
    // Three templates cannot fill five rival places without repeats, so the draw is made random
    // and repeats are allowed, whatever was set before.
    if (static_cast<int>(opponentCars.size()) < totalRacers - 1) {
        _aiSpawnType = AISpawnType::Randomized;
        allowDuplicateRacers = true;
    }
    // A copy, because draws without repeats remove entries from it and opponentCars has to stay
    // whole.
    std::vector<std::string> pool = opponentCars;
    // In Order mode the picks begin one past the player's own selection and wrap round: with 6
    // templates and selection 4 they run 5, 0, 1 and so on.
    int k = GameManager::Instance().selectedPlayer + 1;
    for (int i = 0; i < totalRacers; ++i) {
        GameObject* slot = spawnpoints[static_cast<size_t>(i)].get();
        if (!slot) continue;
        if (i == playerStartRank - 1) {
            // A time trial may have its own start point; without one the player takes the grid
            // slot as in other races.
            const Transform& at = _raceType == RaceType::TimeTrial && timeTrialStartPoint ? timeTrialStartPoint->transform()
                                                                                         : slot->transform();
            GameObject* car = PlaceCar(playerCar, at);
            // A failed player car leaves player unset, and the rivals are still placed; later
            // steps therefore test player before using it.
            if (!car) {
                Log::Error("RaceManager: the player car template '" + playerCar + "' is unknown");
                continue;
            }
            player = car;
            SetVehicleRole(car, VehicleRole::Player);
            SwitchOff<EnforcedAntiRoll>(car);
            SwitchOff<BarrelRoller>(car);
            SwitchOff<VehicleStats>(car);
            auto* stats = car->AddComponent<RacerStatistics>();
            car->AddComponent<ProgressTracker>();
            stats->vehicleName = car->name;
            car->AddComponent<RacePlayerInput>();
            if (auto* cc = car->GetComponent<CarController>()) {
                // Nobody may drive off yet. SetVehiclesControlable hands over control when
                // StartRace runs, while the engine can already idle on the grid.
                cc->canControl = false;
                if (!cc->engineRunning) cc->StartEngine();
                VehicleKit::RegisterPlayerVehicle(cc, false, true);
            }
            if (autopilot) {
                auto* ai = car->AddComponent<AICarController>();
                ai->stopAtEnd = false;
                // The autopilot drives as a good, careful player: between the easy and hard rivals.
                ai->speedScale = OpponentDriver::SpeedScaleFor(static_cast<int>(AiDifficulty::Meduim));
                ai->lateralGrip = OpponentDriver::GripFor(static_cast<int>(AiDifficulty::Meduim));
            }
            if (_raceType == RaceType::TimeTrial) {
                car->AddComponent<TimeTrialStarter>();
                if (enableGhostVehicle) {
                    auto* ghost = car->AddComponent<GhostCar>();
                    // Without a file name the ghost component keeps its own path.
                    if (!ghostFile.empty()) ghost->filePath = Application::persistentDataPath() / ghostFile;
                }
            }
            // The template may already carry the component; a second one would split or double the
            // count.
            if (_raceType == RaceType::Drift && !car->GetComponent<DriftPoints>()) car->AddComponent<DriftPoints>();
            if (_raceType == RaceType::Drift) {
                // A drift set-up: the handbrake lets the tail go and the steering aids let it slide.
                if (auto* cc = car->GetComponent<CarController>()) {
                    cc->rearGripWithHandbrake = 0.3f;
                    // Scales the template's own values rather than setting fixed ones, so cars
                    // keep their differences. This changes the spawned car alone, once per spawn.
                    cc->steerHelperLinearVelStrength *= 0.3f;
                    cc->steerHelperAngularVelStrength *= 0.3f;
                }
                if (autopilot) car->AddComponent<DriftAutopilot>();
            }
            // The player's slot uses up no rival: k and the pool are as they were for the next
            // slot.
            continue;
        }
        if (pool.empty()) continue;
        std::string pick;
        if (_aiSpawnType == AISpawnType::Order) {
            int t = k < static_cast<int>(pool.size()) ? k : 0;
            k = t + 1;
            pick = pool[static_cast<size_t>(t)];
        } else {
            int t = Random::Range(0, static_cast<int>(pool.size()));
            pick = pool[static_cast<size_t>(t)];
            // The drawn template cannot come up again. The check above has made sure that the pool
            // holds one for each rival in this mode.
            if (!allowDuplicateRacers) pool.erase(pool.begin() + t);
        }
        GameObject* car = PlaceCar(pick, slot->transform());
        if (!car) continue;
        SetVehicleRole(car, VehicleRole::Opponent);
        SwitchOff<EnforcedAntiRoll>(car);
        SwitchOff<BarrelRoller>(car);
        SwitchOff<VehicleStats>(car);
        auto* stats = car->AddComponent<RacerStatistics>();
        car->AddComponent<ProgressTracker>();
        stats->vehicleName = car->name;
        car->AddComponent<OpponentDriver>();
        if (auto* cc = car->GetComponent<CarController>()) {
            cc->canControl = false;
            if (!cc->engineRunning) cc->StartEngine();
        }
    }
    // Lanes: rivals spread over the road so they do not all queue on one line.
    int lane = 0;
    // The offsets repeat as -1.6, 0 and 1.6. An autopilot on the player's car takes part as well,
    // since the loop goes by AICarController and not by role.
    for (RacerStatistics* s : Racers())
        if (auto* ai = s->GetComponent<AICarController>()) ai->laneOffset = static_cast<float>((lane++ % 3) - 1) * 1.6f;
    if (cameraManager && player) {
        cameraManager->target = player;
        if (auto* cc = player->GetComponent<CarController>())
            if (cameraManager->playerCamera)
                if (auto* cam = cameraManager->playerCamera->GetComponent<CarCamera>()) {
                    cam->SetTarget(cc, true);
                    VehicleKit::RegisterPlayerCamera(cam);
                }
        cameraManager->PlaceCountdownCameras(player->transform());
    }
    // The count, the standings and the names all go by the racers in the scene, so they come after
    // the last car is placed.
    if (RacePositionList::instance) RacePositionList::instance->RefreshRacerCount();
    if (raceUi) raceUi->RefreshInRaceStandings();
    SetRacerPreferences();
    if (_raceType == RaceType::TimeTrial) {
        // The time trial starts itself at the line: the race screen and the driving camera now.
        SwitchRaceState(RaceState::Racing);
        if (cameraManager) cameraManager->SwitchToPlayerCamera();
        // Music set to start after the countdown is left to StartRace, which would otherwise start
        // it a second time.
        if (soundManager && soundManager->musicStartMode != RaceSoundManager::MusicStart::AfterCountdown) soundManager->StartMusic();
        return;
    }
    if (showStartingGrid) {
        // With the starting grid on show nothing counts down yet; Countdown has to be started
        // separately when the player is ready.
        if (cameraManager) cameraManager->SwitchToStartingGridCamera();
        return;
    }
    StartCoroutine(Countdown(countdownDelay), "Countdown");
}

void RaceManager::LoadRacerNames() {
    auto lines = Resources::LoadLines("RacerNames");
    if (lines.empty()) {
        Log::Info("RaceManager: no RacerNames resource; the rivals keep their cars' names");
        return;
    }
    size_t n = 0;
    for (const std::string& line : lines) {
        ++n;
        // From an empty list, n stays ahead of the size and each line with text is added. A list
        // that already held three names would keep them and skip the first three lines.
        if (n > opponentNamesList.size() && !line.empty()) opponentNamesList.push_back(line);
    }
}

void RaceManager::SetRacerPreferences() {
    if (opponentNamesList.empty()) LoadRacerNames();
    std::vector<std::string> names = opponentNamesList;
    // A random first name keeps the rivals from having the same names in each race.
    size_t next = names.empty() ? 0 : static_cast<size_t>(Random::Range(0, static_cast<int>(names.size())));
    for (RacerStatistics* s : Racers()) {
        GameObject* car = s->gameObject();
        // Cleaned before use, because the car's name may become the racer's name below.
        car->name = ReplaceString(car->name, "(Clone)");
        if (car->CompareTag("Player")) {
            if (assignPlayerName) {
                std::string saved = SaveData::Instance().playerName;
                // The name in the save wins; the one set on the manager is the fallback for an
                // empty save.
                s->racerName = saved.empty() ? playerName : saved;
            }
            if (showRacerPointers && !playerPointer.empty())
                if (GameObject* p = Templates::Instantiate(playerPointer))
                    if (auto* rp = p->GetComponent<RacerPointer>()) rp->target = car;
            continue;
        }
        if (!names.empty()) {
            s->racerName = names[next % names.size()];
            // With 20 names and a start at 5, the rivals get entries 5, 12, 19 and 6. Names repeat
            // only after the whole list has been used, unless its length is a multiple of 7.
            next += 7;  // names spread through the list
        } else if (s->racerName.empty()) {
            s->racerName = car->name;
        }
        if (showRacerNames && !racerName.empty())
            if (GameObject* tag = Templates::Instantiate(racerName, markersParent.get(), false))
                if (auto* nt = tag->GetComponent<RacerNameTag>()) {
                    nt->target = car;
                    // The tag is filled from racerName, so the name must be chosen first.
                    nt->Initialise(s->racerName);
                }
        if (showRacerPointers && !opponentPointer.empty())
            if (GameObject* p = Templates::Instantiate(opponentPointer))
                if (auto* rp = p->GetComponent<RacerPointer>()) rp->target = car;
        if (auto* od = car->GetComponent<OpponentDriver>()) od->SetDifficulty(static_cast<int>(aiDifficulty));
    }
}

// ---- countdown and start --------------------------------------------------------------------

Routine RaceManager::Countdown(float delay) {
    // A second call does nothing once the state is Racing, and a time trial has no countdown.
    if (_raceState == RaceState::Racing || _raceType == RaceType::TimeTrial) co_return;
    Ref<RaceManager> self(this);
    // _raceState turns to Racing in the fade's action, not when the cars set off. Code that needs
    // a race under way must test raceStarted, which StartRace sets.
    ScreenFades::FadeInOut(this, 3.0f, 0.0f, [self] {
        if (!self) return;
        self->_raceState = RaceState::Racing;
        if (self->raceUi) self->raceUi->UpdateUIPanels();
    });
    if (soundManager && soundManager->musicStartMode == RaceSoundManager::MusicStart::BeforeCountdown) soundManager->StartMusic();
    co_await Wait::Seconds(delay);
    startCountdown = true;
    // One more than the first number shown, because the value is lowered before it is displayed:
    // from 3 it begins at 4 and shows 3, 2, 1.
    currentCountdownTime = countdownFrom + 1;
    while (startCountdown) {
        // The timer loses a third of a second per second, so after a reset to 1 each number stands
        // for about three seconds.
        countdownTimer -= Time::deltaTime() / 3.0f;
        if (currentCountdownTime <= 0) {
            startCountdown = false;
            // Cleared before the fade is started: a flag left true would end the wait below at
            // once, and clearing it later could wipe out what the fade's action has set.
            goDark_ = false;
            ScreenFades::FadeInOut(this, 1.0f, 0.0f, [self] {
                if (!self) return;
                self->goDark_ = true;
                if (self->raceUi) self->raceUi->SetCountDownText("GO!");
                if (self->soundManager) {
                    self->soundManager->PlayDefaultSound(RaceSoundManager::Clip::Go);
                    self->soundManager->PlayDefaultSound(RaceSoundManager::Clip::StartRace);
                }
                if (self->cameraManager) self->cameraManager->SwitchToPlayerCamera();
                // The player's control is registered with the kit first; StartRace then frees all
                // cars and starts the clock side of the race.
                if (self->player)
                    if (auto* cc = self->player->GetComponent<CarController>()) VehicleKit::SetControl(cc, true);
                self->StartRace();
            });
            // (A plain flag on the manager: the fade's action and this wait share it.)
            co_await Wait::Until([this] { return goDark_; });
            co_await Wait::Seconds(1.2);
            if (raceUi) raceUi->SetCountDownText("");
            co_return;
        }
        if (countdownTimer < 0.01f) {
            // The step from 1 to 0 shows no number and plays no sound; the branch above sees the 0
            // on the next frame and brings up "GO!".
            --currentCountdownTime;
            countdownTimer = 1;
            if (currentCountdownTime >= 1) {
                if (raceUi) raceUi->SetCountDownText(std::to_string(currentCountdownTime));
                if (soundManager) {
                    if (currentCountdownTime == 3) soundManager->PlayDefaultSound(RaceSoundManager::Clip::Countdown3);
                    else if (currentCountdownTime == 2) soundManager->PlayDefaultSound(RaceSoundManager::Clip::Countdown2);
                    else if (currentCountdownTime == 1) soundManager->PlayDefaultSound(RaceSoundManager::Clip::Countdown1);
                }
            }
            if (cameraManager) cameraManager->SwitchToNextCountdownCamera();
        }
        co_await Wait::NextFrame();
    }
}

void RaceManager::StartRace() {
    SetVehiclesControlable(true);
    if (soundManager && soundManager->musicStartMode == RaceSoundManager::MusicStart::AfterCountdown) soundManager->StartMusic();
    raceStarted = true;
    // After Countdown the state is normally Racing already; this covers a start made straight from
    // the grid.
    if (_raceState == RaceState::StartingGrid) SwitchRaceState(RaceState::Racing);
}

void RaceManager::SetVehiclesControlable(bool isTrue) {
    for (RacerStatistics* s : Racers()) {
        GameObject* car = s->gameObject();
        if (auto* cc = car->GetComponent<CarController>()) {
            cc->canControl = isTrue;
            // The drag holds a waiting car in place on the grid. It must go back to 0 at the
            // start, or the cars would be slowed for the whole race.
            if (auto* rb = cc->rigid()) rb->drag = isTrue ? 0.0f : 2.0f;
            for (AudioSource* a : car->GetComponentsInChildren<AudioSource>(true)) a->SetEnabled(isTrue);
            if (isTrue) cc->UnmuteAllSounds();
            else cc->MuteAllSounds();
        }
        if (_raceType == RaceType::Elimination) {
            // This method can run more than once, so a racer already in the list is not added
            // again; a double entry would keep the list from shrinking to one.
            bool listed = std::any_of(eliminationList.begin(), eliminationList.end(), [s](const Ref<RacerStatistics>& r) { return r.get() == s; });
            if (!listed) eliminationList.emplace_back(s);
        }
    }
    if (isTrue && enableReplay)
        if (ReplayRecorder* rec = recorder()) {
            // Just an untouched recorder is given the cars. One that has frames or is busy keeps
            // its list, so its frames still belong to the same cars.
            if (rec->state() == ReplayRecorder::State::Idle && rec->frameCount() == 0) {
                std::vector<GameObject*> cars;
                for (RacerStatistics* s : Racers()) cars.push_back(s->gameObject());
                rec->SetRacers(cars);
            }
            rec->StartRecording();
        }
}

// ---- eliminations and knock-outs ------------------------------------------------------------

void RaceManager::Update() {
    if (_raceType == RaceType::Elimination && raceStarted && _raceState != RaceState::Complete) CalculateEliminationTime();
}

void RaceManager::CalculateEliminationTime() {
    eliminationCounter -= Time::deltaTime();
    if (eliminationCounter > 0) return;
    // Starts a full interval again; whatever the counter had run below zero is dropped.
    eliminationCounter = eliminationTime;
    // The last car left is never knocked out, so somebody remains to win.
    if (RacePositionList::instance && RacePositionList::instance->currentRacers > 1)
        if (RacerStatistics* last = GetLastPlace()) KnockoutRacer(*last);
    // Runs after each interval, even if nobody went out, so a player left alone is noticed here
    // too.
    AllOpponentsEliminated();
}

RacerStatistics* RaceManager::GetLastPlace() const {
    RacePositionList* list = RacePositionList::instance;
    if (!list || list->currentRacers < 1) return nullptr;
    // Places count from 1, so the number of cars still racing is also the last car's place: with
    // five left it is 5.
    return list->RacerAt(list->currentRacers);
}

void RaceManager::KnockoutRacer(RacerStatistics& racer) {
    // A racer goes out once; a repeated call would show the message and the fail screen again.
    if (racer.knockedOut) return;
    racer.knockedOut = true;
    racer.wrongWay = false;
    // The leading space joins the text to the racer's name; the log line cuts it off with
    // substr(1). Race types other than the two named here can lose a racer on time alone, as far
    // as the text is concerned.
    std::string suffix = _raceType == RaceType::Elimination ? " eliminated." : _raceType == RaceType::LapKnockout ? " knocked out." : " timed out.";
    if (racer.gameObject()->CompareTag("Player")) {
        Log::Info("Race over: the player is out (" + suffix.substr(1) + ")");
        _raceState = RaceState::KnockedOut;
        if (raceUi) raceUi->UpdateUIPanels();
        racer.AiTakeOver();
        if (raceUi) {
            if (_raceType == RaceType::Elimination) raceUi->SetFailRace("ELIMINATED", "You were eliminated from the race.");
            else if (_raceType == RaceType::LapKnockout) raceUi->SetFailRace("KNOCKED OUT", "You were knocked out of the race.");
            else raceUi->SetFailRace("TIMED OUT", "You ran out of time.");
        }
        // Recording ends with the player's race. When a rival goes out it carries on.
        if (ReplayRecorder* rec = recorder()) rec->StopRecording();
    }
    if (showRaceInfoMessages) ShowRaceInfo(racer.racerName + suffix, 2.0f, Color::White());
    // The car is not removed from the scene; its parts are moved to a layer meant to keep it out
    // of the others' way.
    ChangeLayer(racer.transform(), "IgnoreCollision");
    if (RacePositionList::instance) RacePositionList::instance->RefreshRacerCount();
}

void RaceManager::AllOpponentsEliminated() {
    for (size_t i = 0; i < eliminationList.size();) {
        RacerStatistics* s = eliminationList[i].get();
        // After an erase the next entry slides into position i, so i moves on only when the entry
        // is kept.
        if (!s || s->knockedOut) {
            eliminationList.erase(eliminationList.begin() + static_cast<long>(i));
        } else {
            ++i;
        }
        // Tested after each step: with the player and one knocked-out rival, the second pass
        // removes the rival, leaves one entry and finishes the race for the player. A lone rival
        // in the list ends nothing.
        if (eliminationList.size() == 1 && eliminationList[0] && eliminationList[0]->gameObject()->CompareTag("Player")) {
            eliminationList[0]->FinishRace();
            return;
        }
    }
}

// ---- finish ----------------------------------------------------------------------------------

void RaceManager::RacerFinished(RacerStatistics& racer) {
    // Rivals crossing the line need nothing from the manager; the race ends with the player's
    // finish.
    if (!racer.gameObject()->CompareTag("Player")) return;
    auto& gm = GameManager::Instance();
    // showStats works as a latch, so a second finish report cannot end the race twice. It lives in
    // GameManager and outlasts this object, so it must be false again when a new race begins.
    if (!gm.showStats) {
        // Stored before EndRace, because FinishRoutine reads the game manager's rank to choose its
        // wait.
        gm.playerRank = racer.position;
        EndRace(racer.position);
        gm.showStats = true;
    }
    if (continueAfterFinish) racer.AiTakeOver();
    else DisableRacerInput(racer.gameObject());
}

int RaceManager::LivePlace(const RacerStatistics& racer) const {
    RacePositionList* list = RacePositionList::instance;
    if (_raceType == RaceType::Drift) {
        const_cast<RacePositionList*>(list)->SetCarRank();
        return racer.position;
    }
    if (!list) return racer.position;
    // Sorted on request, so the place is that of this moment and not of the list's last update.
    list->Sort();
    int p = list->PlaceOf(racer.gameObject());
    // A place of 0 or less means the car is not in the list; the racer's own position then stands.
    return p > 0 ? p : racer.position;
}

void RaceManager::EndRace(int rank) {
    if (player)
        if (auto* s = player->GetComponent<RacerStatistics>())
            Log::Info("Race finished: place " + std::to_string(rank) + ", time " + FormatTime(s->totalRaceTime) + ", best lap " +
                      FormatTime(s->bestLapTime) +
                      (player->GetComponent<DriftPoints>()
                           ? ", drift points " + std::to_string(static_cast<int>(player->GetComponent<DriftPoints>()->totalPoints)) +
                                 " (" + std::to_string(player->GetComponent<DriftPoints>()->banked) + " drifts)"
                           : std::string()));
    StartCoroutine(FinishRoutine(rank), "FinishRoutine");
    // From here on PauseRace does nothing, whatever state the finish passes through.
    raceCompleted = true;
    // The rivals still racing drive on to the line, so the results table gets their times; the
    // player's car is driven on by the computer (or stopped, without continueAfterFinish).
    if (ReplayRecorder* rec = recorder()) rec->StopRecording();
}

Routine RaceManager::FinishRoutine(int rank) {
    if (raceUi) {
        raceUi->DisableRacePanelChildren();
        raceUi->SetFinishedText("RACE COMPLETED");
    }
    if (soundManager) soundManager->StopMusic();
    // Comes before the fade, so that its action finds the Replay state and leaves the cinematic
    // camera alone instead of switching to the finish camera.
    if (autoStartReplay) AutoStartReplay();
    Ref<RaceManager> self(this);
    ScreenFades::FadeInOut(this, 1.5f, 0.0f, [self] {
        if (self && self->cameraManager && self->_raceState != RaceState::Replay) self->cameraManager->SwitchToFinishPointCamera();
    });
    // A win stays on screen for 6 seconds, other places for 3 with the losing sound.
    if (GameManager::Instance().playerRank == 1) {
        co_await Wait::Seconds(6);
    } else {
        if (_controller && _controller->soundProps.loseSFX) _controller->soundProps.loseSFX->Play();
        co_await Wait::Seconds(3);
    }
    // ResultsStep takes the rank from here, since it may start much later and by several ways:
    // directly, or after the reward offer.
    playerRankOnFinish = rank;
    if (Orin_AdsManager::IsRewardedVideoAvailable()) StartCountdownPanel();
    else StartCoroutine(ResultsStep(), "ResultsStep");
}

void RaceManager::StartCountdownPanel() {
    if (raceUi && raceUi->CountdownForRewardedInterAd) raceUi->CountdownForRewardedInterAd->SetActive(true);
    StartCoroutine(AdCountdown(), "AdCountdown");
}

Routine RaceManager::AdCountdown() {
    // Not a coroutine itself: it returns the one built by DoubleRewardCountdown. The three actions
    // can run after the race scene has gone, so each tests self before using the manager.
    Ref<RaceManager> self(this);
    return DoubleRewardCountdown(this, {raceUi ? raceUi->CountdownText : Ref<Text>(),
                                        raceUi ? raceUi->CountdownForRewardedInterAd : Ref<GameObject>(), 1.0,
                                        [self] { if (self) self->RewardedInterCompleted(); },
                                        [self] { if (self) self->RewardedInterSkipped(); },
                                        [self] { if (self) self->SkipCountdownTimer(); }});
}

void RaceManager::RewardedInterCompleted() {
    rewardMultiplayier = 2;
    // With a pop-up the results wait until CloseSuccessPanel is called; without one they follow at
    // once.
    if (raceUi && raceUi->rewardedInterSuccessPopUp) raceUi->rewardedInterSuccessPopUp->SetActive(true);
    else StartCoroutine(ResultsStep(), "ResultsStep");
}

void RaceManager::CloseSuccessPanel() {
    if (raceUi && raceUi->rewardedInterSuccessPopUp) raceUi->rewardedInterSuccessPopUp->SetActive(false);
    StartCoroutine(ResultsStep(), "ResultsStep");
}

void RaceManager::SkipCountdownTimer() {
    if (raceUi && raceUi->CountdownForRewardedInterAd) raceUi->CountdownForRewardedInterAd->SetActive(false);
    // Ends the offer's countdown so it cannot go on to its other endings. This must come before
    // ResultsStep is started, or that would be stopped too.
    StopAllCoroutines();
    StartCoroutine(ResultsStep(), "ResultsStep");
}

void RaceManager::RewardedInterSkipped() {
    rewardMultiplayier = 1;
    StartCoroutine(ResultsStep(), "ResultsStep");
}

Routine RaceManager::ResultsStep() {
    if (_raceState == RaceState::Complete) co_return;  // the results come once, however the offer ended
    // Counts real time, so a time scale of 0 does not hold the results back.
    co_await Wait::RealSeconds(0.1);
    // Tested again after the wait: two endings of the offer may each have started this step, and
    // the reward must be paid once.
    if (_raceState == RaceState::Complete) co_return;
    auto& gm = GameManager::Instance();
    auto& save = SaveData::Instance();
    if (playerRankOnFinish == 1) {
        // First place alone is paid. A reward of 500 with the multiplier at 2 adds 1000 coins.
        save.Coins += gm.rewardCoins * rewardMultiplayier;
        if (raceUi) raceUi->SetRewardText(std::to_string(gm.rewardCoins), "", "");
        Orin_SaveLoad::SaveProgress();
        size_t next = static_cast<size_t>(gm.CurrentLevel + 1);
        // On the last track there is nothing to open: with 10 tracks, level 9 gives 10, which is
        // out of range. A negative CurrentLevel opens nothing either.
        if (gm.CurrentLevel >= 0 && next < save.careerTracksInfo.size()) save.careerTracksInfo[next].isLocked = false;
    }
    SwitchRaceState(RaceState::Complete);
    // A player who earned the doubled reward is spared this ad.
    if (rewardMultiplayier == 1) Orin_AdsManager::ShowInterstitial(AD_Placeholders::CanShowInterstitial, "Race", nullptr, true);
}

void RaceManager::SwitchRaceState(RaceState state) {
    _raceState = state;
    if (raceUi) raceUi->UpdateUIPanels();
}

void RaceManager::OnApplicationFocus(bool focused) {
    // Gaining focus does not resume; the race stays paused until PauseRace is called again.
    // Testing for Racing matters because PauseRace is a toggle and would otherwise resume a paused
    // race.
    if (focused || _raceState != RaceState::Racing) return;
    // Raised just for this call, so that losing focus does not bring up an ad.
    pausingForFocus_ = true;
    PauseRace();
    pausingForFocus_ = false;
}

void RaceManager::PauseRace() {
    // Nothing to pause once the race is over for the player (finished, knocked out, results,
    // replay) or before it has begun.
    if (raceCompleted || _raceState == RaceState::StartingGrid || _raceState == RaceState::KnockedOut ||
        _raceState == RaceState::Complete || _raceState == RaceState::Replay)
        return;
    if (_raceState == RaceState::Paused) {
        _raceState = RaceState::Racing;
        if (raceUi) {
            raceUi->UpdateUIPanels();
            raceUi->SetCountDownText("");
        }
        // Resuming has to undo all that the other branch set: time scale, listener and the
        // controller's timer. Anything added there needs its counterpart here.
        Time::SetTimeScale(1);
        AudioListener::pause = false;
        if (soundManager) soundManager->ReapplyVolume();
        if (_controller) _controller->timerPaused = false;
    } else {
        _raceState = RaceState::Paused;
        if (raceUi) raceUi->UpdateUIPanels();
        if (!pausingForFocus_)
            Orin_AdsManager::ShowInterstitial(AD_Placeholders::CanShowInterstitial, "Game Play", nullptr, true);
        Time::SetTimeScale(0);
        AudioListener::pause = true;
        if (_controller) _controller->timerPaused = true;
    }
}

// ---- respawn, ghost, replay -----------------------------------------------------------------

void RaceManager::RespawnRacer(Transform& racer, Transform& node, float ignoreCollisionTime) {
    if (!raceStarted) return;
    GameObject* car = racer.gameObject();
    Vec3 fwd = node.forward();
    // Uses the node's heading without its slope, so the car is put down upright on a hill.
    fwd.y = 0;
    // A node that points straight up or down has no heading left; the car's own direction is used
    // instead.
    if (fwd.SqrLength() < 1e-6f) fwd = racer.forward();
    Quat rot = Quat::LookRotation(fwd.Normalized(), Vec3::Up());
    // Slightly above the node, so the wheels do not start inside the road.
    Vec3 at = node.position() + Vec3::Up() * 0.1f;
    if (auto* cc = car->GetComponent<CarController>()) cc->Reposition(at, rot);
    else {
        if (auto* rb = car->GetComponent<Rigidbody>()) {
            // A body without a car controller would otherwise carry its old speed into the new
            // place.
            rb->SetVelocity({});
            rb->SetAngularVelocity({});
        }
        racer.SetPositionAndRotation(at, rot);
    }
    if (auto* ai = car->GetComponent<AICarController>()) ai->Restart();
    StartCoroutine(RespawnRoutine(Ref<GameObject>(car), ignoreCollisionTime));
}

Routine RaceManager::RespawnRoutine(Ref<GameObject> car, float ignoreCollisionTime) {
    if (!car) co_return;
    // Each part goes back to its own layer afterwards (the role layers tell cars apart in contacts).
    std::vector<std::pair<Ref<GameObject>, int>> layers;
    std::vector<Transform*> below;
    CollectBelow(car->transform(), below);
    // Noted before ChangeLayer overwrites them. Both go by CollectBelow, so the car's root is
    // neither changed nor restored.
    for (Transform* t : below) layers.emplace_back(t->gameObject(), t->gameObject()->layer);
    ChangeLayer(car->transform(), "IgnoreCollision");
    co_await Wait::Seconds(ignoreCollisionTime);
    // The car may have been destroyed during the wait, so the reference is tested again.
    if (!car) co_return;
    auto* stats = car->GetComponent<RacerStatistics>();
    if (stats && stats->knockedOut) co_return;  // a car out of the race stays out of the way
    for (auto& [go, layer] : layers)
        if (go) go->layer = layer;
}

void RaceManager::ChangeLayer(Transform& racer, const std::string& layerName) {
    int layer = LayerMask::NameToLayer(layerName);
    // An unknown layer name gives a negative number, which is no valid layer, so Default is used.
    if (layer < 0) layer = LayerMask::Default;
    std::vector<Transform*> below;
    CollectBelow(racer, below);
    // Reaches what is below the racer and not the racer's own object; a caller that needs the root
    // moved sets it itself.
    for (Transform* t : below) t->gameObject()->layer = layer;
}

void RaceManager::CreateGhostVehicle(GameObject* racer) {
    if (!racer) return;
    auto* source = racer->GetComponent<GhostCar>();
    // Without a best lap there is nothing to drive after, and a ghost already on the track is left
    // alone.
    if (!source || !source->bestLap()) return;
    if (activeGhostCar) GameObject::Destroy(activeGhostCar.get());
    GameObject* ghost = Templates::Instantiate(playerCar, Vec3{}, Quat::Identity());
    if (!ghost) return;
    ghost->name = "Ghost";
    // The template may carry the "Player" tag, and code that looks for the player by tag must not
    // find the ghost.
    ghost->tag = "Untagged";
    activeGhostCar = ghost;
    ChangeLayer(ghost->transform(), "IgnoreCollision");
    // ChangeLayer leaves out the root, so it is set here.
    ghost->layer = LayerMask::IgnoreCollision;
    ChangeMaterial(ghost->transform());
    DisableRacerInput(ghost);
    if (auto* cc = ghost->GetComponent<CarController>()) {
        cc->canControl = false;
        cc->MuteAllSounds();
    }
    SwitchOff<EnforcedAntiRoll>(ghost);
    SwitchOff<BarrelRoller>(ghost);
    SwitchOff<VehicleStats>(ghost);
    auto* g = ghost->AddComponent<GhostCar>();
    // The lap was tested at the top, so it can be dereferenced; the new ghost replays the racer's
    // lap.
    g->StartGhost(*source->bestLap(), racer->GetComponent<RacerStatistics>());
}

void RaceManager::ChangeMaterial(Transform& racer) {
    for (MeshRenderer* mr : racer.gameObject()->GetComponentsInChildren<MeshRenderer>(true)) {
        if (useGhostMaterial && ghostMaterial) {
            for (auto& m : mr->materials) m = ghostMaterial;
            continue;
        }
        for (auto& m : mr->materials) {
            if (!m) continue;
            // Materials can be shared with the player's car, which uses the same template;
            // changing them in place would make that car transparent as well.
            auto copy = m->Clone();
            copy->blend = BlendMode::Transparent;
            copy->color.a = ghostAlpha;
            m = copy;
        }
        mr->castShadows = false;
    }
}

// Turns off whichever of these the car carries, so one call serves the player, the rivals and the
// ghost. Marking the statistics as finished goes with it.
void RaceManager::DisableRacerInput(GameObject* racer) {
    if (!racer) return;
    if (auto* in = racer->GetComponent<RacePlayerInput>()) in->SetEnabled(false);
    if (auto* od = racer->GetComponent<OpponentDriver>()) od->SetEnabled(false);
    if (auto* ai = racer->GetComponent<AICarController>()) ai->SetEnabled(false);
    if (auto* s = racer->GetComponent<RacerStatistics>()) s->finished = true;
}

void RaceManager::AutoStartReplay() {
    ReplayRecorder* rec = recorder();
    // With no recorded frame there is nothing to play, and the finish goes on without a replay.
    if (!rec || rec->frameCount() < 1) return;
    if (raceUi) raceUi->StartCoroutine(raceUi->ScreenFadeOut(0.5f), "ScreenFadeOut");
    _raceState = RaceState::Replay;
    if (raceUi) raceUi->UpdateUIPanels();
    rec->SetState(ReplayRecorder::State::Playing);
    if (cameraManager) cameraManager->SwitchToCinematicCamera();
    // Drivers left on would work against the recorded movement.
    for (auto& r : rec->racers()) DisableRacerInput(r.get());
}

std::string RaceManager::FormatTime(float time) const { return FormatRaceTime(time); }

void RaceManager::ShowTournamentWinCutscene() {
    if (tournamentWinCutscene) tournamentWinCutscene->SetActive(true);
}

// ---- the kit's requests ---------------------------------------------------------------------

float RaceManager::StoredBestLap() const {
    // One time per race type, not per track. StoreBestLap has to use the same field for the same
    // type.
    const BestTimes& b = SaveData::Instance().bestTimes;
    switch (_raceType) {
        case RaceType::Circuit: return b.circuitBestTime;
        case RaceType::LapKnockout: return b.knockOutBestTime;
        case RaceType::TimeTrial: return b.timeTrialBestTime;
        case RaceType::SpeedTrap: return b.speedTrackBestTime;
        case RaceType::Checkpoints: return b.checkPointBestTime;
        case RaceType::Elimination: return b.eliminationBestTime;
        case RaceType::Drift: return b.driftBestTime;
    }
    return 0;
}

// Writes without comparing, so the caller must have found the lap to be better. The save follows
// at once.
void RaceManager::StoreBestLap(float seconds) {
    BestTimes& b = SaveData::Instance().bestTimes;
    switch (_raceType) {
        case RaceType::Circuit: b.circuitBestTime = seconds; break;
        case RaceType::LapKnockout: b.knockOutBestTime = seconds; break;
        case RaceType::TimeTrial: b.timeTrialBestTime = seconds; break;
        case RaceType::SpeedTrap: b.speedTrackBestTime = seconds; break;
        case RaceType::Checkpoints: b.checkPointBestTime = seconds; break;
        case RaceType::Elimination: b.eliminationBestTime = seconds; break;
        case RaceType::Drift: b.driftBestTime = seconds; break;
    }
    Orin_SaveLoad::SaveProgress();
}

void RaceManager::ShowRaceInfo(const std::string& info, float seconds, Color color) {
    // Without a race UI the message is dropped, so callers need no test of their own.
    if (raceUi) raceUi->ShowRaceInfo(info, seconds, color);
}

void RaceManager::ShowDriftRaceInfo(const std::string& info, Color color) {
    if (raceUi) raceUi->ShowDriftRaceInfo(info, color);
}

}  // namespace orin
