/*
 * Checks the game's tables and the code that turns them into what the menus show. Track and
 * vehicle entries are compared field by field with what their loaders return, and each vehicle's
 * model is built to look at its parts. Links are parsed from small JSON texts to see when the
 * built-in values take over. The text helpers, one of which the garage test uses to compare
 * colours, are checked on their edge cases.
 */
#include <gtest/gtest.h>

#include <set>

#include "content/track_table.h"
#include "frontend/game_links.h"
#include "content/vehicles/vehicle_templates.h"
#include "frontend/garage_vehicles.h"
#include "frontend/race_tracks.h"
#include "frontend/screen_utils.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh_renderer.h"
#include "stunt/vehicle_list.h"
#include "test_support.h"

using namespace orin;

namespace {

class TablesTest : public orin::testing::SceneTest {};

TEST_F(TablesTest, TheShippedTrackTableHoldsThirtyPlayableTracks) {
    auto tracks = RaceTracks::Load();
    // An assert, since the next check reads the first track and an empty table has none.
    ASSERT_EQ(tracks.size(), 30u);
    EXPECT_EQ(tracks[0].price, 0);  // the first track is open from the start
    std::set<std::string> names;
    std::set<RaceType> types;
    for (size_t i = 0; i < tracks.size(); ++i) {
        const MenuTrack& t = tracks[i];
        EXPECT_FALSE(t.name.empty()) << i;
        // insert reports false in second when the name is already in the set, which is how a
        // duplicate shows up.
        EXPECT_TRUE(names.insert(t.name).second) << "two tracks named " << t.name;
        EXPECT_FALSE(t.trackLength.empty()) << i;
        // Stops the test here when a picture is missing, because the next line reads its size.
        ASSERT_TRUE(t.image) << i;
        EXPECT_GT(t.image->size().x, 0) << i;
        EXPECT_GE(t.laps, 1) << i;
        EXPECT_GE(t.aiCount, 0) << i;  // time trials race the clock alone
        EXPECT_GT(t.coinsRewardAfterCompletion, 0) << i;
        if (i > 0) {
            // Equal prices on neighbouring tracks pass; only a drop fails.
            EXPECT_GE(t.price, tracks[i - 1].price) << "prices rise along the list, " << i;
        }
        types.insert(t.raceType);
    }
    EXPECT_GE(types.size(), 5u);  // a variety of race types
}

TEST_F(TablesTest, ATrackCardTakesTheTablesValuesAndAPictureAlways) {
    TrackEntry entry;
    entry.name = "Test Ring";
    entry.trackLength = "2.2 KM";
    // No picture has this name, which forces the fallback checked at the end of the test.
    entry.image = "no_such_picture";
    entry.raceType = static_cast<int>(RaceType::Elimination);
    entry.aiDifficulty = static_cast<int>(AiDifficulty::Hard);
    entry.laps = 5;
    entry.aiCount = 6;
    entry.price = 900;
    entry.coinsRewardAfterCompletion = 1200;
    entry.isLocked = true;
    // The 7 is the track's index, and together with the race type it picks the drawn map.
    MenuTrack t = RaceTracks::FromEntry(entry, 7);
    EXPECT_EQ(t.name, "Test Ring");
    EXPECT_EQ(t.trackLength, "2.2 KM");
    EXPECT_EQ(t.raceType, RaceType::Elimination);
    EXPECT_EQ(t.aiDifficulty, AiDifficulty::Hard);
    EXPECT_EQ(t.laps, 5);
    EXPECT_EQ(t.aiCount, 6);
    EXPECT_EQ(t.price, 900);
    EXPECT_EQ(t.coinsRewardAfterCompletion, 1200);
    EXPECT_TRUE(t.isLocked);
    ASSERT_TRUE(t.image);  // the picture file is missing: a drawn map stands in
    EXPECT_EQ(t.image, RaceTracks::MapPicture(7, RaceType::Elimination));
    // With the race type held the same, the index alone must change the map, so that two tracks
    // without pictures do not look alike.
    EXPECT_NE(RaceTracks::MapPicture(7, RaceType::Elimination), RaceTracks::MapPicture(8, RaceType::Elimination));
}

TEST_F(TablesTest, GarageEntriesCarryTheVehicleListsValues) {
    // An empty list would let both loops below pass without checking anything.
    ASSERT_GT(VehicleList::Count(), 0);
    auto entries = GarageVehicles::Entries();
    // The sizes must match before the loop uses one index for both lists.
    ASSERT_EQ(static_cast<int>(entries.size()), VehicleList::Count());
    for (int i = 0; i < VehicleList::Count(); ++i) {
        const VehicleInfo& v = VehicleList::At(i);
        EXPECT_EQ(entries[i].Name, v.Name);
        EXPECT_EQ(entries[i].Speed, v.Speed);
        EXPECT_EQ(entries[i].cashPrice, v.cashPrice);
        EXPECT_EQ(entries[i].LevelRequired, v.LevelRequired);
        EXPECT_EQ(entries[i].Locked, v.Locked);
        // Colours are compared as hex text, so float differences too small to change a written
        // digit do not count.
        EXPECT_EQ(frontend::HtmlRGBA(entries[i].defaultBodyColor), frontend::HtmlRGBA(v.looks.bodyColor));
    }
    // Every showroom model stands on its four wheels and has no physics of its own.
    for (int i = 0; i < VehicleList::Count(); ++i) {
        GameObject* car = BuildVehicleModel(i, nullptr);
        int wheels = 0;
        // Only direct children of the model are counted, each match adding one, so a wheel nested
        // deeper would be missed.
        for (Transform* t : car->transform().children()) wheels += t->gameObject()->name == "Wheel";
        EXPECT_EQ(wheels, 4) << i;
        EXPECT_FALSE(car->GetComponentInChildren<Rigidbody>(true)) << i;
        EXPECT_FALSE(car->GetComponentsInChildren<MeshRenderer>(true).empty()) << i;
    }
}

TEST_F(TablesTest, LinksComeFromTheirSettingsWithTheBuiltInValuesBehind) {
    // makerPage is a number where text is expected, so it must fall back to the built-in value
    // without spoiling the valid link beside it.
    GameLinks links = GameLinks::FromText(R"({"privacyPolicy": "https://example.org/p", "makerPage": 7})");
    EXPECT_EQ(links.privacyPolicy, "https://example.org/p");
    EXPECT_EQ(links.makerPage, GameLinks{}.makerPage);
    EXPECT_EQ(links.StorePage(), "market://details?id=com.orinstudio.orinstunts");
    // Valid JSON that is not an object must also leave the built-in values.
    EXPECT_EQ(GameLinks::FromText("[]").termsAndConditions, GameLinks{}.termsAndConditions);
}

TEST_F(TablesTest, TextHelpers) {
    // 255, 48, 0 gives FF, 30, 00, and the alpha not passed in comes out as FF.
    EXPECT_EQ(frontend::HtmlRGBA(Color::RGB255(255, 48, 0)), "#FF3000FF");
    EXPECT_EQ(frontend::HtmlRGBA(Color(0, 0, 0, 0)), "#00000000");
    EXPECT_EQ(frontend::Trim("  ab  "), "ab");
    EXPECT_EQ(frontend::Trim("\t\n"), "");
    // The last letter takes two bytes in UTF-8, so the text has four bytes but three characters.
    EXPECT_EQ(frontend::Utf8Length("Zoë"), 3);
    EXPECT_EQ(frontend::GroupDigits(0), "0");
    EXPECT_EQ(frontend::GroupDigits(999), "999");
    EXPECT_EQ(frontend::GroupDigits(1500), "1,500");
    EXPECT_EQ(frontend::GroupDigits(1234567), "1,234,567");
    // The minus sign must not count as a digit: 2500 is grouped first as 2,500.
    EXPECT_EQ(frontend::GroupDigits(-2500), "-2,500");
}

}  // namespace
