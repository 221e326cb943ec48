#pragma once
// The parking planner: finds a way for a car from where it stands into the bay, driving forwards
// and backwards, with no part of the car coming closer to an obstacle than a margin. It searches
// over positions and headings with short arcs the car can steer (a hybrid A* search), from the
// parked pose back towards the car, so the way ends exactly in the bay with a straight run in.
#include <vector>

#include "platform/engine/math.h"

namespace orin {

struct ParkingCarShape {
    float length = 4.2f;
    float width = 1.8f;
    float wheelbase = 2.6f;
    float maxSteerDeg = 32.0f;
};

// A pose on the ground: centre of the car (x, z) and heading (degrees, 0 along +Z).
struct ParkingPose {
    float x = 0, z = 0, heading = 0;
};

// One stretch driven in one direction: points every quarter metre, first to last.
struct ParkingPathSegment {
    int direction = 1;  // 1 forwards, -1 backwards
    std::vector<ParkingPose> points;
    float Length() const;
};

struct ParkingPath {
    bool found = false;
    int expansions = 0;
    std::vector<ParkingPathSegment> segments;
    int Reversals() const { return segments.empty() ? 0 : static_cast<int>(segments.size()) - 1; }
    float Length() const;
};

class ParkingPlanner {
public:
    ParkingPlanner(float minX, float minZ, float maxX, float maxZ);

    // An obstacle footprint: centre, full width (x) and length (z) before turning by heading.
    void AddBox(float x, float z, float width, float length, float headingDeg);
    void ClearBoxes();
    size_t BoxCount() const { return boxes_.size(); }

    ParkingCarShape car;
    float sideMargin = 0.25f;  // clearance kept beside the car
    float endMargin = 0.15f;   // clearance kept ahead and behind
    float steerShare = 0.8f;
    float clearance = 0.5f;      // extra room the plan prefers to keep where it can
    float clearanceCost = 1.2f;  // cost per metre driven with less room than that   // share of the full lock the plan asks for (room for the driver to correct)
    int maxExpansions = 250000;
    // How close to the start the search must come (the driver closes the rest).
    float startTolerance = 0.9f;
    float startHeadingTolerance = 14.0f;

    // Whether the car at this pose touches an obstacle or leaves the lot.
    bool Collides(const ParkingPose& pose) const;
    // A way from start into goal; `finalDirection` is how the car must enter (1 forwards,
    // -1 backwards); the last `straightIn` metres are straight.
    ParkingPath Plan(const ParkingPose& start, const ParkingPose& goal, int finalDirection, float straightIn = 3.0f) const;

private:
    struct Box {
        float x, z, hw, hl, c, s;  // centre, half sizes, cos/sin of heading
        float minX, minZ, maxX, maxZ;
    };
    bool RectHits(float x, float z, float hw, float hl, float headingDeg) const;
    std::vector<float> GridHeuristic(const ParkingPose& target, int& cols, int& rows, float cell) const;

    float minX_, minZ_, maxX_, maxZ_;
    std::vector<Box> boxes_;
    // Boxes by 4 m bucket.
    static constexpr float kBucket = 4.0f;
    int bucketCols_ = 1, bucketRows_ = 1;
    std::vector<std::vector<int>> buckets_;
    mutable std::vector<int> stamp_;
    mutable int stampValue_ = 0;
};

}  // namespace orin
