/*
 * Packs rectangles into shared texture pages and writes white pixels with varying alpha into them.
 * Allocate hands out a slot, then WriteCoverage or WriteAlpha8 fills it and calls Apply on its
 * page. Slots are not given back, so the number of pages only grows.
 */
#include "platform/ui/ui_atlas.h"

#include <algorithm>

namespace orin {

UiAtlas& UiAtlas::Get() {
    static UiAtlas* atlas = new UiAtlas();  // outlives static teardown order
    return *atlas;
}

UiAtlas::Slot UiAtlas::Allocate(int w, int h) {
    // The limit of 2046 leaves a clear pixel on each side, so even the largest item fits an empty
    // page: 1 + 2046 + 1 = 2048. The loop therefore ends at the latest on the page it has just
    // added.
    w = std::clamp(w, 1, kPageSize - 2);
    h = std::clamp(h, 1, kPageSize - 2);
    // Shelf packing: rows of the tallest item so far; a new row when the current one is full.
    for (size_t i = 0; i <= pages_.size(); ++i) {
        if (i == pages_.size()) {
            Page p;
            p.tex = Texture::Create(kPageSize, kPageSize, Color(1, 1, 1, 0));
            p.tex->linearFilter = true;
            pages_.push_back(p);
        }
        Page& p = pages_[i];
        if (p.cursorX + w + 1 > kPageSize) {
            p.shelfY += p.shelfH + 1;
            p.shelfH = 0;
            p.cursorX = 1;
        }
        if (p.shelfY + h + 1 > kPageSize) continue;  // page full: try the next one
        Slot s{p.tex, p.cursorX, p.shelfY, w, h};
        p.cursorX += w + 1;
        p.shelfH = std::max(p.shelfH, h);
        return s;
    }
    return {};  // not reached
}

const UiAtlas::Slot& UiAtlas::white() {
    if (!whiteReady_) {
        white_ = Allocate(4, 4);
        WriteCoverage(white_, std::vector<float>(16, 1.0f));
        whiteReady_ = true;
    }
    return white_;
}

UiRect UiAtlas::WhiteUv() {
    const Slot& s = white();
    float inv = 1.0f / static_cast<float>(kPageSize);
    // Spans 1.5 to 2.5 pixels into the 4 x 4 area, so linear filtering blends white texels only.
    return {(static_cast<float>(s.x) + 1.5f) * inv, (static_cast<float>(s.y) + 1.5f) * inv, 1.0f * inv, 1.0f * inv};
}

void UiAtlas::WriteCoverage(const Slot& s, const std::vector<float>& cov) {
    if (!s.page) return;
    auto& px = s.page->pixels();
    const int W = s.page->width();
    for (int y = 0; y < s.h; ++y)
        for (int x = 0; x < s.w; ++x) {
            float c = std::clamp(cov[static_cast<size_t>(y * s.w + x)], 0.0f, 1.0f);
            size_t o = (static_cast<size_t>(s.y + y) * static_cast<size_t>(W) + static_cast<size_t>(s.x + x)) * 4;
            px[o] = px[o + 1] = px[o + 2] = 255;
            px[o + 3] = static_cast<uint8_t>(c * 255.0f + 0.5f);
        }
    s.page->Apply();
}

// Takes alpha bytes as they are; stride is the source's row length and may exceed s.w.
void UiAtlas::WriteAlpha8(const Slot& s, const unsigned char* alpha, int stride) {
    if (!s.page) return;
    auto& px = s.page->pixels();
    const int W = s.page->width();
    for (int y = 0; y < s.h; ++y)
        for (int x = 0; x < s.w; ++x) {
            size_t o = (static_cast<size_t>(s.y + y) * static_cast<size_t>(W) + static_cast<size_t>(s.x + x)) * 4;
            px[o] = px[o + 1] = px[o + 2] = 255;
            px[o + 3] = alpha[y * stride + x];
        }
    s.page->Apply();
}

}  // namespace orin
