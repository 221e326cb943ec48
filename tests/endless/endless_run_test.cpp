// The run's controller: clock and checkpoints, the speed steps, hits and the end of the run, the
// reward and its doubling, pause.
#include "endless/checkpoint.h"
#include "endless_fixture.h"
#include "platform/audio/audio_source.h"
#include "platform/ui/image.h"

namespace orin::testing {
namespace {

TEST_F(EndlessTest, TheClockRunsOutWithoutACheckpointAndTheRunPaysForItsDistance) {
    ASSERT_NE(OpenRun(), nullptr);
    ASSERT_NE(Car(), nullptr);
    EXPECT_EQ(gc->currentGameState, GameState::PLAYING);
    EXPECT_FLOAT_EQ(gc->totalGameplayTime, 15.0f);
    EXPECT_EQ(EventCount("endless_mode_started"), 1);
    // Keep the car away from the first gate: it would add time.
    for (Checkpoint* cp : GameObject::FindObjectsOfType<Checkpoint>()) cp->gameObject()->SetActive(false);
    Seconds(14.5);
    EXPECT_EQ(gc->currentGameState, GameState::PLAYING);
    Seconds(1.0);
    EXPECT_EQ(gc->currentGameState, GameState::END);
    EXPECT_EQ(gc->endCause, RunEndCause::TimeUp);
    Seconds(0.2);
    EXPECT_EQ(gc->gameplayTimerText->text, "0.0");
    EXPECT_FLOAT_EQ(gc->gameplayTimerFillbar->fillAmount, 0.0f);
    // The world stops: the car coasts to rest and the end screen comes up with the reward.
    Seconds(2.0);
    EXPECT_TRUE(gc->gameEndScreen->activeSelf());
    EXPECT_EQ(gc->endTitleText->text, "TIME UP!");
    EXPECT_TRUE(gc->rewardPaid());
    EXPECT_GT(gc->distanceReward, 20);  // well over 200 m in 15 s
    Seconds(6.0);
    EXPECT_LT(Body()->velocity().z, 0.5f);
    EXPECT_EQ(EventValue("endless_mode_failed"), "staytime 15 seconds");
}

TEST_F(EndlessTest, ACheckpointAddsTenSecondsAndPlacesTheNextOneFurtherOn) {
    ASSERT_NE(OpenRun(), nullptr);
    auto gates = GameObject::FindObjectsOfType<Checkpoint>();
    ASSERT_EQ(gates.size(), 1u);
    const float gap = gc->nextCheckpointDistance;  // the scene's spacing of the gates
    EXPECT_FLOAT_EQ(gates[0]->transform().position().z, gap);
    EXPECT_FLOAT_EQ(gc->lastCheckpontPositionZ, gap);
    // Drive up to it with 2.5 s left on the clock.
    ASSERT_TRUE(StepUntil([&] { return Car()->transform().position().z > gap - 40; }, 60 * 14));
    ASSERT_TRUE(StepUntil([&] {
        if (gc->checkPointpassed == 0) gc->gameplayTimeInSeconds = 2.5f;
        return gc->checkPointpassed == 1;
    }, 60 * 3));
    EXPECT_FLOAT_EQ(gc->totalGameplayTime, 12.5f);
    EXPECT_NEAR(gc->gameplayTimeInSeconds, gc->totalGameplayTime, 0.05f);
    Seconds(0.1);
    EXPECT_GT(gc->gameplayTimerFillbar->fillAmount, 0.99f);
    EXPECT_FLOAT_EQ(gc->lastCheckpontPositionZ, 2 * gap);
    // The passed gate goes 3 s later; the next one stands a gap further on.
    Seconds(3.2);
    gates = GameObject::FindObjectsOfType<Checkpoint>();
    ASSERT_EQ(gates.size(), 1u);
    EXPECT_FLOAT_EQ(gates[0]->transform().position().z, 2 * gap);
    EXPECT_EQ(gc->checkPointpassed, 1);
}

TEST_F(EndlessTest, TopSpeedsStepUpOnTheFirstFrameAfterSixtySecondsOfPlay) {
    ASSERT_NE(OpenRun(), nullptr);
    KeepClock();
    ClearTraffic();
    gc->allowedHits = 1000;  // a minute of driving into roadworks must not end the run
    PlayerControl* car = Car();
    float normal = car->initialTopSpeed, boost = car->topSpeedDuringBoost;
    // At 60.0 s exactly (a frame of stopped time): no step yet.
    gc->PowerupTime = 60.0f;
    Time::SetTimeScale(0);
    Frames(1);
    EXPECT_FLOAT_EQ(car->initialTopSpeed, normal);
    Time::SetTimeScale(1);
    Frames(1);
    EXPECT_FLOAT_EQ(car->initialTopSpeed, normal + 20);
    EXPECT_FLOAT_EQ(car->topSpeedDuringBoost, boost + 20);
    EXPECT_LT(gc->PowerupTime, 0.02f);
    EXPECT_TRUE(gc->powerUpObj->activeSelf());
    Seconds(59.9);
    EXPECT_FLOAT_EQ(car->initialTopSpeed, normal + 20);
    Seconds(0.2);
    EXPECT_FLOAT_EQ(car->initialTopSpeed, normal + 40);
}

TEST_F(EndlessTest, HealthComesBackOnlyBelowThreeHits) {
    ASSERT_NE(OpenRun(), nullptr);
    KeepClock();
    struct Case {
        int start;
        float value;
        int picks;
        int expected;
    };
    for (const Case& c : {Case{2, 1, 3, 3}, Case{3, 1, 1, 3}, Case{0, 1, 2, 2}, Case{1, 2.7f, 1, 3}}) {
        gc->allowedHits = c.start;
        for (int i = 0; i < c.picks; ++i) gc->AddHealthCount(c.value);
        EXPECT_EQ(gc->allowedHits, c.expected) << "from " << c.start;
        EXPECT_EQ(gc->allowedHitsText->text, std::to_string(c.expected));
    }
}

TEST_F(EndlessTest, TheFourthHitEndsTheRunWithTheWreckAndTheEndScreen) {
    ASSERT_NE(OpenRun(), nullptr);
    KeepClock();
    GameObject* menuMusic = GameObject::Create("MenuMusic");
    GameObject::DontDestroyOnLoad(menuMusic);
    auto* music = menuMusic->AddComponent<AudioSource>();
    auto* engine = gc->player->GetComponent<AudioSource>();
    ASSERT_NE(engine, nullptr);
    for (int i = 0; i < 3; ++i) gc->ConsumeHit();
    EXPECT_EQ(gc->allowedHits, 0);
    EXPECT_EQ(gc->currentGameState, GameState::PLAYING);
    gc->ConsumeHit();
    EXPECT_EQ(gc->allowedHits, 0);
    EXPECT_EQ(gc->allowedHitsText->text, "0");
    EXPECT_TRUE(engine->mute);   // the run falls silent...
    EXPECT_FALSE(music->mute);   // ...but not what lives on after it
    Frames(1);
    EXPECT_EQ(gc->currentGameState, GameState::END);
    EXPECT_TRUE(gc->glassbreak->activeSelf());
    EXPECT_FALSE(gc->player->activeSelf());
    EXPECT_FALSE(gc->gameEndScreen->activeSelf());
    Seconds(1.6);
    EXPECT_TRUE(gc->gameEndScreen->activeSelf());
    EXPECT_EQ(gc->endTitleText->text, "WRECKED!");
    EXPECT_EQ(EventCount("endless_mode_failed"), 1);
}

TEST_F(EndlessTest, TheRewardAddsUpAndIsPaidOnceDoubledOnlyByAWatchedAd) {
    SaveWith(100);
    ASSERT_NE(OpenRun(), nullptr);
    KeepClock();
    ClearTraffic();
    ClearPickups();
    Frames(2);
    // Coins picked up during a run are in the save already; the reward pays them again.
    int saved = SaveData::Instance().Coins;
    gc->checkPointpassed = 2;
    gc->boosterCollected = 4;
    gc->desotyCars = 1;
    gc->stunts = 0;
    gc->collectedCoins = 7;
    // 1234.5 m from the start when the car is wrecked.
    gc->spawnPoint->transform().SetPosition(gc->player->transform().position() - Vec3{0, 0, 1234.5f});
    Frames(1);
    gc->spawnPoint->transform().SetPosition(gc->player->transform().position() - Vec3{0, 0, 1234.5f});
    gc->totalDistanceCovered = 1234.5f;
    for (int i = 0; i < 4; ++i) gc->ConsumeHit();
    Seconds(1.7);
    EXPECT_EQ(gc->distanceReward, 123);
    EXPECT_EQ(gc->totalReward, 157);
    EXPECT_EQ(TextOf(gc->gameEndScreen.get(), "DistanceReward"), "123");
    EXPECT_EQ(TextOf(gc->gameEndScreen.get(), "CheckPointReward"), "10");
    EXPECT_EQ(TextOf(gc->gameEndScreen.get(), "BooterReward"), "12");
    EXPECT_EQ(TextOf(gc->gameEndScreen.get(), "DestoryCarReward"), "5");
    EXPECT_EQ(TextOf(gc->gameEndScreen.get(), "StuntReward"), "0");
    EXPECT_EQ(TextOf(gc->gameEndScreen.get(), "CollectedReward"), "7");
    Seconds(0.5);
    EXPECT_EQ(SaveFile().value("Coins", -1), saved + 157);
    LetCountersFinish();
    EXPECT_EQ(TextOf(gc->gameEndScreen.get(), "TotalReward"), "157");

    // No video to watch: nothing doubles.
    RewardedReady(false);
    ASSERT_TRUE(ui::PressByPath("Canvas/EndlessScreen/GameEndScreen/Card/DoubleRewardBtn"));
    Frames(2);
    EXPECT_FALSE(PayReward());
    EXPECT_EQ(gc->totalReward, 157);
    // A watched video doubles it, once.
    RewardedReady(true);
    ASSERT_TRUE(ui::PressByPath("Canvas/EndlessScreen/GameEndScreen/Card/DoubleRewardBtn"));
    Frames(2);
    sdk::Worker::DrainAll();
    ASSERT_TRUE(PayReward());
    Seconds(0.5);
    EXPECT_EQ(gc->totalReward, 314);
    EXPECT_TRUE(gc->DoubleRewardPanel->activeSelf());
    EXPECT_EQ(SaveFile().value("Coins", -1), saved + 157 + 314);
    gc->doubleReward();  // a second reward call changes nothing
    Seconds(0.5);
    EXPECT_EQ(SaveFile().value("Coins", -1), saved + 157 + 314);
    ASSERT_TRUE(ui::PressByPath("Canvas/EndlessScreen/DoubleRewardPanel/Card/OkBtn"));
    LetCountersFinish();
    EXPECT_FALSE(gc->DoubleRewardPanel->activeSelf());
    EXPECT_EQ(TextOf(gc->gameEndScreen.get(), "TotalReward"), "314");
}

TEST_F(EndlessTest, PauseStopsTheRunAndTheKeysResumeIt) {
    ASSERT_NE(OpenRun(), nullptr);
    Seconds(1);
    ASSERT_TRUE(ui::PressByPath("Canvas/EndlessScreen/HUD/PauseBtn"));
    Frames(2);
    EXPECT_EQ(gc->currentGameState, GameState::PAUSED);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_TRUE(gc->gamePauseScreen->activeSelf());
    float left = gc->gameplayTimeInSeconds;
    int lane = Lanes().currentLane;
    HoldKey(Key::Left, true);
    Seconds(2);
    HoldKey(Key::Left, false);
    EXPECT_FLOAT_EQ(gc->gameplayTimeInSeconds, left);  // the clock stands while the player cannot drive
    EXPECT_EQ(Lanes().currentLane, lane);
    ClearAdCalls();
    HoldKey(Key::Escape, true);
    Frames(1);
    HoldKey(Key::Escape, false);
    Frames(2);
    EXPECT_EQ(gc->currentGameState, GameState::PLAYING);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(gc->gamePauseScreen->activeSelf());
    Seconds(0.5);
    EXPECT_LT(gc->gameplayTimeInSeconds, left);
}

}  // namespace
}  // namespace orin::testing
