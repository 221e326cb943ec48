#pragma once
// Markers the race manager finds its track's parts by: the parent of the starting grid's spawn
// points, the parent of the checkpoints, and each checkpoint with its place along the race path.
#include "platform/engine/component.h"

namespace orin {

class SpawnpointContainer : public Component {};

class CheckpointContainer : public Component {};

// One checkpoint: a gate across the road at `pathDistance` metres along the lap. Racers pass it
// when their progress along the race path goes beyond it (no trigger to miss at speed).
class RaceCheckpoint : public Component {
public:
    float pathDistance = 0;
    int index = 0;  // order in the lap, from 0
};

}  // namespace orin
