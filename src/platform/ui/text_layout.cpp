/*
 * Turns a UTF-8 string with mark-up into placed glyph quads and caret positions. Parse resolves
 * the tags into a flat list of styled characters, Arrange breaks that list into lines and gives
 * each character an x, and LayoutText chooses the font size, aligns the lines and makes the quads.
 * MeasureText stops after Arrange and returns only the size. Character indices, including those in
 * the carets and quads, count parsed characters and not bytes of the source text. Positions are in
 * local units with y up.
 */
#include "platform/ui/text_layout.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/tween/rich_text_typing.h"

namespace orin {

namespace {

// A character with its style already worked out, so the later steps never look at tags.
struct RichChar {
    uint32_t cp = 0;
    bool bold = false;
    bool hasColor = false;
    Color color;
    float size = 0;  // font size in local units
};

// Needs i inside s and moves it on by at least one byte, so a loop over the text ends. The bytes
// C3 A9 give (3 << 6) | 0x29, which is 0xE9, and i moves by 2. After a broken sequence only its
// first byte is skipped, and decoding resumes at the next one.
uint32_t DecodeUtf8(std::string_view s, size_t& i) {
    auto c = static_cast<unsigned char>(s[i]);
    auto cont = [&](size_t k) -> uint32_t {
        return (i + k < s.size()) ? (static_cast<unsigned char>(s[i + k]) & 0x3Fu) : 0u;
    };
    auto valid = [&](size_t n) {
        for (size_t k = 1; k < n; ++k)
            if (i + k >= s.size() || (static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        return true;
    };
    if (c < 0x80) { i += 1; return c; }
    if ((c >> 5) == 0x6 && valid(2)) { uint32_t cp = ((c & 0x1Fu) << 6) | cont(1); i += 2; return cp; }
    if ((c >> 4) == 0xE && valid(3)) { uint32_t cp = ((c & 0x0Fu) << 12) | (cont(1) << 6) | cont(2); i += 3; return cp; }
    if ((c >> 3) == 0x1E && valid(4)) {
        uint32_t cp = ((c & 0x07u) << 18) | (cont(1) << 12) | (cont(2) << 6) | cont(3);
        i += 4;
        return cp;
    }
    i += 1;
    return 0xFFFD;  // broken byte: shown as a replacement mark, never read past the end
}

// Open colour and size tags are kept on stacks, so closing one brings back the value around it; a
// closing tag with nothing open does nothing. Bold is a counter. baseSize is the size being tried,
// which under best fit differs from s.fontSize.
std::vector<RichChar> Parse(std::string_view text, const TextSettings& s, float baseSize) {
    std::vector<RichChar> out;
    out.reserve(text.size());
    std::vector<Color> colors;
    std::vector<float> sizes;
    int bold = s.fontStyle == FontStyle::Bold ? 1 : 0;
    size_t i = 0;
    while (i < text.size()) {
        size_t len = 0;
        std::string name;
        bool closing = false;
        if (s.richText && text[i] == '<' && RichTextTyper::MatchTag(text, i, len, name, closing)) {
            std::string_view body = text.substr(i + 1, len - 2);
            std::string_view value;
            if (auto eq = body.find('='); eq != std::string_view::npos) value = body.substr(eq + 1);
            bool ok = true;
            if (name == "color") {
                if (closing) { if (!colors.empty()) colors.pop_back(); }
                else {
                    Color c;
                    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'')) value = value.substr(1, value.size() - 2);
                    ok = ParseColor(value, c);
                    if (ok) colors.push_back(c);
                }
            } else if (name == "b") {
                // A surplus closing tag cannot go below the label's own style, so a bold label
                // stays bold.
                bold = closing ? std::max(s.fontStyle == FontStyle::Bold ? 1 : 0, bold - 1) : bold + 1;
            } else if (name == "size") {
                if (closing) { if (!sizes.empty()) sizes.pop_back(); }
                else {
                    float v = 0;
                    std::string num(value);
                    char* end = nullptr;
                    v = std::strtof(num.c_str(), &end);
                    // The whole value must be a number above 0 and below 1000. An empty value
                    // parses as 0 and is refused as well.
                    ok = end && *end == '\0' && v > 0 && v < 1000;
                    // Tag sizes keep their proportion to the label when best fit changes it: size
                    // 48 in a label of 24 tried at 12 becomes 24.
                    if (ok) sizes.push_back(v * baseSize / static_cast<float>(std::max(1, s.fontSize)));
                }
            }
            // A tag with a bad colour or size falls through and its "<" is shown as text. A
            // matched tag with any other name leaves ok true, so it is removed without effect.
            if (ok) {
                i += len;
                continue;
            }
        }
        uint32_t cp = DecodeUtf8(text, i);
        // Dropping it makes "\r\n" count as a single line break.
        if (cp == '\r') continue;
        RichChar rc;
        rc.cp = cp;
        rc.bold = bold > 0;
        rc.hasColor = !colors.empty();
        if (rc.hasColor) rc.color = colors.back();
        rc.size = sizes.empty() ? baseSize : sizes.back();
        out.push_back(rc);
    }
    return out;
}

// A newline belongs to the line it ends. maxSize is the largest character size in the line and
// sets its height.
struct PlacedLine {
    size_t first = 0, last = 0;  // [first, last) of chars
    float width = 0;
    float maxSize = 0;
};

struct Pass {
    std::vector<PlacedLine> lines;
    std::vector<float> x;  // pen x of each char within its line
    float width = 0, height = 0;
};

// Reads the width at the baked pixel size and scales it to the character's: 20 at baked size 40 is
// 12 at size 24. A tab is as wide as four spaces. baked must not be zero.
float Advance(Font* f, const RichChar& c, int baked) {
    if (!f) return 0;
    uint32_t cp = c.cp == '\t' ? ' ' : c.cp;
    float w = f->GetGlyph(cp, baked).advance * c.size / static_cast<float>(baked);
    return c.cp == '\t' ? w * 4 : w;
}

float LineHeightOf(float size, const TextSettings& s) {
    Font* f = Font::Get(FontStyle::Normal);
    float asc = f ? f->ascent() : 0.93f, desc = f ? f->descent() : 0.24f, gap = f ? f->lineGap() : 0.0f;
    return (asc + desc + gap) * size * s.lineSpacing;
}

// Fills each line until a character no longer fits, then breaks after the last space. With
// characters 10 wide and maxWidth 45, "ab cd" reaches d at 40, which would end at 50; the line
// ends after the space with width 20, c moves to x 0 and d follows at 10.
Pass Arrange(const std::vector<RichChar>& chars, const TextSettings& s, float maxWidth, int baked) {
    Pass p;
    p.x.resize(chars.size());
    Font* fonts[2] = {Font::Get(FontStyle::Normal), Font::Get(FontStyle::Bold)};
    bool wrap = s.horizontalOverflow == HorizontalWrapMode::Wrap && maxWidth > 0;
    PlacedLine line;
    float pen = 0;
    size_t lastSpace = SIZE_MAX;  // index of the last space in the current line
    auto finish = [&](size_t end) {
        line.last = end;
        // Trailing spaces do not count towards the width (alignment would look off).
        float w = 0;
        // Spaces within the line still count, because the character after them has its x beyond
        // them.
        for (size_t k = line.first; k < line.last; ++k)
            if (chars[k].cp != ' ' && chars[k].cp != '\n')
                w = std::max(w, p.x[k] + Advance(fonts[chars[k].bold ? 1 : 0], chars[k], baked));
        line.width = w;
        // An empty line after a final newline takes that newline's size, so it still has height;
        // empty text uses the font size.
        if (line.maxSize <= 0) line.maxSize = chars.empty() || end == 0 ? static_cast<float>(s.fontSize) : chars[end - 1].size;
        p.lines.push_back(line);
        p.width = std::max(p.width, w);
        line = PlacedLine{};
        line.first = end;
        pen = 0;
        lastSpace = SIZE_MAX;
    };
    for (size_t i = 0; i < chars.size(); ++i) {
        const RichChar& c = chars[i];
        if (c.cp == '\n') {
            p.x[i] = pen;
            line.maxSize = std::max(line.maxSize, c.size);
            finish(i + 1);
            continue;
        }
        Font* f = fonts[c.bold ? 1 : 0];
        // Pairs are kerned only within a line and within one weight, since the two weights are
        // separate fonts.
        float kern = (i > line.first && f && chars[i - 1].bold == c.bold)
                         ? f->Kerning(chars[i - 1].cp, c.cp, c.size)
                         : 0.0f;
        float adv = Advance(f, c, baked);
        // Spaces never cause a break and may hang over the edge. Requiring i to be past line.first
        // keeps at least one character on a line, even when the rectangle is narrower than a
        // glyph. The 0.01 absorbs rounding, so text that fits exactly is not wrapped.
        if (wrap && c.cp != ' ' && i > line.first && pen + kern + adv > maxWidth + 0.01f) {
            if (lastSpace != SIZE_MAX && lastSpace > line.first) {
                // Break after the last space: the word moves down whole.
                size_t next = lastSpace + 1;
                finish(next);
                float shift = 0;
                // These characters already had positions on the old line, so they are placed again
                // from 0, and their sizes count towards the new line's height.
                for (size_t k = next; k < i; ++k) {
                    Font* fk = fonts[chars[k].bold ? 1 : 0];
                    p.x[k] = shift;
                    shift += Advance(fk, chars[k], baked);
                    line.maxSize = std::max(line.maxSize, chars[k].size);
                }
                pen = shift;
            } else {
                finish(i);  // a word longer than the line breaks where it must
            }
            // The character now opens a line or was measured against its old place, so the kerning
            // found above no longer applies.
            kern = 0;
        }
        p.x[i] = pen + kern;
        pen += kern + adv;
        line.maxSize = std::max(line.maxSize, c.size);
        if (c.cp == ' ') lastSpace = i;
    }
    // Runs even when nothing is left, so there is always at least one line, and text ending in a
    // newline gets an empty last one for the caret.
    finish(chars.size());
    for (auto& l : p.lines) p.height += LineHeightOf(l.maxSize, s);
    return p;
}

// Half a unit of slack keeps rounding from rejecting a size that fits.
bool Fits(const Pass& p, const Rect2& rect) { return p.width <= rect.width + 0.5f && p.height <= rect.height + 0.5f; }

// Names must be lower case here, because ParseColor lowers its input before comparing.
const struct NamedColor { const char* name; Color c; } kNamed[] = {
    {"aqua", {0, 1, 1, 1}}, {"black", {0, 0, 0, 1}}, {"blue", {0, 0, 1, 1}},
    {"brown", {0.647f, 0.165f, 0.165f, 1}}, {"cyan", {0, 1, 1, 1}}, {"darkblue", {0, 0, 0.627f, 1}},
    {"fuchsia", {1, 0, 1, 1}}, {"green", {0, 0.502f, 0, 1}}, {"grey", {0.502f, 0.502f, 0.502f, 1}},
    {"gray", {0.502f, 0.502f, 0.502f, 1}}, {"lightblue", {0.678f, 0.847f, 0.902f, 1}}, {"lime", {0, 1, 0, 1}},
    {"magenta", {1, 0, 1, 1}}, {"maroon", {0.502f, 0, 0, 1}}, {"navy", {0, 0, 0.502f, 1}},
    {"olive", {0.502f, 0.502f, 0, 1}}, {"orange", {1, 0.647f, 0, 1}}, {"purple", {0.502f, 0, 0.502f, 1}},
    {"red", {1, 0, 0, 1}}, {"silver", {0.753f, 0.753f, 0.753f, 1}}, {"teal", {0, 0.502f, 0.502f, 1}},
    {"white", {1, 1, 1, 1}}, {"yellow", {1, 1, 0, 1}},
};

// Gives -1 for anything but a hex digit, which ParseColor uses to refuse the whole colour.
int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

// Takes "#" with 3, 6 or 8 digits, or a name in any case. out is written only on success, so a
// caller keeps its old colour when this returns false.
bool ParseColor(std::string_view s, Color& out) {
    if (s.empty()) return false;
    if (s[0] == '#') {
        s.remove_prefix(1);
        if (s.size() != 6 && s.size() != 8 && s.size() != 3) return false;
        int v[8] = {};
        for (size_t i = 0; i < s.size(); ++i)
            if ((v[i] = Hex(s[i])) < 0) return false;
        if (s.size() == 3) {
            // One digit over 15 equals the doubled digit over 255: "#f80" gives 1, 0.533 and 0,
            // the same as "#ff8800".
            out = {v[0] / 15.0f, v[1] / 15.0f, v[2] / 15.0f, 1};
            return true;
        }
        auto byte = [&](int k) { return static_cast<float>(v[2 * k] * 16 + v[2 * k + 1]) / 255.0f; };
        out = {byte(0), byte(1), byte(2), s.size() == 8 ? byte(3) : 1.0f};
        return true;
    }
    std::string lower;
    for (char c : s) lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    for (auto& n : kNamed)
        if (lower == n.name) {
            out = n.c;
            return true;
        }
    return false;
}

// Copying byte by byte keeps longer UTF-8 characters whole, since "<" cannot occur inside one.
std::string StripRichText(std::string_view text) {
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        size_t len = 0;
        std::string name;
        bool closing = false;
        if (text[i] == '<' && RichTextTyper::MatchTag(text, i, len, name, closing)) {
            i += len;
            continue;
        }
        out.push_back(text[i++]);
    }
    return out;
}

TextLayoutResult LayoutText(std::string_view text, const TextSettings& s, const Rect2& rect) {
    TextLayoutResult r;
    int size = std::max(1, s.fontSize);
    Pass pass;
    std::vector<RichChar> chars;
    // Leaves chars and pass holding the last size tried, so the chosen size has to be run again
    // after the search. The glyph size is picked from the size on screen, not the local one.
    auto run = [&](int fs) {
        chars = Parse(text, s, static_cast<float>(fs));
        pass = Arrange(chars, s, rect.width, Font::BakedSizeFor(static_cast<float>(fs) * s.pixelsPerUnit));
    };
    if (s.bestFit) {
        // The largest size that fits, by halving the range of sizes.
        int lo = std::max(1, s.bestFitMinSize), hi = std::max(lo, s.bestFitMaxSize);
        int best = lo;
        while (lo <= hi) {
            int mid = (lo + hi) / 2;
            run(mid);
            if (Fits(pass, rect)) { best = mid; lo = mid + 1; }
            else hi = mid - 1;
        }
        size = best;
    }
    run(size);
    r.fontSize = size;
    r.visibleChars = static_cast<int>(chars.size());
    r.lineHeight = LineHeightOf(static_cast<float>(size), s);
    r.lineCount = static_cast<int>(pass.lines.size());
    r.size = {pass.width, pass.height};

    Font* fonts[2] = {Font::Get(FontStyle::Normal), Font::Get(FontStyle::Bold)};
    float asc = fonts[0] ? fonts[0]->ascent() : 0.93f;
    // Relies on the TextAnchor values running left, centre, right within upper, middle, lower:
    // value 5 is column 2, row 1, so right and middle.
    int col = static_cast<int>(s.alignment) % 3, row = static_cast<int>(s.alignment) / 3;
    float top = rect.y + rect.height;
    // For a block 40 high in a rectangle from 0 to 100, the middle row starts at 70 and ends at
    // 30. A block taller than the rectangle overflows evenly at both ends.
    float blockTop = row == 0 ? top : row == 1 ? rect.y + (rect.height + pass.height) * 0.5f : rect.y + pass.height;
    // One caret more than there are characters, so the end of the text has a place too.
    r.caret.assign(chars.size() + 1, Vec2{rect.x, blockTop - asc * static_cast<float>(size)});
    float lineTop = blockTop;
    for (size_t li = 0; li < pass.lines.size(); ++li) {
        const PlacedLine& L = pass.lines[li];
        float lh = LineHeightOf(L.maxSize, s);
        float baseline = lineTop - asc * L.maxSize;
        // Drops lines that sink more than half a unit below the rectangle, but never the first.
        // Their carets are still set below, so every index stays usable.
        bool truncated = s.verticalOverflow == VerticalWrapMode::Truncate && lineTop - lh < rect.y - 0.5f && li > 0;
        float x0 = col == 0 ? rect.x : col == 1 ? rect.x + (rect.width - L.width) * 0.5f : rect.x + rect.width - L.width;
        for (size_t k = L.first; k < L.last; ++k) {
            const RichChar& c = chars[k];
            r.caret[k] = {x0 + pass.x[k], baseline};
            if (truncated || c.cp == ' ' || c.cp == '\n' || c.cp == '\t') continue;
            Font* f = fonts[c.bold ? 1 : 0];
            if (!f) continue;
            // Picked per character, so text enlarged by a size tag is drawn from glyphs of its own
            // size rather than from the label's.
            int baked = Font::BakedSizeFor(c.size * s.pixelsPerUnit);
            const Glyph& g = f->GetGlyph(c.cp, baked);
            if (!g.texture) continue;
            float k2 = c.size / static_cast<float>(baked);
            TextQuad q;
            // Glyph boxes are measured with y down from the baseline, so the bottom edge comes
            // from y1. With y0 -30, y1 5 and k2 0.5 the quad starts 2.5 below the baseline and is
            // 17.5 high.
            q.rect = {x0 + pass.x[k] + g.x0 * k2, baseline - g.y1 * k2, (g.x1 - g.x0) * k2, (g.y1 - g.y0) * k2};
            q.uv = g.uv;
            q.texture = g.texture;
            q.hasColor = c.hasColor;
            q.color = c.color;
            q.charIndex = static_cast<int>(k);
            r.quads.push_back(q);
        }
        // The caret after the line's last character.
        if (L.last > L.first) {
            // On a line that is not the last, the next line overwrites this entry with the place
            // of its own first character, so a caret at a wrap shows at the start of the lower
            // line.
            size_t k = L.last - 1;
            if (chars[k].cp != '\n') {
                Font* f = fonts[chars[k].bold ? 1 : 0];
                int baked = Font::BakedSizeFor(static_cast<float>(size) * s.pixelsPerUnit);
                r.caret[L.last] = {x0 + pass.x[k] + Advance(f, chars[k], baked), baseline};
            } else {
                float nextBase = baseline - lh;
                float nx = col == 0 ? rect.x : col == 1 ? rect.x + rect.width * 0.5f : rect.x + rect.width;
                r.caret[L.last] = {nx, nextBase};
            }
        } else {
            r.caret[L.first] = {x0, baseline};
        }
        lineTop -= lh;
    }
    return r;
}

// Measures at the plain font size even when best fit is on. A maxWidth of 0 or less turns wrapping
// off, so only newlines break the text and the width is that of the longest line.
Vec2 MeasureText(std::string_view text, const TextSettings& s, float maxWidth) {
    TextSettings m = s;
    m.bestFit = false;
    if (maxWidth <= 0) m.horizontalOverflow = HorizontalWrapMode::Overflow;
    auto chars = Parse(text, m, static_cast<float>(std::max(1, m.fontSize)));
    Pass p = Arrange(chars, m, maxWidth, Font::BakedSizeFor(static_cast<float>(m.fontSize) * m.pixelsPerUnit));
    return {p.width, p.height};
}

}  // namespace orin
