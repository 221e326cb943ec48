/*
 * Draws a label by passing its fields to the text layout and turning the resulting glyph quads
 * into mesh quads. Layout and Populate both go through LayoutFor, which keeps the last result, so
 * asking for the layout and then drawing at the same scale and rectangle does the work once.
 */
#include "platform/ui/text.h"

#include <cmath>

#include "platform/ui/ui_system.h"

namespace orin {

Text::Text() { raycastTarget = false; }  // labels let presses through to their button

TextSettings Text::Settings(float ppu) const {
    TextSettings s;
    s.fontSize = fontSize;
    s.fontStyle = fontStyle;
    s.alignment = alignment;
    s.richText = supportRichText;
    s.horizontalOverflow = horizontalOverflow;
    s.verticalOverflow = verticalOverflow;
    s.lineSpacing = lineSpacing;
    s.bestFit = resizeTextForBestFit;
    s.bestFitMinSize = resizeTextMinSize;
    s.bestFitMaxSize = resizeTextMaxSize;
    s.pixelsPerUnit = ppu;
    return s;
}

// The returned reference is to layout_, so a later call with other input overwrites what it shows.
// Rectangle changes under 0.001 are ignored, so float noise does not force a new layout.
const TextLayoutResult& Text::LayoutFor(const Rect2& rect, float ppu) {
    TextSettings s = Settings(ppu);
    bool same = cacheValid_ && cachedText_ == text && cachedSettings_ == s && std::fabs(cachedRect_.x - rect.x) < 1e-3f &&
                std::fabs(cachedRect_.y - rect.y) < 1e-3f && std::fabs(cachedRect_.width - rect.width) < 1e-3f &&
                std::fabs(cachedRect_.height - rect.height) < 1e-3f;
    if (!same) {
        layout_ = LayoutText(text, s, rect);
        cachedText_ = text;
        cachedSettings_ = s;
        cachedRect_ = rect;
        cacheValid_ = true;
    }
    return layout_;
}

const TextLayoutResult& Text::Layout() {
    RectTransform* rt = rectTransform();
    Rect2 r = rt ? rt->rect() : Rect2{};
    float ppu = rt ? rt->LocalToScreen().ScaleY() : 1.0f;
    // A collapsed or missing transform falls back to scale 1, so glyph sizes are not worked out
    // from zero.
    return LayoutFor(r, ppu > 0 ? ppu : 1.0f);
}

Vec2 Text::PreferredSize() {
    RectTransform* rt = rectTransform();
    float ppu = rt ? rt->LocalToScreen().ScaleY() : 1.0f;
    // The 0 for the width turns wrapping off in MeasureText.
    return MeasureText(text, Settings(ppu > 0 ? ppu : 1.0f), 0);
}

std::string Text::PlainText() const { return supportRichText ? StripRichText(text) : text; }

void Text::Populate(const UiNode& node, UiMesh& mesh) {
    if (text.empty()) return;
    Color base = DrawColor();
    if (base.a <= 0.0f) return;
    float ppu = node.toScreen.ScaleY();
    const TextLayoutResult& L = LayoutFor(node.rect, ppu > 0 ? ppu : 1.0f);
    for (const TextQuad& q : L.quads) {
        // A colour tag replaces the label's colour but still fades with it: tag alpha 0.5 under
        // label alpha 0.8 draws at 0.4.
        Color c = q.hasColor ? Color{q.color.r, q.color.g, q.color.b, q.color.a * base.a} : base;
        mesh.AddQuad(q.rect, q.uv, c, q.texture);
    }
}

}  // namespace orin
