// A parking level from start to end: the camera flight and the hand-over, the gear selector,
// the hit budget, the bay's progress bar, the result with and without the doubled reward, the
// failure, pause and the way on to the next level.
#include <gtest/gtest.h>

#include "parking_fixture.h"
#include "platform/audio/audio_source.h"
#include "platform/camera_rig/camera_brain.h"
#include "platform/camera_rig/virtual_camera.h"
#include "platform/physics/box_collider.h"
#include "platform/render/camera.h"
#include "platform/ui/slider.h"

#include <filesystem>
#include <fstream>
#include "platform/vehicle/car_audio.h"
#include "platform/vehicle/car_camera.h"

using namespace orin;
using orin::testing::ParkingTest;

namespace {

class ParkingLevelTest : public ParkingTest {};

TEST_F(ParkingLevelTest, FlightShowsTheBayThenHandsTheCarOverThroughTheGears) {
    ASSERT_TRUE(Open(1));
    EXPECT_TRUE(HasEvent("parking_mode_1_started", "started"));
    CarController* car = Car();
    ASSERT_NE(car, nullptr);
    EXPECT_FALSE(car->canControl);
    EXPECT_EQ(car->maxspeed, 50);
    EXPECT_EQ(car->totalGears, 3);
    EXPECT_EQ(car->driveType, DriveType::FWD);
    EXPECT_TRUE(controller->parking_UI.FadeScreen->activeSelf());
    EXPECT_FALSE(controller->mobileDrag->activeSelf());

    // The brain shows the bay, then blends to the view behind the car.
    Seconds(1.2);
    CameraBrain* brain = controller->brain.get();
    ASSERT_NE(brain, nullptr);
    EXPECT_TRUE(brain->enabled());
    ASSERT_NE(brain->ActiveVirtualCamera(), nullptr);
    EXPECT_EQ(brain->ActiveVirtualCamera()->gameObject()->name, "BayCamera");
    EXPECT_FALSE(controller->drivingCam->GetComponent<CarCamera>()->enabled());
    Seconds(1.0);
    EXPECT_EQ(brain->ActiveVirtualCamera()->gameObject()->name, "StartCamera");
    EXPECT_TRUE(brain->IsBlending());
    EXPECT_FALSE(controller->parking_UI.GearBox->activeSelf());
    EXPECT_FALSE(controller->flightEnded());

    // 6.6 s after the start the driving camera has the car and the gears are shown.
    ASSERT_TRUE(WaitForHandOver());
    EXPECT_FALSE(brain->enabled());
    EXPECT_TRUE(controller->drivingCam->GetComponent<CarCamera>()->enabled());
    EXPECT_TRUE(controller->parking_UI.GearBox->activeSelf());
    EXPECT_TRUE(controller->mobileDrag->activeSelf());
    EXPECT_FALSE(controller->parking_UI.FadeScreen->activeSelf());
    EXPECT_FALSE(car->canControl);  // neutral until a gear is chosen

    GearSelector* gear = Gear();
    ASSERT_NE(gear, nullptr);
    struct Step {
        int position;
        bool control;
        int carGear;
        bool neutral;
    };
    const Step steps[] = {{0, true, 0, false}, {1, false, 0, true}, {2, true, -1, false}, {0, true, 0, false}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.position);
        gear->Select(s.position);
        Frames(1);
        EXPECT_EQ(gear->gearDirection, s.position);
        EXPECT_EQ(car->canControl, s.control);
        EXPECT_EQ(car->NGear, s.neutral);
        if (!s.neutral) {
            EXPECT_EQ(car->currentGear, s.carGear);
        }
        EXPECT_TRUE(car->semiAutomaticGear);
    }
    EXPECT_FALSE(controller->parking_UI.GearBox->transform().Find("HandPointer")->gameObject()->activeSelf());
    // Moving within drive's own stretch changes nothing.
    car->canControl = false;
    controller->parking_UI.GearBox->GetComponent<GearSelector>()->gearSlider->SetValue(0.0f);
    Frames(1);
    EXPECT_FALSE(car->canControl);
}

TEST_F(ParkingLevelTest, ThreeHitsAreAllowedAndTheFourthFails) {
    SaveWith(500);
    ASSERT_TRUE(Open(4));
    ASSERT_TRUE(WaitForHandOver());
    Gear()->Select(0);
    ParkingDetectionScript* det = Detector();
    Text* counter = controller->parking_UI.hitCounter.get();
    EXPECT_EQ(counter->text, "3");
    det->RegisterHit("Untagged");  // the ground, a kerb of no one's
    EXPECT_EQ(controller->totalhits, 3);
    for (int i = 2; i >= 0; --i) {
        det->RegisterHit(i % 2 ? "Hurdle" : "Vehicle");
        EXPECT_EQ(controller->totalhits, i);
        EXPECT_EQ(counter->text, std::to_string(i));
    }
    Seconds(3);
    EXPECT_FALSE(controller->levelFailedFlag);
    EXPECT_FALSE(controller->parking_UI.LevelFailPanel->activeSelf());
    EXPECT_TRUE(Car()->canControl);
    auto* carSounds = controller->player->GetComponent<CarAudio>();
    ASSERT_TRUE(carSounds);
    EXPECT_TRUE(carSounds->engineSource()->isPlaying()) << "the car is heard while it is parked in";
    EXPECT_TRUE(carSounds->crashClip.empty()) << "knocks are the lot's own sound";

    det->RegisterHit("Hurdle");
    EXPECT_TRUE(controller->levelFailedFlag);
    EXPECT_EQ(controller->totalhits, 0);
    EXPECT_EQ(counter->text, "0");
    EXPECT_FALSE(Car()->canControl);
    EXPECT_TRUE(controller->player->GetComponent<Rigidbody>()->isKinematic);
    const int lose = controller->parking_Level_Props[3].loseReward;
    EXPECT_EQ(SaveData::Instance().Coins, 500 + lose);
    EXPECT_FALSE(controller->parking_UI.LevelFailPanel->activeSelf());  // after the lose delay
    Seconds(controller->GameLooseDelay + 0.1);
    EXPECT_TRUE(controller->parking_UI.LevelFailPanel->activeSelf());
    EXPECT_FALSE(carSounds->engineSource()->isPlaying()) << "the level is over: the engine stops";
    EXPECT_TRUE(HasEvent("parking_mode_4_failed", "completed"));
    EXPECT_EQ(controller->parking_UI.failtotalCoins->text, std::to_string(500 + lose));

    // Nothing counts any more.
    det->RegisterHit("Vehicle");
    EXPECT_EQ(controller->totalhits, 0);
    EXPECT_EQ(EventCount("parking_mode_4_failed"), 1);

    // The failure wrote nothing; the lose reward goes to the file with the next save.
    EXPECT_EQ(SaveFile()["Coins"], 500);
    Orin_SaveLoad::SaveProgress();
    EXPECT_EQ(SaveFile()["Coins"], 500 + lose);

    // Nor does the bay: a failed level's car never parks.
    GameObject* s = Sensor();
    controller->player->transform().SetPositionAndRotation(s->transform().position() - s->transform().forward() * 1.9f,
                                                           s->transform().rotation());
    Seconds(5.0);
    EXPECT_FALSE(Detector()->isParked);
    EXPECT_FALSE(controller->completionStarted());
    EXPECT_EQ(SaveData::Instance().Coins, 500 + lose);

    // Keyboard players retry from the failure panel with Enter.
    Input::FeedKey(Key::Enter, true);
    Frames(1);
    Input::FeedKey(Key::Enter, false);
    Frames(1);
    EXPECT_TRUE(HasEvent("parking_mode_to_replay_level", "completed"));
    EXPECT_TRUE(controller->parking_UI.LoadingPanel->activeSelf());
}

TEST_F(ParkingLevelTest, OneCollisionCountsOnce) {
    ASSERT_TRUE(Open(1));
    ASSERT_TRUE(WaitForHandOver());
    // A barrier right in front of the car; drive into it and keep pushing.
    Transform& t = controller->player->transform();
    GameObject* wall = GameObject::Create("TestBarrier");
    wall->tag = "Hurdle";
    wall->transform().SetPositionAndRotation(t.position() + t.forward() * 5.0f, t.rotation());
    wall->AddComponent<BoxCollider>(Vec3{4, 1.2f, 0.5f}, Vec3{0, 0.6f, 0});
    Gear()->Select(0);
    CarController* car = Car();
    car->externalController = true;
    car->throttleInput = 0.6f;
    car->handbrakeInput = 0;
    Seconds(5);
    EXPECT_LT(car->speed, 3.0f);  // standing against it
    EXPECT_LT(Vec3::Distance(t.position(), wall->transform().position()), 2.6f);
    EXPECT_EQ(controller->totalhits, 2);
}

TEST_F(ParkingLevelTest, TheBayFillsOnlyWhileTheCarIsInItAndParksOnce) {
    SaveWith(1000, 1);
    RewardedReady(false);
    ASSERT_TRUE(Open(1));
    ASSERT_TRUE(WaitForHandOver());
    Gear()->Select(0);
    EXPECT_FALSE(BarShown());
    EXPECT_FLOAT_EQ(Fill(), 0.0f);

    PutCarInBay();
    Frames(2);
    EXPECT_TRUE(BarShown());
    auto* rb = controller->player->GetComponent<Rigidbody>();
    EXPECT_TRUE(rb->isKinematic);  // stopped where it touched
    EXPECT_FALSE(controller->mobileDrag->activeSelf());
    Seconds(2.0);  // 100 physics steps
    EXPECT_NEAR(Fill(), 0.5f, 0.03f);

    // Out before the bar is full: the bar goes, the progress stays, nothing completes.
    PutCarAwayFromBay();
    Frames(2);
    float kept = Fill();
    EXPECT_FALSE(BarShown());
    Seconds(4.0);
    EXPECT_FLOAT_EQ(Fill(), kept);
    EXPECT_FALSE(Detector()->isParked);
    EXPECT_FALSE(controller->completionStarted());

    // Back in (after three hits: the bar still fills): it goes on from where it was.
    for (int i = 0; i < 3; ++i) Detector()->RegisterHit("Hurdle");
    PutCarInBay();
    Seconds(1.0);
    EXPECT_GT(Fill(), kept);
    ASSERT_TRUE(StepUntil([&] { return Detector()->isParked; }, 60 * 4));
    EXPECT_FLOAT_EQ(Fill(), 1.0f);
    EXPECT_TRUE(controller->completionStarted());
    EXPECT_FALSE(GameObject::Find("All Audio Sources") && GameObject::Find("All Audio Sources")->activeInHierarchy());
    // A hit once parked changes nothing.
    Detector()->RegisterHit("Vehicle");
    EXPECT_EQ(controller->totalhits, 0);
    EXPECT_FALSE(controller->levelFailedFlag);

    Seconds(controller->GameWinDelay + 1.5);
    GameObject* panel = controller->parking_UI.LevelCompletePanel.get();
    ASSERT_TRUE(panel->activeSelf());
    EXPECT_EQ(controller->parking_UI.completePanelTitle->text, "LEVEL COMPLETE");
    const int win = controller->parking_Level_Props[0].winReward;
    Seconds(2.0);  // the counters count up
    EXPECT_EQ(controller->parking_UI.levelRewardCoins->text, std::to_string(win));
    EXPECT_EQ(controller->parking_UI.completetotalCoins->text, std::to_string(1000 + win));
    EXPECT_EQ(SaveFile()["Coins"], 1000 + win);
    EXPECT_EQ(SaveFile()["ParkingModeLevel"], 2);
    EXPECT_EQ(EventCount("parking_mode_1_completed"), 1);
    EXPECT_EQ(Prefs::GetInt("IsLevelCompleteADShown", 0), 1);
}

struct RewardCase {
    const char* name;
    bool adReady;
    bool adPays;
    int level;
    int savedProgress;
    int multiplier;
    int progressAfter;
    const char* title;
    bool nextShown;
    const char* event;  // logged only when the reward was not doubled
};

class ParkingRewardTest : public ParkingTest, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(ParkingRewardTest, PaysTheLevelRewardOnceAndOpensTheNextLevel) {
    const RewardCase& c = GetParam();
    SaveWith(1000, c.savedProgress);
    RewardedReady(c.adReady);
    ASSERT_TRUE(Open(c.level));
    ASSERT_TRUE(WaitForHandOver());
    const int win = controller->parking_Level_Props[static_cast<size_t>(c.level - 1)].winReward;
    controller->LevelComplete();
    controller->LevelComplete();  // a second full bar starts nothing more
    Seconds(controller->GameWinDelay + 0.05);
    if (c.adReady) {
        ASSERT_TRUE(controller->CountdownForRewardedInterAd->activeSelf());
        EXPECT_EQ(controller->CountdownText->text, "Ad Starting In 03");
        Seconds(2.0);
        EXPECT_EQ(controller->CountdownText->text, "Ad Starting In 01");
        Seconds(1.1);
        ASSERT_EQ(Shown("DoubleRereward"), 1);
        if (c.adPays) {
            ASSERT_TRUE(PayReward());
            Frames(1);
            ASSERT_TRUE(controller->rewardedInterSuccessPopUp->activeSelf());
            EXPECT_FALSE(controller->parking_UI.LevelCompletePanel->activeSelf());
            controller->CloseSuccessPanel();
        }
        Seconds(1.5);
    }
    ASSERT_TRUE(controller->parking_UI.LevelCompletePanel->activeSelf());
    Seconds(2.5);
    EXPECT_EQ(controller->rewardMultiplayier, c.multiplier);
    EXPECT_EQ(controller->parking_UI.levelRewardCoins->text, std::to_string(win * c.multiplier));
    EXPECT_EQ(SaveData::Instance().Coins, 1000 + win * c.multiplier);
    EXPECT_EQ(SaveFile()["Coins"], 1000 + win * c.multiplier);
    EXPECT_EQ(SaveFile()["ParkingModeLevel"], c.progressAfter);
    EXPECT_EQ(controller->parking_UI.completePanelTitle->text, c.title);
    EXPECT_EQ(controller->parking_UI.completeNextBtn->activeSelf(), c.nextShown);
    EXPECT_EQ(EventCount(c.event), c.multiplier == 1 ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Results, ParkingRewardTest,
    ::testing::Values(RewardCase{"NoAdFirstLevel", false, false, 1, 1, 1, 2, "LEVEL COMPLETE", true, "parking_mode_1_completed"},
                      RewardCase{"AdDoubles", true, true, 2, 2, 2, 3, "LEVEL COMPLETE", true, "parking_mode_2_completed"},
                      RewardCase{"AdClosedEarly", true, false, 3, 3, 1, 4, "LEVEL COMPLETE", true, "parking_mode_3_completed"},
                      RewardCase{"ReplayedLevelKeepsProgress", false, false, 1, 5, 1, 5, "LEVEL COMPLETE", true,
                                 "parking_mode_1_completed"},
                      RewardCase{"LastLevel", false, false, 30, 30, 1, 30, "GAME COMPLETE", false, "parking_mode_completed"}),
    [](const ::testing::TestParamInfo<RewardCase>& info) { return std::string(info.param.name); });

TEST_F(ParkingLevelTest, PauseStopsTimeAndResumingAsksForItsInterstitial) {
    direct->interstitialReady = mediation->interstitialReady = true;
    // The shipped switches keep this placement off; a remote document can turn it on.
    RemoteConfigManager::Instance()->SetCustomBoolPlaceholder(AD_Placeholders::ResumeBtn, 1);
    ASSERT_TRUE(Open(2));
    ASSERT_TRUE(WaitForHandOver());
    controller->PauseGame();
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_TRUE(controller->parking_UI.LevelPausePanel->activeSelf());
    EXPECT_TRUE(controller->timerPaused);
    EXPECT_EQ(Shown("Load Scene"), 0);
    Input::FeedKey(Key::Escape, true);
    Frames(1);
    Input::FeedKey(Key::Escape, false);
    Frames(1);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(controller->parking_UI.LevelPausePanel->activeSelf());
    EXPECT_FALSE(controller->timerPaused);
    EXPECT_EQ(Shown("Load Scene"), 1);
}

TEST_F(ParkingLevelTest, NextLevelOpensTheFollowingLevel) {
    ASSERT_TRUE(Open(5));
    ASSERT_TRUE(WaitForHandOver());
    controller->NextLevel();
    controller->NextLevel();  // a second press while the next level loads
    EXPECT_TRUE(controller->parking_UI.LoadingPanel->activeSelf());
    EXPECT_TRUE(HasEvent("parking_mode_to_next_level", "completed"));
    EXPECT_EQ(GameManager::Instance().CurrentLevel, 6);
    ASSERT_TRUE(StepUntil([] { return GameObject::Find("Level6") != nullptr; }, 60 * 8));
    EXPECT_EQ(SceneManager::ActiveSceneName(), "MyParkingMode");
}

}  // namespace

namespace {

// A damaged level file on the device: the level still opens, with a readable level's lot in its
// place, never as an empty lot with the car standing in the bay.
TEST_F(ParkingLevelTest, ABrokenLevelFileIsNeverPlayedAsAnEmptyLot) {
    const std::filesystem::path shipped = Resources::dataRoot();
    const std::filesystem::path copy = dataDir / "data-copy";
    std::filesystem::copy(shipped, copy, std::filesystem::copy_options::recursive);
    {
        std::ofstream out(copy / ParkingLevel::ResourceName(2), std::ios::trunc);
        out << "{ \"level\": 2, \"spawn\": ";  // cut off mid-write
    }
    Resources::SetDataRoot(copy);
    Log::StartCapture();
    ParkingGameController* c = Open(2);
    Resources::SetDataRoot(shipped);
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(Log::CapturedContains("Parking level 2 cannot be read"));
    ASSERT_NE(GameObject::Find("Level2"), nullptr);
    GameObject* sensor = Sensor();
    ASSERT_NE(sensor, nullptr);
    // The car starts well away from the bay and is not parked by standing still.
    EXPECT_GT(Vec3::Distance(controller->player->transform().position(), sensor->transform().position()), 8.0f);
    ASSERT_TRUE(WaitForHandOver());
    Seconds(2.0);
    EXPECT_FALSE(Detector()->isParked);
    EXPECT_EQ(controller->parking_Level_Props.size(), 30u);
}

}  // namespace

TEST_F(ParkingLevelTest, SwitchingAwayFromTheWindowPausesTheLevelOnce) {
    ASSERT_TRUE(Open(1));
    ASSERT_TRUE(WaitForHandOver());
    Engine::Get().BroadcastApplicationFocus(false);
    EXPECT_TRUE(controller->timerPaused);
    EXPECT_TRUE(controller->parking_UI.LevelPausePanel->activeSelf());
    EXPECT_EQ(Time::timeScale(), 0.0f);
    Engine::Get().BroadcastApplicationFocus(false);  // a second notice does not unpause the clock
    EXPECT_TRUE(controller->timerPaused);
}
