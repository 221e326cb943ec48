#pragma once
// The catalogue of level pieces (data/pieces.json): every template name a layout may use, with its
// kind, dimensions, colours, collider and default component settings. The template builders make
// meshes and colliders from these figures; the course check and the level generator read the road
// geometry (how a piece's surface runs from its entry to its exit).
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/math.h"

namespace orin {

// The driving surface of a road piece in its own frame, before scaling: the car enters at the
// origin heading +Z with the top surface at y = 0.
//  - "hermite": straights, slopes and ramps. Height runs along z from 0 to `rise` over `length`
//    as a cubic whose slopes at the ends are tan(entryPitch) and tan(exitPitch).
//  - "arc": a curve of `radius` turning `turn` degrees (positive = right), rising `rise` along
//    the arc as rise * (3t^2 - 2t^3) of the fraction t turned, so both ends are level.
//  - "loop": a run of `length` with a full vertical loop of `radius` at its middle, drifting
//    `offset` metres sideways across the loop so the exit passes beside the entry.
struct RoadShape {
    std::string profile = "hermite";
    float length = 0;
    float width = 0;
    float thickness = 1;
    float rise = 0;
    float entryPitch = 0;  // degrees, positive = nose up
    float exitPitch = 0;
    float turn = 0;
    float radius = 0;
    float bank = 0;     // degrees of sideways tilt (banked curves), for the builder
    float offset = 0;   // loops: sideways drift
    float joinTolerance = 3;  // degrees of pitch kink allowed where another piece joins its entry
    bool takeoff = false;     // its exit is a lip the car flies from
    bool landing = false;     // made to be landed on
};

struct PieceInfo {
    std::string name;
    std::string kind;      // see docs/levels.md: road, ramp, loop, start_gate, finish_gate, checkpoint, ...
    std::string category;  // road, gate, pickup, trigger, obstacle, device, scenery
    std::string shape;     // builder's mesh family: box, deck, arch, wedge, cylinder, palm, ...
    std::string description;
    Vec3 size;             // width (x), height (y), length (z) of the piece's bounds, unscaled
    std::string collider = "solid";  // solid, trigger or none
    std::string body = "static";     // static, kinematic or dynamic
    float mass = 0;
    std::optional<RoadShape> road;
    bool hasTrigger = false;
    Vec3 triggerCenter, triggerSize;  // trigger box in the piece's frame, unscaled
    nlohmann::ordered_json raw;       // the whole entry, for the builders

    bool IsRoad() const { return road.has_value(); }
    // A number of the raw entry (top level) or `fallback`.
    float Number(std::string_view key, float fallback = 0) const;
};

class PieceCatalogue {
public:
    // Refuses the whole catalogue on a bad entry (duplicate name, road piece without a length, ...).
    static std::optional<PieceCatalogue> Parse(std::string_view json, std::string* error = nullptr);
    // The shipped catalogue ("pieces" in data/), read once; empty (and an error logged) when broken.
    static const PieceCatalogue& Shipped();

    const PieceInfo* Find(std::string_view name) const;
    const std::vector<PieceInfo>& pieces() const { return pieces_; }
    bool empty() const { return pieces_.empty(); }

private:
    std::vector<PieceInfo> pieces_;
};

}  // namespace orin
