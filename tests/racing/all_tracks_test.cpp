// Every shipped track, raced once headless with the autopilot on the player's car against the
// track's own field (one lap, so the whole table stays cheap): each race reaches its end, the
// results or the knock-out panel, and the track's file matches its entry in the table.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "race_fixture.h"
#include "content/track_table.h"
#include "racing/race_track_layout.h"

using namespace orin;
using orin::testing::RaceTest;

namespace {

TEST_F(RaceTest, EveryTrackIsRacedToItsEnd) {
    DrawNothing();
    TrackTable table = TrackTable::LoadShipped();
    ASSERT_EQ(table.tracks.size(), 30u);
    int wins = 0;
    std::string summary;
    for (size_t i = 0; i < table.tracks.size(); ++i) {
        const TrackEntry& e = table.tracks[i];
        SCOPED_TRACE("track " + std::to_string(i + 1) + " " + e.name);
        std::string err;
        auto layout = RaceTrackLayout::LoadShipped(static_cast<int>(i), &err);
        ASSERT_TRUE(layout.has_value()) << err;
        float km = std::strtof(e.trackLength.c_str(), nullptr);
        EXPECT_NEAR(layout->length, km * 1000.0f, km * 20.0f);
        EXPECT_EQ(layout->environment, e.environment);
        EXPECT_GE(layout->grid.size(), 8u);

        OpenTrack(static_cast<int>(i), static_cast<int>(i) % 3, true, [] {
            auto& gm = GameManager::Instance();
            gm.totalLaps = 1;
            if (gm.raceType == "LapKnockout") gm.totalRacers = 1;  // two racers: one lap
        });
        ASSERT_NE(rm(), nullptr);
        EXPECT_EQ(static_cast<int>(rm()->_raceType), e.raceType);
        int field = e.raceType == 1 ? 2 : e.aiCount + 1;
        EXPECT_EQ(static_cast<int>(rm()->Racers().size()), field);
        if (rm()->_raceType != RaceType::TimeTrial) {
            ASSERT_TRUE(StartRace());
        }
        ASSERT_TRUE(RunToEnd(400)) << "the race did not end";
        Frames(4);
        bool complete = rm()->_raceState == State::Complete;
        if (complete) {
            EXPECT_TRUE(PlayerStats()->finished);
            EXPECT_TRUE(RaceUI::instance->raceCompletePanel->activeSelf() ||
                        RaceUI::instance->CountdownForRewardedInterAd->activeSelf());
            wins += GameManager::Instance().playerRank == 1 ? 1 : 0;
        } else {
            // Only knock-out races may put the player out.
            EXPECT_TRUE(e.raceType == 1 || e.raceType == 4 || e.raceType == 5) << "knocked out of a race without knock-outs";
            EXPECT_TRUE(RaceUI::instance->failRacePanel->activeSelf());
        }
        summary.append(std::to_string(i + 1));
        summary.append(complete ? ":" : ":out ");
        if (complete) summary.append(std::to_string(GameManager::Instance().playerRank)).append(" ");
    }
    std::printf("places by track: %s\n", summary.c_str());
    EXPECT_GT(wins, 0);
}

}  // namespace
