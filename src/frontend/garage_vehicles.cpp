/*
 * Turns the vehicle table into garage entries and decides which cars may be driven. The remembered
 * choice passes through IsOpen both when it is stored and when it is read back.
 */
#include "frontend/garage_vehicles.h"

#include "core/save_data.h"
#include "platform/engine/prefs.h"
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

namespace {
const char* const kChoiceKey = "SelectedVehicle";
}

bool GarageVehicles::IsOpen(int index) {
    if (index < 0 || index >= VehicleList::Count()) return false;
    const VehicleInfo& v = VehicleList::At(index);
    const SaveData& save = SaveData::Instance();
    // A level gate decides alone: with LevelRequired 5, CareerModeLevel 4 is closed and 5 is open,
    // whatever the Locked flags say.
    if (v.LevelRequired > 0) return save.CareerModeLevel >= v.LevelRequired;
    // The player's own record outranks the table's Locked, which counts only for vehicles the save
    // has no record of.
    if (index < static_cast<int>(save.players.size())) return !save.players[static_cast<size_t>(index)].Locked;
    return !v.Locked;
}

int GarageVehicles::StoredChoice() {
    if (!Prefs::HasKey(kChoiceKey)) return -1;
    int index = Prefs::GetInt(kChoiceKey, -1);
    // Checked again on reading, because the list or the save may have changed since the choice was
    // stored.
    return IsOpen(index) ? index : -1;
}

void GarageVehicles::RememberChoice(int index) {
    if (!IsOpen(index)) return;
    Prefs::SetInt(kChoiceKey, index);
    Prefs::Save();
}

}  // namespace orin
