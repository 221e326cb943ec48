// Draws a map of a stunt level as a PNG: the course seen from above (road, jumps, pickups,
// checkpoints, fall volumes, scenery) and below it the height profile along the driving line.
// For designers checking a generated or hand-edited level at a glance.
//
//   level_map --list career --level 3 --out career_03.png [--data data]
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/engine/resources.h"
#include "platform/render/texture.h"
#include "stunt/jump_physics.h"
#include "stunt/level_table.h"
#include "stunt/piece_catalogue.h"
#include "stunt/road_geometry.h"

using namespace orin;

namespace {

// Puts dots and lines straight into a texture it holds by reference. Everything is built from Dot,
// so the clip row and the picture's edges are checked there alone, and callers may pass positions
// outside the picture.
struct Canvas {
    Texture& tex;
    int clipBottom = 1 << 30;  // rows at and below this stay untouched
    void Dot(int x, int y, const Color& c, int r = 0) {
        if (y >= clipBottom) return;
        // The added r rounds off small discs. Radius 0 is one pixel, radius 1 a full 3x3 block (1
        // + 1 <= 2), and radius 2 a 5x5 block without its corners (4 + 4 > 6).
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx)
                if (x + dx >= 0 && y + dy >= 0 && x + dx < tex.width() && y + dy < tex.height() && dx * dx + dy * dy <= r * r + r)
                    tex.SetPixel(x + dx, y + dy, c);
    }
    void Line(float x0, float y0, float x1, float y1, const Color& c, int r = 0) {
        // One step more than the longer side in whole pixels, so no step exceeds a pixel and the
        // stroke has no gaps. From (0,0) to (3,1), n is 4 and x advances by 0.75. The added 1 also
        // keeps the division by n valid when both ends coincide.
        int n = static_cast<int>(std::max(std::fabs(x1 - x0), std::fabs(y1 - y0))) + 1;
        for (int i = 0; i <= n; ++i) {
            float t = static_cast<float>(i) / n;
            Dot(static_cast<int>(x0 + (x1 - x0) * t), static_cast<int>(y0 + (y1 - y0) * t), c, r);
        }
    }
};

}  // namespace

// The road bounds come first because every map position depends on them. The map is then painted
// back to front, later marks covering earlier ones, and the profile goes into the band beneath.
// The file is written only at the end.
int main(int argc, char** argv) {
    std::string list = "career", out = "level.png";
    int number = 1;
    // Arguments are read as flag and value pairs: a last flag without a value is ignored, and an
    // unknown flag is skipped together with its value.
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string a = argv[i];
        if (a == "--list") list = argv[i + 1];
        else if (a == "--level") number = std::atoi(argv[i + 1]);
        else if (a == "--out") out = argv[i + 1];
        else if (a == "--data") Resources::SetDataRoot(argv[i + 1]);
    }
    auto table = LevelTable::Load("levels/" + list + "/levels");
    const Level_Data* level = table ? table->Level(number) : nullptr;
    if (!level) {
        std::fprintf(stderr, "level_map: no level %d in %s\n", number, list.c_str());
        return 1;
    }
    auto layout = level->LoadLayout();
    const PieceCatalogue& cat = PieceCatalogue::Shipped();
    if (!layout || cat.empty()) return 1;
    auto pieces = CollectPieces(*layout, cat);

    // Starts inside out so that the first road piece sets both corners. Only roads count, so
    // far-off scenery or fall volumes cannot shrink the course on the map.
    road::Box all{{1e30f, 1e30f, 1e30f}, {-1e30f, -1e30f, -1e30f}};
    for (auto& p : pieces) {
        if (!p.info->IsRoad()) continue;
        auto b = road::SurfaceBounds(p);
        all.min = {std::min(all.min.x, b.min.x), std::min(all.min.y, b.min.y), std::min(all.min.z, b.min.z)};
        all.max = {std::max(all.max.x, b.max.x), std::max(all.max.y, b.max.y), std::max(all.max.z, b.max.z)};
    }
    const int W = 1400, mapH = 1100, profH = 300;
    float margin = 40;
    // The smaller of the two scales is used for both axes, which keeps the course's proportions. A
    // course 660 by 2040 gives 1320/660 = 2 and 1020/2040 = 0.5, so s is 0.5. The floor of 1
    // avoids dividing by zero on a flat extent.
    float sx = (W - 2 * margin) / std::max(1.0f, all.max.x - all.min.x), sz = (mapH - 2 * margin) / std::max(1.0f, all.max.z - all.min.z);
    float s = std::min(sx, sz);
    auto X = [&](float x) { return margin + (x - all.min.x) * s; };
    // Rows count downwards, so z is flipped: the smallest z lands on row 1060, larger z higher up.
    auto Y = [&](float z) { return mapH - margin - (z - all.min.z) * s; };

    Texture tex(W, mapH + profH);
    tex.Fill(Color::RGB255(18, 52, 86));
    Canvas c{tex};
    // While the map is drawn, dots centred on row 1100 or below are dropped, because that band
    // belongs to the profile.
    c.clipBottom = mapH;
    for (int y = mapH; y < mapH + profH; ++y)
        for (int x = 0; x < W; ++x) tex.SetPixel(x, y, Color::RGB255(240, 240, 236));

    // Fall volumes (outlines), then scenery, then the roads, then what lies on them.
    for (auto& p : pieces) {
        if (p.info->kind != "fall_trigger") continue;
        auto b = road::LocalBoxBounds(p.position, p.rotation, p.scale, p.info->triggerCenter, p.info->triggerSize);
        if (b.max.x - b.min.x > 600) continue;  // the wide catch under everything
        Color red = Color::RGB255(200, 70, 70);
        c.Line(X(b.min.x), Y(b.min.z), X(b.max.x), Y(b.min.z), red);
        c.Line(X(b.max.x), Y(b.min.z), X(b.max.x), Y(b.max.z), red);
        c.Line(X(b.max.x), Y(b.max.z), X(b.min.x), Y(b.max.z), red);
        c.Line(X(b.min.x), Y(b.max.z), X(b.min.x), Y(b.min.z), red);
    }
    for (auto& p : pieces)
        if (p.info->category == "scenery") c.Dot(static_cast<int>(X(p.position.x)), static_cast<int>(Y(p.position.z)), Color::RGB255(90, 160, 80), 2);
    for (auto& p : pieces) {
        if (!p.info->IsRoad()) continue;
        // Half the road's width in pixels serves as the brush radius along the centreline: a width
        // of 12 at scale 0.5 gives 3. It is held to at least 1 below, so a narrow road stays
        // visible on a large course.
        float half = road::Entry(p).width * 0.5f * s;
        Color col = p.shape().takeoff ? Color::RGB255(255, 120, 40) : p.shape().landing ? Color::RGB255(60, 140, 255)
                                                                                        : Color::RGB255(70, 72, 78);
        auto pts = road::Centreline(p, 2.0f);
        for (size_t k = 1; k < pts.size(); ++k)
            c.Line(X(pts[k - 1].position.x), Y(pts[k - 1].position.z), X(pts[k].position.x), Y(pts[k].position.z), col,
                   std::max(1, static_cast<int>(half)));
    }
    for (auto& p : pieces) {
        int px = static_cast<int>(X(p.position.x)), py = static_cast<int>(Y(p.position.z));
        if (p.info->kind == "coin") c.Dot(px, py, Color::RGB255(255, 204, 51), 1);
        else if (p.info->kind == "star") c.Dot(px, py, Color::RGB255(255, 255, 120), 5);
        else if (p.info->kind == "nitro_pad") c.Dot(px, py, Color::RGB255(0, 229, 255), 4);
        else if (p.info->kind == "checkpoint") c.Dot(px, py, Color::RGB255(0, 172, 193), 6);
        else if (p.info->category == "obstacle" || p.info->category == "device") c.Dot(px, py, Color::RGB255(230, 60, 200), 2);
    }
    // Jumps at their middle speed, the waypoint path, the gates.
    auto line = [&](const CourseStep& st) { return FindPiece(pieces, st.piece); };
    // A step's link tells how it is reached from the step before, so the lip comes from i - 1 and
    // the landing piece from i.
    for (size_t i = 1; i < level->course.size(); ++i) {
        if (level->course[i].link != "jump") continue;
        const PlacedPiece* a = line(level->course[i - 1]);
        const PlacedPiece* b = line(level->course[i]);
        if (!a || !b) continue;
        RoadPort lip = road::Exit(*a);
        float v = 0.5f * (level->course[i].minSpeed + level->course[i].maxSpeed);
        FlightResult f = TraceFlight(lip, v, *b);
        Vec3 prev = lip.position;
        // The arc is a chain of chords 0.05 s apart, starting at the lip. A flight of 0.12 s gets
        // two, ending at 0.05 and 0.10.
        for (float t = 0.05f; t < f.time; t += 0.05f) {
            Vec3 q = FlightPoint(lip, v, t);
            c.Line(X(prev.x), Y(prev.z), X(q.x), Y(q.z), Color::RGB255(255, 160, 0));
            prev = q;
        }
    }
    for (size_t i = 1; i < level->waypoints.size(); ++i) {
        auto& a = level->waypoints[i - 1].position;
        auto& b = level->waypoints[i].position;
        // No white line leads to a landing waypoint; the jump arcs above stand for the flights.
        if (level->waypoints[i].kind == "landing") continue;
        c.Line(X(a.x), Y(a.z), X(b.x), Y(b.z), Color::RGB255(255, 255, 255));
    }
    c.Dot(static_cast<int>(X(level->playerSpawnPoint.position.x)), static_cast<int>(Y(level->playerSpawnPoint.position.z)),
          Color::RGB255(0, 255, 0), 7);
    c.Dot(static_cast<int>(X(layout->endPointPosition.x)), static_cast<int>(Y(layout->endPointPosition.z)), Color::RGB255(255, 0, 0), 7);

    // Height profile along the waypoints.
    c.clipBottom = 1 << 30;
    // The full length is needed before drawing, since PX spreads the distance over the picture's
    // width.
    float total = 0;
    for (size_t i = 1; i < level->waypoints.size(); ++i)
        total += Vec3::Distance(level->waypoints[i].position, level->waypoints[i - 1].position);
    float hMin = all.min.y - 5, hMax = all.max.y + 5;
    auto PX = [&](float d) { return 20 + d / std::max(1.0f, total) * (W - 40); };
    // Flipped like Y: hMin falls on row 1380 and hMax on row 1120, leaving 20 pixels free at both
    // edges of the band.
    auto PY = [&](float h) { return mapH + profH - 20 - (h - hMin) / std::max(1.0f, hMax - hMin) * (profH - 40); };
    float dist = 0;
    for (size_t i = 1; i < level->waypoints.size(); ++i) {
        auto& a = level->waypoints[i - 1];
        auto& b = level->waypoints[i];
        // The same measure as in total, so the last segment ends at the right margin. Unlike on
        // the map, the stretch to a landing is drawn here, as a straight orange line.
        float d = Vec3::Distance(a.position, b.position);
        Color col = b.kind == "landing" ? Color::RGB255(255, 160, 0) : Color::RGB255(40, 40, 48);
        c.Line(PX(dist), PY(a.position.y), PX(dist + d), PY(b.position.y), col, 1);
        dist += d;
    }
    if (!tex.SavePNG(out)) return 1;
    // The length printed is the level's own pathLength, not the total measured here, and the
    // heights are those of the road surfaces without the 5 added for the profile.
    std::printf("%s: %s, %.0f m, %d:%02d, height %.0f..%.0f m\n", out.c_str(), level->title.c_str(), level->pathLength,
                level->minutes, level->seconds, all.min.y, all.max.y);
    return 0;
}
