/*
 * Checks the piece catalogue from two sides: Parse has to refuse faulty JSON with a message that
 * points at the fault, and the shipped catalogue has to hold the names, kinds and measures that
 * levels are built from. The second part also places each road piece and asks the road geometry
 * for its end directions, so the catalogue's ramp flags are compared with the shape that results
 * from them.
 */
#include "stunt/piece_catalogue.h"

#include <gtest/gtest.h>

#include <set>

#include "stunt/road_geometry.h"

namespace orin {
namespace {

TEST(PieceCatalogue, ABadEntryRefusesTheCatalogue) {
    // One faulty list of pieces per case: what names the case in a failure, and says is a word the
    // error message must contain.
    struct Case {
        const char* what;
        const char* pieces;
        const char* says;
    } cases[] = {
        {"a name twice", R"([{"name": "A", "kind": "scenery"}, {"name": "A", "kind": "scenery"}])", "appears twice"},
        {"no kind", R"([{"name": "A"}])", "kind"},
        {"an unknown collider", R"([{"name": "A", "kind": "scenery", "collider": "soft"}])", "collider"},
        {"a dynamic piece without mass", R"([{"name": "A", "kind": "obstacle", "body": "dynamic"}])", "mass"},
        {"a road without width", R"([{"name": "A", "kind": "road", "road": {"length": 10}}])", "width"},
        {"a curve without radius", R"([{"name": "A", "kind": "road", "road": {"profile": "arc", "width": 10, "turn": 30}}])", "radius"},
        {"an unknown profile", R"([{"name": "A", "kind": "road", "road": {"profile": "spiral", "width": 10}}])", "profile"},
        {"a vertical ramp", R"([{"name": "A", "kind": "ramp", "road": {"length": 10, "width": 10, "exitPitch": 85}}])", "pitch"},
        {"a trigger without size", R"([{"name": "A", "kind": "coin", "trigger": {"center": [0, 0, 0]}}])", "size"},
    };
    // Each list is wrapped into a whole document before parsing, so the entry is the only thing
    // wrong with it. The checks are EXPECTs, so one failing case doesn't hide the others.
    for (auto& c : cases) {
        std::string error;
        EXPECT_FALSE(PieceCatalogue::Parse(std::string(R"({"pieces": )") + c.pieces + "}", &error).has_value()) << c.what;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.what << ": " << error;
    }
}

TEST(PieceCatalogue, ShippedCatalogueHasEveryKindTheLevelsNeed) {
    const PieceCatalogue& cat = PieceCatalogue::Shipped();
    ASSERT_FALSE(cat.empty());
    // The seven ramp types and the named pieces of the layout capture.
    for (const char* name : {"Ramp1", "Ramp2", "Ramp3", "Ramp6", "Ramp8", "Ramp13", "Ramp18", "StartPoint", "FinishPoint", "CheckPoint",
                             "Coin", "Star", "RedContainer", "OrangeContainer", "GreenContainer", "LevelFailTrigger", "PalmTree",
                             "WoodenHut", "BigRock", "LightHouse", "WindMill", "Blimp", "WoodenBox", "SmallRamp", "RodBallObstacle",
                             "YellowSignBoard", "WoodenCylinder", "WoodenJumpTracks", "WoodenJumpTrack", "DockRamp", "Pendulam",
                             "WoodSquaeBox", "WoodCrate", "Platform", "HotAirBaloon"})
        EXPECT_NE(cat.Find(name), nullptr) << name;
    // Collected apart from the names above, since finding a named piece says nothing about the
    // kind it was given.
    std::set<std::string> kinds;
    for (auto& p : cat.pieces()) kinds.insert(p.kind);
    for (const char* kind : {"road", "ramp", "loop", "start_gate", "finish_gate", "checkpoint", "coin", "star", "nitro_pad",
                             "nitro_pickup", "fall_trigger", "device_trigger", "container", "obstacle", "device", "scenery", "flyer"})
        EXPECT_TRUE(kinds.count(kind)) << kind;
    for (auto& p : cat.pieces()) {
        // Pieces the builders size from the catalogue carry their bounds, pickups and gates their volume.
        EXPECT_GT(p.size.x * p.size.y * p.size.z, 0) << p.name;
        if (p.kind == "coin" || p.kind == "star" || p.kind == "finish_gate" || p.kind == "checkpoint" || p.kind == "nitro_pad") {
            EXPECT_TRUE(p.hasTrigger) << p.name;
        }
        // Everything below reads p.road, which only road pieces are sure to have.
        if (!p.IsRoad()) continue;
        // Take-off ramps point up at their lip, landing ramps down at their entry.
        PlacedPiece placed;
        // Only the shape is set; position, rotation and scale keep their defaults, so the pitches
        // below are those of the piece itself.
        placed.info = &p;
        if (p.road->takeoff) {
            EXPECT_GT(road::PitchOf(road::Exit(placed).direction), 5) << p.name;
        }
        // Directions point along the drive, so a road that falls away at its entry has a negative
        // pitch. A piece flagged as both take-off and landing goes through both checks.
        if (p.road->landing) {
            EXPECT_LT(road::PitchOf(road::Entry(placed).direction), -5) << p.name;
        }
        if (!p.road->takeoff && !p.road->landing && p.road->profile != "loop") {
            // Compares the two ends with each other, within the tolerance the piece itself
            // carries: ends at 0 and 2 degrees pass with a joinTolerance of 3 and fail with 1.
            EXPECT_NEAR(road::PitchOf(road::Exit(placed).direction), road::PitchOf(road::Entry(placed).direction), p.road->joinTolerance)
                << p.name << " should join level pieces at both ends";
        }
    }
}

}  // namespace
}  // namespace orin
