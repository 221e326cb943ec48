#pragma once
// Registration of the parking scene "MyParkingMode". It registers itself at start-up;
// RegisterParkingScene does it again (tests, after a reset of the scene list).
namespace orin {

void RegisterParkingScene();

}  // namespace orin
