#include "frontend/garage_vehicles.h"

#include "content/vehicles/vehicle_templates.h"
#include "stunt/vehicle_list.h"

namespace orin {

PlayerAttributes GarageVehicles::Entry(const VehicleInfo& v) {
    PlayerAttributes a;
    a.Name = v.Name;
    a.Info = v.Info;
    a.Speed = v.Speed;
    a.Handling = v.Handling;
    a.Acceleration = v.Acceleration;
    a.Grip = v.Grip;
    a.starsNbr = v.starsNbr;
    a.Locked = v.Locked;
    a.cashPrice = v.cashPrice;
    a.LevelRequired = v.LevelRequired;
    a.defaultBodyColor = v.looks.bodyColor;
    return a;
}

std::vector<PlayerAttributes> GarageVehicles::Entries() {
    std::vector<PlayerAttributes> out;
    for (const VehicleInfo& v : VehicleList::All()) out.push_back(Entry(v));
    return out;
}

GameObject* GarageVehicles::BuildModel(int index, GameObject* parent) { return BuildVehicleModel(index, parent); }

}  // namespace orin
