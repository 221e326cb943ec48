// ui_preview: draws a scene's UI on the CPU into a PNG, with no GPU or window. For checking
// screen layouts quickly and at any window size:
//   ui_preview --scene UiShowcase --frames 30 --size 1280x720 --out showcase.png
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/ui/ui_automation.h"
#include "platform/render/texture.h"
#include "platform/render/ui_batch.h"

using namespace orin;

namespace {

// Channels run from 0 to 1 and colour is not multiplied by alpha; Draw does that when blending.
struct Rgba { float r, g, b, a; };

// Blends the four texels around a point, as a GPU's linear filter does. With no texture it returns
// white, so the vertex colour comes through unchanged.
Rgba Sample(const Texture* t, float u, float v) {
    if (!t) return {1, 1, 1, 1};
    const int w = t->width(), h = t->height();
    // Texel centres lie at half steps, hence the 0.5: in a texture 4 wide, u = 0.5 gives x = 1.5,
    // half way between texels 1 and 2.
    float x = u * static_cast<float>(w) - 0.5f, y = v * static_cast<float>(h) - 0.5f;
    int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    const auto& px = t->pixels();
    auto at = [&](int xx, int yy) {
        // Beyond the border the edge texel repeats; the texture does not tile.
        xx = std::clamp(xx, 0, w - 1);
        yy = std::clamp(yy, 0, h - 1);
        size_t o = (static_cast<size_t>(yy) * static_cast<size_t>(w) + static_cast<size_t>(xx)) * 4;
        return Rgba{px[o] / 255.0f, px[o + 1] / 255.0f, px[o + 2] / 255.0f, px[o + 3] / 255.0f};
    };
    Rgba a = at(x0, y0), b = at(x0 + 1, y0), c = at(x0, y0 + 1), d = at(x0 + 1, y0 + 1);
    auto mix = [](Rgba p, Rgba q, float k) {
        return Rgba{p.r + (q.r - p.r) * k, p.g + (q.g - p.g) * k, p.b + (q.b - p.b) * k, p.a + (q.a - p.a) * k};
    };
    return mix(mix(a, b, fx), mix(c, d, fx), fy);
}

// Draws the commands in list order, so later ones cover earlier ones. img holds three floats per
// pixel, row by row, and must be W * H * 3 long.
void Draw(const UiBatch& batch, std::vector<float>& img, int W, int H) {
    for (const UiDrawCmd& cmd : batch.commands) {
        int cx0 = 0, cy0 = 0, cx1 = W, cy1 = H;
        if (cmd.clip) {
            // Clip edges are widened to whole pixels and held inside the image, which keeps the
            // writes to img below in bounds.
            cx0 = std::max(0, static_cast<int>(std::floor(cmd.clipRect.x)));
            cy0 = std::max(0, static_cast<int>(std::floor(cmd.clipRect.y)));
            cx1 = std::min(W, static_cast<int>(std::ceil(cmd.clipRect.x + cmd.clipRect.w)));
            cy1 = std::min(H, static_cast<int>(std::ceil(cmd.clipRect.y + cmd.clipRect.h)));
        }
        for (uint32_t i = cmd.firstIndex; i + 2 < cmd.firstIndex + cmd.indexCount; i += 3) {
            const UiVertex* va = &batch.vertices[batch.indices[i]];
            const UiVertex* vb = &batch.vertices[batch.indices[i + 1]];
            const UiVertex* vc = &batch.vertices[batch.indices[i + 2]];
            // Positions on a 1/256 pixel grid and edge tests in doubles are exact, as on a GPU, so
            // two triangles sharing an edge cover each pixel along it exactly once.
            auto snap = [](float v) { return std::round(static_cast<double>(v) * 256.0) / 256.0; };
            double ax = snap(va->x), ay = snap(va->y), bx = snap(vb->x), by = snap(vb->y), cx = snap(vc->x), cy = snap(vc->y);
            double area = (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
            // area is twice the signed area; a flat triangle covers nothing and would divide by
            // zero below.
            if (area == 0) continue;
            if (area < 0) {
                // Swapping b and c gives both windings the same sign, so one set of edge tests
                // serves. The vertices and their snapped positions must swap together, or colours
                // would land on the wrong corners.
                std::swap(vb, vc);
                std::swap(bx, cx);
                std::swap(by, cy);
                area = -area;
            }
            const UiVertex& a = *va;
            const UiVertex& b = *vb;
            const UiVertex& c = *vc;
            // Pixels exactly on an edge belong to one triangle only (top-left rule).
            auto topLeft = [](double px0, double py0, double px1, double py1) {
                double ex = px1 - px0, ey = py1 - py0;
                // With y downwards and this winding, an edge running right is a top edge and one
                // running up is a left edge.
                return (ey == 0 && ex > 0) || ey < 0;
            };
            bool tl0 = topLeft(bx, by, cx, cy), tl1 = topLeft(cx, cy, ax, ay), tl2 = topLeft(ax, ay, bx, by);
            int x0 = std::max(cx0, static_cast<int>(std::floor(std::min({ax, bx, cx}))));
            int x1 = std::min(cx1, static_cast<int>(std::ceil(std::max({ax, bx, cx}))));
            int y0 = std::max(cy0, static_cast<int>(std::floor(std::min({ay, by, cy}))));
            int y1 = std::min(cy1, static_cast<int>(std::ceil(std::max({ay, by, cy}))));
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x) {
                    double px = x + 0.5, py = y + 0.5;
                    // An edge value is zero on its edge and equals area at the opposite corner, so
                    // e0 / area is the weight of a; the three weights add up to 1.
                    double e0 = (cx - bx) * (py - by) - (cy - by) * (px - bx);
                    double e1 = (ax - cx) * (py - cy) - (ay - cy) * (px - cx);
                    double e2 = (bx - ax) * (py - ay) - (by - ay) * (px - ax);
                    if (e0 < 0 || e1 < 0 || e2 < 0) continue;
                    if ((e0 == 0 && !tl0) || (e1 == 0 && !tl1) || (e2 == 0 && !tl2)) continue;
                    float w0 = static_cast<float>(e0 / area), w1 = static_cast<float>(e1 / area), w2 = static_cast<float>(e2 / area);
                    float u = w0 * a.u + w1 * b.u + w2 * c.u, v = w0 * a.v + w1 * b.v + w2 * c.v;
                    Rgba t = Sample(cmd.texture, u, v);
                    float cr = (w0 * a.r + w1 * b.r + w2 * c.r) / 255.0f, cg = (w0 * a.g + w1 * b.g + w2 * c.g) / 255.0f;
                    float cb = (w0 * a.b + w1 * b.b + w2 * c.b) / 255.0f, ca = (w0 * a.a + w1 * b.a + w2 * c.a) / 255.0f;
                    float sa = t.a * ca;
                    float* d = &img[(static_cast<size_t>(y) * static_cast<size_t>(W) + static_cast<size_t>(x)) * 3];
                    // Ordinary alpha blending over what is there: half-transparent white on the
                    // 0.12 background gives 0.12 + 0.88 * 0.5 = 0.56.
                    d[0] += (t.r * cr - d[0]) * sa;
                    d[1] += (t.g * cg - d[1]) * sa;
                    d[2] += (t.b * cb - d[2]) * sa;
                }
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::string scene = "UiShowcase", out = "ui_preview.png";
    int frames = 30, W = 1280, H = 720;
    std::vector<std::string> presses;  // buttons pressed by path once the scene is built
    // Options come in pairs of name and value, so i moves by two.
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string k = argv[i], v = argv[i + 1];
        if (k == "--scene") scene = v;
        else if (k == "--out") out = v;
        else if (k == "--press") presses.push_back(v);
        else if (k == "--frames") frames = std::max(1, std::atoi(v.c_str()));
        else if (k == "--size") {
            // The upper limit matters for memory: 8192 x 8192 pixels of three floats already take
            // about 805 MB.
            if (std::sscanf(v.c_str(), "%dx%d", &W, &H) != 2 || W < 16 || H < 16 || W > 8192 || H > 8192) {
                std::fprintf(stderr, "bad size %s\n", v.c_str());
                return 2;
            }
        } else {
            std::fprintf(stderr, "usage: ui_preview [--scene NAME] [--frames N] [--size WxH] [--press PATH]... [--out FILE]\n");
            return 2;
        }
    }
    if (!SceneManager::Exists(scene)) {
        std::fprintf(stderr, "no scene named %s\n", scene.c_str());
        return 2;
    }
    Application::isHeadless = true;
    // Headless flag, screen size and clock are set before the scene loads, so that it starts with
    // the size and time of the preview.
    Input::SetScreenSize(Vec2(static_cast<float>(W), static_cast<float>(H)));
    auto clock = std::make_shared<ManualClock>();
    Engine::Get().SetClock(clock);
    SceneManager::LoadScene(scene);
    auto run = [&](int n) {
        for (int i = 0; i < n; ++i) {
            // Time moves by 1/60 s a tick however fast the machine is, so 30 frames are half a
            // second of scene time and animations are caught at the same moment.
            clock->Advance(1.0 / 60.0);
            Engine::Get().Tick();
        }
    };
    run(frames);
    for (const auto& path : presses) {
        // A path that finds nothing is reported and the picture is still drawn. A full set of
        // frames follows either way: two presses at 30 make 90 ticks in all.
        if (!ui::PressByPath(path)) std::fprintf(stderr, "nothing to press at %s\n", path.c_str());
        run(frames);
    }
    std::vector<float> img(static_cast<size_t>(W) * static_cast<size_t>(H) * 3, 0.12f);
    Draw(UiBatch::Frame(), img, W, H);
    Texture tex(W, H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const float* p = &img[(static_cast<size_t>(y) * static_cast<size_t>(W) + static_cast<size_t>(x)) * 3];
            // The blend keeps no alpha of its own, so the picture is written opaque.
            tex.SetPixel(x, y, Color(p[0], p[1], p[2], 1));
        }
    if (!tex.SavePNG(out)) {
        std::fprintf(stderr, "could not write %s\n", out.c_str());
        return 1;
    }
    std::printf("%s: %zu vertices, %zu draw commands -> %s\n", scene.c_str(), UiBatch::Frame().vertices.size(),
                UiBatch::Frame().commands.size(), out.c_str());
    return 0;
}
