#pragma once
// The pieces of a parking level, built from its file: the lot's ground and markings, the bay
// with its stop sensor, the obstacles ("Hurdle"), the parked cars ("Vehicle"), the moving props
// (boom gates, roller doors, cars that pull out) and the surroundings of each environment. Static
// pieces share one mesh per kind of material, so a level costs a handful of draw calls.
#include <string>

namespace orin {

class GameObject;
struct ParkingLevel;

namespace parking {

// The level object: the bay's camera first, then the spawn point (with the start camera under
// it), the bay, obstacles, cars and props. Built inactive.
GameObject* BuildParkingLevel(const ParkingLevel& level, const std::string& name);
// The ground, fence looks and scenery round the lot for an environment name.
GameObject* BuildSurroundings(const ParkingLevel& level);

// The stop sensor's size and place inside the bay: the last stretch before the back line.
constexpr float kSensorDepth = 0.7f;
constexpr float kSensorWidth = 1.4f;

}  // namespace parking
}  // namespace orin
