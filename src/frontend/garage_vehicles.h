#pragma once
// The garage's side of the vehicle list (stunt/vehicle_list.h, the table every spawner uses):
// the garage entry of each vehicle. The showroom models come from the scene that builds the garage
// (content/vehicles/vehicle_templates.h), which hands them to the screen in each entry.
#include <vector>

#include "frontend/orin_player_selection.h"

namespace orin {

struct VehicleInfo;

class GarageVehicles {
public:
    // One entry per vehicle of the list, in order, without showroom models.
    static std::vector<PlayerAttributes> Entries();
    static PlayerAttributes Entry(const VehicleInfo& v);

    // The car the player chose last, kept in the stored preference "SelectedVehicle" (the save
    // file's members are fixed): its index while it is still the player's to drive, else -1.
    static int StoredChoice();
    static void RememberChoice(int index);
    // Vehicle `index` may be driven: bought (or free) and past its career gate.
    static bool IsOpen(int index);
};

}  // namespace orin
