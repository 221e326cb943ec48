/*
 * Turns shape formulas into small coverage pictures in the shared UI atlas and wraps them, or
 * rectangles of game textures, as sprites. A shape function rounds its parameters to whole pixels,
 * builds a key from them and gives Make a coverage function; Make returns the cached sprite for
 * that key or samples the function over a new atlas slot. Shapes are combined as signed distances,
 * where union and subtraction are a plain min and max, and Cov turns the result into coverage
 * last. Coordinates are pixels with y down, two to a canvas unit.
 */
#include "platform/ui/sprite.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <vector>

#include "platform/ui/ui_atlas.h"

namespace orin {

// Dividing by the texture size gives the 0..1 range: x 64 in a texture 256 wide becomes 0.25.
// Without a texture the full range is returned, so nothing is read through a null pointer.
UiRect Sprite::uv() const {
    if (!texture) return {0, 0, 1, 1};
    float iw = 1.0f / static_cast<float>(texture->width()), ih = 1.0f / static_cast<float>(texture->height());
    return {rect.x * iw, rect.y * ih, rect.w * iw, rect.h * ih};
}

SpritePtr Sprite::FromTexture(std::shared_ptr<Texture> tex, float ppu) {
    if (!tex) return nullptr;
    auto s = std::make_shared<Sprite>();
    // The size has to be read here, before tex is moved into the sprite and left empty.
    s->rect = {0, 0, static_cast<float>(tex->width()), static_cast<float>(tex->height())};
    s->texture = std::move(tex);
    // A zero or negative ppu becomes 1, because size() divides by it.
    s->pixelsPerUnit = ppu > 0 ? ppu : 1;
    return s;
}

// border must point to four floats in the order left, bottom, right, top; negative ones become 0.
// rect is stored as given, so the caller keeps it inside the texture.
SpritePtr Sprite::FromTexture(std::shared_ptr<Texture> tex, UiRect rect, const float border[4], float ppu) {
    if (!tex) return nullptr;
    auto s = std::make_shared<Sprite>();
    s->texture = std::move(tex);
    s->rect = rect;
    for (int i = 0; i < 4; ++i) s->border[i] = std::max(0.0f, border[i]);
    s->pixelsPerUnit = ppu > 0 ? ppu : 1;
    return s;
}

namespace Sprites {
namespace {

constexpr float kPpu = 2.0f;  // generated shapes are drawn at twice the canvas resolution

using Field = std::function<float(float x, float y)>;  // coverage at a pixel centre

// Allocated once and never deleted, so the cached sprites are not destroyed during static
// destruction at exit.
std::map<std::string, SpritePtr>& Cache() {
    static auto* c = new std::map<std::string, SpritePtr>();
    return *c;
}

// ---- signed distances in pixels (negative inside) ----
float Len(float x, float y) { return std::sqrt(x * x + y * y); }
float Cov(float d) { return std::clamp(0.5f - d, 0.0f, 1.0f); }
// hx and hy are half sizes measured to the outer edge, and r must not exceed either. The box is
// first shrunk by r, then the distance to that smaller box is reduced by r, which rounds the
// corners without making the shape larger.
float RoundBox(float px, float py, float cx, float cy, float hx, float hy, float r) {
    float qx = std::fabs(px - cx) - (hx - r), qy = std::fabs(py - cy) - (hy - r);
    return Len(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
}
float Circle(float px, float py, float cx, float cy, float r) { return Len(px - cx, py - cy) - r; }
// h is how far along the segment the nearest point lies, held to 0..1 so the ends come out round.
// The two ends must differ, or the division is by zero. Callers subtract half the stroke width
// from the result to get a thick line.
float Segment(float px, float py, float ax, float ay, float bx, float by) {
    float pax = px - ax, pay = py - ay, bax = bx - ax, bay = by - ay;
    float h = std::clamp((pax * bax + pay * bay) / (bax * bax + bay * bay), 0.0f, 1.0f);
    return Len(pax - bax * h, pay - bay * h);
}
// Keeps the smallest squared distance to an edge and takes the root once at the end. The sign
// flips for each edge crossed by a horizontal ray from the point, so an odd number of crossings
// means inside. Needs at least one point and no two equal neighbours. Subtracting a number from
// the result grows the shape by that much and rounds its corners.
float Polygon(float px, float py, const std::vector<Vec2>& v) {
    float d = (px - v[0].x) * (px - v[0].x) + (py - v[0].y) * (py - v[0].y);
    float s = 1.0f;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        float ex = v[j].x - v[i].x, ey = v[j].y - v[i].y;
        float wx = px - v[i].x, wy = py - v[i].y;
        float h = std::clamp((wx * ex + wy * ey) / (ex * ex + ey * ey), 0.0f, 1.0f);
        float bx = wx - ex * h, by = wy - ey * h;
        d = std::min(d, bx * bx + by * by);
        bool c1 = py >= v[i].y, c2 = py < v[j].y, c3 = ex * wy > ey * wx;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}
float Union(float a, float b) { return std::min(a, b); }
// Inside a and outside b: negating b turns its inside out, and max keeps what both share.
float Subtract(float a, float b) { return std::max(a, -b); }

// The key must name everything that changes the picture, since a hit returns the stored sprite
// without looking at the size, border or field. The field is called only during this call, so it
// may hold references to the caller's locals.
SpritePtr Make(const std::string& key, int w, int h, float border, const Field& field) {
    auto& cache = Cache();
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    auto slot = UiAtlas::Get().Allocate(w, h);
    std::vector<float> cov(static_cast<size_t>(w * h));
    // Adding 0.5 samples at the pixel centre, which Cov relies on for even edges.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) cov[static_cast<size_t>(y * w + x)] = field(x + 0.5f, y + 0.5f);
    UiAtlas::WriteCoverage(slot, cov);
    auto s = std::make_shared<Sprite>();
    s->texture = slot.page;
    s->rect = {static_cast<float>(slot.x), static_cast<float>(slot.y), static_cast<float>(w), static_cast<float>(h)};
    for (float& b : s->border) b = border;
    s->pixelsPerUnit = kPpu;
    s->name = key;
    cache[key] = s;
    return s;
}

// For shapes given as one distance. At 128 pixels and kPpu 2 the sprite is 64 units wide.
SpritePtr Icon(const std::string& key, const std::function<float(float, float)>& sdf) {
    return Make(key, 128, 128, 0, [&](float x, float y) { return Cov(sdf(x, y)); });
}

}  // namespace

SpritePtr RoundedRect(float radius) {
    // Rounding before the key is made lets near-equal radii share one picture: 16 and 16.1 both
    // give 32 pixels.
    int r2 = std::clamp(static_cast<int>(std::lround(radius * kPpu)), 1, 256);
    // Radius 16 gives r2 32, side 68 and borders of 33, which leaves a 2-pixel middle to stretch.
    // The border is one pixel more than the radius so that no part of the curve falls in the
    // stretched strip.
    int side = 2 * r2 + 4;
    float half = side * 0.5f;
    return Make("RoundedRect" + std::to_string(r2), side, side, static_cast<float>(r2 + 1), [=](float x, float y) {
        return Cov(RoundBox(x, y, half, half, half, half, static_cast<float>(r2)));
    });
}

SpritePtr SoftShadow(float radius, float blur) {
    int r2 = std::clamp(static_cast<int>(std::lround(radius * kPpu)), 0, 256);
    int b2 = std::clamp(static_cast<int>(std::lround(blur * kPpu)), 1, 128);
    // The border holds the corner curve and the whole fade. Radius 18 and blur 12 give r2 36, b2
    // 24, border 85 and side 172.
    int border = r2 + 2 * b2 + 1;
    int side = 2 * border + 2;
    float half = side * 0.5f;
    return Make("SoftShadow" + std::to_string(r2) + "_" + std::to_string(b2), side, side, static_cast<float>(border),
                [=](float x, float y) {
                    // The casting edge lies b2 inside the bitmap, so the fade runs from b2 within
                    // that edge to the bitmap's own border, where it reaches zero. On the edge
                    // itself t is 0.5, s is 0.5 and the coverage is 0.25.
                    float d = RoundBox(x, y, half, half, half - b2, half - b2, static_cast<float>(r2));
                    float t = std::clamp((d + b2) / (2.0f * b2), 0.0f, 1.0f);
                    float s = 1.0f - t * t * (3.0f - 2.0f * t);
                    return s * s;  // a softer tail than a plain smoothstep
                });
}

SpritePtr RoundedFrame(float radius, float lineWidth) {
    int r2 = std::clamp(static_cast<int>(std::lround(radius * kPpu)), 1, 256);
    int l2 = std::clamp(static_cast<int>(std::lround(lineWidth * kPpu)), 1, r2 + 8);
    // Must hold the larger of the curve and the line, or stretching would distort the corner or
    // thicken the frame. Radius 18 and width 2 give r2 36, l2 4, border 38 and side 78.
    int border = std::max(r2, l2) + 2;
    int side = 2 * border + 2;
    float half = side * 0.5f;
    return Make("RoundedFrame" + std::to_string(r2) + "_" + std::to_string(l2), side, side, static_cast<float>(border),
                [=](float x, float y) {
                    float d = RoundBox(x, y, half, half, half, half, static_cast<float>(r2));
                    // Keeps points that are inside the outline but no deeper than l2, so the line
                    // grows inwards and the outer size stays the same.
                    return Cov(std::max(d, -d - static_cast<float>(l2)));
                });
}

SpritePtr Circle() {
    return Make("Circle", 128, 128, 0, [](float x, float y) { return Cov(Circle(x, y, 64, 64, 63)); });
}

SpritePtr Ring(float thickness) {
    // Whole percent, used in the key as well: 0.18 becomes 18 and an inner radius of 51.66. At 100
    // the inner radius is 0 and the ring is a full disc.
    int t = std::clamp(static_cast<int>(std::lround(thickness * 100)), 2, 100);
    float inner = 63.0f * (1.0f - t / 100.0f);
    return Make("Ring" + std::to_string(t), 128, 128, 0, [=](float x, float y) {
        float d = Circle(x, y, 64, 64, 63);
        return Cov(std::max(d, -(Circle(x, y, 64, 64, inner))));
    });
}

SpritePtr Gradient() {
    // The first row's centre, 0.5, gives exactly 1 and the last row's, 63.5, exactly 0.
    return Make("Gradient", 8, 64, 0, [](float, float y) { return 1.0f - std::clamp((y - 0.5f) / 63.0f, 0.0f, 1.0f); });
}

SpritePtr Arrow() {
    return Icon("Arrow", [](float x, float y) {
        return Polygon(x, y, {{46, 34}, {96, 64}, {46, 94}}) - 9.0f;
    });
}

SpritePtr Check() {
    return Icon("Check", [](float x, float y) {
        return Union(Segment(x, y, 28, 66, 52, 90), Segment(x, y, 52, 90, 100, 38)) - 10.0f;
    });
}

SpritePtr Cross() {
    return Icon("Cross", [](float x, float y) {
        return Union(Segment(x, y, 36, 36, 92, 92), Segment(x, y, 92, 36, 36, 92)) - 10.0f;
    });
}

SpritePtr Star() {
    static const std::vector<Vec2> pts = [] {
        std::vector<Vec2> v;
        for (int i = 0; i < 10; ++i) {
            // Starting at -90 degrees with y down puts the first tip straight up, at (64, 12).
            // Steps of 36 degrees then alternate between tips at 56 and notches at 23.
            float a = -kPi / 2 + static_cast<float>(i) * kPi / 5.0f;
            float r = (i % 2 == 0) ? 56.0f : 23.0f;
            v.push_back({64 + r * std::cos(a), 68 + r * std::sin(a)});
        }
        return v;
    }();
    return Icon("Star", [](float x, float y) { return Polygon(x, y, pts) - 3.0f; });
}

SpritePtr Podium() {
    return Icon("Podium", [](float x, float y) {
        float first = RoundBox(x, y, 64, 78, 19, 34, 4);
        float second = RoundBox(x, y, 24, 92, 17, 20, 4);
        float third = RoundBox(x, y, 104, 98, 17, 14, 4);
        return Union(first, Union(second, third));
    });
}

SpritePtr Lock() {
    return Icon("Lock", [](float x, float y) {
        float body = RoundBox(x, y, 64, 86, 38, 28, 9);
        // The shackle is a band 7 pixels to either side of a circle of radius 23. Below its centre
        // the circle would curve back in, so two straight legs at x 41 and 87, which is 64 minus
        // and plus 23, replace it.
        float arc = std::fabs(Circle(x, y, 64, 54, 23)) - 7.0f;
        if (y > 54) arc = std::min(Segment(x, y, 41, 54, 41, 70), Segment(x, y, 87, 54, 87, 70)) - 7.0f;
        float hole = Union(Circle(x, y, 64, 82, 7), Segment(x, y, 64, 82, 64, 98) - 3.5f);
        return Subtract(Union(body, arc), hole);
    });
}

SpritePtr Pause() {
    return Icon("Pause", [](float x, float y) {
        return Union(RoundBox(x, y, 44, 64, 12, 36, 5), RoundBox(x, y, 84, 64, 12, 36, 5));
    });
}

SpritePtr Gear() {
    return Icon("Gear", [](float x, float y) {
        float d = Circle(x, y, 64, 64, 38);
        for (int k = 0; k < 8; ++k) {
            float a = static_cast<float>(k) * kPi / 4.0f;
            float c = std::cos(a), s = std::sin(a);
            // Turns the pixel back into the tooth's frame instead of turning the tooth, so one
            // upright box serves for all eight. The tooth reaches from 33 to 59 pixels from the
            // centre and so overlaps the disc of radius 38 without a seam.
            float rx = (x - 64) * c + (y - 64) * s, ry = -(x - 64) * s + (y - 64) * c;
            d = Union(d, RoundBox(rx, ry, 0, -46, 10, 13, 3));
        }
        return Subtract(d, Circle(x, y, 64, 64, 15));
    });
}

SpritePtr Home() {
    return Icon("Home", [](float x, float y) {
        float roof = Polygon(x, y, {{64, 16}, {118, 64}, {10, 64}}) - 2.0f;
        float body = RoundBox(x, y, 64, 88, 34, 30, 4);
        return Subtract(Union(roof, body), RoundBox(x, y, 64, 102, 11, 18, 3));
    });
}

SpritePtr Restart() {
    return Icon("Restart", [](float x, float y) {
        float a = std::atan2(y - 64, x - 64);  // -pi..pi, 0 to the right, y down
        float ring = std::fabs(Circle(x, y, 64, 64, 36)) - 9.0f;
        // A large positive distance means no coverage, yet the union with the arrow head below
        // still works.
        if (a < -0.35f && a > -1.35f) ring = 1e3f;  // the gap at the upper right
        float head = Polygon(x, y, {{96, 16}, {104, 54}, {66, 44}}) - 2.0f;
        return Union(ring, head);
    });
}

SpritePtr Coin() {
    return Make("Coin", 128, 128, 0, [](float x, float y) {
        float c = Cov(Circle(x, y, 64, 64, 62));
        // Mixes coverages rather than distances, so the groove between radius 45 and 51 is dimmed
        // to 0.55 instead of cut out.
        float groove = Cov(std::fabs(Circle(x, y, 64, 64, 48)) - 3.0f);
        return c * (1.0f - 0.45f * groove);
    });
}

SpritePtr SteeringWheel() {
    return Make("SteeringWheel", 256, 256, 0, [](float x, float y) {
        float ring = std::max(Circle(x, y, 128, 128, 124), -Circle(x, y, 128, 128, 98));
        float hub = Circle(x, y, 128, 128, 30);
        float spokes = std::min({Segment(x, y, 128, 128, 30, 128), Segment(x, y, 128, 128, 226, 128),
                                 Segment(x, y, 128, 128, 128, 226)}) - 11.0f;
        float grip = RoundBox(x, y, 128, 14, 16, 14, 5);  // a top marker so turning shows
        float d = Union(Union(ring, hub), Union(spokes, grip));
        // Inside the marker the coverage drops to 0.7, which sets it apart from the rim it sits
        // on.
        float shade = grip < 0 ? 0.7f : 1.0f;
        return Cov(d) * shade;
    });
}

SpritePtr Pedal() {
    return Make("Pedal", 96, 160, 0, [](float x, float y) {
        float body = Cov(RoundBox(x, y, 48, 80, 46, 78, 16));
        float ribs = 0;
        // Five ribs with centres from y 36 to 124, 22 apart; each halves the coverage of the body
        // at its middle.
        for (int i = 0; i < 5; ++i) ribs = std::max(ribs, Cov(RoundBox(x, y, 48, 36.0f + i * 22.0f, 28, 4, 4)));
        return body * (1.0f - 0.5f * ribs);
    });
}

// Points into the atlas's own white area rather than allocating a slot, so it handles the cache
// itself instead of calling Make.
SpritePtr White() {
    auto& cache = Cache();
    auto it = cache.find("White");
    if (it != cache.end()) return it->second;
    const auto& w = UiAtlas::Get().white();
    auto s = std::make_shared<Sprite>();
    s->texture = w.page;
    s->rect = {static_cast<float>(w.x) + 1, static_cast<float>(w.y) + 1, 2, 2};
    s->pixelsPerUnit = 0.02f;  // 100 units native size
    s->name = "White";
    cache["White"] = s;
    return s;
}

SpritePtr ByName(const std::string& name) {
    // Holds functions, not sprites, so a shape is drawn only when its name is first asked for.
    // Ring takes a parameter and does not fit this signature, so it is matched separately below.
    static const std::map<std::string, SpritePtr (*)()> icons = {
        {"Circle", &Circle}, {"Gradient", &Gradient}, {"Arrow", &Arrow}, {"Check", &Check},
        {"Cross", &Cross}, {"Star", &Star}, {"Podium", &Podium}, {"Lock", &Lock}, {"Pause", &Pause}, {"Gear", &Gear},
        {"Home", &Home}, {"Restart", &Restart}, {"Coin", &Coin}, {"SteeringWheel", &SteeringWheel},
        {"Pedal", &Pedal}, {"White", &White}};
    auto it = icons.find(name);
    if (it != icons.end()) return it->second();
    const std::string rr = "RoundedRect";
    if (name.rfind(rr, 0) == 0 && name.size() > rr.size()) {
        try {
            // stof throws when no number follows or it is out of range, and the catch turns that
            // into nullptr. "RoundedRect16" gives radius 16.
            return RoundedRect(std::stof(name.substr(rr.size())));
        } catch (...) {
            return nullptr;
        }
    }
    if (name == "Ring") return Ring();
    return nullptr;
}

}  // namespace Sprites
}  // namespace orin
