#pragma once
// The chooser's side of the race-track table (content/track_table.h, data/tracks.json, the table
// the racing mode reads): a MenuTrack per track, with its picture. A track whose picture file is
// missing gets a map of its own drawn from its number.
#include <string>
#include <vector>

#include "frontend/setting_racing_tracks.h"

namespace orin {

struct TrackEntry;

class RaceTracks {
public:
    static std::vector<MenuTrack> Load();
    static MenuTrack FromEntry(const TrackEntry& entry, int index);
    // A top-down map picture of track `index` (cached).
    static SpritePtr MapPicture(int index, RaceType type);
};

}  // namespace orin
