/*
 * Loads a font per style and turns its characters into glyph images in the shared UI atlas. Get
 * opens the file once through Load; GetGlyph then bakes the common characters of a size on first
 * use and draws others on demand through Rasterise. Glyphs are cached by code point and size, so
 * each later request is a lookup.
 */
#include "platform/ui/font.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/ui/ui_atlas.h"

namespace orin {

struct Font::Info {
    stbtt_fontinfo font;
};

namespace {
constexpr const char* kSystemFontDir = "/usr/share/fonts/truetype/dejavu/";
const char* FileName(FontStyle s) { return s == FontStyle::Bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf"; }
// The size fills the upper 32 bits and the code point the lower 32, so the same letter at two
// sizes gets two entries.
uint64_t Key(uint32_t cp, int size) { return (static_cast<uint64_t>(size) << 32) | cp; }
}  // namespace

Font::~Font() = default;

const std::vector<int>& Font::BakedSizes() {
    static const std::vector<int> sizes = {14, 20, 28, 40, 56, 80};
    return sizes;
}

// Picks the smallest baked size that is at least 97% of the request: 20.5 needs 19.9 and gets 20,
// 21 needs 20.4 and gets 28. Requests too large for the list get 80 and are scaled up.
int Font::BakedSizeFor(float pixelSize) {
    for (int s : BakedSizes())
        if (static_cast<float>(s) >= pixelSize * 0.97f) return s;  // a hair smaller scales up unnoticed
    return BakedSizes().back();
}

Font* Font::Get(FontStyle style) {
    static Font* fonts[2] = {nullptr, nullptr};
    static bool tried[2] = {false, false};
    int i = style == FontStyle::Bold ? 1 : 0;
    if (!tried[i]) {
        // Marked before loading, so a failed search is logged once and later calls return nullptr
        // without touching the disk again.
        tried[i] = true;
        auto f = std::unique_ptr<Font>(new Font());
        std::vector<std::filesystem::path> candidates = {Resources::dataRoot() / "fonts" / FileName(style),
                                                         std::filesystem::path(kSystemFontDir) / FileName(style)};
        for (auto& c : candidates)
            if (f->Load(c.string())) {
                // Ownership passes to the static array, and the font stays loaded until the
                // program ends.
                fonts[i] = f.release();
                break;
            }
        if (!fonts[i]) Log::Error(std::string("No UI font could be read (") + FileName(style) + "); text stays blank");
    }
    return fonts[i];
}

bool Font::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    // stb_truetype keeps a pointer into this buffer instead of copying it, so data_ must stay
    // unchanged as long as info_ is in use.
    data_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (data_.size() < 64 || data_.size() > (64u << 20)) return false;
    info_ = std::make_unique<Info>();
    int offset = stbtt_GetFontOffsetForIndex(data_.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&info_->font, data_.data(), offset)) {
        info_.reset();
        return false;
    }
    int asc = 0, desc = 0, gap = 0;
    stbtt_GetFontVMetrics(&info_->font, &asc, &desc, &gap);
    // The metrics are stored per em, to be multiplied by a pixel size. The font's descent is
    // negative below the baseline and is stored here as a positive distance.
    float unit = stbtt_ScaleForMappingEmToPixels(&info_->font, 1.0f);
    ascent_ = static_cast<float>(asc) * unit;
    descent_ = static_cast<float>(-desc) * unit;
    lineGap_ = static_cast<float>(gap) * unit;
    return true;
}

Glyph Font::Rasterise(uint32_t cp, int size) {
    Glyph g;
    int index = stbtt_FindGlyphIndex(&info_->font, static_cast<int>(cp));
    // A character the font lacks is drawn as '?'. If '?' is missing too, the font's own glyph 0 is
    // used, which ends the recursion.
    if (index == 0 && cp != '?') return GetGlyph('?', size);
    float scale = stbtt_ScaleForMappingEmToPixels(&info_->font, static_cast<float>(size));
    int adv = 0, lsb = 0;
    stbtt_GetGlyphHMetrics(&info_->font, index, &adv, &lsb);
    g.advance = static_cast<float>(adv) * scale;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&info_->font, index, scale, scale, &x0, &y0, &x1, &y1);
    int w = x1 - x0, h = y1 - y0;
    // A space still needs its advance, but takes no atlas slot and has no texture.
    if (w <= 0 || h <= 0) return g;  // blank glyph
    auto slot = UiAtlas::Get().Allocate(w + 2, h + 2);  // a clear pixel each side for filtering
    std::vector<unsigned char> bmp(static_cast<size_t>((w + 2) * (h + 2)), 0);
    // Skips one row and one column to keep the border clear: for w = 10 the stride is 12 and
    // drawing starts at byte 13.
    stbtt_MakeGlyphBitmap(&info_->font, bmp.data() + (w + 2) + 1, w, h, w + 2, scale, scale, index);
    UiAtlas::WriteAlpha8(slot, bmp.data(), w + 2);
    // The quad grows by the same one-pixel border as the slot, so the glyph is not stretched.
    g.x0 = static_cast<float>(x0) - 1;
    g.y0 = static_cast<float>(y0) - 1;
    g.x1 = static_cast<float>(x1) + 1;
    g.y1 = static_cast<float>(y1) + 1;
    // The page width scales both axes, so this relies on square pages.
    float inv = 1.0f / static_cast<float>(slot.page->width());
    g.uv = {static_cast<float>(slot.x) * inv, static_cast<float>(slot.y) * inv, static_cast<float>(w + 2) * inv,
            static_cast<float>(h + 2) * inv};
    g.texture = slot.page.get();
    return g;
}

void Font::BakeSize(int size) {
    if (std::find(baked_.begin(), baked_.end(), size) != baked_.end()) return;
    // Recorded before the loops because a missing character makes Rasterise call GetGlyph, which
    // calls back here; without the entry that would recurse without end.
    baked_.push_back(size);
    // The printable ASCII and Latin-1 ranges up front; anything else when first drawn.
    for (uint32_t cp = 32; cp < 127; ++cp) glyphs_.emplace(Key(cp, size), Rasterise(cp, size));
    for (uint32_t cp = 160; cp < 256; ++cp) glyphs_.emplace(Key(cp, size), Rasterise(cp, size));
}

const Glyph& Font::GetGlyph(uint32_t cp, int size) {
    if (!info_) {
        static const Glyph none;
        return none;
    }
    BakeSize(size);
    auto it = glyphs_.find(Key(cp, size));
    if (it != glyphs_.end()) return it->second;
    Glyph g = Rasterise(cp, size);
    return glyphs_.emplace(Key(cp, size), g).first->second;
}

// Returns the pair adjustment in pixels, negative when the letters move closer: -150 units in a
// 2048-unit em at size 28 gives about -2.05.
float Font::Kerning(uint32_t a, uint32_t b, float pixelSize) const {
    if (!info_) return 0;
    int k = stbtt_GetCodepointKernAdvance(&info_->font, static_cast<int>(a), static_cast<int>(b));
    if (k == 0) return 0;
    return static_cast<float>(k) * stbtt_ScaleForMappingEmToPixels(&info_->font, pixelSize);
}

}  // namespace orin
