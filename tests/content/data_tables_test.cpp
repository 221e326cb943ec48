// The shipped tables the menus and races read: vehicles, race tracks, racer names, tips.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "content/track_table.h"
#include "stunt/vehicle_list.h"
#include "platform/engine/resources.h"

namespace orin {
namespace {

TEST(DataTables, TheGarageHasEightDistinctCarsAndTheFirstIsFree) {
    VehicleList::Reload();
    const auto& vehicles = VehicleList::All();
    EXPECT_TRUE(VehicleList::FromDataFile()) << "data/vehicles.json is the garage's table";
    // An assertion, not an expectation, because vehicles[0] is read after the loop and must not be
    // reached with an empty list.
    ASSERT_GE(vehicles.size(), 8u);
    std::set<std::string> names, styles, colours;
    for (size_t i = 0; i < vehicles.size(); ++i) {
        const VehicleInfo& v = vehicles[i];
        SCOPED_TRACE(v.Name);
        // insert reports false for a value already in the set, so a repeated name fails at the
        // second car that carries it.
        EXPECT_TRUE(names.insert(v.Name).second);
        styles.insert(v.looks.bodyStyle);
        // std::to_string prints a float with six decimals, so the three parts need no separator:
        // 1, 0.5, 0 gives "1.0000000.5000000.000000". Alpha is left out, so two cars differing
        // only in alpha count as one colour.
        colours.insert(std::to_string(v.looks.bodyColor.r) + std::to_string(v.looks.bodyColor.g) + std::to_string(v.looks.bodyColor.b));
        // Stat bars fill within their scales (Speed / 500, the rest / 360).
        EXPECT_GT(v.Speed, 0);
        EXPECT_LE(v.Speed, 500);
        // Zero fails and 360 passes: an empty bar is not allowed, a full one is.
        for (int s : {v.Handling, v.Acceleration, v.Grip}) {
            EXPECT_GT(s, 0);
            EXPECT_LE(s, 360);
        }
        EXPECT_GE(v.starsNbr, 1);
        EXPECT_LE(v.starsNbr, 5);
        // Cars reach 35 to 60 m/s on the straights the levels are built for.
        EXPECT_GE(v.physics.topSpeedKmh / 3.6f, 35.0f);
        // Dividing km/h by 3.6 gives m/s, so the accepted range is about 126 to 216 km/h.
        EXPECT_LE(v.physics.topSpeedKmh / 3.6f, 60.0f);
        EXPECT_GT(v.physics.massKg, 0);
        EXPECT_TRUE(v.physics.drive == "FWD" || v.physics.drive == "RWD" || v.physics.drive == "AWD");
        if (v.LevelRequired > 0) {
            EXPECT_FALSE(v.Info.empty()) << "a gated car says how to open it";
            // The garage opens it once the career counter (the highest open level) reaches
            // LevelRequired, that is once career level LevelRequired - 1 is won: the text says so.
            EXPECT_NE(v.Info.find("career level " + std::to_string(v.LevelRequired - 1) + " "), std::string::npos)
                << v.Name << ": \"" << v.Info << "\" for LevelRequired " << v.LevelRequired;
        }
        if (i > 0) {
            // Each car is compared with the one before it, so the order of the table matters.
            // Equal neighbours pass.
            EXPECT_GE(v.cashPrice, vehicles[i - 1].cashPrice) << "prices rise along the garage";
        }
    }
    EXPECT_FALSE(vehicles[0].Locked);
    EXPECT_EQ(vehicles[0].cashPrice, 0);
    // Body styles may repeat among the cars, while the next check lets no two share a colour.
    EXPECT_GE(styles.size(), 7u);
    EXPECT_EQ(colours.size(), vehicles.size());
}

TEST(DataTables, TheTrackChooserHasThirtyTracks) {
    TrackTable t = TrackTable::LoadShipped();
    // The count is exact, so adding a track to the table means changing this number too.
    ASSERT_EQ(t.tracks.size(), 30u);
    std::set<std::string> names, images;
    std::set<int> types;
    for (size_t i = 0; i < t.tracks.size(); ++i) {
        const TrackEntry& s = t.tracks[i];
        SCOPED_TRACE(s.name);
        EXPECT_TRUE(names.insert(s.name).second);
        EXPECT_TRUE(images.insert(s.image).second);
        EXPECT_FALSE(s.trackLength.empty());
        EXPECT_GE(s.aiDifficulty, 1);  // Easy, Meduim or Hard: no custom tracks ship
        types.insert(s.raceType);
        EXPECT_GE(s.laps, 1);
        EXPECT_GT(s.coinsRewardAfterCompletion, 0);
        if (i > 0) {
            // Price and difficulty may stay level from one track to the next but not drop, so a
            // new track has to go in at its sorted place.
            EXPECT_GE(s.price, t.tracks[i - 1].price);
            EXPECT_GE(s.aiDifficulty, t.tracks[i - 1].aiDifficulty);
            EXPECT_TRUE(s.isLocked);
        }
    }
    EXPECT_FALSE(t.tracks[0].isLocked);
    EXPECT_EQ(t.tracks[0].price, 0);
    EXPECT_EQ(types.size(), 7u) << "every race type is raced somewhere";
}

TEST(DataTables, RaceTypeAndDifficultyNamesReadBackToTheirValues) {
    // The loops cover values 0 to 6 and 0 to 3. A race type or difficulty added beyond them needs
    // a higher bound here.
    for (int v = 0; v < 7; ++v) EXPECT_EQ(TrackTable::RaceTypeFromName(TrackTable::RaceTypeName(v)), v);
    for (int v = 0; v < 4; ++v) EXPECT_EQ(TrackTable::AiDifficultyFromName(TrackTable::AiDifficultyName(v)), v);
    // The data spells value 2 "Meduim". The usual spelling is unknown to the lookup and gives -1,
    // so correcting it in the table alone would break the match.
    EXPECT_EQ(TrackTable::AiDifficultyFromName("Meduim"), 2);
    EXPECT_EQ(TrackTable::AiDifficultyFromName("Medium"), -1);
    std::string error;
    // An unknown race type makes the whole parse fail, and the error text has to contain the
    // rejected word so the bad row can be found.
    EXPECT_FALSE(TrackTable::Parse(R"({"tracks": [{"name": "X", "raceType": "Drag"}]})", &error).has_value());
    EXPECT_NE(error.find("Drag"), std::string::npos);
}

TEST(DataTables, RacerNamesAndTipsAreReadLineByLine) {
    auto names = Resources::LoadLines("RacerNames");
    std::set<std::string> distinct;
    for (auto& n : names) {
        EXPECT_FALSE(n.empty());
        // Cutting at the first non-space leaves the name unchanged only if it starts without one.
        // Trailing spaces are not checked.
        EXPECT_EQ(n, n.substr(n.find_first_not_of(' '))) << "no leading blanks: \"" << n << "\"";
        distinct.insert(n);
    }
    EXPECT_GE(distinct.size(), 60u);
    EXPECT_EQ(distinct.size(), names.size());
    auto tips = Resources::LoadLines("tips");
    EXPECT_GE(tips.size(), 25u);
    // Length is counted in bytes: 20 fails, 21 passes.
    for (auto& t : tips) EXPECT_GT(t.size(), 20u);
}

TEST(DataTables, ColoursAreReadFromHex) {
    Color c;
    ASSERT_TRUE(ParseHexColor("#ff8000", c));
    EXPECT_NEAR(c.r, 1.0f, 1e-6);
    // Hex 80 is 128, which becomes 128 / 255, about 0.502.
    EXPECT_NEAR(c.g, 128 / 255.0f, 1e-6);
    EXPECT_NEAR(c.a, 1.0f, 1e-6);
    // Two more digits set alpha. The six-digit form before it left alpha at 1, so the same
    // variable shows the change.
    ASSERT_TRUE(ParseHexColor("#00000080", c));
    EXPECT_NEAR(c.a, 128 / 255.0f, 1e-6);
    // These have no '#', four digits, letters past f, seven digits, or no text: only six or eight
    // hex digits after '#' are shown to pass.
    for (const char* bad : {"ff8000", "#ff80", "#gg0000", "#ff80000", ""}) EXPECT_FALSE(ParseHexColor(bad, c)) << bad;
}

}  // namespace
}  // namespace orin
