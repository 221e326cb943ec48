#pragma once
// The parking mode's own sounds, made by code the first time a parking scene is built: the gear
// knock, a parked car's alarm chirp, the bay's chime, a boom gate's motor and a roller door
// ("ParkingGearShift", "ParkingHorn", "ParkingChime", "ParkingGateMotor", "ParkingDoorRoll").
// The lot's music is the level radio's.
namespace orin::parking {

void EnsureParkingSounds();

}  // namespace orin::parking
