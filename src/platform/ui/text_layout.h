#pragma once
// Lays text out in a rectangle: mark-up, wrapping, alignment, best fit. Kept apart from the
// Text component so tools and tests can lay out text without objects.
//
// Mark-up: <color=red>..</color> (a colour name or #RRGGBB / #RRGGBBAA), <b>..</b>,
// <i>..</i> (drawn upright), <size=N>..</size>; "\n" breaks the line. A tag that is not one of
// these is shown as written.
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/math.h"
#include "platform/ui/font.h"
#include "platform/ui/rect_transform.h"

namespace orin {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

struct TextSettings {
    int fontSize = 24;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool richText = true;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Overflow;
    float lineSpacing = 1.0f;
    bool bestFit = false;
    int bestFitMinSize = 10;
    int bestFitMaxSize = 40;
    float pixelsPerUnit = 1.0f;  // window pixels per local unit: picks the baked glyph size

    bool operator==(const TextSettings&) const = default;
};

struct TextQuad {
    Rect2 rect;
    UiRect uv;
    const Texture* texture = nullptr;
    bool hasColor = false;  // a colour tag: its RGB replaces the text colour, alphas multiply
    Color color;
    int charIndex = 0;      // index among the visible characters
};

struct TextLayoutResult {
    std::vector<TextQuad> quads;
    int fontSize = 0;        // size used (best fit may shrink it)
    Vec2 size;               // width of the widest line, height of all lines
    float lineHeight = 0;
    int lineCount = 0;
    int visibleChars = 0;
    // Caret before each visible character and after the last: x and the baseline y, local.
    std::vector<Vec2> caret;
};

TextLayoutResult LayoutText(std::string_view text, const TextSettings& s, const Rect2& rect);
// Width and height the text wants (no wrapping unless maxWidth > 0).
Vec2 MeasureText(std::string_view text, const TextSettings& s, float maxWidth = 0);

// "red", "#ff8800", "#ff880080" -> colour. False for anything else.
bool ParseColor(std::string_view s, Color& out);
// The text without mark-up (what the player reads).
std::string StripRichText(std::string_view text);

}  // namespace orin
