#pragma once
// Checks that a stunt level can be driven from its start to its finish: the road pieces of the
// driving line meet, every jump lands on the piece after it at the speeds it is made for, the
// spawn points stand on the first piece, the finish gate on the last, fall volumes lie under the
// whole course without cutting the road, pickups sit on the line, and the level's figures (time,
// length) agree with its layout. The level generator runs it on everything it writes; the tests run
// it on every shipped level; a designer runs it after hand edits (level_generator --check).
#include <string>
#include <vector>

#include "stunt/level_layout.h"
#include "stunt/level_table.h"
#include "stunt/piece_catalogue.h"
#include "stunt/road_geometry.h"

namespace orin {

struct CourseLimits {
    float joinDistance = 0.35f;   // metres between an exit and the next entry
    float joinHeading = 3.0f;     // degrees
    float joinPitch = 3.0f;       // degrees, unless the entering piece allows more
    float landingMargin = 1.5f;   // metres kept from the landing piece's ends
    float landingSideMargin = 1.0f;
    float maxImpactSpeed = 16.0f; // m/s into the surface at touchdown
    int jumpSamples = 7;          // speeds traced between minSpeed and maxSpeed
    float flightStep = 0.004f;    // seconds between traced points
    float noBoostSpeed = 30.0f;   // a jump or loop needing more than this has a nitro pad before it
    float padReach = 130.0f;      // metres of driving line before the lip where that pad may lie
    float waypointSpacing = 30.0f;
    float pickupDistance = 4.0f;  // coins and stars within this of the driving line
    float checkpointSpacing = 600.0f;
    float fallSearchDepth = 70.0f;
    float envelopeHeight = 5.0f;  // a fall volume may not reach this far above any road surface
    float minClimb = 60.0f;       // mountain climb: finish this much higher than the spawn
    float minAverageSpeed = 22.0f;  // the time limit allows at least length / this (the clock starts at "GO!")
};

// Seconds of the level clock spent before the car can drive (countdown, opponent card, career
// overview and walk to a car), by level list name.
float StartOverheadSeconds(const std::string& list);

// A level's time limit from the autopilot's finishing time with the slowest car of the garage
// (seconds of driving, from "GO!"): that time with room a player needs for a line less clean than
// the autopilot's and a mistake or two, more room early in a list (`difficulty` 0) than late (1),
// in whole multiples of 5 s, and never under `floorSeconds` (SteadyDriveSeconds). See
// docs/level-lists.md.
int FairTimeLimit(float autopilotSeconds, float difficulty, float floorSeconds = 0);
// The least clock the course check accepts for a path of `pathLength` metres with the generator's
// par estimate `parTime`: a steady drive at `minAverageSpeed`, and 1.15 × par.
float SteadyDriveSeconds(float pathLength, float parTime, const CourseLimits& limits = {});

// Metres of an environment's haze through which a driver still makes out a landing (at least
// half its colour shows), by EnvironmentEnum name.
float LandingSightDistance(const std::string& environment);

struct CourseReport {
    std::vector<std::string> problems;
    float pathLength = 0;   // metres: road centrelines plus jump flights at their middle speed
    float climb = 0;        // finish height minus spawn height
    int jumps = 0;
    int loops = 0;
    bool ok() const { return problems.empty(); }
};

// `list` is the level list the level belongs to: career, gt_stunts, mountain_climb or multiplayer.
CourseReport CheckCourse(const Level_Data& level, const LevelDataScriptable& layout, const PieceCatalogue& catalogue,
                         const std::string& list, const CourseLimits& limits = {});

// Checks the middle-speed flight of one jump and the spread of speeds around it; used by the
// generator to size gaps. Adds problems prefixed with `what`.
bool CheckJump(const PlacedPiece& takeoff, const PlacedPiece& landing, float minSpeed, float maxSpeed,
               const CourseLimits& limits, const std::string& what, std::vector<std::string>* problems);

// Roll count of a barrel-roll ramp for a speed, and how long the roll takes (its wait included).
int RollCountForSpeed(float speed);
float RollSeconds(float speed);

}  // namespace orin
