/*
 * Turns 2D outlines into flat mesh geometry in the plane z = constant. TriangulatePolygon uses the
 * signed area to bring the corners into counter-clockwise order, then cuts off one ear at a time;
 * AppendPolygonFace turns those indices into coloured vertices and triangles. AppendTopBands needs
 * no triangulation: it uses the area's sign to find each edge's outer side and adds a separate
 * quad per upward edge. Both append after the vertices already in the mesh, so several shapes can
 * share one.
 */
#include "platform/render/polygon_mesh.h"

#include <algorithm>
#include <cmath>

#include "platform/render/mesh.h"

namespace orin {

// The shoelace sum, in double because large coordinates would cancel badly in float. The unit
// square (0,0), (1,0), (1,1), (0,1) sums to 2 and gives 1; an empty list gives 0.
float PolygonArea(const std::vector<Vec2>& p) {
    double a = 0;
    for (size_t i = 0, n = p.size(); i < n; ++i) {
        const Vec2& u = p[i];
        const Vec2& v = p[(i + 1) % n];
        a += static_cast<double>(u.x) * v.y - static_cast<double>(v.x) * u.y;
    }
    return static_cast<float>(a * 0.5);
}

namespace {

// Twice the signed area of the triangle o, a, b: positive when the path turns left at a.
float Cross(Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Expects a, b, c counter-clockwise. Points on an edge, or outside by no more than the small
// tolerance, count as inside.
bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    float d1 = Cross(a, b, p), d2 = Cross(b, c, p), d3 = Cross(c, a, p);
    return d1 >= -1e-7f && d2 >= -1e-7f && d3 >= -1e-7f;
}

}  // namespace

// A polygon of n corners that passes the first check yields n - 2 triangles, so five corners give
// three. The indices refer to points in the caller's order, even when the winding is reversed
// internally.
std::vector<std::array<int, 3>> TriangulatePolygon(const std::vector<Vec2>& points) {
    std::vector<std::array<int, 3>> out;
    const int n = static_cast<int>(points.size());
    if (n < 3 || std::fabs(PolygonArea(points)) < 1e-8f) return out;
    // Work counter-clockwise.
    std::vector<int> idx(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) idx[static_cast<size_t>(i)] = i;
    if (PolygonArea(points) < 0) std::reverse(idx.begin(), idx.end());
    int guard = 0;
    // Each pass removes one corner or returns, so the guard is only a backstop against endless
    // looping.
    while (idx.size() > 3 && guard++ < n * n) {
        bool clipped = false;
        const int m = static_cast<int>(idx.size());
        for (int k = 0; k < m; ++k) {
            int ia = idx[static_cast<size_t>((k + m - 1) % m)], ib = idx[static_cast<size_t>(k)],
                ic = idx[static_cast<size_t>((k + 1) % m)];
            Vec2 a = points[static_cast<size_t>(ia)], b = points[static_cast<size_t>(ib)], c = points[static_cast<size_t>(ic)];
            if (Cross(a, b, c) <= 1e-9f) continue;  // reflex or flat corner
            bool empty = true;
            // A convex corner is an ear only if no other remaining corner lies in its triangle;
            // cutting it otherwise would cover area outside the polygon.
            for (int j : idx) {
                if (j == ia || j == ib || j == ic) continue;
                if (InTriangle(points[static_cast<size_t>(j)], a, b, c)) {
                    empty = false;
                    break;
                }
            }
            if (!empty) continue;
            out.push_back({ia, ib, ic});
            idx.erase(idx.begin() + k);
            clipped = true;
            break;
        }
        if (!clipped) {
            // Not simple (or numerically stuck): a fan keeps something on screen.
            for (size_t k = 1; k + 1 < idx.size(); ++k) out.push_back({idx[0], idx[k], idx[k + 1]});
            return out;
        }
    }
    if (idx.size() == 3) out.push_back({idx[0], idx[1], idx[2]});
    return out;
}

void AppendPolygonFace(Mesh& mesh, const std::vector<Vec2>& points, const PolygonFaceStyle& style) {
    auto tris = TriangulatePolygon(points);
    // Also protects the reads of points[0] below, since an empty list yields no triangles.
    if (tris.empty()) return;
    float lo = points[0].y, hi = points[0].y;
    for (const Vec2& p : points) lo = std::min(lo, p.y), hi = std::max(hi, p.y);
    // With bottomY 0 and topY 4, a corner at y = 1 gets a quarter of the way from bottom to top
    // colour; heights beyond the two are clamped to the end colours.
    if (style.topY != style.bottomY) lo = style.bottomY, hi = style.topY;
    float span = std::max(1e-4f, hi - lo);
    uint32_t base = static_cast<uint32_t>(mesh.vertices.size());
    // Vertices go in the order of points, so triangle indices only need base added. The texture
    // coordinates are the raw x and y, so a texture runs on across neighbouring faces.
    for (const Vec2& p : points)
        mesh.AddVertex({p.x, p.y, style.z}, {0, 0, -1}, {p.x, p.y},
                       Color::Lerp(style.bottom, style.top, std::clamp((p.y - lo) / span, 0.0f, 1.0f)));
    // Counter-clockwise in x-y is anticlockwise seen from -Z too: reverse for clockwise fronts.
    for (auto& t : tris)
        mesh.AddTriangle(base + static_cast<uint32_t>(t[0]), base + static_cast<uint32_t>(t[2]), base + static_cast<uint32_t>(t[1]));
}

void AppendTopBands(Mesh& mesh, const std::vector<Vec2>& points, float width, float outwardShare, float minUp,
                    Color color, float z) {
    const size_t n = points.size();
    if (n < 3) return;
    // The winding decides which side of an edge is outside; getting it wrong would put the bands
    // on the undersides.
    bool ccw = PolygonArea(points) > 0;
    for (size_t i = 0; i < n; ++i) {
        Vec2 a = points[i], b = points[(i + 1) % n];
        Vec2 d = b - a;
        float len = d.Length();
        // Repeated corners have no direction, and dividing by their length would fail.
        if (len < 1e-5f) continue;
        // Outward normal: right of the direction for counter-clockwise corners.
        Vec2 out = ccw ? Vec2{d.y / len, -d.x / len} : Vec2{-d.y / len, d.x / len};
        // The normal has length 1, so out.y is the cosine of the edge's slope: a minUp of 0.5
        // drops edges steeper than 60 degrees and those facing down.
        if (out.y < minUp) continue;
        // The two offsets add up to the full width: width 0.5 with outwardShare 0.2 reaches 0.1
        // outside the edge and 0.4 inside.
        Vec2 o = out * (width * outwardShare), in = out * (-width * (1 - outwardShare));
        Vec3 A{a.x + o.x, a.y + o.y, z}, B{b.x + o.x, b.y + o.y, z}, C{b.x + in.x, b.y + in.y, z}, D{a.x + in.x, a.y + in.y, z};
        uint32_t s = static_cast<uint32_t>(mesh.vertices.size());
        for (const Vec3& v : {A, B, C, D}) mesh.AddVertex(v, {0, 0, -1}, {}, color);
        // Front faces clockwise seen from -Z whatever way the edge runs.
        float zc = (B.x - A.x) * (C.y - A.y) - (B.y - A.y) * (C.x - A.x);
        // A positive zc means A, B, C run counter-clockwise in x-y, so the last two indices of
        // each triangle are swapped. Both orders split the quad along the diagonal A to C.
        if (zc > 0) {
            mesh.AddTriangle(s, s + 2, s + 1);
            mesh.AddTriangle(s, s + 3, s + 2);
        } else {
            mesh.AddTriangle(s, s + 1, s + 2);
            mesh.AddTriangle(s, s + 2, s + 3);
        }
    }
}

}  // namespace orin
