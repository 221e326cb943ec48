// Scenery around the courses: palms, pines, huts, rocks, a lighthouse, windmills with turning
// blades, a blimp, hot-air balloons, a light plane and birds (flown by the level's flight paths),
// sand islands, buildings with lit windows, cliffs and flags. No colliders: nothing here should
// catch a car in the air.
#include <algorithm>
#include <cmath>

#include "content/pieces/piece_common.h"
#include "content/pieces/piece_templates.h"
#include "platform/engine/engine.h"
#include "platform/render/mesh_renderer.h"
#include "stunt/piece_catalogue.h"
#include "stunt/spinner.h"

namespace orin::pieces {

namespace {

// Builds the trunk from the ground up and leaves p at its top, where the coconuts and fronds are
// then hung. Fronds are flat sheets, so BuildSceneryPiece must give this shape the double-sided
// material. The key "fronds" is read twice, as a count through Num and as a colour through Col.
void Palm(PieceMesh& m, const PieceInfo& info) {
    float h = Num(info, "trunkHeight", 9), r = Num(info, "trunkRadius", 0.35f), rb = Num(info, "baseRadius", 0.45f);
    float lean = Num(info, "lean", 8) * kDeg2Rad;
    int fronds = static_cast<int>(Num(info, "fronds", 7));
    float fl = Num(info, "frondLength", 4.2f);
    Color trunk = Col(info, "trunk", Color::RGB255(141, 110, 74)), leaf = Col(info, "fronds", Color::RGB255(46, 158, 68)),
          nuts = Col(info, "coconuts", Color::RGB255(93, 64, 55));
    int segs = 6;
    Vec3 p{0, 0, 0};
    for (int i = 0; i < segs; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(segs);
        // The sideways part grows with t, so the trunk bends instead of tilting. With a lean of 8
        // degrees the first segment uses 3.2 degrees and the last about 9.9. Normalizing before
        // scaling makes each segment h / 6 long, so trunkHeight is measured along the curve and
        // the crown sits slightly lower.
        Vec3 dir{std::sin(lean * (0.4f + t)), 1, 0};
        dir = dir.Normalized() * (h / static_cast<float>(segs));
        float r0 = rb + (r - rb) * t, r1 = rb + (r - rb) * (t + 1.0f / static_cast<float>(segs));
        // The top of each segment is 8% wider than the bottom of the next, which gives the trunk
        // its stepped rings. With the default radii the first segment ends at 0.468 and the second
        // starts at 0.433.
        m.Cylinder(p, dir, r0, r1 * 1.08f, 7, ShadeColor(trunk, i % 2 ? 0.9f : 1.05f), false);
        p += dir;
    }
    // Steps of 2.1 radians are about 120 degrees, so the three nuts stand nearly evenly round the
    // crown, 0.35 out and 0.3 below it.
    for (int i = 0; i < 3; ++i) m.Sphere(p + Vec3{std::cos(2.1f * static_cast<float>(i)) * 0.35f, -0.3f, std::sin(2.1f * static_cast<float>(i)) * 0.35f}, 0.22f, 6, 4, nuts);
    for (int i = 0; i < fronds; ++i) {
        float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(fronds);
        Vec3 out{std::cos(a), 0, std::sin(a)};
        Vec3 side{-out.z, 0, out.x};
        // The middle of a frond is raised by 0.5 and its tip dropped by 1.1, so the leaf arches.
        // Two sheets fill the inner half on either side of the spine, and one kite-shaped sheet
        // runs from the middle to the tip. A count of zero skips the loop, and with it the
        // division by fronds.
        Vec3 mid = p + out * (fl * 0.5f) + Vec3{0, 0.5f, 0};
        Vec3 tip = p + out * fl + Vec3{0, -1.1f, 0};
        m.Sheet(p, mid + side * 0.55f, mid, p + side * 0.1f, leaf);
        m.Sheet(p, p - side * 0.1f, mid, mid - side * 0.55f, ShadeColor(leaf, 0.9f));
        m.Sheet(mid, mid + side * 0.45f, tip, mid - side * 0.45f, ShadeColor(leaf, 0.95f));
    }
}

void Pine(PieceMesh& m, const PieceInfo& info) {
    float h = Num(info, "height", 12), r = Num(info, "radius", 3);
    int cones = static_cast<int>(Num(info, "cones", 3));
    Color trunk = Col(info, "trunk", Color::RGB255(93, 64, 55)), needles = Col(info, "needles", Color::RGB255(46, 93, 52));
    m.Cylinder({0, 0, 0}, {0, h * 0.3f, 0}, r * 0.12f, r * 0.09f, 6, trunk);
    for (int i = 0; i < cones; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(cones);
        // t stops short of 1: three cones use 0, 1/3 and 2/3, so their bases stand at 0.2h, 0.283h
        // and 0.367h and their radii shrink from r to 0.83r. The trunk reaches 0.3h, past the
        // lowest base, which leaves no gap under the needles.
        float base = h * (0.2f + 0.25f * t);
        m.Cone({0, base, 0}, {0, h * (0.5f - 0.08f * t), 0}, r * (1.0f - 0.25f * t), 9, ShadeColor(needles, 0.9f + 0.15f * t));
    }
}

// Stacks upwards from the ground: stilts, a floor slab 0.2 thick, walls, then a four-sided roof
// whose apex is at size.y. A change to the slab thickness has to be made in the wall, door and
// roof heights too, because each adds the same 0.2.
void Hut(PieceMesh& m, const PieceInfo& info) {
    Vec3 s = info.size;
    float stilts = Num(info, "stilts", 1.5f);
    Color walls = Col(info, "walls", Color::RGB255(192, 138, 82)), roof = Col(info, "roof", Color::RGB255(217, 179, 108)),
          st = Col(info, "stilts", Color::RGB255(109, 76, 47));
    for (float x : {-1.0f, 1.0f})
        for (float z : {-1.0f, 1.0f}) m.Box({x * s.x * 0.38f, stilts * 0.5f, z * s.z * 0.38f}, {0.22f, stilts, 0.22f}, st);
    m.Box({0, stilts + 0.1f, 0}, {s.x * 0.95f, 0.2f, s.z * 0.95f}, st);
    // Walls take 55% of the height above the stilts and the roof gets what remains after the slab.
    // For size.y = 5 and stilts = 1.5 the walls are 1.925 high, the eaves are at 3.625 and the
    // roof rises 1.375.
    float wallH = (s.y - stilts) * 0.55f;
    m.Box({0, stilts + 0.2f + wallH * 0.5f, 0}, {s.x * 0.75f, wallH, s.z * 0.75f}, walls);
    // The wall face is at 0.375 of size.z, so the door, centred at 0.376, sticks out of it and
    // does not share its plane. Its centre at 0.4 and height of 0.8 of the wall put its foot on
    // the floor slab.
    m.Box({0, stilts + 0.2f + wallH * 0.4f, s.z * 0.376f}, {0.8f, wallH * 0.8f, 0.02f}, ShadeColor(st, 0.8f));
    Vec3 apex{0, s.y, 0};
    float ry = stilts + 0.2f + wallH;
    // Roof corners reach 0.55 of the size from the centre against 0.375 for the walls, which makes
    // the overhanging eaves. They are listed in order round the square, so that (i + 1) % 4 gives
    // the neighbouring corner.
    Vec3 c[4] = {{-s.x * 0.55f, ry, -s.z * 0.55f}, {s.x * 0.55f, ry, -s.z * 0.55f}, {s.x * 0.55f, ry, s.z * 0.55f},
                 {-s.x * 0.55f, ry, s.z * 0.55f}};
    for (int i = 0; i < 4; ++i) {
        Vec3 a = c[i], b = c[(i + 1) % 4];
        m.Tri(a, b, apex, ShadeColor(roof, i % 2 ? 0.9f : 1.0f), (a + b) * 0.5f + Vec3{0, 0.5f, 0});
    }
}

void RockShape(PieceMesh& m, const PieceInfo& info, uint32_t seed, Color rock) {
    Vec3 s = info.size;
    float r = Num(info, "radius", s.x * 0.5f);
    int facets = static_cast<int>(Num(info, "facets", 12));
    // The vertical factor s.y / (2r) turns the sphere's height of 2r into s.y. With the centre at
    // 0.35 of that height, the unroughened shape runs from -0.15 to 0.85 of s.y, so its foot is
    // sunk into the ground. Low facet counts are raised to 6 around and 4 up.
    m.Sphere({0, s.y * 0.35f, 0}, r, std::max(6, facets), std::max(4, facets / 2), rock, {1, s.y / (2 * r), 1}, 0.22f, seed);
}

void Lighthouse(PieceMesh& m, const PieceInfo& info) {
    float r0 = Num(info, "baseRadius", 3), r1 = Num(info, "topRadius", 2), h = Num(info, "height", 24);
    int stripes = static_cast<int>(Num(info, "stripes", 4));
    Color a = Col(info, "stripeA", Color::White()), b = Col(info, "stripeB", Color::RGB255(211, 47, 47));
    float body = h * 0.78f;
    for (int i = 0; i < stripes * 2; ++i) {
        // Each band starts with the radius the previous one ended on, so the taper has no steps.
        // Four stripes make eight bands, alternating from stripeA at the foot. At the default
        // height the body is 18.72 tall and each band is 2.34.
        float t0 = static_cast<float>(i) / static_cast<float>(stripes * 2), t1 = static_cast<float>(i + 1) / static_cast<float>(stripes * 2);
        m.Cylinder({0, body * t0, 0}, {0, body * (t1 - t0), 0}, r0 + (r1 - r0) * t0, r0 + (r1 - r0) * t1, 14, i % 2 ? b : a, false);
    }
    m.Cylinder({0, body, 0}, {0, 0.4f, 0}, r1 * 1.35f, r1 * 1.35f, 14, Color::RGB255(60, 60, 66));
    m.Cylinder({0, body + 0.4f, 0}, {0, h * 0.1f, 0}, r1 * 0.8f, r1 * 0.8f, 10, Col(info, "lamp", Color::RGB255(255, 245, 157)));
    // Body, gallery, lamp and cap add up to 0.98h + 0.4, which is 23.92 for the default height of
    // 24. The fixed 0.4 is the gallery's thickness and is repeated in the two parts above it.
    m.Cone({0, body + 0.4f + h * 0.1f, 0}, {0, h * 0.1f, 0}, r1, 10, b);
}

void Building(PieceMesh& m, const PieceInfo& info) {
    Vec3 s = info.size;
    int floors = static_cast<int>(Num(info, "floors", 10)), per = static_cast<int>(Num(info, "windowsPerFloor", 6));
    Color walls = Col(info, "walls", Color::RGB255(144, 164, 174)), win = Col(info, "windows", Color::RGB255(255, 224, 130)),
          roof = Col(info, "roof", Color::RGB255(84, 110, 122));
    m.Box2({0, s.y * 0.5f, 0}, s, walls, roof);
    m.Box({0, s.y + 0.6f, 0}, {s.x * 0.3f, 1.2f, s.z * 0.3f}, roof);
    // Dividing by floors + 1 leaves a margin above the top row and keeps zero floors from dividing
    // by zero. A building 44 high with 10 floors gets fh = 4 and window centres from 4 to 40.
    float fh = s.y / static_cast<float>(floors + 1);
    for (int f = 0; f < floors; ++f)
        for (int w = 0; w < per; ++w) {
            float u = (static_cast<float>(w) + 0.5f) / static_cast<float>(per) - 0.5f;
            float y = fh * (static_cast<float>(f) + 1.0f);
            // A fixed pattern dims roughly one window in five, so the result is the same on each
            // build. On the lowest row windows 0 and 5 are dim, on the next row window 1. One
            // colour serves the same position on all four sides.
            Color c = ((f * 7 + w * 3) % 5 == 0) ? ShadeColor(win, 0.45f) : win;
            // Each pane is 0.05 deep and centred 0.02 outside the wall: its back is sunk by 0.005
            // and its front stands out by 0.045, so the two surfaces never lie in one plane. Four
            // boxes per position means 240 for the default 10 by 6.
            m.Box({u * s.x, y, s.z * 0.5f + 0.02f}, {s.x / static_cast<float>(per) * 0.55f, fh * 0.5f, 0.05f}, c);
            m.Box({u * s.x, y, -s.z * 0.5f - 0.02f}, {s.x / static_cast<float>(per) * 0.55f, fh * 0.5f, 0.05f}, c);
            m.Box({s.x * 0.5f + 0.02f, y, u * s.z}, {0.05f, fh * 0.5f, s.z / static_cast<float>(per) * 0.55f}, c);
            m.Box({-s.x * 0.5f - 0.02f, y, u * s.z}, {0.05f, fh * 0.5f, s.z / static_cast<float>(per) * 0.55f}, c);
        }
}

void Island(PieceMesh& m, const PieceInfo& info) {
    float r = Num(info, "radius", 24), h = Num(info, "height", 2.5f);
    Color sand = Col(info, "sand", Color::RGB255(242, 223, 167)), wet = Col(info, "wet", Color::RGB255(216, 194, 132)),
          grass = Col(info, "grass", Color::RGB255(124, 179, 66));
    // Three stacked cylinders: wet sand from -h to -0.3h, dry sand up to 0.3h, grass up to 0.55h.
    // The origin is therefore halfway up the dry slope, and the wet skirt lies below it. The first
    // two meet at radius r.
    m.Cylinder({0, -h, 0}, {0, h * 0.7f, 0}, r * 1.08f, r, 24, wet, false);
    m.Cylinder({0, -h * 0.3f, 0}, {0, h * 0.6f, 0}, r, r * 0.82f, 24, sand, true, false, sand);
    m.Cylinder({0, h * 0.3f, 0}, {0, h * 0.25f, 0}, r * 0.5f, r * 0.42f, 16, grass, true, false, grass);
}

void Cliff(PieceMesh& m, const PieceInfo& info) {
    Vec3 s = info.size;
    Color rock = Col(info, "rock", Color::RGB255(125, 115, 103)), grass = Col(info, "grass", Color::RGB255(109, 143, 62));
    int facets = static_cast<int>(Num(info, "facets", 18));
    // The factor 2 * s.y / s.x turns the radius s.x / 2 into a vertical reach of s.y. The centre
    // is on the ground, so the upper half alone gives the full height and the lower half is
    // buried. size.x must not be zero.
    m.Sphere({0, 0, 0}, s.x * 0.5f, facets, facets / 2, rock, {1, s.y / s.x * 2.0f, 1}, 0.18f, 11);
    m.Cylinder({0, s.y * 0.93f, 0}, {0, 0.8f, 0}, s.x * 0.22f, s.x * 0.16f, 12, grass, true, false, grass);
}

void Windmill(PieceMesh& m, const PieceInfo& info) {
    float th = Num(info, "towerHeight", 18), r0 = Num(info, "baseRadius", 1.6f), r1 = Num(info, "topRadius", 1.0f);
    Color tower = Col(info, "tower", Color::RGB255(236, 239, 241)), hub = Col(info, "hub", Color::RGB255(144, 164, 174));
    m.Cylinder({0, 0, 0}, {0, th, 0}, r0, r1, 12, tower);
    m.Box({0, th + 0.6f, 0.2f}, {1.6f, 1.4f, 3.2f}, tower);
    // The hub runs from z = 1.8, the front face of the head box, to 2.4. BuildSceneryPiece places
    // the rotor at its middle, z = 2.1 and th + 0.6, so the two places must be changed together.
    m.Cylinder({0, th + 0.6f, 1.8f}, {0, 0, 0.6f}, 0.45f, 0.3f, 10, hub);
}

// Modelled round the origin in the X-Y plane, as a mesh of its own, so the rotor object can turn
// it about Z without moving the tower. Rotating each box's centre along with the box keeps every
// blade's root at the origin.
void Blades(PieceMesh& m, const PieceInfo& info) {
    int n = static_cast<int>(Num(info, "blades", 3));
    float len = Num(info, "bladeLength", 8);
    Color c = Col(info, "blades", Color::RGB255(250, 250, 250));
    for (int i = 0; i < n; ++i) {
        Quat q = Quat::Euler(0, 0, 360.0f * static_cast<float>(i) / static_cast<float>(n));
        m.Box(q * Vec3{0, len * 0.5f, 0}, {0.7f, len, 0.08f}, c, q);
    }
}

void Blimp(PieceMesh& m, const PieceInfo& info) {
    float len = Num(info, "length", 30), r = Num(info, "radius", 6);
    Color env = Col(info, "envelope", Color::RGB255(236, 239, 241)), fins = Col(info, "fins", Color::RGB255(21, 101, 192)),
          gond = Col(info, "gondola", Color::RGB255(55, 71, 79));
    m.Sphere({0, 0, 0}, r, 16, 10, env, {1, 1, len / (2 * r)});
    m.Cylinder({0, -r * 0.2f, -len * 0.02f}, {0, 0, len * 0.14f}, r * 1.01f, r * 1.01f, 16, fins, false);
    m.Box({0, -r - 0.5f, len * 0.08f}, {r * 0.4f, 1.0f, len * 0.18f}, gond);
    for (int i = 0; i < 4; ++i) {
        // Starting at 45 degrees sets the four fins in an X at the tail. Each spans 0.25r to 1.15r
        // from the axis, while the hull there is only about 0.54r thick, so the roots are buried
        // and the tips stand clear.
        Quat q = Quat::Euler(0, 0, 45.0f + 90.0f * static_cast<float>(i));
        m.Box(q * Vec3{0, r * 0.7f, 0} + Vec3{0, 0, -len * 0.42f}, {0.2f, r * 0.9f, len * 0.12f}, fins, q);
    }
}

void Balloon(PieceMesh& m, const PieceInfo& info) {
    float r = Num(info, "envelopeRadius", 7), basket = Num(info, "basketSize", 1.5f);
    Color a = Col(info, "stripeA", Color::RGB255(255, 112, 67)), b = Col(info, "stripeB", Color::RGB255(255, 213, 79)),
          bk = Col(info, "basket", Color::RGB255(121, 85, 72));
    int segs = 12, rings = 8;
    for (int rI = 0; rI < rings; ++rI)
        for (int i = 0; i < segs; ++i) {
            auto P = [&](int rr, int ii) {
                float th = kPi * static_cast<float>(rr) / static_cast<float>(rings);
                float ph = 2 * kPi * static_cast<float>(ii) / static_cast<float>(segs);
                // Full width down to 60% of the way from the top, then a linear squeeze to 0.4
                // that turns the sphere into a balloon's tapered neck. With 8 rings, rings 0 to 4
                // keep k = 1, ring 5 has 0.96 and ring 7 has 0.59.
                float k = rr > rings * 0.6f ? 1.0f - 0.6f * (static_cast<float>(rr) / static_cast<float>(rings) - 0.6f) / 0.4f : 1.0f;
                return Vec3{std::sin(th) * std::cos(ph) * r * k, std::cos(th) * r + r * 1.3f, std::sin(th) * std::sin(ph) * r * k};
            };
            m.Quad(P(rI, i), P(rI, i + 1), P(rI + 1, i + 1), P(rI + 1, i), i % 2 ? a : b, {0, r * 1.3f, 0});
        }
    m.Box({0, basket * 0.5f, 0}, {basket, basket, basket}, bk);
    // The ropes are 1.8 long from the basket's rim, whatever the balloon's size, while the
    // envelope's lowest point is at 0.3r. By default they end at 3.3 and the envelope begins at
    // 2.1; a much larger radius would leave a gap.
    for (float x : {-1.0f, 1.0f})
        for (float z : {-1.0f, 1.0f}) m.Box({x * basket * 0.45f, basket + 0.9f, z * basket * 0.45f}, {0.05f, 1.8f, 0.05f}, bk);
}

void PlaneShape(PieceMesh& m, const PieceInfo& info) {
    float span = Num(info, "wingspan", 11), len = Num(info, "length", 8);
    Color body = Col(info, "body", Color::RGB255(250, 250, 250)), wings = Col(info, "wings", Color::RGB255(229, 57, 53)),
          prop = Col(info, "prop", Color::RGB255(66, 66, 66));
    // Stretching by len / 1.4 makes the sphere of radius 0.7 exactly len long. The nose points
    // along +Z: the propeller sits just past len / 2 and the tail surfaces at -0.42 len.
    m.Sphere({0, 0, 0}, 0.7f, 10, 6, body, {1, 1, len / 1.4f});
    m.Box({0, 0.1f, len * 0.08f}, {span, 0.12f, 1.4f}, wings);
    m.Box({0, 0.2f, -len * 0.42f}, {span * 0.32f, 0.1f, 0.8f}, wings);
    m.Box({0, 0.8f, -len * 0.42f}, {0.1f, 1.2f, 0.9f}, wings);
    m.Box({0, 0, len * 0.5f + 0.05f}, {0.12f, 1.8f, 0.06f}, prop);
    m.Sphere({0, 0.45f, len * 0.18f}, 0.45f, 8, 5, Color::RGB255(90, 140, 200), {1, 0.7f, 1.6f});
}

void Birds(PieceMesh& m, const PieceInfo& info) {
    int n = static_cast<int>(Num(info, "count", 7));
    float spread = Num(info, "spread", 6), ws = Num(info, "wingspan", 0.8f);
    Color c = Col(info, "birds", Color::RGB255(245, 245, 245)), tips = Col(info, "tips", Color::RGB255(66, 66, 66));
    for (int i = 0; i < n; ++i) {
        // A loose V of birds, each a pair of tilted wings.
        float side = (i % 2 ? 1.0f : -1.0f) * static_cast<float>((i + 1) / 2);
        // Integer division in side gives 0, 1, -1, 2, -2, 3, -3, so one bird leads and the others
        // pair up behind it. With the default 7 birds and spread of 6, each rank is 1.29 further
        // out and 1.03 further back. The sine only varies their heights.
        Vec3 p{side * spread / static_cast<float>(n) * 1.5f, std::sin(static_cast<float>(i) * 1.7f) * 0.4f,
               -std::fabs(side) * spread / static_cast<float>(n) * 1.2f};
        for (float sg : {-1.0f, 1.0f}) {
            Vec3 root = p, tip = p + Vec3{sg * ws, 0.25f, -0.1f};
            m.Sheet(root + Vec3{0, 0, 0.12f}, root + Vec3{0, 0, -0.12f}, tip + Vec3{0, 0, -0.08f}, tip + Vec3{0, 0, 0.08f},
                    sg > 0 ? c : ShadeColor(c, 0.9f));
            m.Box(tip, {0.08f, 0.04f, 0.12f}, tips);
        }
    }
}

void Flag(PieceMesh& m, const PieceInfo& info) {
    float ph = Num(info, "poleHeight", 6);
    // The contains test must come first: reading a missing key of a const JSON object is
    // undefined. An absent size falls back to 2 by 1.2. The same key is also passed to Col for the
    // main colour.
    Vec3 cloth = VecOf(info.raw.contains("cloth") ? info.raw["cloth"] : nlohmann::ordered_json(), {2.0f, 1.2f, 0});
    Color pole = Col(info, "pole", Color::RGB255(176, 190, 197)), a = Col(info, "cloth", Color::RGB255(229, 57, 53)),
          b = Col(info, "clothAlt", Color::White());
    m.Cylinder({0, 0, 0}, {0, ph, 0}, 0.07f, 0.05f, 8, pole);
    m.Sphere({0, ph, 0}, 0.1f, 6, 4, pole);
    int bands = 4;
    for (int i = 0; i < bands; ++i) {
        float x0 = cloth.x * static_cast<float>(i) / static_cast<float>(bands), x1 = cloth.x * static_cast<float>(i + 1) / static_cast<float>(bands);
        // The ripple depends on x alone, so neighbouring bands share an edge without a crack, and
        // it is zero at the pole. It is a frozen wave: x = 0.5 is pushed out by 0.13 and x = 2 by
        // -0.14.
        float w0 = std::sin(x0 * 2.2f) * 0.15f, w1 = std::sin(x1 * 2.2f) * 0.15f;
        m.Sheet({x0, ph - 0.1f, w0}, {x1, ph - 0.1f, w1}, {x1, ph - 0.1f - cloth.y, w1}, {x0, ph - 0.1f - cloth.y, w0},
                i % 2 ? b : a);
    }
}

// A hoop in the piece's X-Y plane (a car flies through it along Z), as a ring of boxes in two
// alternating colours: low-poly and one draw call.
void Ring(PieceMesh& m, const PieceInfo& info) {
    float r = Num(info, "radius", 6.5f), tube = Num(info, "tube", 0.55f);
    int segs = std::max(8, static_cast<int>(Num(info, "segments", 20)));
    Color a = Col(info, "ring", Color::RGB255(255, 61, 0)), b = Col(info, "ringAlt", Color::RGB255(255, 214, 0));
    // Boxes are 4% longer than their share of the circle, so they overlap at the joints. The
    // default radius of 6.5 with 20 segments gives 2.12. An odd segment count puts two boxes of
    // the same colour side by side where the ring closes.
    float chord = 2 * kPi * r / static_cast<float>(segs) * 1.04f;
    for (int i = 0; i < segs; ++i) {
        float t = 2 * kPi * (static_cast<float>(i) + 0.5f) / static_cast<float>(segs);
        Vec3 c{r * std::cos(t), r * std::sin(t), 0};
        m.Box(c, {tube * 2, chord, tube * 2}, i % 2 ? b : a, Quat::Euler(0, 0, t * kRad2Deg));
    }
}

}  // namespace

// Picks a mesh builder by shape name, then assembles the object around the mesh. An unknown shape
// returns null before any object is created, so callers must test the result. The lambdas hold
// info by reference and must not be kept beyond this call.
GameObject* BuildSceneryPiece(const PieceInfo& info) {
    const std::string& shape = info.shape;
    std::function<void(PieceMesh&)> build;
    // Set for palm, birds and flag, the shapes drawn with Sheet, whose flat surfaces are seen from
    // both sides. A new shape that uses Sheet needs it as well.
    bool sheets = false;
    if (shape == "palm") { build = [&](PieceMesh& m) { Palm(m, info); }; sheets = true; }
    else if (shape == "pine") build = [&](PieceMesh& m) { Pine(m, info); };
    else if (shape == "hut") build = [&](PieceMesh& m) { Hut(m, info); };
    else if (shape == "rock") build = [&](PieceMesh& m) { RockShape(m, info, 5, Col(info, "rock", Color::RGB255(138, 133, 128))); };
    else if (shape == "lighthouse") build = [&](PieceMesh& m) { Lighthouse(m, info); };
    else if (shape == "building") build = [&](PieceMesh& m) { Building(m, info); };
    else if (shape == "island") build = [&](PieceMesh& m) { Island(m, info); };
    else if (shape == "cliff") build = [&](PieceMesh& m) { Cliff(m, info); };
    else if (shape == "windmill") build = [&](PieceMesh& m) { Windmill(m, info); };
    else if (shape == "blimp") build = [&](PieceMesh& m) { Blimp(m, info); };
    else if (shape == "balloon") build = [&](PieceMesh& m) { Balloon(m, info); };
    else if (shape == "plane") build = [&](PieceMesh& m) { PlaneShape(m, info); };
    else if (shape == "birds") { build = [&](PieceMesh& m) { Birds(m, info); }; sheets = true; }
    else if (shape == "flag") { build = [&](PieceMesh& m) { Flag(m, info); }; sheets = true; }
    else if (shape == "ring") build = [&](PieceMesh& m) { Ring(m, info); };
    else return nullptr;

    GameObject* root = GameObject::Create(info.name);
    const BuiltMesh& b = CachedMesh(info.name, build);
    bool lit = shape == "building";
    GameObject* model = GameObject::Create("Model", root);
    model->AddComponent<MeshRenderer>(b.mesh, sheets ? DoubleSidedMaterial() : SolidMaterial());
    (void)lit;
    if (shape == "windmill") {
        float th = Num(info, "towerHeight", 18);
        GameObject* rotor = GameObject::Create("Blades", root);
        rotor->transform().SetLocalPosition({0, th + 0.6f, 2.1f});
        // The blades need a cache key of their own: under the plain piece name they would clash
        // with the tower's mesh. They hang from root beside the model, so the spinner turns them
        // alone.
        const BuiltMesh& bl = CachedMesh(info.name + "/Blades", [&](PieceMesh& m) { Blades(m, info); });
        rotor->AddComponent<MeshRenderer>(bl.mesh, SolidMaterial());
        auto* spin = rotor->AddComponent<Spinner>();
        spin->axis = Vec3::Forward();
        spin->degreesPerSecond = Num(info, "degreesPerSecond", 30);
    }
    // Flyers follow a path the level gives them; the component on the root does the flying.
    InstallCatalogueComponents(info, root);
    return root;
}

}  // namespace orin::pieces
