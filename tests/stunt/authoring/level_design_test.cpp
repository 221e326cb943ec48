/*
 * These tests turn a JSON level design into a complete level, save it into a list and check how
 * faulty designs are refused. They all start from one example design on disk. Building fills a
 * result with the layout, the level entry and a report; saving takes that result and writes a
 * layout file and the list's table, which are then parsed and checked again. The faulty designs
 * are the same example with one part replaced.
 */
#include <gtest/gtest.h>

#include "stunt/authoring/level_design.h"
#include "stunt/road_geometry.h"
#include "test_support.h"

using namespace orin;
using Json = nlohmann::ordered_json;

namespace {

// The designer's example (tools/designs/gull_rock.json): start deck, run-up with a boost pad,
// barrel-roll kicker, a long jump onto a landing ramp, a piston, a curve and the finish straight.
Json GullRock() {
    auto text = files::ReadFile(std::filesystem::path(ORIN_SOURCE_DATA_DIR) / ".." / "tools" / "designs" / "gull_rock.json");
    EXPECT_TRUE(text);
    // If the file can't be read, the check above has already recorded the failure, and an empty
    // object is returned so that parsing is not tried on a missing text.
    return text ? Json::parse(*text) : Json::object();
}
class LevelDesignTest : public orin::testing::SceneTest {};

TEST_F(LevelDesignTest, DesignBecomesADrivableCareerLevelRecordedGroupByGroup) {
    LevelDesignResult r;
    std::string error;
    ASSERT_TRUE(LevelDesign::Build(GullRock(), PieceCatalogue::Shipped(), r, &error)) << error;
    // Each problem becomes a failure of its own, so one run shows them all.
    for (const auto& p : r.report.problems) ADD_FAILURE() << p;
    EXPECT_EQ(r.list, "career");
    EXPECT_EQ(r.report.jumps, 1);

    // One entry per kind of piece, in first-use order, the course first.
    ASSERT_GE(r.layout.levelData.size(), 9u);
    EXPECT_EQ(r.layout.levelData[0].levelObject, "Platform");
    EXPECT_EQ(r.layout.levelData[1].levelObject, "RoadStraight");
    EXPECT_EQ(r.layout.FindEntry("RoadStraight")->Count(), 3u);
    EXPECT_EQ(r.layout.FindEntry("LevelFailTrigger")->Count(), 1u);
    EXPECT_EQ(r.layout.startPoint, "StartPoint");
    EXPECT_EQ(r.layout.endPoint, "FinishPoint");

    // Each piece joins the exit of the one before, except across the jump.
    auto pieces = CollectPieces(r.layout, PieceCatalogue::Shipped());
    const Level_Data& L = r.level;
    // The size is asserted before the course is indexed below.
    ASSERT_EQ(L.course.size(), 7u);
    EXPECT_EQ(L.course[3].link, "jump");
    // Starts at 1 because each step compares a piece with the one before it. A link describes the
    // join leading into its own piece, so "jump" on piece 3 is the gap between pieces 2 and 3.
    for (size_t i = 1; i < L.course.size(); ++i) {
        const PlacedPiece* a = FindPiece(pieces, L.course[i - 1].piece);
        const PlacedPiece* b = FindPiece(pieces, L.course[i].piece);
        // Both pointers are dereferenced next, so a piece that can't be found has to end the test
        // here.
        ASSERT_TRUE(a && b) << i;
        float gap = Vec3::Distance(road::Exit(*a).position, road::Entry(*b).position);
        if (L.course[i].link == "jump")
            EXPECT_GT(gap, 90) << i;
        else
            EXPECT_LT(gap, 0.05f) << i;
    }

    // The career's cars, drivers and selection cameras; the autopilot's path from the first car.
    EXPECT_EQ(L.carSpawnPoints.size(), 3u);
    EXPECT_EQ(L.charactersSpawnPoints.size(), 3u);
    EXPECT_EQ(L.cameraPos.size(), 3u);
    EXPECT_GE(L.overviewPath.size(), 3u);
    ASSERT_FALSE(L.waypoints.empty());
    // The path has to begin near the player's own spawn point, within 8 units of it.
    EXPECT_LT(Vec3::Distance(L.waypoints.front().position, L.playerSpawnPoint.position), 8.0f);
    EXPECT_EQ(L.waypoints.back().kind, "finish");
    EXPECT_EQ(L.stars, 1);
    EXPECT_EQ(L.coins, 1);
    // The limit leaves at least 45 seconds on top of the par time, whose fraction is dropped: a
    // par of 30.7 would need 75 or more.
    EXPECT_GE(L.TimeLimitSeconds(), 45 + static_cast<int>(L.parTime));

    // Devices name their pieces by template and index.
    ASSERT_EQ(L.devices.size(), 2u);
    // Indices count from zero within one template, so this is the first SlidingBlock of the
    // layout.
    EXPECT_EQ(L.devices[0].piece, (PieceRef{"SlidingBlock", 0}));
    EXPECT_EQ(L.devices[1].piece, (PieceRef{"DeviceTrigger", 0}));
    // The trigger's event must point at the sliding block, which ties the two devices together.
    EXPECT_EQ(L.devices[1].settings["onTriggerEvent"][0]["target"]["levelObject"], "SlidingBlock");
}

TEST_F(LevelDesignTest, SavedLevelJoinsItsListAndReadsBack) {
    LevelDesignResult r;
    std::string error;
    ASSERT_TRUE(LevelDesign::Build(GullRock(), PieceCatalogue::Shipped(), r, &error)) << error;
    auto root = dataDir / "data";
    ASSERT_TRUE(LevelDesign::Save(r, 0, root, &error)) << error;  // a new list: level 1
    // Saving also writes the layout's resource name back into the result, with the level number in
    // two digits.
    EXPECT_EQ(r.level.LevelObject, "levels/career/level_01");
    // The new title tells the second entry from the first when the table is read back.
    r.level.title = "Gull Rock II";
    ASSERT_TRUE(LevelDesign::Save(r, 2, root, &error)) << error;
    // The list holds two levels by now, so number 9 would leave 3 to 8 missing.
    EXPECT_FALSE(LevelDesign::Save(r, 9, root, &error));  // no gaps in a list
    EXPECT_NE(error.find("gap"), std::string::npos);

    auto tableText = files::ReadFile(root / "levels/career/levels.json");
    ASSERT_TRUE(tableText);
    auto table = LevelTable::Parse(*tableText, &error);
    ASSERT_TRUE(table) << error;
    ASSERT_EQ(table->levels.size(), 2u);
    EXPECT_EQ(table->levels[1].title, "Gull Rock II");
    auto layoutText = files::ReadFile(root / "levels/career/level_02.json");
    ASSERT_TRUE(layoutText);
    auto layout = LevelDataScriptable::Parse(*layoutText, &error);
    ASSERT_TRUE(layout) << error;
    EXPECT_EQ(layout->PieceCount(), r.layout.PieceCount());
    // The course check runs again on what was read from disk, so anything it needs must have
    // survived saving.
    auto again = CheckCourse(table->levels[1], *layout, PieceCatalogue::Shipped(), "career");
    EXPECT_TRUE(again.ok()) << (again.problems.empty() ? "" : again.problems.front());
}

TEST_F(LevelDesignTest, BadDesignsSayWhatIsWrongAndWhere) {
    // Each case pairs a patch with a piece of text that the error message must contain, either the
    // place in the design or the reason.
    struct Case {
        const char* patch;
        const char* expect;
    } cases[] = {
        {R"({"course": []})", "design.course"},
        {R"({"course": [{"piece": "NoSuchRoad"}]})", "design.course[0].piece"},
        {R"({"course": [{"piece": "Coin"}]})", "not a road piece"},
        {R"({"course": [{"piece": "Platform", "at": [0, 1]}]})", "design.course[0].at"},
        {R"({"course": [{"piece": "Platform"}, {"piece": "RoadStraight", "length": 900}]})", "start deck must be at least"},
        {R"({"pieces": [{"piece": "Coin"}]})", "design.pieces[0]"},
        {R"({"pieces": [{"piece": "Coin", "along": 99999}]})", "beyond the end"},
        {R"({"devices": [{"component": "DoMoveY", "on": "nobody"}]})", "no piece with id 'nobody'"},
    };
    for (const auto& c : cases) {
        Json d = GullRock();
        // A merge patch replaces arrays whole and leaves the other members alone. A patch with
        // "course" swaps the entire course but keeps the example's own pieces and devices, so each
        // case must start from a fresh copy.
        d.merge_patch(Json::parse(c.patch));
        LevelDesignResult r;
        std::string error;
        EXPECT_FALSE(LevelDesign::Build(d, PieceCatalogue::Shipped(), r, &error)) << c.patch;
        EXPECT_NE(error.find(c.expect), std::string::npos) << c.patch << " -> " << error;
    }
}

}  // namespace
