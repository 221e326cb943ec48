#include "platform/ui/shadow.h"

#include <algorithm>

namespace orin {

namespace {
uint8_t B(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
}

void Shadow::AddCopy(UiMesh& mesh, const UiMesh& original, Vec2 d, const Color& c, bool useAlpha) {
    auto base = static_cast<uint32_t>(mesh.verts.size());
    for (UiVertex v : original.verts) {
        v.x += d.x;
        v.y += d.y;
        float a = useAlpha ? c.a * (static_cast<float>(v.a) / 255.0f) : c.a;
        v.r = B(c.r);
        v.g = B(c.g);
        v.b = B(c.b);
        v.a = B(a);
        mesh.verts.push_back(v);
    }
    // The copy's indices go first so the graphic itself draws on top.
    std::vector<uint32_t> idx = original.indices;
    for (auto& i : idx) i += base;
    auto shift = static_cast<uint32_t>(idx.size());
    for (auto& p : mesh.parts) p.firstIndex += shift;
    mesh.parts.insert(mesh.parts.begin(), original.parts.begin(), original.parts.end());
    mesh.indices.insert(mesh.indices.begin(), idx.begin(), idx.end());
}

void Shadow::ModifyMesh(UiMesh& mesh) {
    if (mesh.indices.empty()) return;
    UiMesh original = mesh;
    AddCopy(mesh, original, effectDistance, effectColor, useGraphicAlpha);
}

}  // namespace orin
