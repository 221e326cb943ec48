#pragma once
// A picture for UI images: a rectangle of a texture, with optional borders for nine-slice
// drawing (corners keep their size, edges and middle stretch). The UI's own shapes (rounded
// panels, soft shadows, circles, icons) are generated into the UI atlas; game pictures come
// from any texture.
#include <memory>
#include <string>

#include "platform/render/texture.h"
#include "platform/render/ui_batch.h"

namespace orin {

struct Sprite {
    std::shared_ptr<Texture> texture;
    UiRect rect;              // texture pixels, origin top-left
    float border[4] = {0, 0, 0, 0};  // left, bottom, right, top, in texture pixels
    float pixelsPerUnit = 1;  // texture pixels per canvas unit
    std::string name;

    Vec2 size() const { return {rect.w / pixelsPerUnit, rect.h / pixelsPerUnit}; }
    bool hasBorder() const { return border[0] > 0 || border[1] > 0 || border[2] > 0 || border[3] > 0; }
    UiRect uv() const;  // rect in 0..1 texture space

    static std::shared_ptr<const Sprite> FromTexture(std::shared_ptr<Texture> tex, float pixelsPerUnit = 1);
    static std::shared_ptr<const Sprite> FromTexture(std::shared_ptr<Texture> tex, UiRect rect,
                                                     const float border[4], float pixelsPerUnit = 1);
};
using SpritePtr = std::shared_ptr<const Sprite>;

// Generated shapes (cached; every call with the same arguments returns the same sprite).
namespace Sprites {
// Nine-slice rounded rectangle with corner radius in canvas units.
SpritePtr RoundedRect(float radius);
// Nine-slice blurred rounded rectangle for soft drop shadows: draw it `blur` units larger
// than the panel on every side.
SpritePtr SoftShadow(float radius, float blur);
// Nine-slice rounded outline (a frame) of the given line width.
SpritePtr RoundedFrame(float radius, float lineWidth);
SpritePtr Circle();
SpritePtr Ring(float thickness = 0.18f);  // thickness as a fraction of the radius
// Vertical gloss: opaque at the top fading to clear at the bottom.
SpritePtr Gradient();
// Icons, white on clear, 64 units square.
SpritePtr Arrow();          // a rounded triangle pointing right
SpritePtr Check();
SpritePtr Cross();
SpritePtr Star();
SpritePtr Podium();         // three steps: a place in a race
SpritePtr Lock();
SpritePtr Pause();
SpritePtr Gear();
SpritePtr Home();
SpritePtr Restart();
SpritePtr Coin();
SpritePtr SteeringWheel();
SpritePtr Pedal();          // 48 x 80 units, ribbed
SpritePtr White();          // a plain white square (plain-colour images)
// By name ("RoundedRect16", "Circle", "Star"...), for scene data; nullptr for unknown names.
SpritePtr ByName(const std::string& name);
}  // namespace Sprites

}  // namespace orin
