/*
 * Takes the bounding box of the vertices a graphic has already produced, draws a blurred rounded
 * shape around it and puts that ahead of them in the mesh, so it shows underneath.
 */
#include "platform/ui/soft_shadow.h"

#include <algorithm>

#include "platform/ui/image.h"
#include "platform/ui/sprite.h"

namespace orin {

void SoftShadow::ModifyMesh(UiMesh& mesh) {
    if (mesh.verts.empty() || color.a <= 0) return;
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    float alpha = 0;
    for (auto& v : mesh.verts) {
        x0 = std::min(x0, v.x); x1 = std::max(x1, v.x);
        y0 = std::min(y0, v.y); y1 = std::max(y1, v.y);
        alpha = std::max(alpha, static_cast<float>(v.a) / 255.0f);
    }
    // The sprite's fade ends b outside the casting edge, so the box grows by b on both sides: 100
    // wide with blur 12 and no spread becomes 124.
    float b = std::max(1.0f, blur);
    SpritePtr s = Sprites::SoftShadow(radius, b);
    Rect2 r{x0 - b - spread + offset.x, y0 - b - spread + offset.y, (x1 - x0) + 2 * (b + spread), (y1 - y0) + 2 * (b + spread)};
    UiMesh under;
    Color c = color;
    c.a *= alpha;  // fades with the graphic
    ui_detail::AddSlicedSprite(under, *s, r, 1.0f, true, r, c);
    mesh.Prepend(under);
}

}  // namespace orin
