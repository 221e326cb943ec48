/*
 * Builds the shadow by copying the mesh, shifting and recolouring its vertices, and putting the
 * copy in front of the existing geometry in draw order.
 */
#include "platform/ui/shadow.h"

#include <algorithm>

namespace orin {

namespace {
uint8_t B(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
}

void Shadow::AddCopy(UiMesh& mesh, const UiMesh& original, Vec2 d, const Color& c, bool useAlpha) {
    UiMesh copy = original;
    for (UiVertex& v : copy.verts) {
        v.x += d.x;
        v.y += d.y;
        // Shadow alpha 0.5 over a vertex alpha of 128 gives 64, so a fading graphic takes its
        // shadow along.
        float a = useAlpha ? c.a * (static_cast<float>(v.a) / 255.0f) : c.a;
        v.r = B(c.r);
        v.g = B(c.g);
        v.b = B(c.b);
        v.a = B(a);
    }
    mesh.Prepend(copy);  // beneath the graphic and any copy so far
}

void Shadow::ModifyMesh(UiMesh& mesh) {
    if (mesh.indices.empty()) return;
    UiMesh original = mesh;
    AddCopy(mesh, original, effectDistance, effectColor, useGraphicAlpha);
}

}  // namespace orin
