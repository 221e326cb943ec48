#pragma once
// TrueType fonts rasterised into the UI atlas at a few pixel sizes. Text picks the smallest
// baked size at least as large as it is drawn and scales the glyphs down from there.
// Sans and Sans Bold come from the game's data/fonts folder or the system's DejaVu fonts.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/texture.h"
#include "platform/render/ui_batch.h"

namespace orin {

enum class FontStyle { Normal, Bold };

struct Glyph {
    float advance = 0;              // pixels at the baked size
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // box relative to the pen on the baseline, y down
    UiRect uv;
    const Texture* texture = nullptr;  // nullptr: nothing to draw (a space)
};

class Font {
public:
    // The shared font of a style; nullptr (logged once) when no font file can be read.
    static Font* Get(FontStyle style);
    static const std::vector<int>& BakedSizes();  // pixel sizes the atlas holds

    // Glyph of a code point at a baked size; a question mark for ones the font lacks.
    const Glyph& GetGlyph(uint32_t codepoint, int bakedSize);
    // Pair kerning in pixels at a pixel size.
    float Kerning(uint32_t a, uint32_t b, float pixelSize) const;
    // Vertical metrics per pixel of font size.
    float ascent() const { return ascent_; }
    float descent() const { return descent_; }  // positive, below the baseline
    float lineGap() const { return lineGap_; }
    static int BakedSizeFor(float pixelSize);

    ~Font();

private:
    Font() = default;
    bool Load(const std::string& path);
    void BakeSize(int size);
    Glyph Rasterise(uint32_t codepoint, int size);

    std::vector<unsigned char> data_;
    struct Info;
    std::unique_ptr<Info> info_;
    float ascent_ = 0.9f, descent_ = 0.25f, lineGap_ = 0.0f;
    std::unordered_map<uint64_t, Glyph> glyphs_;  // (size << 32) | codepoint
    std::vector<int> baked_;
};

}  // namespace orin
