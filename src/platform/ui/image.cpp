/*
 * Turns a sprite or plain colour into quads or a triangle fan inside the node's rectangle.
 * Populate settles colour, texture and aspect, then narrows a clip rectangle for bar fills; the
 * quad and nine-piece helpers cut against that clip, so a partial bar is cut off rather than
 * squeezed. Radial fills use a fan that ignores sprite borders, except that a completely filled
 * bordered sprite is drawn as nine pieces.
 */
#include "platform/ui/image.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/ui_atlas.h"
#include "platform/ui/ui_system.h"

namespace orin {

namespace {

// Adds the part of a textured quad that lies inside clip.
void AddClippedQuad(UiMesh& m, const Rect2& r, const UiRect& uv, const Rect2& clip, const Color& c, const Texture* t) {
    float x0 = std::max(r.x, clip.x), y0 = std::max(r.y, clip.y);
    float x1 = std::min(r.x + r.width, clip.x + clip.width), y1 = std::min(r.y + r.height, clip.y + clip.height);
    if (x1 <= x0 || y1 <= y0 || r.width <= 0 || r.height <= 0) return;
    // Texture coordinates are interpolated at the cut edges, so a quad clipped to its left half
    // shows the left half of the texture, not all of it squeezed.
    auto u = [&](float x) { return uv.x + uv.w * (x - r.x) / r.width; };
    auto v = [&](float y) { return uv.y + uv.h * (r.y + r.height - y) / r.height; };  // v grows downwards
    float u0 = u(x0), u1 = u(x1), v0 = v(y1), v1 = v(y0);
    m.AddQuad({x0, y0, x1 - x0, y1 - y0}, {u0, v0, u1 - u0, v1 - v0}, c, t);
}

}  // namespace

void ui_detail::AddSlicedSprite(UiMesh& m, const Sprite& s, const Rect2& r, float ppuMul, bool center, const Rect2& clip,
               const Color& c) {
    const Texture* tex = s.texture.get();
    // Local units per border pixel: at 1 pixel per unit and a multiplier of 2, a 20-pixel border
    // is drawn 10 units wide. The floor of 0.01 keeps a zero multiplier from dividing by zero.
    float k = 1.0f / (s.pixelsPerUnit * std::max(0.01f, ppuMul));
    float bl = s.border[0] * k, bb = s.border[1] * k, br = s.border[2] * k, bt = s.border[3] * k;
    // Borders wider than the rectangle shrink together so the corners stay round.
    float sx = (bl + br) > r.width && (bl + br) > 0 ? r.width / (bl + br) : 1.0f;
    float sy = (bb + bt) > r.height && (bb + bt) > 0 ? r.height / (bb + bt) : 1.0f;
    // One factor serves both axes: side borders of 30 + 30 in a width of 40 scale all four borders
    // by 2/3.
    float sc = std::min(sx, sy);
    bl *= sc; br *= sc; bb *= sc; bt *= sc;
    float xs[4] = {r.x, r.x + bl, r.x + r.width - br, r.x + r.width};
    float ys[4] = {r.y, r.y + bb, r.y + r.height - bt, r.y + r.height};
    UiRect uv = s.uv();
    float tw = tex ? static_cast<float>(tex->width()) : 1.0f, th = tex ? static_cast<float>(tex->height()) : 1.0f;
    // These cuts use the unscaled border pixels, so a shrunken corner still shows its whole
    // artwork.
    float us[4] = {uv.x, uv.x + s.border[0] / tw, uv.x + uv.w - s.border[2] / tw, uv.x + uv.w};
    // v from the top of the sprite down: top edge row 3, bottom row 0.
    float vs[4] = {uv.y + uv.h, uv.y + uv.h - s.border[1] / th, uv.y + s.border[3] / th, uv.y};
    for (int iy = 0; iy < 3; ++iy)
        for (int ix = 0; ix < 3; ++ix) {
            if (!center && ix == 1 && iy == 1) continue;
            Rect2 q{xs[ix], ys[iy], xs[ix + 1] - xs[ix], ys[iy + 1] - ys[iy]};
            UiRect quv{us[ix], vs[iy + 1], us[ix + 1] - us[ix], vs[iy] - vs[iy + 1]};
            AddClippedQuad(m, q, quv, clip, c, tex);
        }
}

namespace {

// Point where a ray from the centre at angle a (radians, y up) leaves the rectangle.
Vec2 RayToEdge(const Rect2& r, float a) {
    Vec2 c = r.center();
    float dx = std::cos(a), dy = std::sin(a);
    float hx = r.width * 0.5f, hy = r.height * 0.5f;
    float tx = std::fabs(dx) > 1e-6f ? hx / std::fabs(dx) : 1e30f;
    float ty = std::fabs(dy) > 1e-6f ? hy / std::fabs(dy) : 1e30f;
    // The ray leaves through whichever side it meets first; the 1e30 above takes a side parallel
    // to the ray out of the choice.
    float t = std::min(tx, ty);
    return {c.x + dx * t, c.y + dy * t};
}

// Builds a fan around the centre. Its rim is the start point on the edge, the corners the sweep
// passes, and the end point, so the outline follows the rectangle rather than a circle.
void AddRadial(UiMesh& m, const Rect2& r, const UiRect& uv, float amount, int origin, bool clockwise,
               const Color& col, const Texture* tex) {
    if (amount <= 0 || r.width <= 0 || r.height <= 0) return;
    static const float kStart[4] = {-kPi / 2, 0, kPi / 2, kPi};  // bottom, right, top, left
    float a0 = kStart[std::clamp(origin, 0, 3)];
    float sweep = std::min(amount, 1.0f) * 2.0f * kPi * (clockwise ? -1.0f : 1.0f);
    auto uvOf = [&](Vec2 p) {
        return Vec2{uv.x + uv.w * (p.x - r.x) / r.width, uv.y + uv.h * (r.y + r.height - p.y) / r.height};
    };
    Vec2 c = r.center();
    std::vector<Vec2> pts;
    pts.push_back(RayToEdge(r, a0));
    // Corners crossed on the way, in sweep order.
    float cornerAngles[4];
    Vec2 corners[4] = {{r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}, {r.x, r.y}, {r.x + r.width, r.y}};
    for (int i = 0; i < 4; ++i) cornerAngles[i] = std::atan2(corners[i].y - c.y, corners[i].x - c.x);
    std::vector<std::pair<float, Vec2>> crossed;
    // For a half fill of a square, clockwise from the bottom, the lower-left corner lies at 45
    // degrees and the upper-left at 135, both inside the 180 degree sweep; the right-hand corners
    // lie at 225 and 315 and are left out.
    for (int i = 0; i < 4; ++i) {
        // How far along the sweep (0..|sweep|) the corner lies.
        float d = (cornerAngles[i] - a0) * (clockwise ? -1.0f : 1.0f);
        while (d <= 0) d += 2.0f * kPi;
        while (d > 2.0f * kPi) d -= 2.0f * kPi;
        if (d < std::fabs(sweep)) crossed.emplace_back(d, corners[i]);
    }
    std::sort(crossed.begin(), crossed.end(), [](auto& x, auto& y) { return x.first < y.first; });
    for (auto& p : crossed) pts.push_back(p.second);
    // A full sweep ends where it began, which closes the fan.
    pts.push_back(RayToEdge(r, a0 + sweep));
    uint32_t ci = m.AddVert(c, uvOf(c), col);
    std::vector<uint32_t> ids;
    for (auto& p : pts) ids.push_back(m.AddVert(p, uvOf(p), col));
    for (size_t i = 0; i + 1 < ids.size(); ++i) m.AddTriangle(ci, ids[i], ids[i + 1], tex);
}

}  // namespace

void Image::SetFillAmount(float f) { fillAmount = std::clamp(f, 0.0f, 1.0f); }

void Image::SetNativeSize() {
    if (!sprite) return;
    if (auto* rt = rectTransform()) rt->sizeDelta = sprite->size();
}

void Image::Populate(const UiNode& node, UiMesh& mesh) {
    Color c = DrawColor();
    if (c.a <= 0.0f) return;
    Rect2 r = node.rect;
    const Texture* tex = sprite ? sprite->texture.get() : UiAtlas::Get().white().page.get();
    UiRect uv = sprite ? sprite->uv() : UiAtlas::Get().WhiteUv();
    if (preserveAspect && sprite && type != Type::Sliced && sprite->rect.w > 0 && sprite->rect.h > 0) {
        float aspect = sprite->rect.w / sprite->rect.h;
        // A square sprite in a 200 by 100 rectangle becomes 100 wide and moves 50 to the right, so
        // it stays centred.
        if (r.width / std::max(1e-6f, r.height) > aspect) {
            float w = r.height * aspect;
            r.x += (r.width - w) * 0.5f;
            r.width = w;
        } else {
            float h = r.width / aspect;
            r.y += (r.height - h) * 0.5f;
            r.height = h;
        }
    }
    // Filled counts as well, so a bar with borders keeps its corners and is cut by the clip.
    bool sliced = sprite && sprite->hasBorder() && type != Type::Simple;
    Rect2 clip = r;
    if (type == Type::Filled) {
        float f = std::clamp(fillAmount, 0.0f, 1.0f);
        if (f <= 0.0f) return;
        if (fillMethod == FillMethod::Radial360) {
            if (f >= 1.0f && sliced) {
                ui_detail::AddSlicedSprite(mesh, *sprite, r, pixelsPerUnitMultiplier, fillCenter, r, c);
                return;
            }
            AddRadial(mesh, r, uv, f, fillOrigin, fillClockwise, c, tex);
            return;
        }
        if (fillMethod == FillMethod::Horizontal) {
            clip.width = r.width * f;
            // From the right, a 0.3 fill of a width of 100 clips to 70..100; from the left it
            // keeps r.x and clips to 0..30.
            if (fillOrigin == Right) clip.x = r.x + r.width - clip.width;
        } else {
            clip.height = r.height * f;
            if (fillOrigin == Top) clip.y = r.y + r.height - clip.height;
        }
    }
    if (sliced) ui_detail::AddSlicedSprite(mesh, *sprite, r, pixelsPerUnitMultiplier, fillCenter, clip, c);
    else AddClippedQuad(mesh, r, uv, clip, c, tex);
}

}  // namespace orin
