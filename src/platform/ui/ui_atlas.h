#pragma once
// One big texture (more pages if it fills up) holding the UI's generated shapes and the font
// glyphs, so a whole screen draws in a handful of draw calls. White RGB with coverage in
// alpha, so any colour can tint it. Process-wide: built on first use, kept for the run.
#include <memory>
#include <vector>

#include "platform/render/texture.h"
#include "platform/render/ui_batch.h"

namespace orin {

class UiAtlas {
public:
    static constexpr int kPageSize = 2048;
    static UiAtlas& Get();

    struct Slot {
        std::shared_ptr<Texture> page;
        int x = 0, y = 0, w = 0, h = 0;
    };
    // Reserves a w x h area (1 pixel of clear border around it is kept free).
    Slot Allocate(int w, int h);
    // A small white area: plain-colour quads use it so they batch with everything else.
    const Slot& white();
    UiRect WhiteUv();
    // Writes coverage (0..1, row-major, top row first) into a slot as white with alpha.
    static void WriteCoverage(const Slot& s, const std::vector<float>& coverage);
    static void WriteAlpha8(const Slot& s, const unsigned char* alpha, int stride);
    size_t pageCount() const { return pages_.size(); }

private:
    UiAtlas() = default;
    struct Page {
        std::shared_ptr<Texture> tex;
        int shelfY = 1, shelfH = 0, cursorX = 1;
    };
    std::vector<Page> pages_;
    Slot white_;
    bool whiteReady_ = false;
};

}  // namespace orin
