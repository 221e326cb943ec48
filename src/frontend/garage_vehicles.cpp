#include "frontend/garage_vehicles.h"

#include "platform/engine/game_object.h"
#include "platform/render/mesh_shapes.h"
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

GameObject* GarageVehicles::BuildModel(const VehicleInfo& v, GameObject* parent) {
    const VehicleLooks& l = v.looks;
    CarStyle st;
    st.length = l.length;
    st.width = l.width;
    st.height = l.height;
    st.wheelBase = l.wheelbase;
    st.wheelRadius = l.wheelRadius;
    st.rideHeight = l.groundClearance;
    // The body style shapes the cabin: long and low for sports cars, upright for trucks.
    const std::string& s = l.bodyStyle;
    if (s == "hatch") { st.cabinLength = 0.55f; st.cabinOffset = -0.12f; }
    else if (s == "coupe") { st.cabinLength = 0.42f; st.cabinOffset = -0.06f; }
    else if (s == "muscle") { st.cabinLength = 0.38f; st.cabinOffset = -0.1f; st.spoiler = 0.12f; }
    else if (s == "pickup") { st.cabinLength = 0.32f; st.cabinOffset = 0.08f; }
    else if (s == "buggy") { st.cabinLength = 0.5f; st.cabinOffset = -0.05f; }
    else if (s == "rally") { st.cabinLength = 0.48f; st.cabinOffset = -0.08f; st.spoiler = 0.22f; }
    else if (s == "truck") { st.cabinLength = 0.36f; st.cabinOffset = 0.16f; }
    else if (s == "supercar") { st.cabinLength = 0.34f; st.cabinOffset = 0.0f; st.spoiler = 0.26f; }
    return CreateCarObject(v.Name, MeshShapes::Car(st), l.bodyColor, parent);
}

}  // namespace orin
