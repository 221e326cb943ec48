/*
 * Collects vertices, indices and texture runs for one UI graphic. Each triangle or quad names its
 * texture before adding indices, and a new part opens only when that texture differs from the last
 * one, so draw order is kept. On waking, a graphic asks for a RectTransform.
 */
#include "platform/ui/graphic.h"

#include <algorithm>

#include "platform/engine/game_object.h"

namespace orin {

namespace {
uint8_t B(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
}

void UiMesh::UseTexture(const Texture* tex) {
    // A part stores only where it starts, so this must run before the indices it covers are
    // pushed.
    if (parts.empty() || parts.back().texture != tex) parts.push_back({tex, static_cast<uint32_t>(indices.size())});
}

uint32_t UiMesh::AddVert(Vec2 p, Vec2 uv, const Color& c) {
    verts.push_back({p.x, p.y, uv.x, uv.y, B(c.r), B(c.g), B(c.b), B(c.a)});
    return static_cast<uint32_t>(verts.size() - 1);
}

void UiMesh::AddTriangle(uint32_t a, uint32_t b, uint32_t c, const Texture* tex) {
    UseTexture(tex);
    indices.push_back(a);
    indices.push_back(b);
    indices.push_back(c);
}

void UiMesh::AddQuad(const Rect2& r, const UiRect& uv, const Color& c, const Texture* tex) {
    if (r.width <= 0 || r.height <= 0) return;
    UseTexture(tex);
    uint32_t a = AddVert({r.x, r.y + r.height}, {uv.x, uv.y}, c);
    uint32_t b = AddVert({r.x + r.width, r.y + r.height}, {uv.x + uv.w, uv.y}, c);
    uint32_t d = AddVert({r.x + r.width, r.y}, {uv.x + uv.w, uv.y + uv.h}, c);
    uint32_t e = AddVert({r.x, r.y}, {uv.x, uv.y + uv.h}, c);
    for (uint32_t i : {a, b, d, a, d, e}) indices.push_back(i);
}

void UiMesh::Prepend(const UiMesh& under) {
    if (under.indices.empty()) return;
    auto base = static_cast<uint32_t>(verts.size());
    // The vertices go at the back so existing indices stay valid; only the copied indices move to
    // the front, which is what draws them first.
    verts.insert(verts.end(), under.verts.begin(), under.verts.end());
    std::vector<uint32_t> idx = under.indices;
    for (auto& i : idx) i += base;
    auto shift = static_cast<uint32_t>(idx.size());
    // The old parts now start later by the number of indices put before them.
    for (auto& p : parts) p.firstIndex += shift;
    parts.insert(parts.begin(), under.parts.begin(), under.parts.end());
    indices.insert(indices.begin(), idx.begin(), idx.end());
}

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

void Graphic::Awake() { EnsureRectTransform(gameObject()); }

}  // namespace orin
