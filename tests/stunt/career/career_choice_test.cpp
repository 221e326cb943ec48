#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "content/service_objects.h"
#include "core/game_manager.h"
#include "core/screen_fader.h"
#include "platform/character/character_motor.h"
#include "platform/engine/launch_options.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_automation.h"
#include "platform/audio/audio_source.h"
#include "platform/vehicle/car_audio.h"
#include "stunt/career/car_entrance.h"
#include "stunt/career/character_selection.h"
#include "stunt/level_fail_trigger.h"
#include "stunt/orin_game_controller.h"
#include "stunt/tricks/enforced_anti_roll.h"
#include "stunt/tricks/stunt_animation.h"
#include "test_support.h"

using namespace orin;

namespace {

// Career level N opened as a player would reach it from the level selection.
class CareerChoiceTest : public orin::testing::SceneTest {
protected:
    void Open(int level) {
        auto& gm = GameManager::Instance();
        gm.sessionStatus = 1;
        gm.currentGameMode = GameMode::CAREER;
        gm.CurrentLevel = level;
        gm.CurrentPlayer = 0;
        SceneManager::LoadScene("GamePlay");
        Step(2);
        c = GameObject::FindObjectOfType<Orin_GameController>(true);
        ASSERT_TRUE(c);
    }
    // Opens the level, watches the overview start and ends it with "Play".
    void OpenToChoice(int level = 1) {
        Open(level);
        ASSERT_TRUE(StepUntil([&] { return c->rampOverviewCamera && c->rampOverviewCamera->activeSelf(); }, 300));
        ASSERT_TRUE(c->Game_Elements.overViewEndBtn && c->Game_Elements.overViewEndBtn->activeSelf());
        c->EndOverViewCutscene();
        sel = dynamic_cast<CharacterSelection*>(c->characterSelection.get());
        ASSERT_TRUE(sel);
        ASSERT_TRUE(StepUntil([&] { return sel->carsSpawned; }, 300));
        EXPECT_FALSE(c->rampOverviewCamera->activeSelf());
    }
    CharacterMotor* Walker() { return sel->activeCharacter ? sel->activeCharacter->GetComponent<CharacterMotor>() : nullptr; }
    // Puts the walking driver in the door volume of the car at position i of the offered cars.
    void StepInto(size_t i) {
        ASSERT_LT(i, sel->carSpawnPoints.size());
        auto* door = sel->carSpawnPoints[i]->GetComponentInChildren<CarEntrance>(true);
        ASSERT_TRUE(door);
        ASSERT_TRUE(Walker());
        Vec3 p = door->transform().position();
        Walker()->Teleport({p.x, sel->carSpawnPoints[i]->transform().position().y, p.z}, Quat::Identity());
        ASSERT_TRUE(StepUntil([&] { return sel->carEnterBtn->activeSelf(); }, 60));
        EXPECT_EQ(sel->selectedCar, static_cast<int>(i));
    }
    // From pressing "get in" to sitting in the car (the fade's dark moment).
    void WaitUntilSeated() { ASSERT_TRUE(StepUntil([&] { return !sel->entering(); }, 400)); }

    Orin_GameController* c = nullptr;
    CharacterSelection* sel = nullptr;
};

TEST_F(CareerChoiceTest, EnterPressedTwiceWithinASecondEntersOnce) {
    OpenToChoice();
    sel->SelectCharacter();
    StepInto(0);
    const size_t offered = sel->cars.size();
    GameObject* first = sel->cars[0].get();
    GameObject* second = sel->cars[1].get();
    sel->SelectCar();
    Step(30);         // half a second
    sel->SelectCar();  // within the second: ignored
    Step(42);         // 1.2 s: the button is awake again, but the car is being entered
    sel->SelectCar();
    WaitUntilSeated();
    Step(120);
    sel->SelectCar();  // sitting in the car now: nothing left to enter from here
    Step(200);
    EXPECT_EQ(sel->carsUsed.size(), 1u);
    EXPECT_EQ(sel->cars.size(), offered - 1);
    EXPECT_EQ(c->player.get(), first);
    EXPECT_TRUE(first->activeSelf());
    EXPECT_FALSE(second->activeSelf());  // the other cars are put away
    EXPECT_EQ(first->tag, "Player");
    EXPECT_FALSE(sel->activeCharacter->activeSelf());
    EXPECT_FALSE(sel->carEnterBtn->activeSelf());
    EXPECT_FALSE(sel->characterControl->activeSelf());
    EXPECT_EQ(c->StarsCatched(), 0);
    // The car is ready for the level's tricks: bound to the spectator camera, righted over gaps.
    EXPECT_TRUE(first->GetComponent<StuntAnimation>()->isInitialised);
    EXPECT_FALSE(first->GetComponent<EnforcedAntiRoll>()->fixAutomatically);
}

TEST_F(CareerChoiceTest, NoDriverOrCarIsOfferedTwiceInOneLevel) {
    OpenToChoice();
    const size_t drivers = sel->characters.size();
    const size_t parked = sel->cars.size();
    ASSERT_GE(drivers, 2u);
    ASSERT_GE(parked, 2u);
    std::set<std::string> usedDrivers;
    std::set<GameObject*> usedCars;
    size_t rounds = std::min(drivers, parked);
    for (size_t round = 0; round < rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // What is offered now leaves out everything used before.
        for (const auto& t : sel->characters) EXPECT_FALSE(usedDrivers.count(t)) << t;
        for (auto& car : sel->cars) {
            EXPECT_FALSE(usedCars.count(car.get()));
            EXPECT_TRUE(car->activeSelf());
        }
        EXPECT_EQ(sel->characters.size(), drivers - round);
        EXPECT_EQ(sel->cars.size(), parked - round);
        for (GameObject* used : usedCars) EXPECT_FALSE(used->activeSelf());

        // Look along the line-up, then take the driver shown and the last car.
        sel->NextCharacter();
        Step(70);
        const std::string driver = sel->characters[static_cast<size_t>(sel->currentCharacter())];
        sel->SelectCharacter();
        ASSERT_TRUE(sel->activeCharacter);
        EXPECT_EQ(sel->activeCharacter->tag, "Character");
        usedDrivers.insert(driver);
        size_t pick = sel->cars.size() - 1;
        GameObject* car = sel->cars[pick].get();
        StepInto(pick);
        sel->SelectCar();
        WaitUntilSeated();
        EXPECT_EQ(c->player.get(), car);
        usedCars.insert(car);
        Step(30);
        if (!sel->HasCharactersLeft()) break;
        // After the result the next driver chooses.
        c->ChooseNextCharacter();
        ASSERT_TRUE(StepUntil([&] { return sel->selectionPanel->activeSelf(); }, 400));
        EXPECT_EQ(sel->currentCharacter(), 0);
        EXPECT_FALSE(car->activeSelf());
    }
    std::set<std::string> distinct(sel->charactersUsed.begin(), sel->charactersUsed.end());
    EXPECT_EQ(distinct.size(), sel->charactersUsed.size());
    std::set<std::string> distinctCars(sel->carsUsed.begin(), sel->carsUsed.end());
    EXPECT_EQ(distinctCars.size(), sel->carsUsed.size());
}

// The end of a driver's run silences every car; the next driver's car is heard again.
TEST_F(CareerChoiceTest, TheNextDriversCarIsHeardAfterTheLastDriversRun) {
    OpenToChoice();
    sel->SelectCharacter();
    StepInto(0);
    sel->SelectCar();
    WaitUntilSeated();
    Step(30);
    GameObject* first = c->player.get();
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->GetComponent<CarAudio>()->engineSource()->isPlaying());
    for (auto& parked : sel->cars) EXPECT_FALSE(parked->GetComponent<CarAudio>()->engineSource()->isPlaying()) << "engine off";
    auto& gm = GameManager::Instance();
    for (int i = 0; i < 20 && gm.GameStatus.empty(); ++i) gm.TaskComplete();
    ASSERT_FALSE(gm.GameStatus.empty());
    Step(5);
    EXPECT_FALSE(first->GetComponent<CarAudio>()->engineSource()->isPlaying()) << "the run is over";
    ASSERT_TRUE(sel->HasCharactersLeft());
    c->ChooseNextCharacter();
    ASSERT_TRUE(StepUntil([&] { return sel->selectionPanel->activeSelf(); }, 400));
    sel->SelectCharacter();
    StepInto(0);
    GameObject* next = sel->cars[0].get();
    sel->SelectCar();
    WaitUntilSeated();
    Step(30);
    ASSERT_EQ(c->player.get(), next);
    EXPECT_TRUE(next->GetComponent<CarAudio>()->engineSource()->isPlaying()) << "the next driver's engine is heard";
}

TEST_F(CareerChoiceTest, ArrowsFollowTheLineUpAndTheCameraSlidesToEachDriver) {
    OpenToChoice();
    ASSERT_TRUE(StepUntil([&] { return sel->selectionPanel->activeSelf(); }, 120));
    EXPECT_FALSE(sel->backBtn->activeSelf());
    EXPECT_TRUE(sel->nextBtn->activeSelf());
    const int last = static_cast<int>(sel->cameraPos.size()) - 1;
    for (int i = 1; i <= last; ++i) {
        sel->NextCharacter();
        EXPECT_FALSE(sel->selectionPanel->activeSelf());  // hidden while the camera moves
        Step(70);
        EXPECT_TRUE(sel->selectionPanel->activeSelf());
        EXPECT_NEAR(Vec3::Distance(sel->charSelectionCamera->transform().position(),
                                   sel->cameraPos[static_cast<size_t>(i)]->transform().position()),
                    0, 0.01f);
        EXPECT_EQ(sel->nameText->text, sel->characterNames[static_cast<size_t>(i)]);
    }
    EXPECT_FALSE(sel->nextBtn->activeSelf());
    EXPECT_TRUE(sel->backBtn->activeSelf());
    sel->SetCurrentCharacter(last + 1);  // past the end: back to the first
    EXPECT_EQ(sel->currentCharacter(), 0);
    sel->SetCurrentCharacter(-1);
    EXPECT_EQ(sel->currentCharacter(), 0);
}

TEST_F(CareerChoiceTest, AFallOnFootPutsTheDriverBackAndAFallInTheCarBringsTheNextDriver) {
    OpenToChoice();
    sel->SelectCharacter();
    Step(5);
    const Vec3 start = sel->cachePos.position;
    auto* fall = GameObject::FindObjectOfType<LevelFailTrigger>();
    ASSERT_TRUE(fall);
    // Walk off the deck into the sea's fall volume.
    Walker()->Teleport(fall->transform().position(), Quat::Identity());
    ASSERT_TRUE(StepUntil([&] { return Vec3::Distance(sel->activeCharacter->transform().position(), start) < 0.5f; }, 400));
    EXPECT_TRUE(GameManager::Instance().GameStatus.empty());

    StepInto(0);
    sel->SelectCar();
    WaitUntilSeated();
    GameObject* car = c->player.get();
    ASSERT_TRUE(car);
    Step(60);
    car->GetComponent<Rigidbody>()->SetPosition(fall->transform().position());
    ASSERT_TRUE(StepUntil([&] { return sel->selectionPanel->activeSelf(); }, 600));
    EXPECT_NE(GameManager::Instance().GameStatus, "Loose");
    EXPECT_FALSE(car->activeSelf());
    EXPECT_EQ(sel->charactersUsed.size(), 1u);
    EXPECT_EQ(sel->cars.size() + 1, sel->carSpawnPoints.size() + 1);
}

TEST_F(CareerChoiceTest, ALevelLostWhileChoosingPutsTheChoiceAway) {
    OpenToChoice();
    ASSERT_TRUE(StepUntil([&] { return sel->selectionPanel->activeSelf(); }, 120));
    sel->SelectCharacter();
    StepInto(0);
    GameManager::Instance().GameLoose(0);  // the clock ran out on foot
    Step(2);
    EXPECT_FALSE(sel->carEnterBtn->activeSelf());
    EXPECT_FALSE(sel->characterControl->activeSelf());
    EXPECT_FALSE(sel->selectionPanel->activeSelf());
    sel->SelectCar();
    Step(200);
    EXPECT_EQ(c->player.get(), nullptr);  // too late to get in
}

// The level's clock starts when a driver's car is handed over at "GO!": watching the overview,
// choosing and walking cost nothing, and the next driver (after a fall) gets the whole time too.
TEST_F(CareerChoiceTest, TheClockStartsAtGoAndEveryDriverGetsTheWholeTime) {
    Open(1);
    ASSERT_TRUE(StepUntil([&] { return c->rampOverviewCamera && c->rampOverviewCamera->activeSelf(); }, 300));
    Step(60 * 20);  // a long look at the course
    const Level_Data* level = c->CurrentLevelData();
    ASSERT_TRUE(level);
    const float full = static_cast<float>(level->minutes * 60 + level->seconds);
    EXPECT_FALSE(c->LevelClockRunning());
    c->EndOverViewCutscene();
    sel = dynamic_cast<CharacterSelection*>(c->characterSelection.get());
    ASSERT_TRUE(sel);
    ASSERT_TRUE(StepUntil([&] { return sel->carsSpawned && sel->selectionPanel->activeSelf(); }, 300));
    sel->SelectCharacter();
    Step(60 * 4);
    StepInto(0);
    sel->SelectCar();
    WaitUntilSeated();
    auto* first = c->player->GetComponent<CarController>();
    ASSERT_TRUE(first);
    EXPECT_FALSE(c->LevelClockRunning()) << "the countdown is not the player's time";
    ASSERT_TRUE(StepUntil([&] { return first->canControl; }, 60 * 15));
    EXPECT_TRUE(c->LevelClockRunning());
    EXPECT_GE(c->LevelTime, full - 1.0f);
    Step(60 * 3 + 30);
    EXPECT_NEAR(c->LevelTime, full - 4.0f, 0.01f);

    // A fall hands the level to the next driver: the clock waits while they choose.
    auto* fall = GameObject::FindObjectOfType<LevelFailTrigger>();
    ASSERT_TRUE(fall);
    c->player->GetComponent<Rigidbody>()->SetPosition(fall->transform().position());
    ASSERT_TRUE(StepUntil([&] { return sel->selectionPanel->activeSelf(); }, 600));
    ASSERT_TRUE(GameManager::Instance().GameStatus.empty());
    EXPECT_FALSE(c->LevelClockRunning());
    const float waiting = c->LevelTime;
    Step(60 * 5);
    EXPECT_EQ(c->LevelTime, waiting);
    sel->SelectCharacter();
    Step(5);
    StepInto(0);
    sel->SelectCar();
    WaitUntilSeated();
    auto* second = c->player->GetComponent<CarController>();
    ASSERT_TRUE(second && second != first);
    ASSERT_TRUE(StepUntil([&] { return second->canControl; }, 60 * 15));
    EXPECT_GE(c->LevelTime, full - 1.0f) << "the next driver gets the whole time";
    Step(60 * 2 + 30);
    EXPECT_NEAR(c->LevelTime, full - 3.0f, 0.01f) << "and their clock runs";
}

// Paused over the overview or the driver choice, the pause menu lies on top: what it covers
// cannot be pressed, and its own buttons can.
TEST_F(CareerChoiceTest, ThePauseMenuLiesOverTheCareerScreensAndTakesTheirPresses) {
    Open(1);
    ASSERT_TRUE(StepUntil([&] { return c->rampOverviewCamera && c->rampOverviewCamera->activeSelf(); }, 300));
    const std::string play = "CareerCanvas/CareerScreen/OverViewEndBtn/PlayButton";
    const std::string drive = "CareerCanvas/CareerScreen/SelectionPanel/SelectButton";
    const std::string menu = "StuntOverlay/OverlayScreen/PauseMenu/Card/";
    auto pause = [&] {
        c->Game_Elements.PauseMenu->SetActive(true);  // as the pause key opens it
        c->PauseGame();
        Step(1);
    };
    // The preparation cover goes first: nothing of the overview is drawn over it.
    EXPECT_FALSE(ui::WhyNotPressable(play).empty());
    ASSERT_TRUE(StepUntil([&] { return ui::WhyNotPressable(play).empty(); }, 300)) << ui::WhyNotPressable(play);
    pause();
    EXPECT_FALSE(ui::WhyNotPressable(play).empty()) << "the overview's PLAY is under the pause menu";
    for (const char* b : {"ResumeBtn", "RetryBtn", "HomeBtn"}) EXPECT_TRUE(ui::WhyNotPressable(menu + b).empty()) << b;
    ASSERT_TRUE(ui::PressByPath(menu + "ResumeBtn"));
    Step(1);
    ASSERT_TRUE(ui::PressByPath(play));
    sel = dynamic_cast<CharacterSelection*>(c->characterSelection.get());
    ASSERT_TRUE(sel);
    ASSERT_TRUE(StepUntil([&] { return sel->carsSpawned && sel->selectionPanel->activeSelf(); }, 300));
    ASSERT_TRUE(ui::WhyNotPressable(drive).empty()) << ui::WhyNotPressable(drive);
    pause();
    EXPECT_FALSE(ui::WhyNotPressable(drive).empty()) << "the driver card is under the pause menu";
    EXPECT_TRUE(ui::WhyNotPressable(menu + "HomeBtn").empty()) << ui::WhyNotPressable(menu + "HomeBtn");
    // On foot at a car's door, paused: the get-in key waits for the game to go on.
    ASSERT_TRUE(ui::PressByPath(menu + "ResumeBtn"));
    Step(1);
    sel->SelectCharacter();
    StepInto(0);
    pause();
    Input::FeedKey(Key::E, true);
    Step(1);
    Input::FeedKey(Key::E, false);
    Step(1);
    EXPECT_FALSE(sel->entering()) << "no getting in under the pause menu";
}

// Getting into the car: the screen goes dark once, and from the dark moment on it only clears;
// the countdown that starts in the dark does not darken it again.
TEST_F(CareerChoiceTest, TheScreenOnlyClearsFromTheDarkMomentThroughTheCountdownsStart) {
    ServiceObjects services = BuildServiceObjects();
    ASSERT_TRUE(services.fader && services.fader->_image);
    Step(2);
    OpenToChoice();
    ASSERT_TRUE(StepUntil([&] { return sel->selectionPanel->activeSelf(); }, 120));
    sel->SelectCharacter();
    StepInto(0);
    sel->SelectCar();
    WaitUntilSeated();
    Image* cover = services.fader->_image.get();
    auto darkness = [&] { return cover->enabled() ? cover->color.a : 0.0f; };
    float last = darkness();
    EXPECT_GT(last, 0.9f) << "seated in the dark";
    // Until the countdown's first camera cut (three seconds after "3").
    for (int i = 0; i < 60 * 3; ++i) {
        Step(1);
        float now = darkness();
        ASSERT_LE(now, last + 1e-4f) << "the screen darkened again " << i << " frames after the dark moment";
        last = now;
    }
    EXPECT_LT(last, 0.05f) << "and is clear for the countdown";
}

}  // namespace
