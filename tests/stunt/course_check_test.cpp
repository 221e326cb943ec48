/*
 * Builds one small drivable course in memory, damages it one way at a time, and looks for the
 * matching problem text in the report from CheckCourse. Course lays its pieces through Add, which
 * records each in the layout and in the driving line together; its constructor then measures the
 * result once to fill in path length, par time and clock. The tests alter the layout or the level
 * and call Check, which judges them as they stand at that moment. The jump, roll and time-limit
 * functions are also tried directly, with numbers that can be worked by hand.
 */
#include "stunt/course_check.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "stunt/jump_physics.h"

namespace orin {
namespace {

// A short course built from the shipped pieces: start deck, straight, small kicker, a jump onto a
// long straight, finish deck; fall volume, pickups and waypoints as the generator would lay them.
struct Course {
    const PieceCatalogue& cat = PieceCatalogue::Shipped();
    LevelDataScriptable layout;
    Level_Data level;
    // Runs index for index with level.course. The damage cases change only layout and level, so
    // this keeps the geometry as first built.
    std::vector<PlacedPiece> line;
    // Where the next joined piece goes: the exit of the piece added last.
    Vec3 pos{0, 20, 0};

    PlacedPiece Make(const std::string& name, Vec3 scale, Vec3 at) {
        PlacedPiece p;
        p.info = cat.Find(name);
        p.position = at;
        p.rotation = Quat{};
        p.scale = scale;
        // The index is the count of pieces of this name already in the layout, so Make must run
        // before the piece is added there. The first RoadStraight gets 0 and the landing straight
        // 1, which are the indices the damage cases use.
        p.ref = {name, static_cast<int>(layout.FindEntry(name) ? layout.FindEntry(name)->Count() : 0)};
        return p;
    }
    void Add(const std::string& name, Vec3 scale, const char* link = "joined", float lo = 0, float hi = 0, Vec3* at = nullptr) {
        PlacedPiece p = Make(name, scale, at ? *at : pos);
        layout.Entry(name).Add(p.position, p.rotation, p.scale);
        CourseStep s;
        s.piece = p.ref;
        // The first step is a "start" whatever link was passed, as nothing lies before it to join.
        s.link = line.empty() ? "start" : link;
        s.minSpeed = lo;
        s.maxSpeed = hi;
        level.course.push_back(s);
        line.push_back(p);
        pos = road::Exit(p).position;
    }

    Course() {
        Add("Platform", {1, 1, 1});
        Add("RoadStraight", {1, 1, 5});
        Add("Ramp1", {1.2f, 1, 1});
        RoadPort lip = road::Exit(line.back());
        // The landing deck begins 16 m beyond the lip and lower than it by the ramp's rise.
        Vec3 land = lip.position + Vec3{0, -line.back().info->road->rise, 16};
        Add("RoadStraight", {1, 1, 6}, "jump", 22, 40, &land);
        Add("Platform", {1, 1, 2});
        layout.startPoint = "StartPoint";
        layout.startPointPosition = {0, 20, 37};
        layout.endPoint = "FinishPoint";
        layout.endPointPosition = road::Entry(line.back()).position + Vec3{0, 0, 10};
        level.playerSpawnPoint = {{0, 20.5f, 10}, Quat{}};
        level.Objectives = {{"FinishPoint", "Reach the finish"}};
        // Must stay the fourth name entered, after Platform, RoadStraight and Ramp1: the "no fall
        // volume" case erases levelData at index 3.
        layout.Entry("LevelFailTrigger").Add({0, 5, 200}, Quat{}, {100, 4, 600});
        layout.Entry("Star").Add({0, 21.2f, 90}, Quat{});
        for (int i = 0; i < 3; ++i) layout.Entry("Coin").Add({0, 21, 60.0f + 3 * i}, Quat{});
        // The declared totals agree with the one star and three coins placed above.
        level.stars = 1;
        level.coins = 3;
        // Waypoints along the line, the jump's middle-speed touchdown included.
        for (size_t i = 0; i < line.size(); ++i) {
            auto pts = road::Centreline(line[i], 8);
            float from = 0;
            if (i == 3) {
                // 31 is the middle of the jump's 22 to 40 speed range. Road points short of this
                // touchdown are skipped below, since the car flies over them.
                FlightResult f = TraceFlight(road::Exit(line[2]), 31, line[3]);
                level.waypoints.push_back({f.point, 60, 12, "landing"});
                from = f.along;
            }
            // Starts at 1 because a joined piece's first point coincides with the last point of
            // the piece before.
            for (size_t k = 1; k < pts.size(); ++k) {
                if (pts[k].distance < from) continue;
                // The gate stands 10 m into this deck, so 30 m along it is 20 m beyond the gate.
                if (i + 1 == line.size() && pts[k].distance > 30) break;  // 20 m past the finish gate
                std::string kind = (i == 2 && k + 1 == pts.size()) ? "takeoff" : "road";
                level.waypoints.push_back({pts[k].position, 40, road::Entry(line[i]).width, kind});
            }
        }
        // Moved to 2 m ahead of the spawn point, which is at z = 10.
        level.waypoints.front().position = {0, 20, 12};
        level.waypoints.back().kind = "finish";
        // Run only to measure the path. Its problems are ignored: the length, par time and clock
        // are still unset, and this course has no parked cars, which the career list reports.
        auto rep = CheckCourse(level, layout, cat, "career");
        level.pathLength = rep.pathLength;
        level.parTime = rep.pathLength / 20;
        // Allows an average of 8 m/s after the start overhead: a 320 m path would add 40 s. The
        // fraction of a second is dropped.
        int limit = static_cast<int>(StartOverheadSeconds("gt_stunts") + rep.pathLength / 8);
        level.minutes = limit / 60;
        level.seconds = limit % 60;
    }
    CourseReport Check(const std::string& list = "gt_stunts") const { return CheckCourse(level, layout, cat, list); }
};

std::string Joined(const std::vector<std::string>& v) {
    std::string s;
    for (auto& p : v) s += "\n  " + p;
    return s;
}

TEST(CourseCheck, TheFixtureCourseIsDrivable) {
    Course c;
    auto rep = c.Check();
    EXPECT_TRUE(rep.ok()) << Joined(rep.problems);
    EXPECT_EQ(rep.jumps, 1);
    EXPECT_GT(rep.pathLength, 300);
}

TEST(CourseCheck, EachFaultIsReported) {
    struct Case {
        const char* what;
        std::function<void(Course&)> breakIt;
        // A fragment of the expected problem text, so the rest of the wording and its numbers may
        // change freely.
        const char* says;
        // Three cases name another list, because their rules apply there. Two of those damage
        // nothing: the plain course already breaks the climb and career rules.
        std::string list = "gt_stunts";
    } cases[] = {
        {"a seam pulled 3 m apart", [](Course& c) { c.layout.Entry("RoadStraight").levelObjectPositions[0].x += 3; }, "seam is open"},
        {"a piece turned", [](Course& c) { c.layout.Entry("Ramp1").levelObjectRotations[0] = Quat::Euler(0, 10, 0); }, "headings differ"},
        {"a landing too short", [](Course& c) { c.layout.Entry("RoadStraight").levelObjectScales[1].z = 1; }, "overshoots"},
        {"a landing too far", [](Course& c) { c.layout.Entry("RoadStraight").levelObjectPositions[1].z += 30; }, "falls short"},
        {"a landing too high", [](Course& c) { c.layout.Entry("RoadStraight").levelObjectPositions[1].y += 3; }, "hits the front"},
        {"no fall volume", [](Course& c) { c.layout.levelData.erase(c.layout.levelData.begin() + 3); }, "no fall volume"},
        {"a fall volume in the road", [](Course& c) { c.layout.Entry("LevelFailTrigger").Add({0, 20, 150}, Quat{}, {4, 4, 4}); }, "cuts into the road"},
        {"a piece nobody makes", [](Course& c) { c.layout.Entry("Trampoline").Add({0, 0, 0}, Quat{}); }, "not in the piece catalogue"},
        {"two entries for one piece", [](Course& c) { c.layout.levelData.push_back(c.layout.levelData.back()); }, "has two entries"},
        {"a fourth star", [](Course& c) {
             for (int i = 0; i < 3; ++i) c.layout.Entry("Star").Add({0, 21.2f, 100.0f + 5 * i}, Quat{});
             // Raised along with the stars placed, so that the declared total still agrees with
             // the layout.
             c.level.stars = 4;
         }, "3 at most"},
        {"a coin off the line", [](Course& c) { c.layout.Entry("Coin").levelObjectPositions[0].x = 10; }, "off the driving line"},
        {"a spawn in the air", [](Course& c) { c.level.playerSpawnPoint.position.z = -20; }, "spawns off the first piece"},
        {"a clock too short", [](Course& c) { c.level.minutes = 0, c.level.seconds = 10; }, "too tight"},  // 300 m and more from "GO!"
        {"a fast jump without a pad", [](Course& c) { c.level.course[3].minSpeed = 45, c.level.course[3].maxSpeed = 46; }, "no nitro pad"},
        {"a finish gate off the course", [](Course& c) { c.layout.endPointPosition.x = 40; }, "finish gate"},
        {"waypoints far apart", [](Course& c) { c.level.waypoints.erase(c.level.waypoints.begin() + 3, c.level.waypoints.begin() + 8); }, "apart"},
        {"a device on a missing piece", [](Course& c) {
             DeviceSetup d;
             d.component = "DoMoveY";
             d.piece = {"SlidingBlock", 4};
             c.level.devices.push_back(d);
         }, "missing SlidingBlock#4"},
        {"a wrong table length", [](Course& c) { c.level.pathLength *= 2; }, "the table says the path is"},
        {"a crate in mid-air", [](Course& c) { c.layout.Entry("WoodenBox").Add({40, 20, 100}, Quat{}); }, "WoodenBox#0 does not stand on the road"},
        {"a broken driving line", [](Course& c) { c.level.course[2].piece.index = 9; }, "does not place"},
        {"a climb that does not climb", [](Course&) {}, "climb ends only", "mountain_climb"},
        {"a race without rivals", [](Course& c) { c.level.opponentSpawnPoints = {{{3.5f, 20.5f, 10}, Quat{}}}; }, "opponent slots", "multiplayer"},
        {"a career level without cars", [](Course&) {}, "parked cars", "career"},
    };
    for (auto& k : cases) {
        // A fresh course for each case, so no damage carries over to the next.
        Course c;
        k.breakIt(c);
        auto rep = c.Check(k.list);
        bool found = false;
        // Searches all the problems, as one fault can cause several and their order is not part of
        // the test.
        for (auto& p : rep.problems) found |= p.find(k.says) != std::string::npos;
        EXPECT_TRUE(found) << k.what << ": expected \"" << k.says << "\" in" << Joined(rep.problems);
    }
}

TEST(CourseCheck, BarrelRollJumpsStayUpLongEnoughToRoll) {
    const PieceCatalogue& cat = PieceCatalogue::Shipped();
    PlacedPiece ramp;
    ramp.info = cat.Find("Ramp13");
    ramp.ref = {"Ramp13", 0};
    RoadPort lip = road::Exit(ramp);
    // Places a deck whose near end is the given metres above and beyond the ramp's lip, facing the
    // same way.
    auto deckAt = [&](float up, float out) {
        PlacedPiece d;
        d.info = cat.Find("RoadStraight");
        d.ref = {"RoadStraight", 0};
        d.position = lip.position + Vec3{0, up, out};
        d.scale = {1, 1, 3};
        return d;
    };
    CourseLimits lim;
    std::vector<std::string> problems;
    // 45 m/s off 14 degrees: 2.2 s in the air down to the lip's height, enough for the 1.6 s roll;
    // a deck 5 m up cuts the flight to 1.6 s.
    EXPECT_TRUE(CheckJump(ramp, deckAt(0, 88), 45, 45, lim, "level", &problems)) << Joined(problems);
    // Cleared so that problems[0] below belongs to this jump.
    problems.clear();
    EXPECT_FALSE(CheckJump(ramp, deckAt(5, 60), 45, 45, lim, "high", &problems));
    ASSERT_FALSE(problems.empty());
    EXPECT_NE(problems[0].find("barrel roll"), std::string::npos) << problems[0];
    // Below the roll speed the ramp is a plain kicker.
    problems.clear();
    EXPECT_TRUE(CheckJump(ramp, deckAt(3, 40), 38, 38, lim, "slow", &problems)) << Joined(problems);
}

TEST(CourseCheck, RollCountFollowsSpeed) {
    // From 40 up, the times fit 0.1 + speed / (30 x rolls): one roll at 50 takes about 1.77 s,
    // three at 60 about 0.77 s. At 39 the count is still 3 but the time is 0, so the count alone
    // does not show that a roll happens.
    struct Case {
        float speed;
        int rolls;
        float seconds;
    } cases[] = {{39, 3, 0}, {40, 3, 0.1f + 40 / 90.0f}, {50, 1, 0.1f + 50 / 30.0f}, {60, 3, 0.1f + 60 / 90.0f},
                 {65, 2, 0.1f + 65 / 60.0f}, {80, 3, 0.1f + 80 / 90.0f}};
    for (auto& c : cases) {
        EXPECT_EQ(RollCountForSpeed(c.speed), c.rolls) << c.speed;
        EXPECT_NEAR(RollSeconds(c.speed), c.seconds, 1e-4) << c.speed;
    }
}

// A level's clock is the slowest car's proven time with a player's margin: more room early in a
// list than late, never less than the autopilot's time plus 10 s nor than a steady drive over
// the path, in whole 5 s; the course check accepts what it gives.
TEST(CourseCheck, FairTimeLimitGivesThePlayerRoomOverTheSlowestCar) {
    // The limits fit autopilot x (1.6 - 0.3 x difficulty) + 10, rounded up to 5 s: 40 s at
    // difficulty 0 gives 74, so 75. Difficulty is held to 0..1, so 2 gives 61 s the same 90 as 1
    // would. A floor of exactly 105 stays 105, while 130.2 becomes 135.
    struct Case {
        float autopilot, difficulty, floor;
        int limit;
    } cases[] = {{40, 0, 0, 75},     {40, 1, 0, 65},    {100, 0.5f, 0, 155}, {100, 1, 0, 140}, {0, 0, 0, 10},
                 {61, 2, 0, 90},     {61, -1, 0, 110},  {61, 1, 104.5f, 105}, {61, 1, 105, 105}, {61, 1, 130.2f, 135}};
    for (auto& c : cases) {
        int limit = FairTimeLimit(c.autopilot, c.difficulty, c.floor);
        EXPECT_EQ(limit, c.limit) << c.autopilot << " s at difficulty " << c.difficulty << ", floor " << c.floor;
        EXPECT_EQ(limit % 5, 0);
        // 1.3 is the smallest factor, reached at difficulty 1, so the bound holds for each row;
        // 100 s there meets it exactly at 140.
        EXPECT_GE(static_cast<float>(limit), c.autopilot * 1.3f + 10.0f);
        EXPECT_GE(static_cast<float>(limit), c.floor);
    }
    EXPECT_FLOAT_EQ(SteadyDriveSeconds(2200, 50), 100.0f);  // 22 m/s
    EXPECT_FLOAT_EQ(SteadyDriveSeconds(220, 100), 115.0f);  // 1.15 x par
    Course c;
    auto rep = c.Check();
    // An autopilot time of 1 s asks for only 11.3 s, so on a path over 300 m the steady drive sets
    // the limit. This shows that the floor alone gives a clock the check accepts.
    int limit = FairTimeLimit(1, 1, SteadyDriveSeconds(rep.pathLength, c.level.parTime));
    c.level.minutes = limit / 60, c.level.seconds = limit % 60;
    auto again = c.Check();
    EXPECT_TRUE(again.ok()) << Joined(again.problems);
}

}  // namespace
}  // namespace orin
