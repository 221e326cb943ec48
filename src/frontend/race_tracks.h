#pragma once
// The race-track table the chooser pages through (data/tracks.json): name, length text,
// picture, race type, computer drivers' skill, laps, opponents, price and reward per track.
// A track without a picture file gets a map of its own drawn from its number.
#include <string>
#include <vector>

#include "frontend/setting_racing_tracks.h"

namespace orin {

class RaceTracks {
public:
    static std::vector<MenuTrack> Load();
    static std::vector<MenuTrack> Parse(const std::string& text);
    // A top-down map picture of track `index` (cached).
    static SpritePtr MapPicture(int index, RaceType type);
};

}  // namespace orin
