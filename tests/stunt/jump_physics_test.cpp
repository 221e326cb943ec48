#include <gtest/gtest.h>

#include <cmath>

#include "stunt/jump_physics.h"

namespace orin {
namespace {

// A catalogue with one flat deck and one kicker, enough to fly between them.
PieceCatalogue Fixture() {
    auto cat = PieceCatalogue::Parse(R"({"pieces": [
        {"name": "Deck", "kind": "road", "road": {"profile": "hermite", "length": 20, "width": 12}},
        {"name": "Kicker", "kind": "ramp", "road": {"profile": "hermite", "length": 10, "width": 10, "rise": 0.8816, "exitPitch": 10, "takeoff": true}},
        {"name": "Landing", "kind": "ramp", "road": {"profile": "hermite", "length": 40, "width": 14, "rise": -11.6, "entryPitch": -22, "landing": true}}
    ]})");
    EXPECT_TRUE(cat.has_value());
    return *cat;
}

PlacedPiece Place(const PieceCatalogue& cat, const char* name, Vec3 pos, Vec3 scale = Vec3::One(), float heading = 0) {
    PlacedPiece p;
    p.info = cat.Find(name);
    p.ref = {name, 0};
    p.position = pos;
    p.rotation = Quat::Euler(0, heading, 0);
    p.scale = scale;
    return p;
}

TEST(JumpPhysics, FlatRangeMatchesTheBallisticFormula) {
    auto cat = Fixture();
    // Lip of a 10 degree kicker; a long deck at the lip's own height far ahead.
    for (float heading : {0.0f, 37.0f, 270.0f}) {
        PlacedPiece kicker = Place(cat, "Kicker", {5, 20, -3}, Vec3::One(), heading);
        RoadPort lip = road::Exit(kicker);
        EXPECT_NEAR(road::PitchOf(lip.direction), 10.0f, 0.05f);
        Vec3 fwd = Quat::Euler(0, heading, 0) * Vec3::Forward();
        PlacedPiece deck = Place(cat, "Deck", lip.position + fwd * 10.0f, {1, 1, 10}, heading);
        for (float v : {20.0f, 35.0f, 50.0f}) {
            FlightResult f = TraceFlight(lip, v, deck, 0.001f);
            ASSERT_TRUE(f.landed) << v << " " << f.problem;
            float expected = v * v * std::sin(2 * 10 * kDeg2Rad) / kGravity;
            EXPECT_NEAR(f.distance, expected, 0.01f * expected) << v;
            EXPECT_NEAR(f.time, 2 * v * std::sin(10 * kDeg2Rad) / kGravity, 0.01f) << v;
            // Landing flat, the car comes down at the speed it went up with.
            EXPECT_NEAR(f.impactSpeed, v * std::sin(10 * kDeg2Rad), 0.05f * v) << v;
            EXPECT_NEAR(f.apex, std::pow(v * std::sin(10 * kDeg2Rad), 2) / (2 * kGravity), 0.05f);
        }
    }
}

TEST(JumpPhysics, MatchedLandingSlopeTakesTheImpactAway) {
    auto cat = Fixture();
    PlacedPiece kicker = Place(cat, "Kicker", {0, 30, 0});
    RoadPort lip = road::Exit(kicker);
    float v = 30;
    // Put the landing ramp's entry 2 m below the flight where it is 60 m out.
    float x = 60, c = std::cos(10 * kDeg2Rad);
    float y = std::tan(10 * kDeg2Rad) * x - kGravity * x * x / (2 * v * v * c * c);
    PlacedPiece ramp = Place(cat, "Landing", lip.position + Vec3{0, y - 2.0f, x}, {1, 1, 1});
    PlacedPiece flat = Place(cat, "Deck", lip.position + Vec3{0, y - 2.0f, x}, {1, 1, 5});
    FlightResult onRamp = TraceFlight(lip, v, ramp, 0.001f), onFlat = TraceFlight(lip, v, flat, 0.001f);
    ASSERT_TRUE(onRamp.landed && onFlat.landed);
    EXPECT_LT(onRamp.impactSpeed, 0.5f * onFlat.impactSpeed);
}

TEST(JumpPhysics, ShortAndLongFlightsAreReportedAsSuch) {
    auto cat = Fixture();
    PlacedPiece kicker = Place(cat, "Kicker", {0, 30, 0});
    RoadPort lip = road::Exit(kicker);
    // A deck from 40 to 80 m out at the lip's height: a 10 degree flight lands on it between
    // about 34 and 48 m/s.
    PlacedPiece deck = Place(cat, "Deck", lip.position + Vec3{0, 0, 40}, {1, 1, 2});
    EXPECT_EQ(TraceFlight(lip, 15, deck).problem, "falls short");
    EXPECT_EQ(TraceFlight(lip, 30, deck).problem, "hits the front");  // 2 m below the deck's edge there
    EXPECT_EQ(TraceFlight(lip, 55, deck).problem, "overshoots");
    FlightResult ok = TraceFlight(lip, 40, deck);
    ASSERT_TRUE(ok.landed);
    EXPECT_NEAR(ok.along, 40 * 40 * std::sin(20 * kDeg2Rad) / kGravity - 40, 0.5f);
    PlacedPiece high = Place(cat, "Deck", lip.position + Vec3{0, 8, 40}, {1, 1, 2});
    EXPECT_FALSE(TraceFlight(lip, 40, high).landed);  // the deck is above the flight
}

TEST(JumpPhysics, StepUpLandsOnADeckAboveTheLip) {
    auto cat = Fixture();
    PlacedPiece kicker = Place(cat, "Kicker", {0, 30, 0});
    RoadPort lip = road::Exit(kicker);
    // 10 degrees at 45 m/s tops out 3.1 m up, 35 m out, and is back down to 2 m up 56 m out: a
    // deck 2 m up from 40 m out catches the way down, slowly falling.
    PlacedPiece deck = Place(cat, "Deck", lip.position + Vec3{0, 2, 40}, {1, 1, 4});
    FlightResult f = TraceFlight(lip, 45, deck, 0.001f);
    ASSERT_TRUE(f.landed) << f.problem;
    float vyDown = std::sqrt(std::pow(45 * std::sin(10 * kDeg2Rad), 2) - 2 * kGravity * 2);
    EXPECT_NEAR(f.impactSpeed, vyDown, 0.2f);
}

}  // namespace
}  // namespace orin
