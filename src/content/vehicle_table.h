#pragma once
// The garage's vehicle list (data/vehicles.json): names, stat bars, prices and level gates as the
// showroom shows them, the looks the car builder draws, and tuning figures for the car physics.
// Vehicle N of the list is vehicle template N, saved vehicle record N and parked car N of a career
// level.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/math.h"

namespace orin {

struct VehicleLooks {
    std::string bodyStyle;  // hatch, coupe, muscle, pickup, buggy, rally, truck, supercar
    Color bodyColor, secondaryColor, windowColor, wheelColor;
    float length = 4, width = 1.8f, height = 1.4f, wheelbase = 2.5f, trackWidth = 1.5f, wheelRadius = 0.33f,
          groundClearance = 0.15f;
};

struct VehiclePhysics {
    float massKg = 1200, topSpeedKmh = 150, zeroTo100Seconds = 8, engineTorque = 300, brakeTorque = 800;
    std::string drive = "RWD";  // FWD, RWD or AWD
    int gears = 5;
    float maxSteerAngle = 30, suspensionDistance = 0.25f, suspensionStiffness = 40, suspensionDamping = 4,
          wheelFriction = 1, downforce = 1, centerOfMassHeight = 0.3f;
};

struct VehicleEntry {
    std::string Name, Info, description, templateName;
    int Speed = 0, Handling = 0, Acceleration = 0, Grip = 0;  // bars: Speed / 500, the rest / 360
    int starsNbr = 0;
    bool Locked = true;
    int cashPrice = 0;
    int LevelRequired = -1;  // career level that opens it; -1 = no gate
    VehicleLooks looks;
    VehiclePhysics physics;
};

class VehicleTable {
public:
    static std::optional<VehicleTable> Parse(std::string_view json, std::string* error = nullptr);
    // The shipped list ("vehicles"); empty, with an error logged, when it cannot be read.
    static VehicleTable LoadShipped();

    std::vector<VehicleEntry> vehicles;
};

// "#rrggbb" or "#rrggbbaa"; false for anything else.
bool ParseHexColor(std::string_view text, Color& out);

}  // namespace orin
