// The race's rules on the real racing scene: the race settings as the track chooser hands them
// over, the clamps of laps and racers, the start countdown, the standings, eliminations and
// knock-outs, putting cars back on the track, and the level timer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "race_fixture.h"
#include "platform/physics/rigidbody.h"
#include "platform/racing/progress_tracker.h"
#include "platform/ui/text.h"
#include "platform/vehicle/ai_car_controller.h"
#include "platform/vehicle/car_controller.h"
#include "platform/vehicle/waypoint_path.h"

using namespace orin;
using orin::testing::RaceTest;
using orin::testing::SceneTest;

namespace {

TEST_F(SceneTest, RacePreferencesMapTheTextFormsAndKeepTheSettingsForUnknownNames) {
    struct Case {
        const char* raceType;
        const char* difficulty;
        RaceType type;
        AiDifficulty ai;
    };
    // Names match exactly, in spelling and in case, so "Medium" and "circuit" count as unknown,
    // and so does an empty difficulty. An unknown name does not stop the rest of the load: laps
    // and racers are still taken over in those rows.
    const Case cases[] = {
        {"Circuit", "Easy", RaceType::Circuit, AiDifficulty::Easy},
        {"LapKnockout", "Meduim", RaceType::LapKnockout, AiDifficulty::Meduim},
        {"TimeTrial", "Hard", RaceType::TimeTrial, AiDifficulty::Hard},
        {"SpeedTrap", "Easy", RaceType::SpeedTrap, AiDifficulty::Easy},
        {"Checkpoints", "Hard", RaceType::Checkpoints, AiDifficulty::Hard},
        {"Elimination", "Meduim", RaceType::Elimination, AiDifficulty::Meduim},
        {"Drift", "Easy", RaceType::Drift, AiDifficulty::Easy},
        // Unknown or misspelt names leave what the race manager had (Drift / Hard here).
        {"Drag", "Medium", RaceType::Drift, AiDifficulty::Hard},
        {"circuit", "", RaceType::Drift, AiDifficulty::Hard},
    };
    GameObject* go = GameObject::Create("RaceManager");
    auto* rm = go->AddComponent<RaceManager>();
    auto* loader = go->AddComponent<RacePreferencesLoader>();
    rm->_raceType = RaceType::Drift;
    rm->aiDifficulty = AiDifficulty::Hard;
    auto& gm = GameManager::Instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.raceType) + " / " + c.difficulty);
        // Both fields go back to Drift and Hard before each load, because an unknown name keeps
        // whatever is there. Without this the "Drag" row would start from the Easy that the row
        // before it loaded, and its expected Hard would fail.
        rm->_raceType = RaceType::Drift;
        rm->aiDifficulty = AiDifficulty::Hard;
        gm.raceType = c.raceType;
        gm.difficultyType = c.difficulty;
        gm.totalLaps = 4;
        gm.totalRacers = 5;
        // Load reads the game manager at the moment of the call, so the four fields above have to
        // be set first.
        loader->Load();
        EXPECT_EQ(rm->_raceType, c.type);
        EXPECT_EQ(rm->aiDifficulty, c.ai);
        EXPECT_EQ(rm->totalLaps, 4);
        EXPECT_EQ(rm->totalRacers, 6);  // the rivals and the player
    }
}

TEST_F(RaceTest, LapsAndRacersAreClampedToWhatTheGridAndTheRaceTypeAllow) {
    struct Case {
        const char* type;
        int laps, rivals;
        int wantLaps, wantRacers;
    };
    // Racers are the rivals plus the player, then clamped: 20 rivals make 21, cut to 8.
    // LapKnockout ignores the 9 laps asked for and works from the clamped racers, so 3 rivals give
    // 4 racers and 3 laps, and no rivals give 2 racers and 1 lap. Elimination also needs two
    // racers but keeps its own 2 laps.
    const Case cases[] = {
        {"Circuit", 5000, 20, 1000, 8},  // eight grid slots; at most 1000 laps
        {"Circuit", 0, 0, 1, 1},         // at least a lap and the player
        {"LapKnockout", 9, 3, 3, 4},     // a racer leaves each lap: laps = racers - 1
        {"LapKnockout", 9, 0, 1, 2},     // never fewer than two racers
        {"Elimination", 2, 0, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + std::to_string(c.laps) + " laps, " + std::to_string(c.rivals) + " rivals");
        // The callback puts the row's settings into the game manager as part of opening the track.
        // The race manager builds its field from them, so setting them after OpenTrack returned
        // would be too late.
        OpenTrack(0, 0, false, [&] {
            auto& gm = GameManager::Instance();
            gm.raceType = c.type;
            gm.totalLaps = c.laps;
            gm.totalRacers = c.rivals;
        });
        ASSERT_NE(rm(), nullptr);
        EXPECT_EQ(rm()->totalLaps, c.wantLaps);
        // Racers() holds the cars really in the race, while totalRacers ends up capped at 5: with
        // a full grid the two read 8 and 5. Code that needs the size of the field must use the
        // list or the standings' own count.
        EXPECT_EQ(static_cast<int>(rm()->Racers().size()), c.wantRacers);
        // The starting grid on screen shows at most five rows' worth in the manager's count.
        EXPECT_EQ(rm()->totalRacers, std::min(c.wantRacers, 5));
        // A randomly placed player never starts last when there are rivals.
        if (c.wantRacers > 1) {
            // Start ranks count from 1, so with 8 racers rank 8 is ruled out. A lone player is
            // left out of the check, since rank 1 is then first and last at once.
            EXPECT_LT(rm()->playerStartRank, c.wantRacers);
        }
        EXPECT_EQ(RacePositionList::instance->totalRacers, c.wantRacers);
    }
}

TEST_F(RaceTest, CountdownShowsThreeTwoOneGoOnTimeAndOnlyGoHandsOverTheCars) {
    OpenTrack(0, 0, false);
    ASSERT_EQ(rm()->_raceState, State::StartingGrid);
    RaceUI::instance->StartCountDown(rm()->countdownDelay);
    const double t0 = Time::time();
    std::vector<std::pair<std::string, double>> shown;
    std::string last;
    bool controlBeforeGo = false;
    // The text is sampled once a frame and noted when it changes to something non-empty. Blank
    // gaps update last as well, so a number that vanished and came back would be noted twice and
    // break the count of four below. The run goes on until the race has started and "GO!" has been
    // cleared again.
    ASSERT_TRUE(RunUntil([&] {
        std::string now = RaceUI::instance->racingUI.countdown->text;
        if (now != last && !now.empty()) shown.emplace_back(now, Time::time() - t0);
        last = now;
        // Control may be handed over in the frame that shows "GO!" or once raceStarted is set; a
        // controllable car in any earlier frame sets the flag.
        for (RacerStatistics* s : rm()->Racers())
            if (s->car()->canControl && now != "GO!" && !rm()->raceStarted) controlBeforeGo = true;
        return rm()->raceStarted && now.empty();
    }, 25));
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0].first, "3");
    EXPECT_EQ(shown[1].first, "2");
    EXPECT_EQ(shown[2].first, "1");
    EXPECT_EQ(shown[3].first, "GO!");
    EXPECT_NEAR(shown[0].second, 3.0 + 0.51, 0.05);  // the delay, then 0.17 of a 3 s step
    // Only differences are compared from here on, so an offset in the first number does not carry
    // over. Added up, "GO!" comes about 3.51 + 2.97 + 2.97 + 3.47 = 12.92 s after the call, well
    // inside the 25 s limit.
    EXPECT_NEAR(shown[1].second - shown[0].second, 2.97, 0.05);
    EXPECT_NEAR(shown[2].second - shown[1].second, 2.97, 0.05);
    EXPECT_NEAR(shown[3].second - shown[2].second, 2.97 + 0.5, 0.1);  // the silent 0 step, then the fade's dark point
    EXPECT_FALSE(controlBeforeGo);
    for (RacerStatistics* s : rm()->Racers()) EXPECT_TRUE(s->car()->canControl);
    EXPECT_EQ(rm()->_raceState, State::Racing);
}

TEST_F(RaceTest, EveryRacerWaitsOnItsOwnGridSlotThroughTheCountdown) {
    OpenTrack(0, 0, false);
    ASSERT_EQ(rm()->_raceState, State::StartingGrid);
    const std::vector<RacerStatistics*> racers = rm()->Racers();
    ASSERT_GE(racers.size(), 2u);
    // Each car starts within a car's length of one grid slot, no two on the same slot.
    auto slotOf = [&](const RacerStatistics* s) {
        int best = -1;
        // The starting value doubles as the cutoff: a spawn point 3 m away or farther never
        // becomes the best, and a car near none of them gets -1.
        float bestDist = 3.0f;
        for (size_t i = 0; i < rm()->spawnpoints.size(); ++i) {
            if (!rm()->spawnpoints[i]) continue;
            float d = Vec3::Distance(s->transform().position(), rm()->spawnpoints[i]->transform().position());
            if (d < bestDist) bestDist = d, best = static_cast<int>(i);
        }
        return best;
    };
    std::vector<int> slots;
    for (RacerStatistics* s : racers) {
        SCOPED_TRACE(s->vehicleName);
        int slot = slotOf(s);
        EXPECT_GE(slot, 0) << "at " << s->transform().position().x << ", " << s->transform().position().z;
        // The slots of the earlier cars are in the list already, so a count above zero means two
        // cars share one.
        EXPECT_EQ(std::count(slots.begin(), slots.end(), slot), 0);
        slots.push_back(slot);
    }
    RaceUI::instance->StartCountDown(rm()->countdownDelay);
    int framesChecked = 0;
    ASSERT_TRUE(RunUntil([&] {
        if (rm()->raceStarted) return true;
        // Comparing slots instead of exact positions lets a car settle on its suspension or creep
        // a little, but not leave its place or swap with another.
        for (size_t i = 0; i < racers.size(); ++i) EXPECT_EQ(slotOf(racers[i]), slots[i]) << racers[i]->vehicleName;
        ++framesChecked;
        // Ending the run on a failure keeps one drifting car from reporting again in every later
        // frame. The run then counts as successful, so the check after it is what fails the test
        // and tells how many frames had passed.
        return ::testing::Test::HasFailure();
    }, 25, 1.0 / 20.0));
    EXPECT_FALSE(::testing::Test::HasFailure()) << "after " << framesChecked << " countdown frames";
}

TEST_F(SceneTest, StandingsFollowRaceProgressAndKeepThePreviousOrderOnTies) {
    GameObject* pathObj = GameObject::Create("Path");
    auto* path = pathObj->AddComponent<WaypointPath>();
    path->SetPoints({{0, 0, 0}, {0, 0, 100}, {100, 0, 100}, {100, 0, 0}});  // 400 m a lap
    auto* list = GameObject::Create("Standings")->AddComponent<RacePositionList>();
    std::vector<RacerStatistics*> racers;
    for (int i = 0; i < 4; ++i) {
        GameObject* car = GameObject::Create("Car" + std::to_string(i));
        auto* s = car->AddComponent<RacerStatistics>();
        auto* t = car->AddComponent<ProgressTracker>();
        t->path = path;
        t->totalLaps = 2;
        s->racerName = car->name;
        racers.push_back(s);
    }
    // The standings were created before the cars, so they have to be told to count the racers
    // before places can be asked for.
    list->RefreshRacerCount();
    ASSERT_EQ(list->totalRacers, 4);
    // Gives the standings as a string of car numbers, leader first: each name ends in its number,
    // so "1203" means Car1, Car2, Car0, Car3. RacerAt counts places from 1.
    auto order = [&] {
        std::string o;
        for (int p = 1; p <= 4; ++p) o += list->RacerAt(p)->racerName.back();
        return o;
    };
    // Sets both inputs of the sort: the metres driven, which decide, and the place held so far,
    // which settles ties.
    auto set = [&](int i, float metres, int place) {
        racers[static_cast<size_t>(i)]->tracker()->progress = metres;
        racers[static_cast<size_t>(i)]->position = place;
    };
    set(0, 100, 4);
    set(1, 300, 3);
    set(2, 200, 2);
    set(3, 50, 1);
    // The places given above run against the progress on purpose. By metres the order is 300, 200,
    // 100, 50, which is "1203"; by the old places it would be "3210".
    list->Sort();
    EXPECT_EQ(order(), "1203");
    // Writes the sorted order back into each racer's position, where the next Sort finds it for
    // its ties. Car 2 holds place 2 from here on, which the tie below relies on.
    list->SetCarRank();
    EXPECT_EQ(racers[1]->position, 1);
    EXPECT_EQ(racers[3]->position, 4);
    // Cars 0 and 2 level: the one ahead before (car 2, second) stays ahead, whichever way round.
    set(0, 200, 3);
    list->Sort();
    EXPECT_EQ(order(), "1203");
    // Same 200 m tie with the two places swapped by hand, so the result must turn round too. This
    // rules out a tie settled by list order or car number.
    racers[0]->position = 2;
    racers[2]->position = 3;
    list->Sort();
    EXPECT_EQ(order(), "1023");
    // A knocked-out racer falls behind every racer still in the race.
    racers[1]->knockedOut = true;
    // No Sort is called before the next checks, so the refresh itself has to move the racer back.
    // Car 1 still has the most metres, 300, which shows that being knocked out outweighs progress.
    list->RefreshRacerCount();
    EXPECT_EQ(list->currentRacers, 3);
    EXPECT_EQ(list->RacerAt(4), racers[1]);
    list->SetCarRank();
    EXPECT_EQ(racers[0]->position, 1);
}

TEST_F(RaceTest, SpeedTrapStandingsFollowTopSpeedsNotProgress) {
    OpenTrack(9, 0, false);  // Salt Lake Straights, a speed trap
    ASSERT_EQ(rm()->_raceType, RaceType::SpeedTrap);
    // This is a copy of the list, so front and back still mean the slowest and the fastest car
    // after the standings have been sorted.
    auto racers = rm()->Racers();
    ASSERT_GE(racers.size(), 3u);
    for (size_t i = 0; i < racers.size(); ++i) {
        // Top speed rises along the list while progress falls: 100, 110, 120 against 1000, 900,
        // 800. The two orders are exact opposites, so sorting by the wrong one puts the wrong car
        // in front.
        racers[i]->topSpeed = 100.0f + 10.0f * static_cast<float>(i);
        racers[i]->tracker()->progress = 1000.0f - 100.0f * static_cast<float>(i);
    }
    RacePositionList::instance->Sort();
    EXPECT_EQ(RacePositionList::instance->RacerAt(1), racers.back());
    EXPECT_EQ(RacePositionList::instance->RacerAt(static_cast<int>(racers.size())), racers.front());
    // The standings name the speed.
    std::string label = RaceUI::RacerLabel(*racers.back());
    EXPECT_NE(label.find(" [" + std::to_string(static_cast<int>(racers.back()->topSpeed)) + " mph]"), std::string::npos);
}

TEST_F(RaceTest, EliminationClockKnocksOutTheLastPlacedRacerUntilThePlayerIsAloneAndWins) {
    OpenTrack(8, 0, true);  // Skyline Ring, an elimination race
    ASSERT_EQ(rm()->_raceType, RaceType::Elimination);
    ASSERT_TRUE(StartRace());
    int racers = static_cast<int>(rm()->Racers().size());
    ASSERT_GE(racers, 3);
    // The clock runs down from 40 s; at 0 the racer in last place leaves.
    EXPECT_NEAR(rm()->eliminationCounter, rm()->eliminationTime, 1.0);
    // Stops just before the clock reaches zero, so that the last-placed racer and the racer count
    // can be read before the knock-out changes them. The six frames further down carry the clock
    // over zero.
    ASSERT_TRUE(RunUntil([&] { return rm()->eliminationCounter < 0.1f; }, 45));
    RacerStatistics* last = rm()->GetLastPlace();
    ASSERT_NE(last, nullptr);
    int before = RacePositionList::instance->currentRacers;
    Frames(6);
    EXPECT_TRUE(last->knockedOut);
    EXPECT_EQ(RacePositionList::instance->currentRacers, before - 1);
    EXPECT_EQ(RacePositionList::instance->RacerAt(racers), last);  // out of the race, at the back
    // Who is last depends on how the cars have driven. If it is the player, the race is over for
    // them and the winning half of the test cannot be played.
    if (last == PlayerStats()) {
        EXPECT_EQ(rm()->_raceState, State::KnockedOut);
        return;
    }
    // The rivals leave one by one; the player left alone finishes first.
    for (RacerStatistics* s : rm()->Racers())
        if (s != PlayerStats() && !s->knockedOut) rm()->KnockoutRacer(*s);
    rm()->AllOpponentsEliminated();
    EXPECT_TRUE(PlayerStats()->finished);
    EXPECT_EQ(GameManager::Instance().playerRank, 1);
    ASSERT_TRUE(RunToEnd(30));
    EXPECT_EQ(rm()->_raceState, State::Complete);
}

TEST_F(RaceTest, CarsOffTheRoadOrStuckOrTheWrongWayAreBroughtBackOntoTheTrack) {
    OpenTrack(0, 0, false);
    ASSERT_TRUE(StartRace());
    Frames(30);
    // A rival pushed far off the road and held there.
    RacerStatistics* rival = nullptr;
    for (RacerStatistics* s : rm()->Racers())
        if (s != PlayerStats()) rival = s;
    ASSERT_NE(rival, nullptr);
    auto* ai = rival->GetComponent<AICarController>();
    // With its driver switched off the car cannot steer back to the road by itself, and the
    // handbrake below keeps it where it was put.
    ai->SetEnabled(false);
    CarController* cc = rival->car();
    Vec3 off = rival->transform().position() + rival->transform().right() * 45.0f;
    cc->Reposition(off, rival->transform().rotation());
    cc->handbrakeInput = 1;
    // The respawn counter is compared with its earlier value because the car may have been put
    // back before during the race.
    int respawns = rival->respawns;
    ASSERT_TRUE(RunUntil([&] { return rival->respawns > respawns; }, 8));
    Frames(10);
    EXPECT_LT(rival->tracker()->lateral, 3.0f);

    // The player's car turned round and driven against the race: the warning, then (with forced
    // wrong-way respawns) back on the track facing the right way.
    rm()->forceWrongwayRespawn = true;
    RacerStatistics* me = PlayerStats();
    CarController* mine = me->car();
    Transform& t = me->transform();
    // Turned round on the spot, the car then drives against the race under the held Up key,
    // through the same input path as a player.
    mine->Reposition(t.position(), Quat::LookRotation(-t.forward(), Vec3::Up()));
    Input::FeedKey(Key::Up, true);
    ASSERT_TRUE(RunUntil([&] { return me->wrongWay; }, 6));
    Frames(2);
    EXPECT_EQ(RaceUI::instance->racingUI.wrongwayText->text, "Wrong Way!");
    int mine0 = me->respawns;
    ASSERT_TRUE(RunUntil([&] { return me->respawns > mine0; }, 8));
    Input::FeedKey(Key::Up, false);
    WaypointPath* path = me->tracker()->path.get();
    Vec3 along = path->DirectionAtDistance(me->tracker()->pathDistance);
    // The dot product of two unit directions is the cosine of the angle between them, so above 0.8
    // means the car faces within about 37 degrees of the path's direction at its own distance.
    EXPECT_GT(Vec3::Dot(me->transform().forward(), along), 0.8f);
    Frames(60);
    EXPECT_FALSE(me->wrongWay);
    EXPECT_EQ(RaceUI::instance->racingUI.wrongwayText->text, "");

    // Stuck: a car that cannot move while its driver tries is put back after a few seconds.
    rm()->forceWrongwayRespawn = false;
    int stuck0 = rival->respawns;
    ai->SetEnabled(false);
    // A kinematic body is not moved by forces, so the throttle below gives a driver who tries and
    // a car that stays put. The AI is off, so the throttle is the test's own.
    rival->GetComponent<Rigidbody>()->isKinematic = true;
    cc->throttleInput = 1;
    // The limit follows the racer's own stuckTime, with 3 s to spare, so changing that setting
    // does not break the test.
    ASSERT_TRUE(RunUntil([&] { return rival->respawns > stuck0; }, rival->stuckTime + 3));
}

TEST_F(RaceTest, PausingFreezesTheRaceAndIsRefusedOnTheGridAndAfterTheFinish) {
    OpenTrack(0, 0, false);
    rm()->PauseRace();
    EXPECT_EQ(rm()->_raceState, State::StartingGrid);  // nothing to pause yet
    ASSERT_TRUE(StartRace());
    rm()->PauseRace();
    EXPECT_EQ(rm()->_raceState, State::Paused);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_TRUE(RaceUI::instance->pausePanel->activeSelf());
    float lapTime = PlayerStats()->lapTime;
    Frames(30);
    EXPECT_EQ(PlayerStats()->lapTime, lapTime);  // the clock stands still
    // Put there by hand to stand for a race paused while "GO!" is still showing; resuming has to
    // clear it.
    RaceUI::instance->racingUI.countdown->text = "GO!";
    // PauseRace is a toggle: called on a paused race it resumes it, restoring the time scale and
    // hiding the panel.
    rm()->PauseRace();
    EXPECT_EQ(rm()->_raceState, State::Racing);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(RaceUI::instance->racingUI.countdown->text, "");
    EXPECT_FALSE(RaceUI::instance->pausePanel->activeSelf());
    rm()->raceCompleted = true;
    rm()->PauseRace();
    EXPECT_EQ(rm()->_raceState, State::Racing);
    // Knocked out: the knock-out panel stays, pausing is refused.
    rm()->raceCompleted = false;
    // raceCompleted was cleared just above, so the refusal that follows can come from the
    // knock-out alone.
    rm()->KnockoutRacer(*PlayerStats());
    EXPECT_EQ(rm()->_raceState, State::KnockedOut);
    rm()->PauseRace();
    EXPECT_EQ(rm()->_raceState, State::KnockedOut);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_TRUE(RaceUI::instance->failRacePanel->activeSelf());
}

TEST_F(SceneTest, LevelTimerShowsMinutesAndSecondsAndItsBonusFollowsTheTimeLeft) {
    GameObject* go = GameObject::Create("Controller");
    go->SetActive(false);
    auto* c = go->AddComponent<RacingGameController>();
    go->SetActive(true);
    struct Case {
        int seconds;
        const char* first;
        const char* next;
    };
    for (const Case& k : {Case{125, "02 : 05", "02 : 04"}, Case{120, "02 : 00", "01 : 59"}, Case{9, "00 : 09", "00 : 08"}, Case{0, "00 : 00", ""}}) {
        c->totalMinutes = k.seconds / 60;
        c->totalSeconds = k.seconds % 60;
        c->SetTime();
        EXPECT_EQ(c->levelTime, k.first);
        if (k.seconds == 0) continue;
        // For 120 s this leaves 2 minutes and -1 seconds, and SetTime has to borrow a minute to
        // show 01 : 59. The zero row skips the tick, having no minute to borrow from.
        c->totalSeconds -= 1;  // one tick
        c->SetTime();
        EXPECT_EQ(c->levelTime, k.next);
    }
    // Time bonus: the share of the time left, of the full bonus; nothing with 1 s left.
    Gameplay_Level_Props lp;
    lp.isTimeBased = true;
    lp.timeInSeconds = 100;
    lp.timeReward = 200;
    c->gameplay_Level_Props = {lp};
    c->currentLevel = 0;
    // The save data is one shared instance, so the coins start from a known 0.
    SaveData::Instance().Coins = 0;
    c->totalMinutes = 0;
    c->totalSeconds = 51;
    c->CalculateRewardAmount();
    EXPECT_EQ(SaveData::Instance().Coins, 100);  // (51 - 1) / 100 of 200
    c->totalSeconds = 1;
    // (1 - 1) / 100 of 200 is 0, so the coins stay at 100. A reward is added to the coins, not
    // written over them.
    c->CalculateRewardAmount();
    EXPECT_EQ(SaveData::Instance().Coins, 100);
    // The last calculation added nothing, yet the 100 earned before it is still doubled.
    c->DoubleYourReward();
    EXPECT_EQ(SaveData::Instance().Coins, 200);
}

}  // namespace

namespace {

TEST_F(RaceTest, TheKeyboardStartsTheRaceAndLeavesAFinishedOne) {
    OpenTrack(0, 0, false);
    ASSERT_EQ(rm()->_raceState, State::StartingGrid);
    Input::FeedKey(Key::Enter, true);
    Frames(1);
    Input::FeedKey(Key::Enter, false);
    // The countdown is not started by the test here, so a "3" on screen proves that Enter did it.
    // The number is due about 3.5 s after the start, hence the 5 s limit.
    ASSERT_TRUE(RunUntil([&] { return RaceUI::instance->racingUI.countdown->text == "3"; }, 5));
    ASSERT_TRUE(RunUntil([&] { return rm()->raceStarted; }, 15));
    rm()->KnockoutRacer(*PlayerStats());
    Frames(30);
    ASSERT_TRUE(RaceUI::instance->failRacePanel->activeInHierarchy());
    Input::FeedKey(Key::Escape, true);
    Frames(1);
    Input::FeedKey(Key::Escape, false);
    // The menu state is set in the same frame as the key press, while the menu scene may take
    // longer to become active, so that is waited for.
    EXPECT_EQ(GameManager::Instance().menuState, "Main");
    ASSERT_TRUE(RunUntil([] { return SceneManager::ActiveSceneName() == "MainMenu"; }, 10));
}

}  // namespace

namespace {

TEST_F(SceneTest, RaceMessagesWaitTheirTurnAndTheMostRecentComesNext) {
    GameObject* go = GameObject::Create("RaceUI");
    // The object stays inactive until its info text is assigned, so the component is never active
    // without the text it writes to.
    go->SetActive(false);
    auto* ui = go->AddComponent<RaceUI>();
    ui->racingUI.raceInfo = GameObject::Create("RaceInfo", go)->AddComponent<Text>();
    go->SetActive(true);
    Step(2);
    ui->ShowRaceInfo("Final Lap!", 1.0f, Color::White());
    ui->ShowRaceInfo("Axel eliminated.", 2.0f, Color::White());
    // The first message is already taken when the queue is read, so it plays out its second. The
    // two waiting ones then come newest first, and "New best time!" overtakes the older
    // elimination.
    ui->ShowRaceInfo("New best time!", 2.0f, Color::White());
    Step(1);
    EXPECT_EQ(ui->racingUI.raceInfo->text, "Final Lap!");
    std::vector<std::string> seen;
    // The messages last 1 + 2 + 2 = 5 s together; the long run also shows that the text is empty
    // once the last one has gone.
    for (int i = 0; i < 60 * 12; ++i) {
        Step(1);
        const std::string& t = ui->racingUI.raceInfo->text;
        if (!t.empty() && (seen.empty() || seen.back() != t)) seen.push_back(t);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"Final Lap!", "New best time!", "Axel eliminated."}));
    EXPECT_EQ(ui->racingUI.raceInfo->text, "");
    // Ordinal suffixes for the first four places; none beyond.
    EXPECT_EQ(RaceUI::Ordinal(1), "st");
    EXPECT_EQ(RaceUI::Ordinal(2), "nd");
    EXPECT_EQ(RaceUI::Ordinal(3), "rd");
    EXPECT_EQ(RaceUI::Ordinal(4), "th");
    EXPECT_EQ(RaceUI::Ordinal(5), "");
    // The fraction is dropped and the thousands are separated by commas.
    EXPECT_EQ(RaceUI::Grouped(1234567.4f), "1,234,567");
    // 83.456 s is 1 minute, 23 seconds and 45 hundredths; the rest is cut off, not rounded up to
    // 46.
    EXPECT_EQ(FormatRaceTime(83.456f), "01:23:45");
}

}  // namespace

namespace {

TEST_F(RaceTest, TheSteeringAssistZoneHelpsThePlayersCarOnly) {
    OpenTrack(0, 0, false);
    ASSERT_TRUE(StartRace());
    GameObject* zone = GameObject::Find("SteeringAssistZone");
    ASSERT_NE(zone, nullptr);
    RacerStatistics* rival = nullptr;
    for (RacerStatistics* s : rm()->Racers())
        if (!s->IsPlayer()) rival = s;
    ASSERT_NE(rival, nullptr);
    CarController* mine = PlayerStats()->car();
    CarController* theirs = rival->car();
    // The rival's own value is kept for comparison, since it may differ from car to car.
    float theirLinear = theirs->steerHelperLinearVelStrength;
    Vec3 at = zone->transform().position() - Vec3{0, 1.9f, 0};
    Quat q = zone->transform().rotation();
    theirs->Reposition(at + zone->transform().right() * 3.0f, q);
    // The cars stand 3 m to either side of the same point, 6 m apart and facing along the zone, so
    // the one difference that matters is who drives them.
    mine->Reposition(at - zone->transform().right() * 3.0f, q);
    Frames(10);
    EXPECT_FLOAT_EQ(mine->steerHelperLinearVelStrength, 0.5f);
    EXPECT_FLOAT_EQ(mine->steerHelperAngularVelStrength, 1.0f);
    EXPECT_FLOAT_EQ(theirs->steerHelperLinearVelStrength, theirLinear);
    // Leaving the zone keeps the help.
    mine->Reposition(at + zone->transform().forward() * 80.0f, q);
    Frames(10);
    EXPECT_FLOAT_EQ(mine->steerHelperLinearVelStrength, 0.5f);
}

}  // namespace

TEST_F(RaceTest, SwitchingAwayFromTheWindowPausesTheRaceWithoutAnAd) {
    OpenTrack(0, 0, false);
    Engine::Get().BroadcastApplicationFocus(false);
    EXPECT_EQ(rm()->_raceState, State::StartingGrid);  // nothing to pause on the grid
    ASSERT_TRUE(StartRace());
    // Both ad sources have one ready, so a count of zero below means that none was asked for, not
    // that none was available.
    direct->interstitialReady = mediation->interstitialReady = true;  // a pause button would show one
    direct->calls.clear();
    mediation->calls.clear();
    Engine::Get().BroadcastApplicationFocus(false);
    EXPECT_EQ(rm()->_raceState, State::Paused);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_TRUE(RaceUI::instance->pausePanel->activeSelf());
    EXPECT_EQ(direct->Count("ShowInterstitialAd") + mediation->Count("ShowInterstitial"), 0);
    Engine::Get().BroadcastApplicationFocus(true);  // back: still paused, the panel resumes
    // Since PauseRace is a toggle, losing the focus a second time must not simply call it on a
    // paused race: that would set the race running behind the player's back.
    Engine::Get().BroadcastApplicationFocus(false);
    EXPECT_EQ(rm()->_raceState, State::Paused);
    // The pause button itself still asks for its ad.
    rm()->PauseRace();
    // The call above resumed the paused race; this one pauses it as the button does. Either ad
    // source may be the one asked, so the two counts are added.
    rm()->PauseRace();
    EXPECT_GE(direct->Count("ShowInterstitialAd") + mediation->Count("ShowInterstitial"), 1);
}
