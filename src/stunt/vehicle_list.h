#pragma once
// The game's vehicle list, in garage order: vehicle N is the template every spawner builds for
// `GameManager.CurrentPlayer` = N, the N-th showroom model, the N-th saved player record and the
// N-th parked car of a career level. Read once from data/vehicles.json; when that file is missing
// or unreadable the game falls back to its built-in copy of the same table, so a broken data file
// never leaves the garage empty.
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/math.h"

namespace orin {

// How a vehicle looks: body family and colours for the low-poly body, sizes in metres.
struct VehicleLooks {
    std::string bodyStyle = "hatch";  // hatch, coupe, muscle, pickup, buggy, rally, truck, supercar
    Color bodyColor = Color::RGB255(244, 81, 30);
    Color secondaryColor = Color::RGB255(38, 50, 56);
    Color windowColor = Color::RGB255(38, 50, 56, 204);
    Color wheelColor = Color::RGB255(207, 216, 220);
    float length = 4.2f;
    float width = 1.8f;
    float height = 1.4f;
    float wheelbase = 2.6f;
    float trackWidth = 1.55f;
    float wheelRadius = 0.34f;
    float groundClearance = 0.16f;
};

// How a vehicle drives; the vehicle template turns these into the car controller's tuning.
struct VehiclePhysics {
    float massKg = 1200;
    float topSpeedKmh = 150;
    float zeroTo100Seconds = 8;
    float engineTorque = 350;  // N·m at the crank
    float brakeTorque = 900;
    std::string drive = "RWD";  // FWD, RWD, AWD
    int gears = 5;
    float maxSteerAngle = 32;
    float suspensionDistance = 0.26f;
    float suspensionStiffness = 38;
    float suspensionDamping = 4.2f;
    float wheelFriction = 1.15f;
    float downforce = 0.8f;
    float centerOfMassHeight = 0.3f;
};

struct VehicleInfo {
    std::string Name;
    std::string Info;         // shown while the vehicle is gated by a career level
    std::string description;
    std::string templateName; // template registered for it ("template" in the file)
    int Speed = 0, Handling = 0, Acceleration = 0, Grip = 0;  // garage bars: Speed / 500, others / 360
    int starsNbr = 1;
    bool Locked = false;
    int cashPrice = 0;
    int LevelRequired = -1;   // career level that unlocks it; -1: no gate
    VehicleLooks looks;
    VehiclePhysics physics;
};

class VehicleList {
public:
    // The list, loaded on first use.
    static const std::vector<VehicleInfo>& All();
    static int Count();
    // Vehicle i, clamped into the list (an out-of-range saved index still gives a car).
    static const VehicleInfo& At(int index);
    static int ClampIndex(int index);
    // Template names in order (the spawners' `allPlayers`).
    static std::vector<std::string> TemplateNames();
    // Index of a vehicle by name or template name; -1 when unknown.
    static int IndexOf(std::string_view nameOrTemplate);

    // Parses a table in the shape of data/vehicles.json. A bad document or a bad entry refuses the
    // whole table (nothing returned) and says why in *error.
    static bool Parse(std::string_view json, std::vector<VehicleInfo>& out, std::string* error = nullptr);
    // The table compiled into the game.
    static const char* BuiltInTable();
    // Drops the loaded list so the next use reads the file again (tests, data reloads).
    static void Reload();
    // Whether the list in use came from the data file (false: the built-in table).
    static bool FromDataFile();
};

// "#rrggbb" or "#rrggbbaa" (case-insensitive); false for anything else.
bool ParseHexColor(std::string_view text, Color& out);

}  // namespace orin
