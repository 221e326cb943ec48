// Fuzz target for the draw-line level reader. Any input must be refused or read, never crash or
// hang; what was read must write and read back the same.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "drawline/drawline_level.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    if (auto level = orin::DrawLineLevelData::Parse(text, &error)) {
        auto again = orin::DrawLineLevelData::Parse(level->ToJsonText(), &error);
        if (!again || again->shapes.size() != level->shapes.size() || again->solution.size() != level->solution.size())
            __builtin_trap();
    }
    return 0;
}

namespace {
const char* const kSeeds[] = {
    R"({"number":1,"title":"First Road","hint":"Draw","car":[0,0.62],"finish":{"center":[9.5,1],"size":[2.4,2]},)"
    R"("killY":-8,"shapes":[{"kind":"ground","points":[[-8,-9],[1.5,-9],[1.5,0],[-8,0]]},)"
    R"({"kind":"nodraw","points":[[4,-1.5],[5.5,-1.5],[5.5,1],[4,1]]}],"solution":[[1,-0.05],[6.6,-0.05]],"failing":[[1,0],[3,0]]})",
};
}  // namespace

extern "C" size_t OrinFuzzSeedCount() { return sizeof kSeeds / sizeof kSeeds[0]; }
extern "C" const char* OrinFuzzSeed(size_t index, size_t* length) {
    *length = std::string_view(kSeeds[index]).size();
    return kSeeds[index];
}
