#pragma once
// The garage's vehicle list: the same table the levels spawn from (data/vehicles.json, vehicle
// N is saved record N), read into the garage's entries, and the showroom model of each.
#include <string>
#include <vector>

#include "frontend/orin_player_selection.h"

namespace orin {

class GameObject;

struct GarageVehicle {
    PlayerAttributes attributes;  // everything but the showroom model
    std::string templateName;
    std::string description;
    std::string bodyStyle = "coupe";
    Color bodyColor = Color::White(), secondaryColor = Color::Black(), wheelColor = Color::White();
    float length = 4.2f, width = 1.85f, height = 1.35f, wheelbase = 2.6f, wheelRadius = 0.34f,
          groundClearance = 0.16f;
};

class GarageVehicles {
public:
    // The shipped list; empty (logged) when the table is missing or unreadable.
    static std::vector<GarageVehicle> Load();
    static std::vector<GarageVehicle> Parse(const std::string& text);
    // The showroom model of a vehicle: its car body and wheels, origin on the ground between
    // the axles, +Z forward.
    static GameObject* BuildModel(const GarageVehicle& v, GameObject* parent);
};

}  // namespace orin
