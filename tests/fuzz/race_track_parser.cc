// Fuzz target for the race track files and the time trial's ghost file. Any input must be
// refused or read, never crash or hang; a track that is read must write and read again.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/racing/ghost_car.h"
#include "racing/race_track_layout.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    if (auto track = orin::RaceTrackLayout::Parse(text, &error)) {
        auto again = orin::RaceTrackLayout::Parse(track->ToJson());
        if (!again || again->centre.size() != track->centre.size() || again->grid.size() != track->grid.size()) __builtin_trap();
    }
    if (auto lap = orin::GhostLap::FromJson(std::string(text))) {
        auto again = orin::GhostLap::FromJson(lap->ToJson());
        if (!again || again->poses.size() != lap->poses.size()) __builtin_trap();
        (void)lap->PoseAt(lap->lapTime * 0.5f);
    }
    return 0;
}
