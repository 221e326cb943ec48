#pragma once
// A picture or a plain colour in a rectangle. Sliced draws a bordered sprite (rounded panels)
// with fixed corners; Filled shows a part of it by fillAmount: a bar growing from one edge
// (a sliced sprite stays rounded) or a radial sweep around the centre.
#include "platform/ui/graphic.h"
#include "platform/ui/sprite.h"

namespace orin {

class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    // Fill origins: Horizontal Left / Right; Vertical Bottom / Top; Radial Bottom, Right, Top, Left.
    enum Origin { Left = 0, Right = 1, Bottom = 0, Top = 1, RadialBottom = 0, RadialRight = 1, RadialTop = 2, RadialLeft = 3 };

    SpritePtr sprite;  // nullptr: plain colour
    Type type = Type::Simple;
    bool preserveAspect = false;
    bool fillCenter = true;  // sliced: draw the middle
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    float fillAmount = 1.0f;
    bool fillClockwise = true;
    // Sliced corners get smaller as this grows (border pixels per unit multiplier).
    float pixelsPerUnitMultiplier = 1.0f;

    void SetFillAmount(float f);
    // Sizes the rectangle to the sprite's own size.
    void SetNativeSize();

    void Populate(const UiNode& node, UiMesh& mesh) override;
};

namespace ui_detail {
// The nine pieces of a bordered sprite over r, clipped to clip (soft shadows reuse it).
void AddSlicedSprite(UiMesh& m, const Sprite& s, const Rect2& r, float ppuMul, bool center, const Rect2& clip,
                     const Color& c);
}  // namespace ui_detail

}  // namespace orin
