// Races run to their end on the real racing scene with the autopilot on the player's car: what
// a win pays and opens, the doubled reward, second place, best laps, the results table, the end
// rule of every race type, the replay of a finished race and the time trial's ghost.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "race_fixture.h"
#include "platform/engine/application.h"
#include "platform/racing/drift_points.h"
#include "platform/racing/ghost_car.h"
#include "platform/racing/progress_tracker.h"
#include "platform/racing/replay_recorder.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_automation.h"
#include "platform/vehicle/ai_car_controller.h"
#include "platform/vehicle/car_controller.h"

using namespace orin;
using orin::testing::RaceTest;

namespace {

void OneLap() { GameManager::Instance().totalLaps = 1; }

// A slow autopilot against a fast field: the player comes in behind.
void SlowPlayer(RaceManager& rm) {
    for (RacerStatistics* s : rm.Racers()) {
        auto* ai = s->GetComponent<AICarController>();
        if (!ai) continue;
        if (s->IsPlayer()) ai->speedScale = 0.55f;
        else ai->speedScale = 1.0f;
    }
}

TEST_F(RaceTest, WinningPaysTheRewardOpensTheNextTrackAndKeepsTheBestLap) {
    struct Case {
        bool adReady, adPays;
        int coins;            // paid for the win
        int raceInterstitial; // "Race" interstitials asked for after the results
    };
    for (const Case& c : {Case{false, false, 500, 1}, Case{true, true, 1000, 0}, Case{true, false, 500, 1}}) {
        SCOPED_TRACE(std::string("ad ready ") + (c.adReady ? "yes" : "no") + ", pays " + (c.adPays ? "yes" : "no"));
        GameManager::LoadSaveOnce();
        SaveData::Instance().Coins = 100;
        SaveData::Instance().RacingModeLevel = 1;
        SaveData::Instance().careerTracksInfo.assign(30, CareerTracksInfo{true});
        SaveData::Instance().careerTracksInfo[0].isLocked = false;
        SaveData::Instance().bestTimes.circuitBestTime = 0;
        Orin_SaveLoad::SaveProgress();
        sdk::Analytics::ClearSink();
        direct->calls.clear();
        mediation->calls.clear();
        RewardedReady(c.adReady);
        direct->interstitialReady = mediation->interstitialReady = true;
        OpenTrack(0, 0, true, OneLap);  // Harbour Lights: a circuit against easy rivals
        ASSERT_TRUE(StartRace());
        ASSERT_TRUE(RunUntil([&] { return PlayerStats()->finished; }, 150, 1.0 / 30));
        ASSERT_EQ(GameManager::Instance().playerRank, 1) << "the autopilot beats easy rivals";
        if (c.adReady) {
            ASSERT_TRUE(RunUntil([&] { return RaceUI::instance->CountdownForRewardedInterAd->activeSelf(); }, 10));
            EXPECT_EQ(RaceUI::instance->CountdownText->text, "Ad Starting In 03");
            ASSERT_TRUE(RunUntil([&] { return !RaceUI::instance->CountdownForRewardedInterAd->activeSelf(); }, 6));
            if (c.adPays) {
                Frames(2);
                ASSERT_TRUE(PayReward());
                Frames(2);
                ASSERT_TRUE(RaceUI::instance->rewardedInterSuccessPopUp->activeSelf());
                rm()->CloseSuccessPanel();
            } else {
                // The ad closes without paying.
                direct->pendingReward = nullptr;
                mediation->pendingReward = nullptr;
            }
        }
        ASSERT_TRUE(RunToEnd(30));
        Frames(90);  // the racing controller's win delay
        EXPECT_EQ(rm()->_raceState, State::Complete);
        EXPECT_EQ(SaveData::Instance().Coins, 100 + c.coins);
        EXPECT_EQ(RaceUI::instance->rewardTexts.rewardCurrency->text, "500");  // the reward, not the doubled sum
        EXPECT_EQ(Shown("Race"), c.raceInterstitial);
        EXPECT_TRUE(RaceUI::instance->nextBtn->activeSelf());
        EXPECT_EQ(RaceUI::instance->playerRankPostfixText->text, "st");
        // The save file: coins, the second track open, racing progress, the lap as the best.
        std::ifstream in(Orin_SaveLoad::GetSavePath());
        auto save = nlohmann::json::parse(in);
        EXPECT_EQ(save["Coins"], 100 + c.coins);
        EXPECT_EQ(save["careerTracksInfo"][1]["isLocked"], false);
        EXPECT_EQ(save["RacingModeLevel"], 2);
        float best = PlayerStats()->bestLapTime;
        EXPECT_GT(best, 20.0f);
        EXPECT_NEAR(save["bestTimes"]["circuitBestTime"].get<float>(), best, 0.01f);
        EXPECT_TRUE(HasEvent("racing_mode_1_started", "started"));
        EXPECT_TRUE(HasEvent("racing_mode_1_completed", "started"));
    }
}

TEST_F(RaceTest, SecondPlaceGetsTheResultsWithoutRewardUnlockOrNextButton) {
    SaveData::Instance().Coins = 100;
    SaveData::Instance().bestTimes.circuitBestTime = 1.0f;  // a best no lap can beat
    Orin_SaveLoad::SaveProgress();
    OpenTrack(0, 0, true, OneLap);
    ASSERT_TRUE(StartRace());
    SlowPlayer(*rm());
    ASSERT_TRUE(RunToEnd(200));
    Frames(30);
    ASSERT_EQ(rm()->_raceState, State::Complete);
    int rank = GameManager::Instance().playerRank;
    ASSERT_GT(rank, 1);
    EXPECT_EQ(SaveData::Instance().Coins, 100);
    EXPECT_TRUE(SaveData::Instance().careerTracksInfo[1].isLocked);
    EXPECT_EQ(SaveData::Instance().RacingModeLevel, 1);
    EXPECT_FALSE(RaceUI::instance->nextBtn->activeSelf());
    EXPECT_FALSE(RacingGameController::instance->completed());
    EXPECT_EQ(RaceUI::instance->playerRankText->text, std::to_string(rank));
    EXPECT_EQ(RaceUI::instance->playerRankPostfixText->text, RaceUI::Ordinal(rank));
    EXPECT_FLOAT_EQ(SaveData::Instance().bestTimes.circuitBestTime, 1.0f);  // not beaten, kept
    // The results table: every racer by place, the finished with their times.
    auto& rows = RaceUI::instance->raceResults;
    int racers = static_cast<int>(rm()->Racers().size());
    ASSERT_GE(static_cast<int>(rows.size()), racers);
    for (int p = 1; p <= racers; ++p) {
        RacerStatistics* s = RacePositionList::instance->RacerAt(p);
        auto& row = rows[static_cast<size_t>(p - 1)];
        EXPECT_EQ(row.position->text, std::to_string(p));
        EXPECT_EQ(row.name->text, s->racerName);
        EXPECT_EQ(row.vehicleName->text, s->vehicleName);
        if (s->finished) EXPECT_EQ(row.totalTime->text, FormatRaceTime(s->totalRaceTime));
        else EXPECT_EQ(row.totalTime->text, "Running...");
        EXPECT_EQ(row.bestLapTime->text, s->bestLapTime > 0 ? FormatRaceTime(s->bestLapTime) : "--:--:--");
    }
    EXPECT_EQ(rows[static_cast<size_t>(rank - 1)].name->text, SaveData::Instance().playerName);
}

// Each kind of race, on its own track from the table, ends by its own rule.
TEST_F(RaceTest, EveryRaceTypeEndsByItsOwnRule) {
    // LapKnockout: the last racer through each lap leaves the race.
    OpenTrack(4, 0, true);  // Sunset Boulevard: 4 racers, so 3 laps
    ASSERT_EQ(rm()->_raceType, RaceType::LapKnockout);
    ASSERT_EQ(rm()->totalLaps, 3);
    ASSERT_TRUE(StartRace());
    ASSERT_TRUE(RunUntil([&] {
        int lapsByAll = 99;
        for (RacerStatistics* s : rm()->Racers())
            if (!s->knockedOut) lapsByAll = std::min(lapsByAll, s->lap - 1);
        return lapsByAll >= 1;
    }, 200, 1.0 / 30));
    Frames(2);
    int out = 0;
    for (RacerStatistics* s : rm()->Racers()) out += s->knockedOut ? 1 : 0;
    EXPECT_EQ(out, 1);
    ASSERT_TRUE(RunToEnd(400));
    if (rm()->_raceState == State::Complete) EXPECT_TRUE(PlayerStats()->finished);
    else EXPECT_EQ(RaceUI::instance->failTitle->text, "KNOCKED OUT");

    // Checkpoints: a car that cannot reach the next checkpoint in time is timed out.
    OpenTrack(3, 0, false, [] { GameManager::Instance().totalLaps = 1; });  // Old Town Sprint
    ASSERT_EQ(rm()->_raceType, RaceType::Checkpoints);
    rm()->initialCheckpointTime = 4;
    ASSERT_TRUE(StartRace());
    EXPECT_EQ(PlayerStats()->checkpointsPerLap, 5);
    ASSERT_TRUE(RunToEnd(12));
    EXPECT_EQ(rm()->_raceState, State::KnockedOut);
    EXPECT_EQ(RaceUI::instance->failTitle->text, "TIMED OUT");
    EXPECT_EQ(RaceUI::instance->failReason->text, "You ran out of time.");
    Frames(90);
    EXPECT_TRUE(RacingGameController::instance->failed());
    EXPECT_TRUE(HasEvent("racing_mode_4_failed", "completed"));

    // Time trial: alone on the track, from a rolling start; the lap ends it.
    OpenTrack(2, 0, true);  // Dune Runner
    ASSERT_EQ(rm()->_raceType, RaceType::TimeTrial);
    ASSERT_EQ(rm()->Racers().size(), 1u);
    EXPECT_FALSE(rm()->raceStarted);
    ASSERT_TRUE(RunUntil([&] { return rm()->raceStarted; }, 20));  // the line is crossed
    ASSERT_TRUE(RunToEnd(200));
    EXPECT_EQ(rm()->_raceState, State::Complete);
    EXPECT_EQ(GameManager::Instance().playerRank, 1);

    // Drift: the place is the medal the drift points earn.
    OpenTrack(6, 0, true, OneLap);  // Neon Docks
    ASSERT_EQ(rm()->_raceType, RaceType::Drift);
    ASSERT_TRUE(StartRace());
    auto* drift = rm()->GetSpawnedPlayer()->GetComponent<DriftPoints>();
    ASSERT_NE(drift, nullptr);
    ASSERT_TRUE(RunToEnd(200));
    ASSERT_EQ(rm()->_raceState, State::Complete);
    float p = drift->totalPoints;
    int medal = p >= rm()->goldDriftPoints ? 1 : p >= rm()->silverDriftPoints ? 2 : p >= rm()->bronzeDriftPoints ? 3 : 4;
    EXPECT_EQ(GameManager::Instance().playerRank, medal);
    Frames(2);
    EXPECT_EQ(RaceUI::instance->driftResults.totalPoints->text, "Total Points : " + RaceUI::Grouped(p));
}


TEST_F(RaceTest, ReplayOfAFinishedRacePlaysBackTheRecordedPosesStepForStep) {
    OpenTrack(0, 0, true, OneLap);
    ASSERT_TRUE(StartRace());
    ASSERT_TRUE(RunUntil([&] { return PlayerStats()->finished; }, 150, 1.0 / 30));
    ASSERT_GT(rm()->recorder()->frameCount(), 1000);  // every physics step of the race
    ASSERT_TRUE(RunToEnd(30));
    ReplayRecorder* rec = rm()->recorder();
    Frames(10);
    ASSERT_TRUE(ui::PressByPath("Canvas/RaceScreen/RaceCompletePanel/Card/ReplayBtn"));
    EXPECT_EQ(rm()->_raceState, State::Replay);
    EXPECT_TRUE(RaceUI::instance->replayPanel->activeSelf());
    for (int step = 0; step < 300; ++step) {
        Frames(1);
        int f = rec->playFrame();
        for (int r = 0; r < rec->racerCount(); ++r) {
            Vec3 at = rec->racers()[static_cast<size_t>(r)]->transform().position();
            Vec3 want = rec->PoseAt(f, r).position;
            ASSERT_LT(Vec3::Distance(at, want), 1e-3f) << "step " << step << " racer " << r;
        }
    }
    EXPECT_GT(rec->playFrame(), 200);
    EXPECT_GT(rec->progress(), 0.0f);
    // Back to the results.
    ASSERT_TRUE(ui::PressByPath("Canvas/RaceScreen/ReplayPanel/CloseReplayBtn"));
    EXPECT_EQ(rm()->_raceState, State::Complete);
    EXPECT_TRUE(RaceUI::instance->raceCompletePanel->activeSelf());
    EXPECT_EQ(rec->state(), ReplayRecorder::State::Idle);
}

TEST_F(RaceTest, TheTimeTrialGhostFollowsTheBestLapKeptNextToTheSave) {
    auto file = Application::persistentDataPath() / "ghost_track_03.json";
    std::filesystem::create_directories(file.parent_path());
    { std::ofstream bad(file); bad << "{\"lapTime\": \"soon\", \"poses\": [[[[[["; }  // a broken ghost is ignored
    OpenTrack(2, 0, true);  // Dune Runner, a time trial
    EXPECT_EQ(rm()->activeGhostCar.get(), nullptr);
    ASSERT_TRUE(RunToEnd(200));
    ASSERT_TRUE(std::filesystem::exists(file));
    std::ifstream in(file);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto lap = GhostLap::FromJson(text);
    ASSERT_TRUE(lap.has_value());
    EXPECT_NEAR(lap->lapTime, PlayerStats()->bestLapTime, 0.05f);

    // The next run shows the kept lap as a see-through car keeping step with the lap clock.
    OpenTrack(2, 0, true);
    GameObject* ghost = rm()->activeGhostCar.get();
    ASSERT_NE(ghost, nullptr);
    EXPECT_EQ(ghost->name, "Ghost");
    ASSERT_TRUE(RunUntil([&] { return rm()->raceStarted; }, 20));
    RacerStatistics* me = PlayerStats();
    for (int k = 0; k < 8; ++k) {
        Frames(60);
        RacerPose want = lap->PoseAt(me->lapTime);
        EXPECT_LT(Vec3::Distance(ghost->transform().position(), want.position), 0.5f) << "at " << me->lapTime << " s";
    }
    EXPECT_GT(Vec3::Distance(ghost->transform().position(), lap->poses.front().position), 50.0f);  // it has moved on
}

}  // namespace
