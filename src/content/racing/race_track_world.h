#pragma once
// A race track's world built from its data file: ground, asphalt with kerb stripes on the
// bends' edges, barriers on both sides, the start/finish gantry and the checkpoint arches, the
// scenery, and the race's markers: the race path (the centre line as the kit's waypoint path),
// the grid's spawn points, the checkpoints, the time trial's start and the cinematic camera
// positions. Everything goes under one root, the track's level object.
#include "platform/engine/math.h"

namespace orin {

class GameObject;
class WaypointPath;
struct RaceTrackLayout;

struct RaceTrackWorld {
    GameObject* root = nullptr;
    WaypointPath* path = nullptr;
    GameObject* spawnpoints = nullptr;
    GameObject* checkpoints = nullptr;
    GameObject* timeTrialStart = nullptr;
    GameObject* cinematicPositions = nullptr;
    Vec3 startLine;
    Vec3 startDirection{0, 0, 1};
};

// `showGates` puts arches over the checkpoints (checkpoint and speed-trap races); `assistZone` a
// steering-assist zone at the tightest bend.
RaceTrackWorld BuildRaceTrackWorld(const RaceTrackLayout& track, bool showGates, bool assistZone);

}  // namespace orin
