/*
 * Checks the road geometry against results worked out by hand: where a piece begins and ends,
 * which way it points there, how long it is, and whether a point lies over its surface. Shapes()
 * supplies a small catalogue with round measures, Put() places one of its pieces in the world, and
 * the cases compare the answers for straights, slopes, curves and a loop. Many pieces are turned
 * or scaled, so that mixing up piece and world measures shows in the numbers.
 */
#include "stunt/road_geometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace orin {
namespace {

// Parsed on the first call and kept for the whole run, because each PlacedPiece made by Put()
// holds a pointer into this catalogue.
const PieceCatalogue& Shapes() {
    static PieceCatalogue cat = *PieceCatalogue::Parse(R"({"pieces": [
        {"name": "Deck", "kind": "road", "road": {"profile": "hermite", "length": 20, "width": 12}},
        {"name": "Up", "kind": "road", "road": {"profile": "hermite", "length": 40, "width": 12, "rise": 6}},
        {"name": "Kicker", "kind": "ramp", "road": {"profile": "hermite", "length": 16, "width": 12, "rise": 2.294, "exitPitch": 16, "takeoff": true}},
        {"name": "Right", "kind": "road", "road": {"profile": "arc", "width": 12, "turn": 30, "radius": 50}},
        {"name": "Left", "kind": "road", "road": {"profile": "arc", "width": 12, "turn": -30, "radius": 50}},
        {"name": "Hairpin", "kind": "road", "road": {"profile": "arc", "width": 11, "turn": 180, "radius": 16, "rise": 5}},
        {"name": "Loop", "kind": "loop", "road": {"profile": "loop", "length": 44, "width": 9, "radius": 11, "offset": 13}}
    ]})");
    return cat;
}

// The name must be one from Shapes(). Heading is in degrees about the Y axis: 0 faces +Z and 90
// faces +X. Scale works along the piece's own axes: x on width, y on height, z on length.
PlacedPiece Put(const char* name, Vec3 pos, float heading = 0, Vec3 scale = Vec3::One()) {
    PlacedPiece p;
    p.info = Shapes().Find(name);
    p.ref = {name, 0};
    p.position = pos;
    p.rotation = Quat::Euler(0, heading, 0);
    p.scale = scale;
    return p;
}

// Compares axis by axis, so a failure names the coordinate that is off.
void ExpectNear(const Vec3& a, const Vec3& b, float tol = 0.02f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

TEST(RoadGeometry, PortsOfStraightsRampsAndCurves) {
    // A deck scaled to 100 m, turned to face +X.
    auto deck = Put("Deck", {10, 5, 0}, 90, {1, 1, 5});
    // The deck is 20 m long and scaled by 5, so facing +X it runs from x = 10 to x = 110 at an
    // unchanged height.
    ExpectNear(road::Entry(deck).position, {10, 5, 0});
    ExpectNear(road::Exit(deck).position, {110, 5, 0});
    EXPECT_NEAR(road::HeadingOf(road::Exit(deck).direction), 90, 0.01f);
    EXPECT_NEAR(road::Length(deck), 100, 0.05f);
    // The kicker leaves at its exit pitch; a taller copy leaves steeper.
    auto kick = Put("Kicker", {0, 0, 0});
    EXPECT_NEAR(road::PitchOf(road::Exit(kick).direction), 16, 0.05f);
    EXPECT_NEAR(road::PitchOf(road::Entry(kick).direction), 0, 0.05f);
    auto tall = Put("Kicker", {0, 0, 0}, 0, {1, 2, 1});
    // Scaling the height doubles the slope, not the angle: tan 16 is about 0.287, twice that is
    // 0.573, which is a pitch of about 29.8 degrees and not 32.
    EXPECT_NEAR(road::PitchOf(road::Exit(tall).direction), std::atan(2 * std::tan(16 * kDeg2Rad)) * kRad2Deg, 0.05f);
    // A right curve of radius 50 turning 30 degrees ends at (R(1 - cos 30), 0, R sin 30); a left one mirrors it.
    auto right = Put("Right", {0, 0, 0});
    ExpectNear(road::Exit(right).position, {50 * (1 - std::cos(30 * kDeg2Rad)), 0, 25});
    EXPECT_NEAR(road::HeadingOf(road::Exit(right).direction), 30, 0.05f);
    auto left = Put("Left", {0, 0, 0});
    ExpectNear(road::Exit(left).position, {-50 * (1 - std::cos(30 * kDeg2Rad)), 0, 25});
    // Headings count from 0 up to 360, so 30 degrees to the left reads 330 and not -30.
    EXPECT_NEAR(road::HeadingOf(road::Exit(left).direction), 330, 0.05f);
    // Curves scale radius and width together.
    auto wide = Put("Right", {0, 0, 0}, 0, {1.5f, 1, 1.5f});
    EXPECT_NEAR(road::Exit(wide).width, 18, 0.01f);
    EXPECT_NEAR(road::Length(wide), 1.5f * 50 * 30 * kDeg2Rad, 0.1f);
}

TEST(RoadGeometry, ClimbingHairpinsAndSlopesStartAndEndLevel) {
    auto pin = Put("Hairpin", {0, 0, 0});
    RoadPort in = road::Entry(pin), out = road::Exit(pin);
    // Half a turn of radius 16 ends one diameter, 32 m, to the right and level with the start
    // along Z, having climbed the 5 m of its rise.
    ExpectNear(out.position, {32, 5, 0});
    EXPECT_NEAR(road::HeadingOf(out.direction), 180, 0.05f);
    EXPECT_NEAR(road::PitchOf(in.direction), 0, 0.05f);
    EXPECT_NEAR(road::PitchOf(out.direction), 0, 0.05f);
    auto up = Put("Up", {0, 0, 0});
    EXPECT_NEAR(road::PitchOf(road::Exit(up).direction), 0, 0.05f);
    // Height and Slope take the unscaled shape and a distance along it: 20 m is half of the 40 m,
    // where half of the 6 m rise is reached.
    EXPECT_NEAR(road::Height(*up.info->road, 20), 3, 0.01f);
    // A climb that is level at both ends is 1.5 times as steep in the middle as its average: 1.5 *
    // 6 / 40 = 0.225.
    EXPECT_NEAR(road::Slope(*up.info->road, 20), 1.5f * 6 / 40, 0.001f);  // steepest at the middle
}

TEST(RoadGeometry, ProbeFindsTheSurfaceUnderAPoint) {
    // The height is compared even where over is false, so the probe has to give it for points
    // beside or beyond the road too. Half the deck's width is 6 m, which puts 6.5 off its side.
    // The loop's runs lie 13 m apart and are 9 m wide, covering x from -4.5 to 4.5 and from 8.5 to
    // 17.5, so 6.5 falls in the gap.
    struct Case {
        const char* what;
        PlacedPiece piece;
        Vec3 point;
        bool over;
        float above;
    } cases[] = {
        {"middle of a turned deck", Put("Deck", {0, 5, 0}, 90, {1, 1, 5}), {50, 6, 2}, true, 1},
        {"past its end", Put("Deck", {0, 5, 0}, 90, {1, 1, 5}), {101, 6, 0}, false, 1},
        {"off its side", Put("Deck", {0, 5, 0}, 90, {1, 1, 5}), {50, 6, 6.5f}, false, 1},
        {"half way up a slope", Put("Up", {0, 0, 0}), {0, 4, 20}, true, 1},
        {"inside a right curve", Put("Right", {0, 0, 0}), {50 - 50 * std::cos(15 * kDeg2Rad), 0.5f, 50 * std::sin(15 * kDeg2Rad)}, true, 0.5f},
        {"beyond the curve's end", Put("Right", {0, 0, 0}), {50 - 50 * std::cos(40 * kDeg2Rad), 0.5f, 50 * std::sin(40 * kDeg2Rad)}, false, 0.5f},
        {"the loop's run-in", Put("Loop", {0, 0, 0}), {0, 0.2f, 5}, true, 0.2f},
        {"the loop's run-out", Put("Loop", {0, 0, 0}), {13, 0.2f, 40}, true, 0.2f},
        {"between loop runs", Put("Loop", {0, 0, 0}), {6.5f, 0.2f, 40}, false, 0.2f},
    };
    for (auto& c : cases) {
        auto probe = road::Probe(c.piece, c.point);
        EXPECT_EQ(probe.over, c.over) << c.what;
        EXPECT_NEAR(probe.heightAbove, c.above, 0.02f) << c.what;
    }
    // Along and lateral are metres even on a scaled piece.
    auto probe = road::Probe(Put("Deck", {0, 5, 0}, 90, {1, 1, 5}), {50, 6, -2});
    // In the piece's own unscaled measure this would be 10 of 20 m.
    EXPECT_NEAR(probe.along, 50, 0.01f);
    EXPECT_NEAR(probe.lateral, 2, 0.01f);  // facing +X, -Z is on the right
    EXPECT_NEAR(probe.length, 100, 0.01f);
}

TEST(RoadGeometry, CentrelineFollowsTheRacingLineOffset) {
    auto deck = Put("Deck", {0, 5, 0}, 0, {1, 1, 5});
    auto pts = road::Centreline(deck, 10, 3);
    // 100 m in steps of 10 m makes ten stretches, and so eleven points with both ends.
    ASSERT_GE(pts.size(), 11u);
    for (auto& p : pts) EXPECT_NEAR(p.position.x, 3, 1e-3);
    EXPECT_NEAR(pts.back().distance, 100, 0.01f);
    auto loop = Put("Loop", {0, 0, 0});
    // The ring drifts 13 m sideways over its turn.
    EXPECT_NEAR(road::Length(loop), 44 + std::hypot(2 * kPi * 11, 13.0f), 0.3f);
    float top = 0;
    for (auto& p : road::Centreline(loop, 2)) top = std::max(top, p.position.y);
    // The top is two radii up, 2 * 11 m. With points 2 m apart the nearest one is at most about 1
    // m from the top, where the ring is less than 0.05 m lower, so the tolerance covers it.
    EXPECT_NEAR(top, 22, 0.1f);
}

}  // namespace
}  // namespace orin
