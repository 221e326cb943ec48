/*
 * Checks the level table as text and as data: a filled table is written to JSON and parsed back, a
 * sparse one shows the defaults, and a list of broken ones must be refused with an error that
 * names the bad field. Parsing returns an empty optional on failure and reports through the error
 * string, so a caller must test the result before using it. The last test covers the step before
 * parsing, in which a mode number picks the list and its resource name.
 */
#include "stunt/level_table.h"

#include <gtest/gtest.h>

#include <string>

namespace orin {
namespace {

// Fills the fields with recognisable values, many of them unlike what an absent field would give,
// so that one dropped in writing or reading shows up. The minutes are 2, for instance, because a
// missing value reads as 5.
Level_Data Sample() {
    Level_Data L;
    L.title = "Test Run";
    L.LevelObject = "levels/career/level_01";
    L.playerSpawnPoint = {{1, 14.5f, 40}, Quat::Euler(0, 90, 0)};
    L.Objectives = {{"FinishPoint", "Drive through the finish gate"}};
    L.minutes = 2;
    L.seconds = 35;
    L.coinsReward = 125;
    L.coinsBonus = 25;
    // Two time bands that meet at 60, the second with two rewards, so that nested lists of
    // different lengths are covered.
    L.RewardLevels = {{0, 60, {{0, 75}}}, {60, 90, {{0, 50}, {1, 1}}}};
    L.environment = "NIGHT";
    L.difficulty = 0.25f;
    L.pathLength = 1234.5f;
    L.parTime = 61.2f;
    L.stars = 3;
    L.coins = 40;
    // Appends one course step. The order of the calls below is the order of the course.
    auto step = [&](const char* piece, int index, const char* link, float lo, float hi) {
        CourseStep s;
        s.piece = {piece, index};
        s.link = link;
        s.minSpeed = lo;
        s.maxSpeed = hi;
        L.course.push_back(s);
    };
    step("Platform", 0, "start", 0, 0);
    step("Ramp1", 0, "joined", 0, 0);
    // A jump has to carry speeds: the parser refuses one without them. The steps before it leave
    // both at zero.
    step("RoadStraight", 3, "jump", 21.5f, 52);
    L.closedLoop = true;
    L.waypoints = {{{0, 14, 45}, 20, 24, "road"}, {{0, 15, 70}, 53, 12, "takeoff"}, {{0, 14, 95}, 60, 12, "landing"}};
    L.opponentSpawnPoints = {{{3.5f, 16.5f, 30}, Quat{}}, {{-3.5f, 16.5f, 21}, Quat{}}};
    L.overviewPath = {{{0, 50, -40}, Quat::Euler(30, 0, 0), 1.5f}, {{60, 40, 200}, Quat::Euler(20, 270, 0), 3.5f}};
    L.carSpawnPoints = {{{-3, 14.5f, 40}, Quat{}}};
    L.charactersSpawnPoints = {{{0, 14, 18}, Quat{}}};
    L.cameraPos = {{{0, 15.7f, 23}, Quat::Euler(10, 180, 0)}};
    DeviceSetup dev;
    dev.component = "GravityActivator";
    dev.piece = {"DeviceTrigger", 0};
    // Device settings are free-form JSON, so the sample nests an object within an array to show
    // that the inner structure is kept.
    dev.settings = {{"tagToCompare", "Player"}, {"objectsToActivateGravityUpon", {{{"levelObject", "FallingBlock"}, {"index", 2}}}}};
    L.devices = {dev};
    return L;
}

TEST(LevelTable, EveryFieldSurvivesWritingAndReading) {
    LevelTable t;
    t.mode = "CAREER";
    t.scene = "GamePlay";
    t.levels = {Sample(), Sample()};
    // The two levels differ only in title, which is enough to tell whether Level(2) returns the
    // second entry.
    t.levels[1].title = "Second";
    std::string error;
    auto back = LevelTable::Parse(t.ToJson(), &error);
    ASSERT_TRUE(back.has_value()) << error;
    ASSERT_EQ(back->levels.size(), 2u);
    EXPECT_EQ(back->mode, "CAREER");
    // Level() counts from 1, unlike the levels vector: Level(1) is levels[0]. Zero and anything
    // past the end give null, so a caller has to check.
    EXPECT_EQ(back->Level(2)->title, "Second");
    EXPECT_EQ(back->Level(3), nullptr);
    EXPECT_EQ(back->Level(0), nullptr);
    const Level_Data& L = *back->Level(1);
    EXPECT_EQ(L.LevelObject, "levels/career/level_01");
    EXPECT_NEAR(L.playerSpawnPoint.position.x, 1, 1e-4);
    // Rotations are compared by the angle between them, since rounding in the text may change the
    // single components slightly.
    EXPECT_LT(Quat::Angle(L.playerSpawnPoint.rotation, Quat::Euler(0, 90, 0)), 0.01f);
    // 2 * 60 + 35 = 155.
    EXPECT_EQ(L.TimeLimitSeconds(), 155);
    EXPECT_EQ(L.Objectives[0].Instruction, "Drive through the finish gate");
    ASSERT_EQ(L.RewardLevels.size(), 2u);
    EXPECT_EQ(L.RewardLevels[1].RewardInfo[1].RewardType, 1);
    EXPECT_EQ(L.environment, "NIGHT");
    ASSERT_EQ(L.course.size(), 3u);
    EXPECT_EQ(L.course[2].link, "jump");
    EXPECT_FLOAT_EQ(L.course[2].minSpeed, 21.5f);
    EXPECT_EQ(L.course[2].piece, (PieceRef{"RoadStraight", 3}));
    EXPECT_TRUE(L.closedLoop);
    ASSERT_EQ(L.waypoints.size(), 3u);
    EXPECT_EQ(L.waypoints[1].kind, "takeoff");
    EXPECT_FLOAT_EQ(L.waypoints[1].speed, 53);
    EXPECT_EQ(L.opponentSpawnPoints.size(), 2u);
    EXPECT_FLOAT_EQ(L.overviewPath[1].duration, 3.5f);
    EXPECT_EQ(L.cameraPos.size(), 1u);
    ASSERT_EQ(L.devices.size(), 1u);
    // Reads through the array and the object within it, which proves that the settings did not
    // come back flattened or as text.
    EXPECT_EQ(L.devices[0].settings["objectsToActivateGravityUpon"][0]["index"], 2);
    EXPECT_EQ(L.stars, 3);
    EXPECT_EQ(L.coins, 40);
}

TEST(LevelTable, MinutesDefaultToFive) {
    // Only the object path is given, so the other values checked here are defaults: 5 minutes and
    // 0 seconds make 300, and rewards are on.
    auto t = LevelTable::Parse(R"({"levels": [{"LevelObject": "levels/x/level_01"}]})");
    ASSERT_TRUE(t.has_value());
    EXPECT_EQ(t->levels[0].minutes, 5);
    EXPECT_EQ(t->levels[0].TimeLimitSeconds(), 300);
    EXPECT_TRUE(t->levels[0].GiveReward);
}

TEST(LevelTable, ABadValueRefusesTheTableAndSaysWhere) {
    // Each case pairs a level that is wrong in one way with a piece of text the error must
    // contain, usually the path to the field.
    struct Case {
        const char* what;
        const char* level;
        const char* says;
    } cases[] = {
        {"seconds past 59", R"({"seconds": 75})", "levels[0].seconds"},
        {"a fractional minute", R"({"minutes": 2.5})", "levels[0].minutes"},
        {"an unknown link", R"({"course": [{"levelObject": "Platform", "index": 0, "link": "teleport"}]})", "link"},
        {"a jump without speeds", R"({"course": [{"levelObject": "Ramp6", "index": 0, "link": "jump"}]})", "minSpeed"},
        {"a negative piece index", R"({"course": [{"levelObject": "Platform", "index": -1, "link": "start"}]})", "negative index"},
        {"an unknown reward type", R"({"RewardLevels": [{"MinTime": 0, "MaxTime": 9, "RewardInfo": [{"RewardType": 7, "RewardAmount": 1}]}]})", "RewardType"},
        {"a waypoint without a position", R"({"waypoints": [{"speed": 10}]})", "waypoints[0].position"},
        {"a device without a piece", R"({"devices": [{"component": "DoMove"}]})", "devices[0].piece"},
        {"settings that are not an object", R"({"devices": [{"component": "DoMove", "piece": {"levelObject": "SlidingBlock", "index": 0}, "settings": 4}]})", "settings"},
        {"a negative overview duration", R"({"overviewPath": [{"position": [0,0,0], "duration": -1}]})", "duration"},
        {"a spawn of two numbers", R"({"playerSpawnPoint": {"position": [1, 2]}})", "playerSpawnPoint.position"},
    };
    for (auto& c : cases) {
        // The fragment becomes the only level of an otherwise valid table, which is why the paths
        // in the messages start at levels[0].
        std::string doc = std::string(R"({"mode": "CAREER", "levels": [)") + c.level + "]}";
        std::string error;
        EXPECT_FALSE(LevelTable::Parse(doc, &error).has_value()) << c.what;
        // Looks for a part of the message, so its wording can change as long as it still names the
        // place.
        EXPECT_NE(error.find(c.says), std::string::npos) << c.what << ": " << error;
    }
    std::string error;
    // A table without a levels list is refused too. It is not read as an empty one.
    EXPECT_FALSE(LevelTable::Parse(R"({"mode": "CAREER"})", &error).has_value());
    EXPECT_NE(error.find("levels"), std::string::npos);
}

TEST(LevelTable, EachStuntModePlaysItsList) {
    // Modes 0, 1 and 4 share the career list. Numbers without a list, negative ones included, give
    // an empty name instead of falling back to another list.
    struct Case {
        int mode;
        const char* list;
    } cases[] = {{0, "career"}, {1, "career"}, {4, "career"}, {2, "gt_stunts"}, {3, "mountain_climb"}, {5, "multiplayer"},
                 {6, ""}, {7, ""}, {12, ""}, {-1, ""}};
    for (auto& c : cases) {
        EXPECT_EQ(LevelTable::ListNameForMode(c.mode), c.list) << c.mode;
        // Mode 2 gives "levels/gt_stunts/levels". With no list the whole name is empty, so no
        // half-built path such as "levels//levels" is passed on.
        EXPECT_EQ(LevelTable::ResourceNameForMode(c.mode), *c.list ? std::string("levels/") + c.list + "/levels" : "") << c.mode;
    }
    // A mode without a list loads as an empty optional, the same answer as for a table that cannot
    // be parsed.
    EXPECT_FALSE(LevelTable::LoadForMode(7).has_value());
}

}  // namespace
}  // namespace orin
