/*
 * Runs the career level's cycle of picking a driver, walking to a parked car and driving it. Start
 * parks the cars and shows the choice; SelectCharacter spawns the walker, a car's door volume sets
 * selectedCar, and SelectCar fades into EnterChosenCar, which hands the car over and starts the
 * countdown. Each round removes the used character and car from their lists, so
 * ChooseNextCharacter begins again with what is left. The lists are parallel by index and must be
 * trimmed together. The flags choosing_, entering_ and closed_ keep delayed callbacks from acting
 * in the wrong phase.
 */
#include "stunt/career/character_selection.h"

#include <algorithm>

#include "core/game_manager.h"
#include "platform/character/character_motor.h"
#include "platform/engine/engine.h"
#include "platform/engine/input_actions.h"
#include "platform/render/camera.h"
#include "platform/tween/tweens.h"
#include "platform/ui/text.h"
#include "services/orin_ads_manager.h"
#include "stunt/career/car_entrance.h"
#include "stunt/autopilot.h"
#include "stunt/career/character_camera.h"
#include "stunt/career/on_foot_driver.h"
#include "stunt/nitro_manager.h"
#include "stunt/orin_game_controller.h"
#include "stunt/race_start_count_down.h"
#include "stunt/screen_fades.h"
#include "stunt/tricks/enforced_anti_roll.h"
#include "stunt/tricks/look_at.h"
#include "stunt/tricks/stunt_animation.h"
#include "stunt/tricks/vehicle_kit.h"
#include "stunt/tricks/wheeliee.h"
#include "stunt/vehicle_roles.h"
#include "stunt/vehicle_stats.h"

namespace orin {

namespace {
template <class T>
void EraseAt(std::vector<T>& v, size_t i) {
    // An index past the end is ignored, so a shorter list, such as the taglines, can be trimmed
    // with the same index as the others.
    if (i < v.size()) v.erase(v.begin() + static_cast<long>(i));
}
}  // namespace

void CharacterSelection::Show(const Ref<GameObject>& obj, bool on) {
    if (obj) obj->SetActive(on);
}

// The size is cast to int before 1 is subtracted, since an empty list would otherwise wrap to a
// huge number. With three poses, next hides at index 2 and back at 0; with one pose both hide.
void CharacterSelection::ShowArrows() {
    Show(nextBtn, true);
    Show(backBtn, true);
    if (current_Character >= static_cast<int>(cameraPos.size()) - 1) Show(nextBtn, false);
    if (current_Character <= 0) Show(backBtn, false);
}

void CharacterSelection::SetCurrentCharacter(int value) {
    // Past the end wraps to the first; below the first stays at the first (no pose exists there).
    current_Character = (value >= static_cast<int>(cameraPos.size()) || value < 0) ? 0 : value;
    ShowArrows();
    size_t i = static_cast<size_t>(current_Character);
    // A character without a name or tagline entry gets blank text, so the previous character's
    // text does not linger.
    if (nameText) nameText->text = i < characterNames.size() ? characterNames[i] : std::string();
    if (taglineText) taglineText->text = i < characterTaglines.size() ? characterTaglines[i] : std::string();
}

void CharacterSelection::Start() {
    if (!gameController) gameController = GameObject::FindObjectOfType<Orin_GameController>(true);
    if (charSelectionCamera && !cameraPos.empty() && cameraPos[0]) {
        const Transform& pose = cameraPos[0]->transform();
        charSelectionCamera->transform().SetPositionAndRotation(pose.position(), pose.rotation());
    }
    Show(charSelectionCamera, true);
    SetCurrentCharacter(0);
    Show(drivingCamera, false);
    choosing_ = true;
    Show(selectionPanel, true);
    Show(characterControl, false);
    Show(carEnterBtn, false);
    StartCoroutine(SpawnCars(), "SpawnCars");
}

// Fills the spots one by one as a coroutine, with a tenth of a second between cars. Template i
// goes to spot i, and every car starts as a parked one that takes no control.
Routine CharacterSelection::SpawnCars() {
    const std::vector<std::string> empty;
    const auto& templates = gameController ? gameController->allPlayers : empty;
    for (size_t i = 0; i < carSpawnPoints.size(); ++i) {
        GameObject* point = carSpawnPoints[i].get();
        if (!point) continue;
        if (i >= templates.size()) {
            Log::Warning("Career level has more parked-car spots than vehicle templates; spot " + std::to_string(i) +
                         " stays empty");
            break;
        }
        const Transform& at = point->transform();
        GameObject* car = Templates::Instantiate(templates[i], at.position(), at.rotation());
        if (!car) continue;
        if (auto* entrance = point->GetComponentInChildren<CarEntrance>(true)) {
            entrance->index = static_cast<int>(cars.size());
            entrance->ch_Selection = this;
        }
        SetVehicleRole(car, VehicleRole::Parked);
        if (auto* stats = car->GetComponent<VehicleStats>()) stats->SetEnabled(false);
        if (auto* cc = car->GetComponent<CarController>()) {
            cc->canControl = false;
            // EnterChosenCar starts the engine again on the car that is taken.
            if (cc->engineRunning) cc->KillEngine();
        }
        cars.emplace_back(car);
        co_await Wait::RealSeconds(0.1);
    }
    // The autopilot starts only after the last car is placed, because AutoChoose gives up at once
    // when cars is empty.
    carsSpawned = true;
    if (Autopilot::Requested()) StartCoroutine(AutoChoose(), "AutoChoose");
}

Routine CharacterSelection::AutoChoose() {
    // The autopilot plays the choice like a player: the first character walks to the first car
    // and gets in.
    co_await Wait::Seconds(0.5);
    if (cars.empty() || characters.empty()) co_return;
    SetCurrentCharacter(0);
    SelectCharacter();
    co_await Wait::NextFrame();
    Ref<GameObject> target = carSpawnPoints.empty() ? Ref<GameObject>() : carSpawnPoints[0];
    CarEntrance* door = target ? target->GetComponentInChildren<CarEntrance>(true) : nullptr;
    // The loop below steers the walker itself, so its OnFootDriver is switched off.
    if (activeCharacter)
        if (auto* driver = activeCharacter->GetComponent<OnFootDriver>()) driver->SetEnabled(false);
    float walked = 0;
    // The walk ends when the get-in button shows or after 30 s of game time, so a blocked walker
    // cannot hold up the autopilot.
    while (activeCharacter && door && !(carEnterBtn && carEnterBtn->activeSelf()) && walked < 30) {
        if (auto* motor = activeCharacter->GetComponent<CharacterMotor>()) {
            Vec3 to = door->transform().position() - activeCharacter->transform().position();
            motor->Move(to.Normalized());
        }
        walked += Time::deltaTime();
        co_await Wait::NextFrame();
    }
    // Set by hand because a walk that timed out may not have reached the door volume that normally
    // stores the index.
    selectedCar = 0;
    SelectCar();
}

// The panel is hidden while the camera travels; SetCameraPos shows it again on arrival.
void CharacterSelection::NextCharacter() {
    Show(selectionPanel, false);
    SetCurrentCharacter(current_Character + 1);
    SetCameraPos();
}

void CharacterSelection::PreviousCharacter() {
    Show(selectionPanel, false);
    SetCurrentCharacter(current_Character - 1);
    SetCameraPos();
}

void CharacterSelection::SetCameraPos() {
    // With no camera or no poses there is no move whose end could bring the panel back, so it is
    // shown straight away.
    if (!charSelectionCamera || cameraPos.empty()) {
        Show(selectionPanel, true);
        return;
    }
    size_t i = static_cast<size_t>(std::clamp(current_Character, 0, static_cast<int>(cameraPos.size()) - 1));
    if (!cameraPos[i]) return;
    Ref<CharacterSelection> self(this);
    // A second press during the one-second move replaces it; two moves at once would pull the
    // camera towards different poses.
    Tweens::Kill(charSelectionCamera.get());
    Tweens::Move(charSelectionCamera->transform(), cameraPos[i]->transform().position(), 1.0f)->OnComplete([self] {
        // Only while a driver is still to be picked (not once one walks or the level is over).
        if (self && self->choosing_ && !self->closed_) Show(self->selectionPanel, true);
    });
}

void CharacterSelection::SelectCharacter() {
    if (characters.empty() || cameraPos.empty()) return;
    // current_Character is bounded by the number of camera poses, so it is clamped again here to
    // the number of characters.
    size_t i = static_cast<size_t>(std::clamp(current_Character, 0, static_cast<int>(characters.size()) - 1));
    for (auto& point : charactersSpawnPoints) Show(point, false);
    // EnterChosenCar removes the used car and its spot, which shifts the later ones down. If car 1
    // of three was taken, the door that carried index 2 must now carry 1 to match cars.
    for (size_t k = 0; k < carSpawnPoints.size(); ++k)
        if (carSpawnPoints[k])
            if (auto* entrance = carSpawnPoints[k]->GetComponentInChildren<CarEntrance>(true))
                entrance->index = static_cast<int>(k);
    Pose stand;
    if (i < charactersSpawnPoints.size() && charactersSpawnPoints[i]) {
        stand = {charactersSpawnPoints[i]->transform().position(), charactersSpawnPoints[i]->transform().rotation()};
    }
    // Kept because the spawn point leaves its list below, while ResetPlayerPostion still needs the
    // pose afterwards.
    cachePos = stand;
    // Cleared before the panel is hidden, so a camera move that finishes later does not show it
    // again.
    choosing_ = false;
    Show(charSelectionCamera, false);
    Show(selectionPanel, false);
    Show(characterControl, true);
    Show(carEnterBtn, false);
    if (activeCharacter) GameObject::Destroy(activeCharacter.get());  // the last driver's walker
    activeCharacter = Templates::Instantiate(characters[i], stand.position, stand.rotation);
    // Must come before the erasures, which remove this entry from characters.
    charactersUsed.push_back(characters[i]);
    EraseAt(charactersSpawnPoints, i);
    EraseAt(cameraPos, i);
    EraseAt(characters, i);
    EraseAt(characterNames, i);
    EraseAt(characterTaglines, i);
}

void CharacterSelection::SelectCar() {
    // One press gets in once: the button sleeps a second, and nothing is taken while a fade to
    // the car is under way (the dark moment comes two seconds after the press).
    if (closed_ || !canSelectCar || entering_ || !activeCharacter || !activeCharacter->activeSelf()) return;  // on foot only
    // Refuses an index outside the list and a car that no longer exists before any flag is set, so
    // a refused press does not block the next one.
    if (selectedCar < 0 || selectedCar >= static_cast<int>(cars.size()) || !cars[static_cast<size_t>(selectedCar)])
        return;
    canSelectCar = false;
    entering_ = true;
    Ref<CharacterSelection> self(this);
    Invoke("AllowSelectCar", [self] { if (self) self->canSelectCar = true; }, 1.0f);
    ScreenFades::FadeInOut(this, 2.0f, 1.0f, [self] {
        if (self) self->EnterChosenCar();
    });
}

// Called from SelectCar's fade, some time after the press, so the level may have been lost
// meanwhile; closed_ and the index are checked again. entering_ is cleared first, so that an early
// return does not block later presses.
void CharacterSelection::EnterChosenCar() {
    entering_ = false;
    if (closed_) return;
    size_t i = static_cast<size_t>(selectedCar);
    if (i >= cars.size() || !cars[i]) return;
    GameObject* car = cars[i].get();
    GameObject* point = i < carSpawnPoints.size() ? carSpawnPoints[i].get() : nullptr;

    Show(activeCharacter, false);
    Show(carEnterBtn, false);
    for (auto& p : carSpawnPoints) Show(p, false);
    for (auto& c : cars)
        if (c.get() != car) Show(c, false);
    // Read before activeCar is overwritten. The earlier car goes back to the parked role before
    // the new one becomes the player's, so the two do not hold that role together.
    GameObject* previous = activeCar.get();
    activeCar = car;
    if (gameController) gameController->OnCareerCarChosen(car, point);
    Show(characterControl, false);

    if (previous && previous != car) SetVehicleRole(previous, VehicleRole::Parked);
    SetVehicleRole(car, VehicleRole::Player);
    if (auto* cc = car->GetComponent<CarController>()) {
        if (!cc->engineRunning) cc->StartEngine();
        cc->UnmuteAllSounds();  // the last driver's end muted every car
        VehicleKit::RegisterPlayerVehicle(cc, false, true);  // the countdown hands it over at "GO!"
    }
    if (auto* stunt = car->GetComponent<StuntAnimation>()) stunt->Init();
    vehicle_kit::SetActivePlayerVehicle(car);
    if (NitroManager* nitro = NitroManager::Instance()) nitro->SetPlayer();
    // Done before the countdown starts, since its callback needs the returned action; an empty one
    // means there is nothing to arm.
    std::function<void()> onGo = PrepareLevelTricks(car);
    Show(drivingCamera, false);
    // One countdown for this car: showing the countdown object starts one, which is replaced by
    // ours so that "GO!" also arms the car's launch; after an earlier car it is shown afresh.
    Show(countDownCamera, false);
    Show(countDownCamera, true);
    if (raceStartCountDown) {
        raceStartCountDown->StopCoroutine("CountDown");
        raceStartCountDown->StartCountDown([onGo] {
            VehicleKit::SetControl(VehicleKit::activePlayerVehicle(), true);
            if (onGo) onGo();
        });
    }
    carsUsed.push_back(car->name);
    // Last, because the steps above still use index i. Car and spot go together so that the same
    // index keeps naming a matching pair.
    EraseAt(cars, i);
    EraseAt(carSpawnPoints, i);
}

// Scans the level's devices for two kinds that affect the car itself, sets up the car accordingly
// and returns what to run at "GO!", or an empty function when there is no level data or no launch.
// If several Wheeliee devices exist, the last one's settings count.
std::function<void()> CharacterSelection::PrepareLevelTricks(GameObject* car) {
    const Level_Data* level = gameController ? gameController->CurrentLevelData() : nullptr;
    if (!level) return nullptr;
    bool rightingVolumes = false;
    const nlohmann::ordered_json* launch = nullptr;
    for (const DeviceSetup& d : level->devices) {
        if (d.component == "FixRotationTrigger") rightingVolumes = true;
        if (d.component == "Wheeliee") launch = &d.settings;
    }
    // Where the level rights cars over its gaps, the car leaves it to those volumes.
    if (auto* antiRoll = car->GetComponent<EnforcedAntiRoll>()) antiRoll->fixAutomatically = !rightingVolumes;
    if (!launch) return nullptr;
    // A wheelie launch: the car waits on its handbrake and is armed at "GO!".
    auto* w = car->GetComponent<Wheeliee>();
    if (!w) w = car->AddComponent<Wheeliee>();
    // A setting absent from the level data keeps the value the component already has.
    w->frontForce = launch->value("frontForce", w->frontForce);
    w->multiplierValue = launch->value("multiplierValue", w->multiplierValue);
    w->Groundweightfactor = launch->value("Groundweightfactor", w->Groundweightfactor);
    Ref<Wheeliee> armed(w);
    return [armed] {
        if (armed) armed->StartWheeliee();
    };
}

// Puts the walker back where it was spawned, from inside the fade's callback. The walker is looked
// up there, not at the call, because it may be gone by then. One with a motor is moved through
// Teleport, others by their transform.
void CharacterSelection::ResetPlayerPostion() {
    Ref<CharacterSelection> self(this);
    ScreenFades::FadeInOut(this, 2.0f, 1.0f, [self] {
        if (!self || !self->activeCharacter) return;
        if (auto* motor = self->activeCharacter->GetComponent<CharacterMotor>())
            motor->Teleport(self->cachePos.position, self->cachePos.rotation);
        else
            self->activeCharacter->transform().SetPositionAndRotation(self->cachePos.position,
                                                                      self->cachePos.rotation);
    });
}

void CharacterSelection::ChooseNextCharacter() {
    Orin_AdsManager::HideAdaptiveBanner();
    if (auto* look = GameObject::FindObjectOfType<LookAt>(true))
        if (look->cam) look->cam->SetEnabled(false);
    for (auto& p : charactersSpawnPoints) Show(p, true);
    // The used cars are no longer in this list, so only untaken ones reappear; the car just driven
    // is hidden separately below.
    for (auto& c : cars) Show(c, true);
    for (auto& p : carSpawnPoints) Show(p, true);
    Show(activeCar, false);
    Show(drivingCamera, false);
    Show(charSelectionCamera, true);
    // Must be set before SetCameraPos, whose completion shows the selection panel only while
    // choosing_ is true.
    choosing_ = true;
    // Used characters have been erased, so index 0 is the first one still available.
    SetCurrentCharacter(0);
    SetCameraPos();
    Show(hud, false);
    Orin_AdsManager::ShowBanner();
    // The autopilot plays on like a player after a fall: the next driver takes the next car.
    if (Autopilot::Requested() && GameManager::Instance().GameStatus.empty() && HasCharactersLeft())
        StartCoroutine(AutoChoose(), "AutoChoose");
}

void CharacterSelection::Update() {
    // A level lost while a driver is being chosen (the clock ran out) ends the choice: its screens
    // make way for the failure panel.
    if (GameManager::Instance().GameStatus == "Loose" && !closed_) {
        // Makes this branch run once, and also stops a pending fade from entering a car and a
        // finishing camera move from showing the panel.
        closed_ = true;
        // Otherwise the autopilot would go on moving the walker after the loss.
        StopCoroutine("AutoChoose");
        Show(selectionPanel, false);
        Show(characterControl, false);
        Show(carEnterBtn, false);
        Show(nextBtn, false);
        Show(backBtn, false);
        if (activeCharacter)
            if (auto* motor = activeCharacter->GetComponent<CharacterMotor>()) motor->Stop();
        return;
    }
    if (closed_) return;
    // Paused, the pause menu takes the keys: nothing under it starts getting in.
    if (Time::timeScale() == 0.0f) return;
    // The get-in action (E by default, pad Y) or Enter gets in while the button shows.
    if (carEnterBtn && carEnterBtn->activeInHierarchy() &&
        (InputActions::Pressed(Action::GetIn) || Input::GetKeyDown(Key::Enter)))
        SelectCar();
}

}  // namespace orin
