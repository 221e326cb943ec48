/*
 * Builds wheel meshes and small pictures from numbers and formulas. One table of wheel styles
 * drives both: WheelMesh turns a row into geometry and WheelPicture draws the same row flat, so a
 * change to a row changes the wheel and its button together. WheelModels registers a template per
 * row; the mesh is made when that template is first built, then kept until the engine resets.
 * Pictures go through Draw, which samples a colour function over the unit square. Decals are such
 * functions too, and finished sprites and decals are kept in function statics.
 */
#include "content/vehicles/paint_shop_parts.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/templates.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_shapes.h"
#include "platform/render/texture.h"

namespace orin::content {

namespace {

struct WheelStyle {
    const char* name;
    const char* label;
    Color tyre, rim, accent;
    int spokes;         // 0: a solid dish
    float spokeShare;   // of each spoke's sector
    float rimRadius;    // share of the wheel's radius
    bool chunky;        // off-road tread blocks
    bool glow;          // a lit ring on the sidewall
};

// Row order is the button order and the index WheelModelPicture takes. The vector is a constant
// static and never grows, which keeps the row pointers held by the template builders valid.
const std::vector<WheelStyle>& Styles() {
    static const std::vector<WheelStyle> styles = {
        {"Wheel_Sport", "SPORT", Color::RGB255(30, 30, 34), Color::RGB255(214, 218, 226), Color::RGB255(230, 57, 70), 5, 0.34f, 0.7f, false, false},
        {"Wheel_Racing", "RACING", Color::RGB255(24, 24, 28), Color::RGB255(255, 196, 40), Color::RGB255(40, 40, 46), 10, 0.3f, 0.74f, false, false},
        {"Wheel_OffRoad", "OFF-ROAD", Color::RGB255(36, 34, 32), Color::RGB255(44, 46, 52), Color::RGB255(255, 159, 28), 6, 0.5f, 0.56f, true, false},
        {"Wheel_Classic", "CLASSIC", Color::RGB255(30, 30, 34), Color::RGB255(236, 238, 244), Color::RGB255(160, 40, 40), 0, 0, 0.62f, false, false},
        {"Wheel_Turbine", "TURBINE", Color::RGB255(28, 28, 32), Color::RGB255(90, 200, 250), Color::RGB255(20, 24, 40), 14, 0.45f, 0.72f, false, false},
        {"Wheel_Neon", "NEON", Color::RGB255(20, 20, 24), Color::RGB255(34, 36, 44), Color::RGB255(0, 255, 170), 7, 0.22f, 0.7f, false, true},
    };
    return styles;
}

Color Darker(const Color& c) { return {c.r * 0.6f, c.g * 0.6f, c.b * 0.6f, c.a}; }

// Swaps two corners when the winding's normal points against outward, so callers may give them in
// either order. Just the sign counts, so outward needn't have unit length.
void Tri(Mesh& m, Vec3 a, Vec3 b, Vec3 c, Vec3 outward, Color col) {
    if (Vec3::Dot(Vec3::Cross(b - a, c - a), outward) < 0) std::swap(b, c);
    m.AddFlatTriangle(a, b, c, col);
}

// The corners must run round the edge of the quad. Swapping b and d reverses that walk and keeps a
// and c opposite each other; swapping b and c would make the outline cross itself.
void Quad(Mesh& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 outward, Color col) {
    Vec3 n = Vec3::Cross(b - a, c - a);
    if (Vec3::Dot(n, outward) < 0) std::swap(b, d);
    m.AddQuad(a, b, c, d, col);
}

// A unit wheel: radius 1, width 1 across X, both faces dressed alike (so it needs no turning on
// either side of a car).
std::shared_ptr<Mesh> WheelMesh(const WheelStyle& s, std::shared_ptr<Mesh>* glowRing) {
    auto m = Mesh::Create(std::string(s.name));
    const int seg = 28;
    const float hw = 0.5f, rimR = s.rimRadius, hubR = 0.2f;
    const Color wall = Darker(s.tyre);
    auto dir = [](float a) { return Vec3{0, std::cos(a), std::sin(a)}; };
    for (int i = 0; i < seg; ++i) {
        float a0 = 2 * kPi * static_cast<float>(i) / seg, a1 = 2 * kPi * static_cast<float>(i + 1) / seg;
        Vec3 d0 = dir(a0), d1 = dir(a1);
        // Chunky tyres alternate full and 0.92 radius, giving 14 blocks and 14 grooves. seg has to
        // stay even, or two blocks would meet where the circle closes.
        float r = s.chunky && (i % 2) ? 0.92f : 1.0f;
        Quad(*m, d0 * r + Vec3{-hw, 0, 0}, d1 * r + Vec3{-hw, 0, 0}, d1 * r + Vec3{hw, 0, 0}, d0 * r + Vec3{hw, 0, 0},
             (d0 + d1) * 0.5f, s.tyre);
        if (s.chunky) {  // the block's ends
            Vec3 n0 = Vec3::Cross(d0, Vec3{1, 0, 0});
            Quad(*m, d0 * 0.92f + Vec3{-hw, 0, 0}, d0 * 1.0f + Vec3{-hw, 0, 0}, d0 * 1.0f + Vec3{hw, 0, 0},
                 d0 * 0.92f + Vec3{hw, 0, 0}, (i % 2) ? n0 : -n0, s.tyre);
        }
        for (float side : {-1.0f, 1.0f}) {
            float x = hw * side, face = (hw - 0.08f) * side, back = (hw - 0.22f) * side;
            Vec3 out{side, 0, 0};
            Quad(*m, d0 * r + Vec3{x, 0, 0}, d1 * r + Vec3{x, 0, 0}, d1 * rimR + Vec3{x, 0, 0}, d0 * rimR + Vec3{x, 0, 0}, out, wall);
            // Rim lip into the wheel, then the dark well behind the spokes.
            Quad(*m, d0 * rimR + Vec3{x, 0, 0}, d1 * rimR + Vec3{x, 0, 0}, d1 * rimR + Vec3{back, 0, 0},
                 d0 * rimR + Vec3{back, 0, 0}, -(d0 + d1), Darker(s.rim));
            Quad(*m, d0 * rimR + Vec3{back, 0, 0}, d1 * rimR + Vec3{back, 0, 0}, d1 * hubR + Vec3{back, 0, 0},
                 d0 * hubR + Vec3{back, 0, 0}, out, Color::RGB255(22, 22, 26));
            // The rim's outer band.
            Quad(*m, d0 * rimR + Vec3{face, 0, 0}, d1 * rimR + Vec3{face, 0, 0}, d1 * (rimR - 0.07f) + Vec3{face, 0, 0},
                 d0 * (rimR - 0.07f) + Vec3{face, 0, 0}, out, s.rim);
            if (s.spokes == 0)  // a full dish
                Quad(*m, d0 * (rimR - 0.07f) + Vec3{face, 0, 0}, d1 * (rimR - 0.07f) + Vec3{face, 0, 0},
                     d1 * hubR + Vec3{face, 0, 0}, d0 * hubR + Vec3{face, 0, 0}, out, i % 4 == 0 ? s.accent : s.rim);
            // Hub cap.
            Tri(*m, Vec3{face + 0.02f * side, 0, 0}, d0 * hubR + Vec3{face, 0, 0}, d1 * hubR + Vec3{face, 0, 0}, out,
                s.accent);
        }
    }
    // Spokes: flat bars from hub to rim on both faces.
    for (int k = 0; k < s.spokes; ++k) {
        float a = 2 * kPi * static_cast<float>(k) / static_cast<float>(s.spokes);
        // Half the angle a spoke fills at the hub. With 5 spokes and a share of 0.34 that is 36 *
        // 0.34, about 12 degrees to either side of its centre line; the outer end narrows to 0.7
        // of it.
        float half = kPi / static_cast<float>(s.spokes) * s.spokeShare;
        // The name is a plain char pointer, so one side is made a std::string to compare the text
        // and not the addresses.
        float twist = s.name == std::string("Wheel_Turbine") ? 0.35f : 0.0f;
        for (float side : {-1.0f, 1.0f}) {
            // Spokes lie 0.02 behind the rim band and reach 0.02 past its inner edge, so their
            // ends are tucked under the band and the two surfaces don't share a plane.
            float x = (hw - 0.1f) * side;
            Vec3 out{side, 0, 0};
            Quad(*m, dir(a - half) * hubR + Vec3{x, 0, 0}, dir(a + half) * hubR + Vec3{x, 0, 0},
                 dir(a + half * 0.7f + twist) * (rimR - 0.05f) + Vec3{x, 0, 0},
                 dir(a - half * 0.7f + twist) * (rimR - 0.05f) + Vec3{x, 0, 0}, out, s.rim);
        }
    }
    m->Finish();
    // The glow ring is a mesh of its own so it can have an emissive material. For other styles, or
    // a null glowRing, the caller's pointer is left as it was.
    if (s.glow && glowRing) {
        auto g = Mesh::Create(std::string(s.name) + "Glow");
        for (int i = 0; i < seg; ++i) {
            float a0 = 2 * kPi * static_cast<float>(i) / seg, a1 = 2 * kPi * static_cast<float>(i + 1) / seg;
            for (float side : {-1.0f, 1.0f}) {
                // Lifted 0.004 off the sidewall; in the same plane the two would flicker against
                // each other.
                float x = (hw + 0.004f) * side;
                Quad(*g, dir(a0) * 0.9f + Vec3{x, 0, 0}, dir(a1) * 0.9f + Vec3{x, 0, 0}, dir(a1) * 0.84f + Vec3{x, 0, 0},
                     dir(a0) * 0.84f + Vec3{x, 0, 0}, {side, 0, 0}, Color::White());
            }
        }
        g->Finish();
        *glowRing = g;
    }
    return m;
}

// ---- pictures ----

// A picture drawn by a coverage function: colour and coverage (0..1) for a point in the unit
// square (y down), sampled 3 x 3 per pixel.
std::shared_ptr<Texture> Draw(int size, const std::function<Color(float, float)>& shade) {
    auto t = Texture::Create(size, size, Color(1, 1, 1, 0));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float r = 0, g = 0, b = 0, a = 0;
            for (int j = 0; j < 3; ++j)
                for (int i = 0; i < 3; ++i) {
                    Color c = shade((static_cast<float>(x) + (static_cast<float>(i) + 0.5f) / 3) / static_cast<float>(size),
                                    (static_cast<float>(y) + (static_cast<float>(j) + 0.5f) / 3) / static_cast<float>(size));
                    // Colours are summed weighted by coverage and divided by that sum below, so an
                    // edge pixel keeps the shape's own colour and just its alpha drops. With 3 of
                    // 9 samples on red and 6 clear, the pixel is full red at alpha 0.33, not pink.
                    r += c.r * c.a;
                    g += c.g * c.a;
                    b += c.b * c.a;
                    a += c.a;
                }
            if (a > 0) t->SetPixel(x, y, Color(r / a, g / a, b / a, a / 9));
            else t->SetPixel(x, y, Color(1, 1, 1, 0));
        }
    t->Apply();
    return t;
}

const Color kClear(1, 1, 1, 0);

// Signed distance to a polygon (negative inside).
float PolyDistance(float x, float y, const std::vector<Vec2>& p) {
    // Holds the squared distance until the end, which saves a square root per edge. An empty
    // polygon skips the loop and counts as far outside.
    float d = 1e9f;
    bool inside = false;
    for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
        Vec2 a = p[j], b = p[i];
        Vec2 e{b.x - a.x, b.y - a.y}, w{x - a.x, y - a.y};
        // Position of the nearest point along the edge, held to 0..1 so that points beyond an end
        // measure to the corner. The tiny lower bound keeps a zero-length edge from dividing by
        // zero.
        float t = std::clamp((w.x * e.x + w.y * e.y) / std::max(1e-9f, e.x * e.x + e.y * e.y), 0.0f, 1.0f);
        float dx = w.x - e.x * t, dy = w.y - e.y * t;
        d = std::min(d, dx * dx + dy * dy);
        // Even-odd test: an edge crossed by a ray towards +x flips the state. The first condition
        // holds only if the ends lie on different sides of y, so b.y - a.y is never zero in the
        // division.
        if (((a.y > y) != (b.y > y)) && (x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x)) inside = !inside;
    }
    d = std::sqrt(d);
    return inside ? -d : d;
}

// Fill with an outline of `line` (unit square units) around it.
Color Outlined(float dist, Color fill, Color line, float width) {
    // The outline is taken from the inside of the shape, which therefore keeps its size. With a
    // width of 0.035, a distance of -0.05 is fill, -0.02 is line and 0 or more is clear.
    if (dist < -width) return fill;
    if (dist < 0) return line;
    return kClear;
}

std::vector<Vec2> StarPoints(float cx, float cy, float outer, float inner, int points) {
    std::vector<Vec2> p;
    for (int i = 0; i < points * 2; ++i) {
        float a = -kPi / 2 + kPi * static_cast<float>(i) / static_cast<float>(points);
        float r = i % 2 ? inner : outer;
        p.push_back({cx + std::cos(a) * r, cy + std::sin(a) * r});
    }
    return p;
}

std::vector<DecalInfo> MakeDecals() {
    const Color black = Color::RGB255(20, 20, 26), white = Color::White();
    std::vector<DecalInfo> out;
    const int N = 128;
    auto star = StarPoints(0.5f, 0.53f, 0.48f, 0.2f, 5);
    out.push_back({"STAR", Draw(N, [&](float x, float y) {
                       return Outlined(PolyDistance(x, y, star), Color::RGB255(255, 214, 40), black, 0.035f);
                   })});
    out.push_back({"FLAMES", Draw(N, [](float x, float y) {
                       // Three tongues licking to the right, yellow at the root to red at the tips.
                       const float centres[3] = {0.3f, 0.52f, 0.74f}, lengths[3] = {0.8f, 0.98f, 0.7f};
                       for (int k = 0; k < 3; ++k) {
                           float len = lengths[k];
                           // Also keeps 1 - t from going negative, which pow with a fractional
                           // exponent would turn into NaN.
                           if (x > len) continue;
                           float t = x / len;
                           float yc = centres[k] + 0.06f * std::sin(t * 7.0f + static_cast<float>(k));
                           float half = 0.13f * std::pow(1.0f - t, 0.7f) + 0.01f;
                           if (std::fabs(y - yc) < half) {
                               Color root = Color::RGB255(255, 230, 60), mid = Color::RGB255(255, 130, 20),
                                     tip = Color::RGB255(220, 30, 20);
                               return t < 0.5f ? Color::Lerp(root, mid, t * 2) : Color::Lerp(mid, tip, (t - 0.5f) * 2);
                           }
                       }
                       return kClear;
                   })});
    std::vector<Vec2> bolt = {{0.62f, 0.02f}, {0.2f, 0.56f}, {0.46f, 0.56f}, {0.34f, 0.98f}, {0.82f, 0.4f}, {0.55f, 0.4f}};
    out.push_back({"BOLT", Draw(N, [&](float x, float y) {
                       return Outlined(PolyDistance(x, y, bolt), Color::RGB255(255, 236, 0), black, 0.035f);
                   })});
    out.push_back({"CHECKER", Draw(N, [](float x, float y) {
                       // A waving chequered flag.
                       float wave = 0.05f * std::sin(x * 6.0f);
                       float yy = y + wave;
                       if (x < 0.06f || x > 0.94f || yy < 0.18f || yy > 0.82f) return kClear;
                       // Six columns across 0.88 and four and a half rows down 0.64, so the last
                       // row is cut short. At x 0.3 and yy 0.4 the cell is column 1, row 1; the
                       // sum 2 is even, so white.
                       int cx = static_cast<int>((x - 0.06f) / 0.88f * 6), cy = static_cast<int>((yy - 0.18f) / 0.64f * 4.5f);
                       return (cx + cy) % 2 ? Color::RGB255(20, 20, 26) : Color::White();
                   })});
    out.push_back({"HEART", Draw(N, [](float x, float y) {
                       // Centres and scales the point for the heart curve (u² + v² - 1)³ = u²v³,
                       // whose inside is where f is zero or less. v is flipped because y runs
                       // down. The middle gives a = -1 and f = -1, so it is filled.
                       float u = (x - 0.5f) * 2.6f, v = (0.45f - y) * 2.6f;
                       float a = u * u + v * v - 1;
                       float f = a * a * a - u * u * v * v * v;
                       return f > 0 ? kClear : Color::RGB255(230, 30, 60);
                   })});
    out.push_back({"TARGET", Draw(N, [](float x, float y) {
                       float r = std::hypot(x - 0.5f, y - 0.5f);
                       if (r > 0.48f) return kClear;
                       if (r > 0.32f) return Color::RGB255(20, 60, 170);
                       if (r > 0.17f) return Color::White();
                       return Color::RGB255(220, 30, 40);
                   })});
    // A racing number: a black 7 on a white disc with a black ring.
    std::vector<Vec2> seven = {{0.3f, 0.26f}, {0.72f, 0.26f}, {0.72f, 0.36f}, {0.5f, 0.78f}, {0.38f, 0.78f}, {0.59f, 0.36f}, {0.3f, 0.36f}};
    out.push_back({"NUMBER 7", Draw(N, [&](float x, float y) {
                       float r = std::hypot(x - 0.5f, y - 0.5f);
                       if (r > 0.48f) return kClear;
                       if (r > 0.43f) return black;
                       return PolyDistance(x, y, seven) < 0 ? black : white;
                   })});
    out.push_back({"SPEED", Draw(N, [](float x, float y) {
                       // Three slanted bars, longest on top: speed stripes.
                       for (int k = 0; k < 3; ++k) {
                           float y0 = 0.22f + k * 0.2f, y1 = y0 + 0.13f;
                           float start = 0.05f + k * 0.14f;
                           // Shears the picture: a row above 0.6 is shifted right and one below it
                           // left, so the bars lean.
                           float xs = x - (0.6f - y) * 0.35f;
                           if (y >= y0 && y <= y1 && xs >= start && xs <= 0.92f)
                               return k == 1 ? Color::RGB255(255, 159, 28) : Color::White();
                       }
                       return kClear;
                   })});
    return out;
}

// A wheel seen from the side, for its button.
std::shared_ptr<Texture> WheelPicture(const WheelStyle& s) {
    return Draw(96, [&s](float x, float y) {
        float dx = x - 0.5f, dy = y - 0.5f;
        float r = std::hypot(dx, dy) * 2;  // 1 at the tyre's edge
        if (r > 0.98f) return kClear;
        if (s.chunky && r > 0.9f) {
            float a = std::atan2(dy, dx);
            if (static_cast<int>(std::floor((a + kPi) / (2 * kPi) * 28)) % 2) return kClear;
        }
        if (r > s.rimRadius) return s.glow && r > 0.84f && r < 0.9f ? s.accent : s.tyre;
        if (r > s.rimRadius - 0.08f) return s.rim;
        if (r < 0.2f) return r < 0.08f ? Darker(s.accent) : s.accent;
        if (s.spokes == 0) return Color::Lerp(s.rim, Darker(s.rim), r);
        float a = std::atan2(dy, dx) + kPi / 2;
        float sector = 2 * kPi / static_cast<float>(s.spokes);
        float twist = s.name == std::string("Wheel_Turbine") ? 0.35f * (r - 0.2f) / (s.rimRadius - 0.2f) : 0.0f;
        // Folds the angle to its offset from the nearest spoke. With 5 spokes the sector is 72
        // degrees, so 80 becomes (80 + 36) mod 72 - 36 = 8 degrees; with a share of 0.34 a spoke
        // reaches about 12 to either side at the hub, so that point is on it.
        float m = std::fmod(std::fabs(a - twist) + sector * 0.5f, sector) - sector * 0.5f;
        float half = sector * 0.5f * s.spokeShare * (1.0f - 0.3f * (r - 0.2f) / s.rimRadius);
        return std::fabs(m) < half ? s.rim : Color::RGB255(22, 22, 26);
    });
}

}  // namespace

// The list is filled once, but the registration loop runs on every call, so templates missing from
// the registry are put back.
const std::vector<WheelModelInfo>& WheelModels() {
    static std::vector<WheelModelInfo> list;
    if (list.empty())
        for (const WheelStyle& s : Styles()) list.push_back({s.name, s.label});
    for (size_t i = 0; i < Styles().size(); ++i) {
        const WheelStyle* s = &Styles()[i];
        if (Templates::Has(s->name)) continue;
        Templates::Register(s->name, [s]() -> GameObject* {
            // Meshes and materials are made once and shared by every fitted wheel.
            struct Parts {
                std::shared_ptr<Mesh> wheel, glow;
                std::shared_ptr<Material> material, glowMaterial;
            };
            // One map serves all styles: a static inside the lambda is shared by every builder
            // made from it, hence the key by name.
            static std::map<std::string, Parts> cache;
            // The initialiser of a static runs once, so the hook is added once however many wheels
            // are built. After a reset the next build makes its parts afresh.
            static const bool hooked = [] {
                Engine::AddResetHook([] { cache.clear(); });
                return true;
            }();
            (void)hooked;
            // Looking up a new name adds an empty entry, and its null wheel is the sign that the
            // parts are still to be made.
            Parts& p = cache[s->name];
            if (!p.wheel) {
                p.wheel = WheelMesh(*s, &p.glow);
                p.material = Material::Create(Color::White(), "WheelModel");
                p.material->specular = 0.45f;
                p.material->glossiness = 40;
                if (p.glow) p.glowMaterial = Material::Emissive(s->accent, 1.0f, "WheelGlow");
            }
            GameObject* root = CreateMeshObject(s->name, p.wheel, p.material, nullptr);
            if (p.glow) CreateMeshObject("Glow", p.glow, p.glowMaterial, root);
            return root;
        });
    }
    return list;
}

std::vector<std::string> WheelModelTemplates() {
    std::vector<std::string> names;
    for (const WheelModelInfo& w : WheelModels()) names.push_back(w.templateName);
    return names;
}

SpritePtr WheelModelPicture(int index) {
    static std::map<int, SpritePtr> cache;
    const auto& styles = Styles();
    if (index < 0 || index >= static_cast<int>(styles.size())) return nullptr;
    auto it = cache.find(index);
    if (it != cache.end()) return it->second;
    // No reset hook clears this map, unlike the mesh cache above, so a picture is drawn once per
    // run.
    return cache[index] = Sprite::FromTexture(WheelPicture(styles[static_cast<size_t>(index)]));
}

// This style stays out of Styles(), so it gets a picture but no template and no place in the list
// of wheels to fit.
SpritePtr StockWheelPicture() {
    // The wheels every car leaves the factory on: silver five-spoke on a black tyre.
    static const WheelStyle stock{"Wheel_Stock", "STOCK", Color::RGB255(38, 38, 42), Color::RGB255(206, 208, 214),
                                  Color::RGB255(70, 72, 78), 5, 0.5f, 0.66f, false, false};
    static SpritePtr sprite = Sprite::FromTexture(WheelPicture(stock));
    return sprite;
}

// The first call draws all eight decals, at 128 * 128 * 9 = 147,456 colour samples apiece, so it
// costs far more than later calls.
const std::vector<DecalInfo>& Decals() {
    static const std::vector<DecalInfo> decals = MakeDecals();
    return decals;
}

}  // namespace orin::content
