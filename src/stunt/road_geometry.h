#pragma once
// Where a placed road piece's surface runs: its entry and exit ports, its centreline, whether a
// point is over it and how high. Shared by the level generator, the course check, and later the
// level controller (respawn heights) and the template builders (the same curves as the meshes).
#include <vector>

#include "platform/engine/math.h"
#include "stunt/level_layout.h"
#include "stunt/level_table.h"
#include "stunt/piece_catalogue.h"

namespace orin {

struct PlacedPiece {
    const PieceInfo* info = nullptr;
    PieceRef ref;
    Vec3 position;
    Quat rotation;
    Vec3 scale = Vec3::One();

    Vec3 ToWorld(const Vec3& local) const { return position + rotation * Vec3::Scale(scale, local); }
    Vec3 DirectionToWorld(const Vec3& localDir) const { return (rotation * Vec3::Scale(scale, localDir)).Normalized(); }
    // World point into the piece's unscaled frame.
    Vec3 ToLocal(const Vec3& world) const;
    const RoadShape& shape() const { return *info->road; }
};

// Where a car crosses onto or off a road piece: the centre of the surface edge, the driving
// direction there and the usable width.
struct RoadPort {
    Vec3 position;
    Vec3 direction;
    float width = 0;
};

// Every copy of every catalogued piece in a layout, with its reference. Pieces whose template is
// not in the catalogue are skipped (the course check reports them).
std::vector<PlacedPiece> CollectPieces(const LevelDataScriptable& layout, const PieceCatalogue& catalogue);
const PlacedPiece* FindPiece(const std::vector<PlacedPiece>& pieces, const PieceRef& ref);

namespace road {

// Heading (degrees, 0 = +Z, 90 = +X) and pitch (degrees, nose up positive) of a direction.
float HeadingOf(const Vec3& dir);
float PitchOf(const Vec3& dir);

// Height and slope (dy/dz) of a hermite profile at z (unscaled).
float Height(const RoadShape& s, float z);
float Slope(const RoadShape& s, float z);

RoadPort Entry(const PlacedPiece& p);
RoadPort Exit(const PlacedPiece& p);

// A point of the centreline: world position, driving direction, metres from the entry.
struct CentrePoint {
    Vec3 position;
    Vec3 forward;
    float distance = 0;
};
// Samples about every `step` metres, both ends included. `lateral` shifts the line to the right
// (negative: left) of the centre, in metres.
std::vector<CentrePoint> Centreline(const PlacedPiece& p, float step, float lateral = 0);
float Length(const PlacedPiece& p);

// The surface under (or over) a world point. `over` is set when the point lies within the
// piece's driving footprint; along/lateral are given either way (metres; along may fall outside
// 0..length). Loops answer only for their flat run-in and run-out.
struct SurfaceProbe {
    bool over = false;
    Vec3 surfacePoint;      // world point of the surface below
    float heightAbove = 0;  // metres from the surface to the point, along the piece's up
    float along = 0;
    float lateral = 0;
    float halfWidth = 0;    // metres
    float length = 0;       // metres along the centreline
    Vec3 normal = Vec3::Up();
};
SurfaceProbe Probe(const PlacedPiece& p, const Vec3& world);

struct Box {
    Vec3 min, max;
    bool Overlaps(const Box& o) const {
        return min.x <= o.max.x && max.x >= o.min.x && min.y <= o.max.y && max.y >= o.min.y && min.z <= o.max.z &&
               max.z >= o.min.z;
    }
    bool Contains(const Vec3& v) const {
        return v.x >= min.x && v.x <= max.x && v.y >= min.y && v.y <= max.y && v.z >= min.z && v.z <= max.z;
    }
};
// World bounds of the driving surface.
Box SurfaceBounds(const PlacedPiece& p);
// World bounds of an unscaled local box (a trigger volume or a unit-box piece).
Box LocalBoxBounds(const Vec3& position, const Quat& rotation, const Vec3& scale, const Vec3& center, const Vec3& size);

}  // namespace road
}  // namespace orin
