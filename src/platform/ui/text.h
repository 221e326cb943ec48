#pragma once
// A label. Set `text` (mark-up allowed when supportRichText: <color=...>, <b>, <size=...>,
// "\n"); the layout is redone only when the text, the settings or the rectangle change.
#include <string>

#include "platform/ui/graphic.h"
#include "platform/ui/text_layout.h"

namespace orin {

class Text : public Graphic {
public:
    std::string text;
    int fontSize = 24;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool supportRichText = true;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Overflow;
    float lineSpacing = 1.0f;
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;

    Text();
    // The layout for the current rectangle (computed if needed).
    const TextLayoutResult& Layout();
    // Size the text wants at its font size (width unwrapped).
    Vec2 PreferredSize();
    // The text as the player reads it (mark-up removed).
    std::string PlainText() const;

    void Populate(const UiNode& node, UiMesh& mesh) override;
    bool SnapToPixels() const override { return true; }

private:
    const TextLayoutResult& LayoutFor(const Rect2& rect, float pixelsPerUnit);
    TextSettings Settings(float pixelsPerUnit) const;
    std::string cachedText_;
    TextSettings cachedSettings_;
    Rect2 cachedRect_;
    bool cacheValid_ = false;
    TextLayoutResult layout_;
};

}  // namespace orin
