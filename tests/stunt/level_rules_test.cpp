// The rules of a stunt level as a player meets them: a lost level stays lost, the clocks start at
// "GO!", the pause holds the level's sounds, the pause menu's buttons request one ad a press,
// and nitro is heard while it burns.
#include <gtest/gtest.h>

#include "core/enum_text.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/collider.h"
#include "platform/ui/ui_automation.h"
#include "stunt/target.h"
#include "stunt/vehicle_nitro.h"
#include "stunt_level_fixture.h"

namespace orin {
namespace {

using testing::StuntLevelTest;

// These tests open a level, bring about the event directly through the controller, a trigger or a
// button path, and then check the result on screen and, where it matters, in the save.
class LevelRulesTest : public StuntLevelTest {
protected:
    // The finish gate meeting the player's car, as a drive through it would.
    void DriveThroughTheFinish() {
        // The trigger is called by hand with one of the car's colliders, so the result depends on
        // the rules for finishing and not on how the car got there.
        auto* gate = GameObject::FindObjectOfType<Target>();
        ASSERT_TRUE(gate);
        auto* body = controller->player->GetComponentInChildren<Collider>();
        ASSERT_TRUE(body);
        gate->OnTriggerEnter(*body);
    }
    // The level's limit in seconds: 2 minutes 35 would give 155. The clocks are compared with it.
    float FullTime() {
        const Level_Data* level = controller->CurrentLevelData();
        return static_cast<float>(level->minutes * 60 + level->seconds);
    }
};

TEST_F(LevelRulesTest, ALostLevelCannotBeWonByDrivingOnToTheFinish) {
    // Starting from 1000, the 15 coins picked below must give exactly 1015. Paying them again at
    // the finish would give 1030, and a win's reward would show too.
    SaveWith(1000);
    RewardedReady(false);
    ASSERT_TRUE(Open(GameMode::GT_STUNTS, 1, "GamePlay_GT"));
    ASSERT_TRUE(WaitForGo());
    controller->OnCoinPicked(15);
    auto& gm = GameManager::Instance();
    gm.GameLoose(0);  // the clock ran out
    EXPECT_FALSE(PlayerCar()->canControl) << "the car is taken from the player on a loss";
    Seconds(controller->GameLooseDelay + 0.1);
    ASSERT_TRUE(controller->Game_Elements.LevelFailed->activeSelf());

    DriveThroughTheFinish();
    // Waits well beyond the win delay, so that a win that was only scheduled would have appeared
    // by now.
    Seconds(controller->GameWinDelay + 4);
    EXPECT_EQ(gm.GameStatus, "Loose");
    EXPECT_FALSE(controller->Game_Elements.gtStuntsMode_LevelComplete->activeSelf());
    EXPECT_TRUE(controller->Game_Elements.LevelFailed->activeSelf());
    EXPECT_EQ(SaveData::Instance().Coins, 1015) << "the picked coins are paid once";
    EXPECT_EQ(SaveData::Instance().GtStuntsModeLevel, 1) << "no level opens";
    // The file is checked as well as the memory, since a wrong payout could be written even when
    // the object looks right.
    EXPECT_EQ(SaveFile()["Coins"], 1015);
    EXPECT_EQ(EventCount("gt_stunts_level_complete_1"), 0);
}

TEST_F(LevelRulesTest, ClocksStartAtGoAndTheBestTimeIsTheDrivingTime) {
    struct Case {
        GameMode mode;
        const char* scene;
    };
    // Both modes count down a limit, but only the time trial is followed to a stored best time
    // here.
    for (Case c : {Case{GameMode::GT_STUNTS, "GamePlay_GT"}, Case{GameMode::TIME_TRIAL, "GamePlay"}}) {
        SCOPED_TRACE(ToString(c.mode));
        RewardedReady(false);
        ASSERT_TRUE(Open(c.mode, 1, c.scene));
        // The ten seconds of countdown cost nothing.
        ASSERT_TRUE(StepUntil([&] { return controller->countDownCamera->activeInHierarchy(); }, 60 * 5));
        EXPECT_FALSE(controller->LevelClockRunning());
        ASSERT_TRUE(WaitForGo());
        EXPECT_TRUE(controller->LevelClockRunning());
        // The first tick falls at "GO!" itself, so up to one second may already be gone.
        EXPECT_GE(controller->LevelTime, FullTime() - 1.0f);
        EXPECT_LT(controller->ElapsedTime(), 0.05f);
        Seconds(3.5);
        // Ticks at 0, 1, 2 and 3 s have taken four seconds by 3.5 s. ElapsedTime() is continuous
        // and reads 3.5 at the same moment, so the two clocks are not interchangeable.
        EXPECT_NEAR(controller->LevelTime, FullTime() - 4.0f, 0.01f);  // ticks once at "GO!", then each second
        if (c.mode != GameMode::TIME_TRIAL) continue;
        EXPECT_NEAR(controller->ElapsedTime(), 3.5f, 0.05f);
        Win();
        Seconds(controller->GameWinDelay + 2);
        // The list counts from zero, so entry 0 belongs to level 1.
        const float best = SaveData::Instance().careerLevelBestTime.at(0);
        EXPECT_NEAR(best, 3.5f, 0.05f) << "the stored best is the driving time alone";
        // The fraction is cut off, not rounded: 3.5 s is shown as 3.
        EXPECT_EQ(TextOf(controller->Game_Elements.timeTrialMode_LevelComplete.get(), "LevelBestTimeValue"), "00 : 03");
    }
}

TEST_F(LevelRulesTest, PauseHoldsTheLevelsSoundsAndResumeBringsThemBack) {
    ASSERT_TRUE(Open(GameMode::GT_STUNTS, 1, "GamePlay_GT"));
    ASSERT_TRUE(WaitForGo());
    auto* nitro = controller->player->GetComponent<VehicleNitro>();
    ASSERT_TRUE(nitro && nitro->nitroAudioSource);
    AudioSource* roar = nitro->nitroAudioSource.get();
    EXPECT_FALSE(roar->isPlaying());
    nitro->ActivateNitro(20, 10, 50);  // a boost pad's burn
    Frames(3);
    ASSERT_TRUE(roar->isPlaying()) << "nitro is heard while it burns";

    ASSERT_TRUE(ui::PressByPath("Canvas/StuntScreen/HUD/PauseBtn"));
    Frames(1);
    ASSERT_EQ(Time::timeScale(), 0.0f);
    EXPECT_TRUE(AudioListener::pause);
    // Frames go on while the time scale is zero, so an unchanged play position shows that the
    // sound is held and not just that no time was stepped.
    const float held = roar->time();
    Frames(20);
    EXPECT_EQ(roar->time(), held) << "the level's sound holds while paused";
    ASSERT_TRUE(ui::PressByPath("StuntOverlay/OverlayScreen/PauseMenu/Card/ResumeBtn"));
    GameObject* clicks = GameObject::Find("UiSounds");
    ASSERT_TRUE(clicks) << "the pause menu's buttons click";
    // The click is played while the listener is paused, so its source has to ignore that pause or
    // the menu would be silent.
    EXPECT_TRUE(clicks->GetComponent<AudioSource>()->ignoreListenerPause);
    Frames(20);
    EXPECT_FALSE(AudioListener::pause);
    // Twenty frames are a third of a second. Requiring 0.1 s of progress leaves room for the
    // frames the resume takes.
    EXPECT_GT(roar->time(), held + 0.1f) << "and plays on after resume";

    // The burn is ended by hand, so the roar must stop because of the nitro and not because of the
    // pause.
    nitro->DisableNitro();
    Frames(3);
    EXPECT_FALSE(roar->isPlaying()) << "the roar stops with the burn";
}

TEST_F(LevelRulesTest, LeavingFromThePauseMenuRequestsOneAdAPress) {
    InterstitialReady(true);
    struct Case {
        const char* button;
        const char* ad;
    };
    for (Case c : {Case{"RetryBtn", "Retry - Level : 1"}, Case{"HomeBtn", "Home"}}) {
        SCOPED_TRACE(c.button);
        ASSERT_TRUE(Open(GameMode::GT_STUNTS, 1, "GamePlay_GT"));
        ASSERT_TRUE(WaitForGo());
        // Drops the calls made while the level opened, so the counts below belong to the pause
        // menu alone.
        ClearAdCalls();
        ASSERT_TRUE(ui::PressByPath("Canvas/StuntScreen/HUD/PauseBtn"));
        Frames(1);
        ASSERT_TRUE(ui::PressByPath(std::string("StuntOverlay/OverlayScreen/PauseMenu/Card/") + c.button));
        Frames(2);
        // Leaving closes the menu too, but it must not also ask for the ad that belongs to
        // resuming.
        EXPECT_EQ(Shown("Resume : 1"), 0);
        EXPECT_EQ(Shown(c.ad), 1);
        EXPECT_TRUE(controller->Game_Elements.LoadingScreen->activeInHierarchy());
        Seconds(2);  // the scene change runs its course
    }
}

}  // namespace
}  // namespace orin
