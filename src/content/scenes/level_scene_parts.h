#pragma once
// Parts every driven stunt scene is built with (the stunt levels and the bonus run): the level's
// driving line as a waypoint path, and the driving camera with the start countdown and its three
// cut cameras.
namespace orin {

class CarCamera;
class GameObject;
class RaceStartCountDown;
class WaypointPath;
struct Level_Data;

// The level's driving line, running on 36 m past its last point on an open course so a driver
// keeps going through the finish (the run-out's speed limits are the last point's, raised to
// `runOutMinKmh` where that is above 0 and the last point has a limit). Null under two points.
WaypointPath* BuildLevelPath(const Level_Data& level, float runOutMinKmh = 0);

struct LevelCameras {
    GameObject* driving = nullptr;  // "DrivingCamera", hidden until the countdown hands over
    CarCamera* carCamera = nullptr;
    GameObject* countdownObject = nullptr;  // "CountDownCamera", hidden: showing it starts the countdown
    RaceStartCountDown* countdown = nullptr;
};
LevelCameras BuildLevelCameras();

}  // namespace orin
