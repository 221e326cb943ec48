#pragma once
// The parking mode's own sounds, made by code the first time a parking scene is built: the gear
// knock, a parked car's alarm chirp, the bay's chime, a boom gate's motor, a roller door and the
// lot's music loop ("ParkingGearShift", "ParkingHorn", "ParkingChime", "ParkingGateMotor",
// "ParkingDoorRoll", "ParkingMusic").
namespace orin::parking {

void EnsureParkingSounds();

}  // namespace orin::parking
