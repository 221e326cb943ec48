#pragma once
// What every drivable car carries for the stunt levels' tricks: the barrel roller for roll
// ramps, the mid-air righting, the scripted stunt jump, and visible axles that follow the wheels
// (seen when the car is upside down in a roll).
namespace orin {

class GameObject;
class CarController;

void AddCarTricks(GameObject* car, CarController* controller);

}  // namespace orin
