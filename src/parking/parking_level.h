#pragma once
// A parking level as its file describes it (data/levels/parking/level_NN.json): the lot, where
// the car starts, the bay, the obstacles, the parked cars and the moving props (boom gates,
// roller doors, cars that pull out). Positions are metres on the ground plane (y up); headings
// are degrees, 0 along +Z, positive turning towards +X.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/math.h"

namespace orin {

struct ParkingBox {
    std::string kind;  // "cone", "barrier", "wall", "pillar", "planter", "kerb"
    Vec3 position;     // centre of the footprint on the ground
    float heading = 0;
    Vec3 size{1, 1, 1};  // width (x), height (y), length (z) before turning
};

struct ParkingCar {
    Vec3 position;
    float heading = 0;
    int vehicle = 0;  // which model of the garage stands there
};

struct ParkingProp {
    std::string kind;   // "gate" (boom barrier), "door" (roller door), "movingCar"
    Vec3 position;
    float heading = 0;  // the way the car passes through (gate, door) or faces (moving car)
    float width = 6;    // opening of a gate or door
    Vec3 moveTo;        // where a moving car ends up
    int vehicle = 0;
    float triggerDistance = 7;  // how far before the prop (along heading) it reacts to the car
};

struct ParkingBay {
    Vec3 position;       // centre of the bay
    float heading = 0;   // from the open end towards the back
    float width = 3.3f;
    float length = 7.0f;
    bool reverse = false;  // the car has to back in
};

struct ParkingLevel {
    int number = 1;
    std::string title;
    std::string environment = "CITY";  // SUNNY, NIGHT, MOUNTAINS, CITY, DESSERT
    float minX = -30, minZ = -30, maxX = 30, maxZ = 30;  // the lot, fenced in
    Vec3 spawnPosition;
    float spawnHeading = 0;
    ParkingBay bay;
    std::vector<ParkingBox> obstacles;
    std::vector<ParkingCar> parkedCars;
    std::vector<ParkingProp> props;
    int winReward = 200;
    int loseReward = 20;

    static std::optional<ParkingLevel> Parse(std::string_view json, std::string* error = nullptr);
    std::string ToJson() const;
    // Level n of the shipped list (data/levels/parking/level_NN.json); nothing when missing or broken.
    static std::optional<ParkingLevel> Load(int number);
    // How many levels ship (level_01 upwards without a gap).
    static int ShippedCount();
    static std::string ResourceName(int number);
};

// The car's way into the bay: the pose it stands in once parked.
Vec3 BayParkedPosition(const ParkingBay& bay, float carLength);
float BayParkedHeading(const ParkingBay& bay);

// Heading (degrees) of a direction on the ground, and the direction of a heading.
float HeadingOf(const Vec3& dir);
Vec3 HeadingDir(float headingDeg);

}  // namespace orin
