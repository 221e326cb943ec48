#pragma once
// Ballistic flight of a car leaving a take-off lip, traced until it comes down on a landing piece.
// The car is a point at wheel-contact height with no air drag: good enough to size gaps and landing
// zones, with the margins the course check asks for on top.
#include <string>

#include "platform/engine/math.h"
#include "stunt/road_geometry.h"

namespace orin {

constexpr float kGravity = 9.81f;

struct FlightResult {
    bool landed = false;     // came down on the landing piece's surface
    bool cleared = true;     // passed over the piece's entry edge instead of hitting its front
    float time = 0;          // seconds in the air
    Vec3 point;              // touchdown point (or where the trace ended)
    float along = 0;         // metres from the landing piece's entry at touchdown
    float lateral = 0;       // metres right of its centreline
    float impactSpeed = 0;   // speed into the surface along its normal at touchdown
    float apex = 0;          // highest point above the lip
    float distance = 0;      // horizontal distance from the lip to the touchdown
    std::string problem;     // why it did not land: "falls short", "hits the front", "overshoots"
};

// Position t seconds after leaving `lip` at `speed`.
Vec3 FlightPoint(const RoadPort& lip, float speed, float t);

FlightResult TraceFlight(const RoadPort& lip, float speed, const PlacedPiece& landing, float dt = 0.004f);

}  // namespace orin
