// Fuzz target for the level file readers: layouts, level tables, the piece catalogue and the
// vehicle and track tables. Any input must be refused or read, never crash or hang.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "content/track_table.h"
#include "stunt/level_layout.h"
#include "stunt/level_table.h"
#include "stunt/piece_catalogue.h"
#include "stunt/vehicle_list.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    if (auto layout = orin::LevelDataScriptable::Parse(text, &error)) {
        // What was read must write and read again.
        auto again = orin::LevelDataScriptable::Parse(layout->ToJson());
        if (!again || again->PieceCount() != layout->PieceCount()) __builtin_trap();
    }
    if (auto table = orin::LevelTable::Parse(text, &error)) {
        auto again = orin::LevelTable::Parse(table->ToJson());
        if (!again || again->levels.size() != table->levels.size()) __builtin_trap();
    }
    (void)orin::PieceCatalogue::Parse(text, &error);
    std::vector<orin::VehicleInfo> vehicles;
    (void)orin::VehicleList::Parse(text, vehicles, &error);
    (void)orin::TrackTable::Parse(text, &error);
    return 0;
}
