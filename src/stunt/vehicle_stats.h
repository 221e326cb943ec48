#pragma once
// Race statistics of a car in a multiplayer stunt level: its name and avatar, the time it has
// driven, which waypoint it heads for and its place. Outside multiplayer it only keeps time.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/ui/sprite.h"

namespace orin {

class WaypointPath;

class VehicleStats : public Component {
public:
    std::string racerName = "Racer";
    SpritePtr avatar;
    bool randomizeRacerName = false;
    std::vector<std::string> racerNames = {"William", "James", "Noah",    "Michael", "Daniel",
                                           "Matthew", "Henry", "Jack",    "Andrew",  "Robert",
                                           "Adam",    "Leonardo", "George", "Maxwell", "Alex"};
    int rank = 1;
    Ref<WaypointPath> waypointsContainer;
    int currentWaypoint = 0;
    float levelElapsedTime = 0;
    float totalPathDistance = 0;
    bool isRaceCompleted = false;

    // Distance still to drive from `currentWaypoint` along the path's straight segments.
    float GetDistanceFromLastPoint() const;
    float ElapsedTime() const { return levelElapsedTime; }
    float PathProgressPercentage() const;
    void TargetReached() { isRaceCompleted = true; }

    // The remaining-distance rule on plain points: the sum of the segments from waypoint i to
    // the last one; 0 from the last waypoint on.
    static float RemainingDistance(const std::vector<Vec3>& points, int i);
    // The waypoint positions of a path, in order.
    static std::vector<Vec3> PathPoints(const WaypointPath* path);

    void Start() override;
    void Update() override;

private:
    bool Multiplayer() const;
    std::vector<Vec3> points_;  // taken from the path once it is known
};

}  // namespace orin
