#pragma once
// A race track as its data file holds it (data/levels/racing/track_NN.json, written by
// tools/track_generator): the road's centre line (a closed loop, driving order), its width, the
// starting grid, the checkpoints, the time trial's start, the cinematic camera spots and the
// scenery beside the road.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/math.h"

namespace orin {

struct TrackPose {
    Vec3 position;
    float heading = 0;  // degrees about Y, 0 = +Z
};

struct TrackScenery {
    std::string piece;  // template name
    Vec3 position;
    float heading = 0;
    float scale = 1;
};

struct RaceTrackLayout {
    std::string name;
    std::string environment = "SUNNY";
    float roadWidth = 14;
    float length = 0;                 // m, one lap along the centre line
    std::vector<Vec3> centre;         // closed: the last point leads back to the first
    std::vector<float> advisedSpeed;  // km/h per centre point (0: none)
    std::vector<TrackPose> grid;      // slot 1 first
    std::vector<float> checkpoints;   // m along the lap
    TrackPose timeTrialStart;
    std::vector<Vec3> cinematicCameras;
    std::vector<TrackScenery> scenery;

    static std::optional<RaceTrackLayout> Parse(std::string_view json, std::string* error = nullptr);
    // Track `index` (from 0) of the shipped tracks.
    static std::optional<RaceTrackLayout> LoadShipped(int index, std::string* error = nullptr);
    static std::string FileName(int index);  // "levels/racing/track_01.json" for index 0
    std::string ToJson() const;
    // Length of the closed centre line.
    static float LoopLength(const std::vector<Vec3>& centre);
};

}  // namespace orin
