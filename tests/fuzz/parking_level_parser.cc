// Fuzz target for the parking level files: any input must be refused or read, never crash or
// hang, and what was read must write and read back the same.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "parking/parking_level.h"

namespace {

const char* const kSeeds[] = {
    R"({"level": 3, "title": "Seed", "environment": "CITY", "area": [-20, -20, 20, 20], "winReward": 200, "loseReward": 20,
        "spawn": {"position": [0, 0, -12], "heading": 0},
        "bay": {"position": [0, 0, 10], "heading": 0, "width": 3.3, "length": 7, "reverse": true},
        "obstacles": [{"kind": "cone", "position": [2, 0, 0], "heading": 0, "size": [0.5, 0.75, 0.5]}],
        "parkedCars": [{"position": [4, 0, 10], "heading": 180, "vehicle": 2}],
        "props": [{"kind": "gate", "position": [0, 0, -4], "heading": 0, "width": 5, "triggerDistance": 6},
                  {"kind": "movingCar", "position": [-4, 0, 2], "heading": 90, "moveTo": [-9, 0, 2], "vehicle": 1}]})",
};

}  // namespace

extern "C" size_t OrinFuzzSeedCount() { return sizeof kSeeds / sizeof kSeeds[0]; }
extern "C" const char* OrinFuzzSeed(size_t index, size_t* length) {
    *length = std::strlen(kSeeds[index]);
    return kSeeds[index];
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    if (auto level = orin::ParkingLevel::Parse(text, &error)) {
        std::string written = level->ToJson();
        auto again = orin::ParkingLevel::Parse(written);
        if (!again || again->ToJson() != written) __builtin_trap();
    }
    return 0;
}
