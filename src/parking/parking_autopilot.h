#pragma once
// The parking autopilot (--autoplay in "MyParkingMode"): plans a way into the bay with the
// parking planner, forwards and backwards, and drives it with the car's own controls: the gear
// selector for drive and reverse, throttle, brake and steering. It waits, like a player, for the
// camera flight to hand the car over, stops before every change of direction, and plans again
// from where the car is when it has strayed from the way or is stuck.
#include <memory>

#include "parking/parking_level.h"
#include "parking/parking_planner.h"
#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace orin {

class CarController;
class GearSelector;
class ParkingGameController;

// Footprint of a parked car of the garage's model `vehicle`: width, height, length.
Vec3 ParkedCarSize(int vehicle);

class ParkingAutopilot : public Component {
public:
    Ref<CarController> car;
    Ref<GearSelector> gearBox;
    Ref<ParkingGameController> controller;
    ParkingLevel level;
    ParkingCarShape shape;
    float cruiseSpeed = 2.4f;   // m/s
    float approachSpeed = 1.2f; // m/s near a stop and into the bay

    // Obstacles of the level as planner boxes (also used by the level tool's checks).
    static void AddObstacles(ParkingPlanner& planner, const ParkingLevel& level);
    // The planner for a level and car, with its obstacles.
    static ParkingPlanner MakePlanner(const ParkingLevel& level, const ParkingCarShape& shape);
    // The way from a pose into the bay.
    static ParkingPath PlanFrom(const ParkingLevel& level, const ParkingCarShape& shape, const ParkingPose& from);

    const ParkingPath& path() const { return path_; }
    int replans() const { return replans_; }

    void FixedUpdate() override;

private:
    ParkingPose Pose() const;
    void Replan();
    void Drive(float throttle, float brake, float steer);

    ParkingPath path_;
    bool planned_ = false;
    size_t segment_ = 0;
    size_t nearest_ = 0;
    float stuckTime_ = 0;
    float stopTime_ = 0;
    int replans_ = 0;
    float recovery_ = 0;  // s left of backing off after running into something
    int recoveryDir_ = -1;
};

}  // namespace orin
