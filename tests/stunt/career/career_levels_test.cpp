#include <gtest/gtest.h>

#include <set>

#include "content/career_characters.h"
#include "core/game_enums.h"
#include "stunt/level_table.h"
#include "stunt/vehicle_list.h"
#include "test_support.h"

using namespace orin;

namespace {

// The shipped career list: every level can be played as a career level and the list grows in
// length and in what it throws at the player (its first levels teach one set piece each, so the
// growth is along the list, not from each level to the next).
TEST(CareerLevels, EveryLevelHasItsFlightDriversCarsAndTricks) {
    auto table = LevelTable::LoadForMode(static_cast<int>(GameMode::CAREER));
    ASSERT_TRUE(table);
    ASSERT_GE(table->levels.size(), 10u);
    const size_t drivers = CareerCharacters().size();
    const size_t vehicles = static_cast<size_t>(VehicleList::Count());
    std::set<std::string> seenDevices;
    std::vector<size_t> variety;
    std::vector<float> lengths;
    for (size_t n = 0; n < table->levels.size(); ++n) {
        const Level_Data& L = table->levels[n];
        SCOPED_TRACE("career level " + std::to_string(n + 1) + " " + L.title);
        EXPECT_GE(L.overviewPath.size(), 3u);
        EXPECT_FALSE(L.carSpawnPoints.empty());
        EXPECT_LE(L.carSpawnPoints.size(), vehicles);  // parked car i is vehicle i
        EXPECT_LE(L.charactersSpawnPoints.size(), drivers);
        EXPECT_EQ(L.charactersSpawnPoints.size(), L.cameraPos.size());
        EXPECT_GE(L.charactersSpawnPoints.size(), L.carSpawnPoints.size());
        lengths.push_back(L.pathLength);

        auto layout = L.LoadLayout();
        ASSERT_TRUE(layout);
        std::set<std::string> kinds;
        for (const auto& d : L.devices) kinds.insert(d.component);
        for (const char* piece : {"Ramp13", "FlipRamp", "Loop", "FallingBlock", "SlidingBlock", "RisingGate"})
            if (layout->FindEntry(piece)) kinds.insert(piece);
        seenDevices.insert(kinds.begin(), kinds.end());
        variety.push_back(kinds.size());
    }
    // The second half of the list throws more kinds of trick and device at the player than the
    // first, and the last level more than the first.
    size_t half = variety.size() / 2, early = 0, late = 0;
    for (size_t i = 0; i < variety.size(); ++i) (i < half ? early : late) += variety[i];
    EXPECT_GT(late * half, early * (variety.size() - half));
    EXPECT_GT(variety.back(), variety.front() + 3);
    float earlyLength = 0, lateLength = 0;
    for (size_t i = 0; i < lengths.size(); ++i) (i < half ? earlyLength : lateLength) += lengths[i];
    EXPECT_GT(lateLength * static_cast<float>(half), earlyLength * static_cast<float>(lengths.size() - half));
    // Over the list every trick and device turns up.
    for (const char* d : {"Ramp13", "FlipRamp", "StuntTrigger", "LookAt", "FixRotationTrigger", "Wheeliee", "DoMove",
                          "DoMoveY", "Moving_Object", "GravityActivator", "PlaneEnableDisable", "AnimationManager"})
        EXPECT_TRUE(seenDevices.count(d)) << d;
}

}  // namespace
