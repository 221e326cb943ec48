/*
 * Builds solids, road pieces, a car and scenery as meshes in code, and wraps finished meshes in
 * game objects. Quad, Tri and SmoothTri append the triangles and settle their winding from a
 * direction or from vertex normals, so the shape functions can list corners in either turn. A
 * shape function appends its parts, calls BeginSubMesh where another material starts, and calls
 * Finish before it returns the mesh. The order of those sub-meshes is a contract with the material
 * lists, as between Car and CarModel::BodyMaterials. Varied pieces draw their numbers from a seed,
 * in call order, so adding a draw changes what follows it.
 */
#include "platform/render/mesh_shapes.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/engine/game_object.h"
#include "platform/render/blob_shadow.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"

namespace orin {

namespace {

using UvFn = std::function<Vec2(const Vec3&)>;

// Flat quad whose winding is chosen so it faces `outward` (robust against corner order).
void Quad(Mesh& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, const Vec3& outward, Color col, const UvFn& uv = nullptr) {
    // When a and b coincide, the first triangle has no area and no direction, so the normal comes
    // from a, c, d instead. The car's side glass needs this where the cabin ring closes onto the
    // hull.
    Vec3 n = Vec3::Cross(b - a, c - a);
    if (n.SqrLength() < 1e-14f) n = Vec3::Cross(c - a, d - a);
    // Swapping b and d reverses the turn but keeps the a-c diagonal, so the surface is split into
    // the same two triangles. The normal has to be worked out again afterwards because the corners
    // have changed places.
    if (Vec3::Dot(n, outward) < 0) std::swap(b, d);
    n = Vec3::Cross(b - a, c - a);
    if (n.SqrLength() < 1e-14f) n = Vec3::Cross(c - a, d - a);
    n = n.Normalized();
    Vec2 t[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    // The function is asked after the swap, so its coordinates follow the position of each corner.
    // The default square follows corner order instead, and comes out mirrored on a quad that was
    // turned.
    if (uv) {
        t[0] = uv(a);
        t[1] = uv(b);
        t[2] = uv(c);
        t[3] = uv(d);
    }
    uint32_t i0 = m.AddVertex(a, n, t[0], col), i1 = m.AddVertex(b, n, t[1], col);
    uint32_t i2 = m.AddVertex(c, n, t[2], col), i3 = m.AddVertex(d, n, t[3], col);
    m.AddTriangle(i0, i1, i2);
    m.AddTriangle(i0, i2, i3);
}

// Corner a keeps its place and b and c trade places when the face points away from outward. Only
// the sign of the dot product counts, so outward needs neither unit length nor the exact face
// direction. Each call adds three vertices of its own, which keeps the edges hard.
void Tri(Mesh& m, Vec3 a, Vec3 b, Vec3 c, const Vec3& outward, Color col, const UvFn& uv = nullptr) {
    Vec3 n = Vec3::Cross(b - a, c - a);
    if (Vec3::Dot(n, outward) < 0) std::swap(b, c);
    n = Vec3::Cross(b - a, c - a).Normalized();
    uint32_t i0 = m.AddVertex(a, n, uv ? uv(a) : Vec2{0, 0}, col);
    uint32_t i1 = m.AddVertex(b, n, uv ? uv(b) : Vec2{0, 1}, col);
    uint32_t i2 = m.AddVertex(c, n, uv ? uv(c) : Vec2{1, 1}, col);
    m.AddTriangle(i0, i1, i2);
}

// Triangle of already added vertices, wound to face the average of their normals.
void SmoothTri(Mesh& m, uint32_t a, uint32_t b, uint32_t c) {
    // The stored normals decide the winding here, so they must be in place before the call.
    // Normals that point inward would turn the triangle inside out.
    const Vec3 &pa = m.vertices[a], &pb = m.vertices[b], &pc = m.vertices[c];
    Vec3 n = Vec3::Cross(pb - pa, pc - pa);
    Vec3 avg = m.normals[a] + m.normals[b] + m.normals[c];
    if (Vec3::Dot(n, avg) < 0) std::swap(b, c);
    m.AddTriangle(a, b, c);
}

Mat4 Rotation(const Vec3& euler) { return Mat4::TRS({}, Quat::Euler(euler), Vec3::One()); }

// Each step can be undone (a shift-xor, or a multiply by an odd number), so different inputs give
// different outputs. Zero maps to zero, which is why Rand adds a constant before hashing.
uint32_t Hash(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}
// Moves the caller's state on and returns a value from 0 up to but not including 1. The low 24
// bits fit a float exactly, so the largest result is 16777215 / 16777216 and does not round up to
// 1.
float Rand(uint32_t& s) {
    s = Hash(s + 0x9E3779B9u);
    return static_cast<float>(s & 0xFFFFFF) / static_cast<float>(0x1000000);
}

// Factors above 1 brighten and are capped per channel: 0.9 at a factor of 1.2 gives 1, not 1.08.
// Alpha is left alone, and there is no lower limit for a negative factor.
Color Shade(Color c, float k) { return {std::min(1.0f, c.r * k), std::min(1.0f, c.g * k), std::min(1.0f, c.b * k), c.a}; }

// P takes corner signs of -1 or 1 and scales them by the half size. The six faces share no
// vertices, 24 in all, so each one keeps its own flat normal.
void AddBox(Mesh& m, const Vec3& center, const Vec3& size, Color col) {
    Vec3 h = size * 0.5f;
    Vec3 c = center;
    auto P = [&](float x, float y, float z) { return Vec3{c.x + x * h.x, c.y + y * h.y, c.z + z * h.z}; };
    Quad(m, P(1, -1, -1), P(1, 1, -1), P(1, 1, 1), P(1, -1, 1), {1, 0, 0}, col);
    Quad(m, P(-1, -1, 1), P(-1, 1, 1), P(-1, 1, -1), P(-1, -1, -1), {-1, 0, 0}, col);
    Quad(m, P(-1, 1, -1), P(-1, 1, 1), P(1, 1, 1), P(1, 1, -1), {0, 1, 0}, col);
    Quad(m, P(-1, -1, 1), P(-1, -1, -1), P(1, -1, -1), P(1, -1, 1), {0, -1, 0}, col);
    Quad(m, P(-1, -1, 1), P(1, -1, 1), P(1, 1, 1), P(-1, 1, 1), {0, 0, 1}, col);
    Quad(m, P(1, -1, -1), P(-1, -1, -1), P(-1, 1, -1), P(1, 1, -1), {0, 0, -1}, col);
}

// Low-poly ball with one flat normal per face.
void AddFacetedBall(Mesh& m, const Vec3& center, Vec3 radius, int segs, int rings, Color col, uint32_t seed,
                    float jitter, float shadeVar) {
    // Row r starts at r * segs, from the top pole down to the bottom one. Odd rows are turned by
    // half a step so the facets zigzag. The points of a pole row fall together, and they get no
    // jitter so that they stay together and the ball remains closed. Elsewhere the radius factor
    // lies between 1 - jitter and 1 + jitter.
    std::vector<Vec3> grid(static_cast<size_t>((rings + 1) * segs));
    uint32_t s = seed;
    for (int r = 0; r <= rings; ++r) {
        float phi = kPi * static_cast<float>(r) / static_cast<float>(rings);
        for (int i = 0; i < segs; ++i) {
            float th = 2 * kPi * (static_cast<float>(i) + (r % 2) * 0.5f) / static_cast<float>(segs);
            Vec3 d{std::sin(phi) * std::cos(th), std::cos(phi), std::sin(phi) * std::sin(th)};
            float k = 1.0f + (r == 0 || r == rings ? 0.0f : (Rand(s) - 0.5f) * 2 * jitter);
            grid[static_cast<size_t>(r * segs + i)] = center + Vec3::Scale(d, radius) * k;
        }
    }
    // Wraps the column, so i = segs reads column 0 again and the ball closes without a doubled
    // seam. The added segs also brings a negative column into range.
    auto G = [&](int r, int i) { return grid[static_cast<size_t>(r * segs + ((i % segs) + segs) % segs)]; };
    for (int r = 0; r < rings; ++r)
        for (int i = 0; i < segs; ++i) {
            Vec3 a = G(r, i), b = G(r, i + 1), c = G(r + 1, i + 1), d = G(r + 1, i);
            Color fc = Shade(col, 1.0f + (Rand(s) - 0.5f) * shadeVar);
            // The direction from the centre to the middle of the cell serves as outward for both
            // of its triangles.
            Vec3 mid = (a + b + c + d) * 0.25f - center;
            // In the first row a and b are the same pole, and in the last row c and d are, so the
            // triangle using both is left out. Six segments and four rings give 36 triangles.
            if (r != 0) Tri(m, a, b, c, mid, fc);
            if (r != rings - 1) Tri(m, a, c, d, mid, fc);
        }
}

// Faceted prism along Y between two rings (trunks, posts).
void AddTaperedPrism(Mesh& m, const Vec3& bottom, const Vec3& top, float r0, float r1, int sides, Color col) {
    // The end rings are horizontal even when the axis leans, so stacked pieces of a bent trunk
    // meet level. The prism has no end caps, and out ignores the taper because it only picks the
    // side to face.
    for (int i = 0; i < sides; ++i) {
        float a0 = 2 * kPi * static_cast<float>(i) / static_cast<float>(sides);
        float a1 = 2 * kPi * static_cast<float>(i + 1) / static_cast<float>(sides);
        Vec3 d0{std::cos(a0), 0, std::sin(a0)}, d1{std::cos(a1), 0, std::sin(a1)};
        Vec3 out = (d0 + d1) * 0.5f;
        Quad(m, bottom + d0 * r0, top + d0 * r1, top + d1 * r1, bottom + d1 * r0, out, col);
    }
}

}  // namespace

// ---- basic solids ----

std::shared_ptr<Mesh> MeshShapes::Box(Vec3 size, Color color) {
    auto m = Mesh::Create("Box");
    AddBox(*m, {}, size, color);
    m->Finish();
    return m;
}

std::shared_ptr<Mesh> MeshShapes::Wedge(Vec3 size, Color color) {
    auto m = Mesh::Create("Wedge");
    // The section is a right triangle: b0 to b3 are the base, and t2 and t3 stand above b2 and b3,
    // so the ramp climbs toward +Z. The slope's outward direction (0, size.z, -size.y) is
    // perpendicular to its rise: for a size of (1, 2, 4) it is (0, 4, -2), against a rise of (0,
    // 2, 4).
    float hx = size.x * 0.5f, hy = size.y * 0.5f, hz = size.z * 0.5f;
    Vec3 b0{-hx, -hy, -hz}, b1{hx, -hy, -hz}, b2{hx, -hy, hz}, b3{-hx, -hy, hz};
    Vec3 t2{hx, hy, hz}, t3{-hx, hy, hz};
    Quad(*m, b0, b3, b2, b1, {0, -1, 0}, color);
    Quad(*m, b3, t3, t2, b2, {0, 0, 1}, color);
    // The running surface: u across, v up the slope (arrows and stripes can be textured on).
    Quad(*m, b0, t3, t2, b1, {0, size.z, -size.y}, color, [&](const Vec3& p) {
        // The coordinate v is measured along Z rather than along the slope, but it still runs
        // evenly from 0 at the foot to 1 at the top edge.
        return Vec2{p.x / size.x + 0.5f, p.z / size.z + 0.5f};
    });
    Tri(*m, b1, b2, t2, {1, 0, 0}, color);
    Tri(*m, b0, b3, t3, {-1, 0, 0}, color);
    m->Finish();
    return m;
}

std::shared_ptr<Mesh> MeshShapes::Cylinder(float radius, float height, int segments, bool smooth, Color color) {
    auto m = Mesh::Create("Cylinder");
    segments = std::clamp(segments, 3, 256);
    float hy = height * 0.5f;
    for (int i = 0; i < segments; ++i) {
        float a0 = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
        float a1 = 2 * kPi * static_cast<float>(i + 1) / static_cast<float>(segments);
        Vec3 d0{std::cos(a0), 0, std::sin(a0)}, d1{std::cos(a1), 0, std::sin(a1)};
        float u0 = static_cast<float>(i) / static_cast<float>(segments), u1 = static_cast<float>(i + 1) / static_cast<float>(segments);
        // Neighbouring segments repeat their shared edge with the same radial normal, so the side
        // shades round although no vertex is shared. The repeat also lets u reach 1 at the seam
        // instead of jumping back to 0. Either style costs 10 vertices and 4 triangles per
        // segment, caps included.
        if (smooth) {
            uint32_t v0 = m->AddVertex(d0 * radius + Vec3{0, -hy, 0}, d0, {u0, 0}, color);
            uint32_t v1 = m->AddVertex(d1 * radius + Vec3{0, -hy, 0}, d1, {u1, 0}, color);
            uint32_t v2 = m->AddVertex(d1 * radius + Vec3{0, hy, 0}, d1, {u1, 1}, color);
            uint32_t v3 = m->AddVertex(d0 * radius + Vec3{0, hy, 0}, d0, {u0, 1}, color);
            SmoothTri(*m, v0, v1, v2);
            SmoothTri(*m, v0, v2, v3);
        } else {
            Quad(*m, d0 * radius + Vec3{0, -hy, 0}, d0 * radius + Vec3{0, hy, 0}, d1 * radius + Vec3{0, hy, 0},
                 d1 * radius + Vec3{0, -hy, 0}, (d0 + d1) * 0.5f, color);
        }
        // The caps are fans from the axis with vertices of their own. Sharing the side's vertices
        // would bend the normals at the rim and blur its sharp edge.
        Tri(*m, {0, hy, 0}, d0 * radius + Vec3{0, hy, 0}, d1 * radius + Vec3{0, hy, 0}, {0, 1, 0}, color);
        Tri(*m, {0, -hy, 0}, d0 * radius + Vec3{0, -hy, 0}, d1 * radius + Vec3{0, -hy, 0}, {0, -1, 0}, color);
    }
    m->Finish();
    return m;
}

std::shared_ptr<Mesh> MeshShapes::Cone(float radius, float height, int segments, Color color) {
    auto m = Mesh::Create("Cone");
    segments = std::clamp(segments, 3, 256);
    float hy = height * 0.5f;
    Vec3 apex{0, hy, 0};
    for (int i = 0; i < segments; ++i) {
        float a0 = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
        float a1 = 2 * kPi * static_cast<float>(i + 1) / static_cast<float>(segments);
        Vec3 p0{std::cos(a0) * radius, -hy, std::sin(a0) * radius}, p1{std::cos(a1) * radius, -hy, std::sin(a1) * radius};
        // Halfway between the two base corners, made horizontal. The slope of the side need not be
        // in it, since Tri takes the real normal from the corners.
        Vec3 out = (p0 + p1) * 0.5f;
        out.y = 0;
        Tri(*m, apex, p0, p1, out, color);
        Tri(*m, {0, -hy, 0}, p0, p1, {0, -1, 0}, color);
    }
    m->Finish();
    return m;
}

std::shared_ptr<Mesh> MeshShapes::Sphere(float radius, int segments, int rings, Color color) {
    auto m = Mesh::Create("Sphere");
    segments = std::clamp(segments, 3, 256);
    rings = std::clamp(rings, 2, 256);
    // Both loops run one step past the count. The last column lies on the first but has u = 1
    // instead of 0, so a texture closes without a smear. Eight segments and four rings make 5 * 9
    // = 45 vertices, with v = 1 at the top pole.
    for (int r = 0; r <= rings; ++r) {
        float phi = kPi * static_cast<float>(r) / static_cast<float>(rings);
        for (int i = 0; i <= segments; ++i) {
            float th = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
            Vec3 d{std::sin(phi) * std::cos(th), std::cos(phi), std::sin(phi) * std::sin(th)};
            m->AddVertex(d * radius, d, {static_cast<float>(i) / static_cast<float>(segments), 1.0f - static_cast<float>(r) / static_cast<float>(rings)}, color);
        }
    }
    auto V = [&](int r, int i) { return static_cast<uint32_t>(r * (segments + 1) + i); };
    for (int r = 0; r < rings; ++r)
        for (int i = 0; i < segments; ++i) {
            // The first and last rows meet at a pole: one triangle per cell there.
            if (r != 0) SmoothTri(*m, V(r, i), V(r, i + 1), V(r + 1, i + 1));
            // In the last row V(r + 1, i + 1) and V(r + 1, i) are both the bottom pole, so this
            // triangle would have no area. In the first row it is the one that is kept, with its
            // tip at the top pole.
            if (r != rings - 1 || r == 0) SmoothTri(*m, V(r, i), V(r + 1, i + 1), V(r + 1, i));
        }
    m->Finish();
    return m;
}

std::shared_ptr<Mesh> MeshShapes::Plane(float width, float depth, int cellsX, int cellsZ, Color color) {
    auto m = Mesh::Create("Plane");
    // At the limit the grid has 513 * 513 = 263169 vertices, which still fits the 32-bit indices
    // but would not fit 16-bit ones.
    cellsX = std::clamp(cellsX, 1, 512);
    cellsZ = std::clamp(cellsZ, 1, 512);
    for (int z = 0; z <= cellsZ; ++z)
        for (int x = 0; x <= cellsX; ++x) {
            float u = static_cast<float>(x) / static_cast<float>(cellsX), v = static_cast<float>(z) / static_cast<float>(cellsZ);
            m->AddVertex({(u - 0.5f) * width, 0, (v - 0.5f) * depth}, {0, 1, 0}, {u, v}, color);
        }
    // Rows along X are stored one after another with cellsX + 1 vertices each: with two cells
    // across, V(1, 1) is 1 * 3 + 1 = 4. Cells share these vertices, so the count must match the
    // loop above.
    auto V = [&](int x, int z) { return static_cast<uint32_t>(z * (cellsX + 1) + x); };
    for (int z = 0; z < cellsZ; ++z)
        for (int x = 0; x < cellsX; ++x) {
            SmoothTri(*m, V(x, z), V(x + 1, z), V(x + 1, z + 1));
            SmoothTri(*m, V(x, z), V(x + 1, z + 1), V(x, z + 1));
        }
    m->Finish();
    return m;
}

// ---- loops and roads ----

namespace {
// A moving set of axes along a loop; n, b and t have unit length, and offsets along b and n draw a
// cross-section at p.
struct LoopFrame {
    Vec3 p, n, b, t;  // centre-line point, inward normal, side axis, direction of travel
};
// Here f runs from 0 to 1 over the sweep. At f = 0 the point is the origin, travel is toward +Z
// and n points up; the circle's centre is one radius above. After a quarter turn at radius 10 the
// point is at y = 10, z = 10, and n points toward -Z.
LoopFrame LoopAt(float radius, float sweepRad, float sideShift, float f) {
    float th = sweepRad * f;
    LoopFrame fr;
    fr.p = {sideShift * f, radius - radius * std::cos(th), radius * std::sin(th)};
    fr.n = {0, std::cos(th), -std::sin(th)};
    // The side shift is spread evenly along the arc, so travel leans sideways by shift over arc
    // length: 4 over a full circle of radius 10 is about 0.064. The lower limit avoids a division
    // by zero on an arc of no length.
    fr.t = Vec3{sideShift / std::max(1e-4f, sweepRad * radius), std::sin(th), std::cos(th)}.Normalized();
    fr.b = Vec3::Cross(fr.n, fr.t).Normalized();
    // Keeping b on the +X side makes a positive side offset mean the same edge of the road along
    // the whole loop.
    if (fr.b.x < 0) fr.b = -fr.b;
    return fr;
}
}  // namespace

std::shared_ptr<Mesh> MeshShapes::TorusSegment(float majorRadius, float tubeRadius, float sweepDegrees, int segments,
                                               int sides, float sideShift, Color color) {
    auto m = Mesh::Create("TorusSegment");
    segments = std::clamp(segments, 1, 1024);
    sides = std::clamp(sides, 3, 64);
    // Sweeps up to two full turns are allowed. With no side shift a full turn ends where it began,
    // so a shift is what lets the tube pass beside itself.
    float sweep = std::clamp(sweepDegrees, 1.0f, 720.0f) * kDeg2Rad;
    for (int s = 0; s <= segments; ++s) {
        float f = static_cast<float>(s) / static_cast<float>(segments);
        LoopFrame fr = LoopAt(majorRadius, sweep, sideShift, f);
        for (int k = 0; k <= sides; ++k) {
            float a = 2 * kPi * static_cast<float>(k) / static_cast<float>(sides);
            // Because b and n are perpendicular unit vectors across the travel, d traces a true
            // circle and doubles as the smooth normal. The column at k = sides repeats k = 0 so
            // that the texture can close.
            Vec3 d = fr.b * std::cos(a) + fr.n * std::sin(a);
            m->AddVertex(fr.p + d * tubeRadius, d, {f, static_cast<float>(k) / static_cast<float>(sides)}, color);
        }
    }
    auto V = [&](int s, int k) { return static_cast<uint32_t>(s * (sides + 1) + k); };
    for (int s = 0; s < segments; ++s)
        for (int k = 0; k < sides; ++k) {
            SmoothTri(*m, V(s, k), V(s + 1, k), V(s + 1, k + 1));
            SmoothTri(*m, V(s, k), V(s + 1, k + 1), V(s, k + 1));
        }
    // End caps keep the tube closed.
    for (int end = 0; end < 2; ++end) {
        int s = end == 0 ? 0 : segments;
        LoopFrame fr = LoopAt(majorRadius, sweep, sideShift, static_cast<float>(s) / static_cast<float>(segments));
        Vec3 out = end == 0 ? -fr.t : fr.t;
        // Tri takes its corners by value, and that matters here: they are read from m->vertices,
        // which Tri then grows. References could be left pointing at freed storage. The caps come
        // after the grid, so the indices from V still hold.
        for (int k = 0; k < sides; ++k) Tri(*m, fr.p, m->vertices[V(s, k)], m->vertices[V(s, k + 1)], out, color);
    }
    m->Finish();
    return m;
}

std::shared_ptr<Mesh> MeshShapes::LoopRoad(float radius, float width, float thickness, float sweepDegrees, int segments,
                                           float sideShift) {
    auto m = Mesh::Create("LoopRoad");
    segments = std::clamp(segments, 1, 1024);
    float sweep = std::clamp(sweepDegrees, 1.0f, 720.0f) * kDeg2Rad;
    const float w2 = width * 0.5f, kw = 0.35f, kh = 0.22f, t = std::max(0.05f, thickness);
    const Color asphalt = Color::RGB255(74, 78, 86), under = Color::RGB255(160, 166, 176);
    const Color kerbRed = Color::RGB255(220, 50, 46), kerbWhite = Color::RGB255(245, 245, 245);
    // Cross-section edges (side offset, inward offset) in order, with which part they belong to.
    struct Edge {
        float s0, r0, s1, r1;
        int part;  // 0 road, 1 kerb (striped), 2 underside
    };
    // The edges go round the section in one direction, and the outward normal below depends on it:
    // listing an edge backwards would turn its faces inward. Kerbs rise kh above the road and
    // reach kw beyond it, and the slab goes down to -t.
    const Edge edges[] = {
        {-w2, 0, w2, 0, 0},                                     // road surface
        {w2, 0, w2, kh, 1},      {w2, kh, w2 + kw, kh, 1},      // right kerb
        {w2 + kw, kh, w2 + kw, -t, 2}, {w2 + kw, -t, -w2 - kw, -t, 2},
        {-w2 - kw, -t, -w2 - kw, kh, 2},
        {-w2 - kw, kh, -w2, kh, 1}, {-w2, kh, -w2, 0, 1},       // left kerb
    };
    float length = sweep * radius;
    // A sub-mesh is one unbroken range of indices, so the whole road surface is written in the
    // first pass, and the kerbs, underside and end caps in the second.
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1) m->BeginSubMesh();
        for (int s = 0; s < segments; ++s) {
            float f0 = static_cast<float>(s) / static_cast<float>(segments), f1 = static_cast<float>(s + 1) / static_cast<float>(segments);
            LoopFrame a = LoopAt(radius, sweep, sideShift, f0), b = LoopAt(radius, sweep, sideShift, f1);
            for (const Edge& e : edges) {
                if ((e.part == 0) != (pass == 0)) continue;
                auto P = [&](const LoopFrame& fr, float sOff, float rOff) { return fr.p + fr.b * sOff + fr.n * rOff; };
                Vec3 p0 = P(a, e.s0, e.r0), p1 = P(a, e.s1, e.r1), p2 = P(b, e.s1, e.r1), p3 = P(b, e.s0, e.r0);
                // Outward normal of the edge in the cross-section, turned into this frame.
                float ds = e.s1 - e.s0, dr = e.r1 - e.r0;
                // Turns the edge a quarter turn in the section. The road edge (2 * w2, 0) gives
                // (0, 2 * w2), toward the loop's centre; the right kerb's inner wall (0, kh) gives
                // (-kh, 0), toward the road.
                float ns = -dr, nr = ds;
                Vec3 out = (a.b + b.b) * (0.5f * ns) + (a.n + b.n) * (0.5f * nr);
                // Halving s first makes each kerb stripe two segments long: segments 0 and 1 are
                // white, 2 and 3 red, 4 and 5 white again.
                Color c = e.part == 0 ? asphalt : e.part == 2 ? under : ((s / 2) % 2 ? kerbRed : kerbWhite);
                // Length is counted in road widths so that a texture keeps its proportions. A full
                // loop of radius 10 and width 5 runs v from 0 to about 12.6. The side shift is not
                // counted in the length.
                float v0 = f0 * length / std::max(0.01f, width), v1 = f1 * length / std::max(0.01f, width);
                Quad(*m, p0, p1, p2, p3, out, c, [&](const Vec3& p) {
                    float side = Vec3::Dot(p - a.p, a.b) / std::max(0.01f, width) + 0.5f;
                    // Quad passes a position, not a corner number, and may have swapped corners.
                    // Closeness to p0 or p1 therefore tells the near end of the segment from the
                    // far one.
                    float along = Vec3::Distance(p, p0) < 1e-4f || Vec3::Distance(p, p1) < 1e-4f ? v0 : v1;
                    return Vec2{side, along};
                });
            }
        }
        if (pass == 1) {
            // End caps: the slab and the two kerbs as rectangles.
            for (int end = 0; end < 2; ++end) {
                LoopFrame fr = LoopAt(radius, sweep, sideShift, end == 0 ? 0.0f : 1.0f);
                Vec3 out = end == 0 ? -fr.t : fr.t;
                auto P = [&](float sOff, float rOff) { return fr.p + fr.b * sOff + fr.n * rOff; };
                // The slab cap stops at the road's level and spans both kerbs, and the next two
                // rectangles add the kerb ends above it. Together they fill the outline of the
                // section without overlapping.
                Quad(*m, P(-w2 - kw, -t), P(-w2 - kw, 0), P(w2 + kw, 0), P(w2 + kw, -t), out, under);
                Quad(*m, P(-w2 - kw, 0), P(-w2 - kw, kh), P(-w2, kh), P(-w2, 0), out, under);
                Quad(*m, P(w2, 0), P(w2, kh), P(w2 + kw, kh), P(w2 + kw, 0), out, under);
            }
        }
    }
    m->Finish();
    return m;
}

std::shared_ptr<Mesh> MeshShapes::Road(float length, float width, int lanes) {
    auto m = Mesh::Create("Road");
    lanes = std::clamp(lanes, 1, 8);
    length = std::max(0.1f, length);
    const Color asphalt = Color::RGB255(70, 74, 82), side = Color::RGB255(120, 124, 130);
    float w2 = width * 0.5f, th = 0.2f;
    // Both axes are divided by the width, so the texture stays square: a road 8 wide and 40 long
    // runs v from 0 to 5. The piece starts at z = 0, and its surface lies at y = 0.
    auto uv = [&](const Vec3& p) { return Vec2{p.x / width + 0.5f, p.z / width}; };
    Quad(*m, {-w2, 0, 0}, {-w2, 0, length}, {w2, 0, length}, {w2, 0, 0}, {0, 1, 0}, asphalt, uv);
    Quad(*m, {w2, 0, 0}, {w2, 0, length}, {w2, -th, length}, {w2, -th, 0}, {1, 0, 0}, side);
    Quad(*m, {-w2, 0, 0}, {-w2, -th, 0}, {-w2, -th, length}, {-w2, 0, length}, {-1, 0, 0}, side);
    Quad(*m, {-w2, 0, 0}, {w2, 0, 0}, {w2, -th, 0}, {-w2, -th, 0}, {0, 0, -1}, side);
    Quad(*m, {-w2, 0, length}, {-w2, -th, length}, {w2, -th, length}, {w2, 0, length}, {0, 0, 1}, side);
    m->BeginSubMesh();
    const Color white = Color::RGB255(240, 240, 236), yellow = Color::RGB255(250, 204, 40);
    // The markings float 0.015 above the asphalt, since faces in the same plane would flicker.
    // Here lw is half a line's width, so the edge lines are 0.3 wide.
    const float y = 0.015f, lw = 0.15f;
    // Solid edge lines.
    for (float x : {-w2 + 0.3f, w2 - 0.3f})
        Quad(*m, {x - lw, y, 0}, {x - lw, y, length}, {x + lw, y, length}, {x + lw, y, 0}, {0, 1, 0}, white);
    // Dashed lane lines (the middle one yellow on two-way roads).
    for (int l = 1; l < lanes; ++l) {
        float x = -w2 + width * static_cast<float>(l) / static_cast<float>(lanes);
        // Four lanes on a width of 12 put lines at x = -3, 0 and 3, with the one at 0 yellow. An
        // odd number of lanes has no line in the middle, so all of them are white.
        Color c = (lanes % 2 == 0 && l == lanes / 2) ? yellow : white;
        // Dashes are 3 long with gaps of 3, and one that would run past the end is dropped. A
        // length of 12 gets dashes at 1.5 and 7.5; a length of 4 gets none.
        for (float z = 1.5f; z + 3.0f <= length; z += 6.0f)
            Quad(*m, {x - lw * 0.7f, y, z}, {x - lw * 0.7f, y, z + 3}, {x + lw * 0.7f, y, z + 3}, {x + lw * 0.7f, y, z}, {0, 1, 0}, c);
    }
    m->Finish();
    return m;
}

// ---- the car ----

std::shared_ptr<Mesh> MeshShapes::Wheel(float radius, float width, int segments) {
    auto m = Mesh::Create("Wheel");
    segments = std::clamp(segments, 6, 64);
    const Color tyre = Color::RGB255(38, 38, 42), wall = Color::RGB255(52, 52, 58);
    const Color rim = Color::RGB255(206, 208, 214), rimDark = Color::RGB255(120, 122, 130), hub = Color::RGB255(70, 72, 78);
    float hw = width * 0.5f;
    // The rim face is sunk by at most 0.03, or by 15% of the width on a narrow wheel: a width of
    // 0.1 gives 0.015. This keeps the two recessed faces from meeting in the middle.
    float rimR = radius * 0.66f, hubR = radius * 0.2f, inset = std::min(0.03f, width * 0.15f);
    for (int i = 0; i < segments; ++i) {
        float a0 = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
        float a1 = 2 * kPi * static_cast<float>(i + 1) / static_cast<float>(segments);
        // The circle lies in the YZ plane, so the axle runs along X and the wheel spins about its
        // local X axis.
        Vec3 d0{0, std::cos(a0), std::sin(a0)}, d1{0, std::cos(a1), std::sin(a1)};
        // Tread, smooth around.
        uint32_t v0 = m->AddVertex(d0 * radius + Vec3{-hw, 0, 0}, d0, {}, tyre);
        uint32_t v1 = m->AddVertex(d1 * radius + Vec3{-hw, 0, 0}, d1, {}, tyre);
        uint32_t v2 = m->AddVertex(d1 * radius + Vec3{hw, 0, 0}, d1, {}, tyre);
        uint32_t v3 = m->AddVertex(d0 * radius + Vec3{hw, 0, 0}, d0, {}, tyre);
        SmoothTri(*m, v0, v1, v2);
        SmoothTri(*m, v0, v2, v3);
        for (int sideSign : {-1, 1}) {
            // One set of steps builds both faces. With hw = 0.1 and an inset of 0.03, the right
            // side goes from x = 0.1 in to 0.07 and the left from -0.1 in to -0.07. The rim lip
            // between them faces the axle, because it is seen from inside.
            float x = hw * static_cast<float>(sideSign), xr = x - inset * static_cast<float>(sideSign);
            Vec3 out{static_cast<float>(sideSign), 0, 0};
            Quad(*m, d0 * radius + Vec3{x, 0, 0}, d1 * radius + Vec3{x, 0, 0}, d1 * rimR + Vec3{x, 0, 0},
                 d0 * rimR + Vec3{x, 0, 0}, out, wall);
            // Rim lip down to the recessed face.
            Quad(*m, d0 * rimR + Vec3{x, 0, 0}, d1 * rimR + Vec3{x, 0, 0}, d1 * rimR + Vec3{xr, 0, 0},
                 d0 * rimR + Vec3{xr, 0, 0}, -(d0 + d1), rimDark);
            // Spoked face: alternate bright and dark sectors so the spin shows.
            Color c = segments % 5 == 0 ? ((i % (segments / 5)) * 2 < segments / 5 ? rim : rimDark) : (i % 2 ? rim : rimDark);
            // With 20 segments the face has five sectors of four, two bright and then two dark.
            // Counts that do not divide by five alternate from one segment to the next.
            Quad(*m, d0 * rimR + Vec3{xr, 0, 0}, d1 * rimR + Vec3{xr, 0, 0}, d1 * hubR + Vec3{xr, 0, 0},
                 d0 * hubR + Vec3{xr, 0, 0}, out, c);
            Tri(*m, Vec3{xr + 0.01f * static_cast<float>(sideSign), 0, 0}, d0 * hubR + Vec3{xr, 0, 0},
                d1 * hubR + Vec3{xr, 0, 0}, out, hub);
        }
    }
    m->Finish();
    return m;
}

// The nose is toward +Z and the ground is y = 0. The sub-meshes must be written in the order
// paint, glass, trim, lamps, which is the order BodyMaterials returns. The wheel is a separate
// mesh, used at four positions, so it can turn apart from the body.
CarModel MeshShapes::Car(const CarStyle& st) {
    CarModel car;
    auto m = Mesh::Create("CarBody");
    const float L = st.length, W = st.width, H = st.height;
    const float halfL = L * 0.5f, halfW = W * 0.5f;
    const float wr = st.wheelRadius;
    const Color white = Color::White();
    // Paint layout (metres, then scaled by 1 / S into texture space): left, right and top in
    // one column as long as the car, nose and tail in a second column.
    const float gap = 0.06f;
    // The larger side of the layout becomes the scale for both axes, so the panels keep their
    // shape in a square texture. A car 4 long, 1.8 wide and 1.4 high needs 5.86 across and 4.72
    // up, so S is 5.86.
    const float S = std::max(L + gap + W, 2 * H + W + 2 * gap);
    // The order of these names is the index into origin, extent and paintRegions, so the four must
    // change together.
    enum Region { kLeft, kRight, kTop, kNose, kTail };
    const Vec2 origin[5] = {{0, 0}, {0, H + gap}, {0, 2 * H + 2 * gap}, {L + gap, 0}, {L + gap, H + gap}};
    const Vec2 extent[5] = {{L, H}, {L, H}, {L, W}, {W, H}, {W, H}};
    for (int r = 0; r < 5; ++r)
        car.paintRegions[static_cast<size_t>(r)] = {origin[r].x / S, origin[r].y / S, (origin[r].x + extent[r].x) / S,
                                                    (origin[r].y + extent[r].y) / S};
    // Projects a body point straight onto one of the five panels, dropping the axis that panel
    // faces. The signs make the picture read the right way round from outside: on the left side
    // the nose is at u = 0, and on the right side the tail is.
    auto flat = [&](int region, const Vec3& p) {
        Vec2 local;  // seen from outside: across to the viewer's right, and up
        switch (region) {
            case kLeft: local = {halfL - p.z, p.y}; break;
            case kRight: local = {p.z + halfL, p.y}; break;
            case kTop: local = {p.z + halfL, halfW - p.x}; break;
            case kNose: local = {halfW - p.x, p.y}; break;
            default: local = {p.x + halfW, p.y}; break;
        }
        // Keeps a point beyond the panel's size on the panel's own edge, so it cannot pick up
        // paint from a neighbouring region.
        local.x = std::clamp(local.x, 0.0f, extent[region].x);
        local.y = std::clamp(local.y, 0.0f, extent[region].y);
        return Vec2{(origin[region].x + local.x) / S, (origin[region].y + local.y) / S};
    };
    car.paintMetresPerUnit = S;
    // The returned function holds a reference to flat, so it must not outlive this call. The
    // region is copied, because the parameter is gone once paintUv returns.
    auto paintUv = [&](int region) -> UvFn { return [&flat, region](const Vec3& p) { return flat(region, p); }; };

    // Lower hull: stations front to back with bottom, top and width share.
    struct Station {
        // Heights of the bottom and top, and the share of the half width, at one place along the
        // car.
        float z, yb, yt, ws;
    };
    // The hull's top edge clears the wheels by at least 0.14 on a low car. With a wheel radius of
    // 0.35 and a height of 1.4 the second value wins: 0.924 against 0.84.
    float beltline = std::max(wr * 2.0f + 0.14f, H * 0.66f);
    float cabinMid = st.cabinOffset * L;
    float cabinHalf = st.cabinLength * L * 0.5f;
    float zf = cabinMid + cabinHalf, zr = cabinMid - cabinHalf;  // windscreen foot, rear window foot
    float rb = st.rideHeight;
    const Station hull[] = {
        {halfL, rb + 0.16f, beltline - 0.26f, 0.84f},
        {halfL - 0.28f, rb + 0.04f, beltline - 0.1f, 0.97f},
        {zf, rb, beltline, 1.0f},
        {zr, rb, beltline + 0.02f, 1.0f},
        {-halfL + 0.3f, rb + 0.04f, beltline, 0.98f},
        {-halfL, rb + 0.14f, beltline - 0.1f, 0.9f},
    };
    const int nh = static_cast<int>(std::size(hull));
    float fender = wr * 1.65f;  // below this the hull tucks in and the wheels show
    auto ring = [&](const Station& s, std::array<Vec3, 6>& out) {
        float hw = halfW * s.ws;
        // The widest point stays 0.06 under the top, even where the nose is lower than the fender
        // line. Otherwise the ring would fold over itself.
        float ym = std::min(fender, s.yt - 0.06f);
        // The points run from bottom left up over the top to bottom right. Edges 0 and 1 are thus
        // the left side, 2 the top, 3 and 4 the right side, and 5 the underside; the loops below
        // rely on this numbering.
        out = {Vec3{-hw * 0.8f, s.yb, s.z}, Vec3{-hw, ym, s.z}, Vec3{-hw * 0.93f, s.yt, s.z},
               Vec3{hw * 0.93f, s.yt, s.z}, Vec3{hw, ym, s.z},  Vec3{hw * 0.8f, s.yb, s.z}};
    };
    // Sub-mesh 0: paint.
    std::vector<std::array<Vec3, 6>> rings(static_cast<size_t>(nh));
    for (int i = 0; i < nh; ++i) ring(hull[i], rings[static_cast<size_t>(i)]);
    for (int i = 0; i + 1 < nh; ++i) {
        const auto &a = rings[static_cast<size_t>(i)], &b = rings[static_cast<size_t>(i + 1)];
        // The average of the four heights gives a point inside this stretch of hull, so the
        // direction from it to the middle of a panel points outward.
        float yc = (hull[i].yb + hull[i].yt) * 0.25f + (hull[i + 1].yb + hull[i + 1].yt) * 0.25f;
        Vec3 axis{0, yc, (hull[i].z + hull[i + 1].z) * 0.5f};
        for (int k = 0; k < 5; ++k) {  // sides and top; the bottom (k = 5) is trim
            Vec3 mid = (a[static_cast<size_t>(k)] + a[static_cast<size_t>(k + 1)] + b[static_cast<size_t>(k)] + b[static_cast<size_t>(k + 1)]) * 0.25f;
            int region = k < 2 ? kLeft : k == 2 ? kTop : kRight;
            Quad(*m, a[static_cast<size_t>(k)], a[static_cast<size_t>(k + 1)], b[static_cast<size_t>(k + 1)], b[static_cast<size_t>(k)], mid - axis, white, paintUv(region));
        }
    }
    // Nose and tail caps.
    for (int end = 0; end < 2; ++end) {
        const auto& r = rings[end == 0 ? 0 : static_cast<size_t>(nh - 1)];
        Vec3 c{0, 0, 0};
        for (auto& p : r) c += p;
        c = c / 6.0f;
        Vec3 out{0, 0, end == 0 ? 1.0f : -1.0f};
        UvFn uv = paintUv(end == 0 ? kNose : kTail);
        for (int k = 0; k < 6; ++k) Tri(*m, c, r[static_cast<size_t>(k)], r[static_cast<size_t>((k + 1) % 6)], out, white, uv);
    }
    // Cabin roof (paint) and, in sub-mesh 1, its glass.
    float roofY = H;
    float cbw = halfW * 0.9f, ctw = halfW * 0.7f;
    float baseY = beltline;
    // The rake is limited by the cabin's length so that the roof does not vanish. Front and rear
    // slopes together take at most 1.05 of cabinHalf, out of a cabin twice cabinHalf long.
    const float rake = std::min(0.85f, cabinHalf * 0.6f);
    struct CabinStation {
        float z, top;  // top: 0 collapsed to the hull, 1 full roof
    };
    const CabinStation cab[] = {{zf, 0}, {zf - rake, 1}, {zr + rake * 0.75f, 1}, {zr, 0}};
    auto cabRing = [&](const CabinStation& c, std::array<Vec3, 4>& out) {
        // At top = 0 the ring lies flat on the hull: points 0 and 1 coincide, as do 2 and 3. The
        // front and rear side panes thereby narrow to triangles.
        float y = baseY + (roofY - baseY) * c.top;
        float tw = cbw + (ctw - cbw) * c.top;
        out = {Vec3{-cbw, baseY, c.z}, Vec3{-tw, y, c.z}, Vec3{tw, y, c.z}, Vec3{cbw, baseY, c.z}};
    };
    std::array<Vec3, 4> cr[4];
    for (int i = 0; i < 4; ++i) cabRing(cab[i], cr[i]);
    Vec3 cabAxis{0, baseY, cabinMid};
    // The roof is painted, so it has to be added before BeginSubMesh starts the glass.
    Quad(*m, cr[1][1], cr[1][2], cr[2][2], cr[2][1], {0, 1, 0}, white, paintUv(kTop));  // roof
    m->BeginSubMesh();
    const Color glass = Color::RGB255(40, 52, 72);
    for (int i = 0; i < 3; ++i) {
        for (int k = 0; k < 3; ++k) {
            if (i == 1 && k == 1) continue;  // the roof
            Vec3 mid = (cr[i][static_cast<size_t>(k)] + cr[i][static_cast<size_t>(k + 1)] + cr[i + 1][static_cast<size_t>(k)] + cr[i + 1][static_cast<size_t>(k + 1)]) * 0.25f;
            Vec3 out = mid - cabAxis;
            // The windscreen and rear window get a plain up-and-forward or up-and-back direction,
            // which is enough to choose their side.
            if (k == 1) out = {0, 1, i == 0 ? 1.0f : -1.0f};
            Quad(*m, cr[i][static_cast<size_t>(k)], cr[i][static_cast<size_t>(k + 1)], cr[i + 1][static_cast<size_t>(k + 1)], cr[i + 1][static_cast<size_t>(k)], out, glass);
        }
    }
    // Sub-mesh 2: trim (underside, bumpers, grille, mirrors, spoiler).
    m->BeginSubMesh();
    const Color trim = Color::RGB255(44, 46, 52);
    for (int i = 0; i + 1 < nh; ++i) {
        const auto &a = rings[static_cast<size_t>(i)], &b = rings[static_cast<size_t>(i + 1)];
        // Closes the ring from point 5 back to point 0, the edge that the paint loop leaves out.
        Quad(*m, a[5], a[0], b[0], b[5], {0, -1, 0}, trim);
    }
    float bumperY = hull[0].yb + 0.02f;
    AddBox(*m, {0, bumperY + 0.08f, halfL + 0.03f}, {W * 0.8f, 0.16f, 0.1f}, trim);
    AddBox(*m, {0, hull[nh - 1].yb + 0.1f, -halfL - 0.03f}, {W * 0.84f, 0.16f, 0.1f}, trim);
    AddBox(*m, {0, hull[0].yt - 0.16f, halfL + 0.005f}, {W * 0.34f, 0.12f, 0.02f}, Color::RGB255(28, 28, 32));
    for (float s : {-1.0f, 1.0f})
        AddBox(*m, {s * (cbw + 0.08f), baseY + 0.1f, zf - 0.12f}, {0.16f, 0.1f, 0.14f}, trim);
    if (st.spoiler > 0) {
        // The wing sits st.spoiler above the tail's top edge. The struts are centred halfway and
        // are just as tall, so they reach exactly from the tail to the wing's middle.
        float sy = hull[nh - 1].yt + st.spoiler;
        for (float s : {-0.55f, 0.55f})
            AddBox(*m, {s * halfW, sy - st.spoiler * 0.5f, -halfL + 0.2f}, {0.08f, st.spoiler, 0.12f}, trim);
        AddBox(*m, {0, sy, -halfL + 0.16f}, {W * 0.92f, 0.05f, 0.36f}, trim);
    }
    // Sub-mesh 3: lamps (drawn unlit).
    m->BeginSubMesh();
    const Color head = Color::RGB255(255, 250, 226), tail = Color::RGB255(235, 36, 36), amber = Color::RGB255(255, 160, 30);
    float ly = hull[0].yt - 0.12f;
    for (float s : {-1.0f, 1.0f}) {
        float x = s * halfW * hull[0].ws * 0.62f;
        // The box is centred 0.012 ahead of the nose and is 0.03 deep, so its back is sunk 0.003
        // into the body and its front stands clear of the paint.
        AddBox(*m, {x, ly, halfL + 0.012f}, {0.34f, 0.1f, 0.03f}, head);
        AddBox(*m, {s * halfW * hull[0].ws * 0.86f, ly - 0.02f, halfL - 0.01f}, {0.08f, 0.08f, 0.05f}, amber);
        AddBox(*m, {s * halfW * hull[nh - 1].ws * 0.66f, hull[nh - 1].yt - 0.14f, -halfL - 0.012f}, {0.38f, 0.1f, 0.03f}, tail);
    }
    m->Finish();
    car.body = m;
    car.wheelRadius = wr;
    car.wheelWidth = st.wheelWidth;
    car.length = L;
    car.width = W;
    car.height = H;
    car.wheel = Wheel(wr, st.wheelWidth, 20);
    // Places the tyre's outer face 0.02 beyond the body's half width. A car 1.8 wide with wheels
    // 0.24 wide gets 0.80, and the tyre ends at 0.92.
    float track = halfW - st.wheelWidth * 0.5f + 0.02f;
    float axle = st.wheelBase * 0.5f;
    // The order is front left, front right, rear left, rear right, the same as the names in
    // CreateCarObject. A height of one wheel radius rests the tyres on y = 0.
    car.wheelPositions = {Vec3{-track, wr, axle}, Vec3{track, wr, axle}, Vec3{-track, wr, -axle}, Vec3{track, wr, -axle}};
    return car;
}

// New materials are made on each call, so one car can be repainted without changing another. The
// paint colour goes on the material because the painted vertices are white; the other three
// materials are white and leave the colour to the vertices.
std::vector<std::shared_ptr<Material>> CarModel::BodyMaterials(Color paint) {
    auto body = Material::Create(paint, "CarBodyPaint");
    body->specular = 0.55f;
    body->glossiness = 48;
    auto glass = Material::Create(Color::White(), "CarGlass");
    glass->specular = 0.9f;
    glass->glossiness = 90;
    auto trim = Material::Create(Color::White(), "CarTrim");
    trim->specular = 0.1f;
    auto lamps = Material::Unlit(Color::White(), "CarLamps");
    return {body, glass, trim, lamps};
}

std::shared_ptr<Material> CarModel::WheelMaterial() {
    // Made on the first call and then shared, so a change to it shows on each wheel that uses it.
    static std::shared_ptr<Material> m = [] {
        auto w = Material::Create(Color::White(), "Wheel");
        w->specular = 0.2f;
        return w;
    }();
    return m;
}

// ---- scenery ----

std::shared_ptr<Mesh> MeshShapes::PalmTree(float height, uint32_t seed) {
    auto m = Mesh::Create("PalmTree");
    uint32_t s = seed * 7919u + 1;
    const int segs = 7;
    float bend = 0.8f + Rand(s) * 0.8f;
    float heading = Rand(s) * 2 * kPi;
    Vec3 bendDir{std::cos(heading), 0, std::sin(heading)};
    // The sideways offset grows with the square of t, so the trunk leaves the ground upright and
    // leans more toward the crown. Halfway up it has moved a quarter of the bend.
    auto trunkAt = [&](float t) { return Vec3{0, t * height, 0} + bendDir * (bend * t * t); };
    const Color bark1 = Color::RGB255(140, 100, 62), bark2 = Color::RGB255(116, 82, 50);
    for (int i = 0; i < segs; ++i) {
        float t0 = static_cast<float>(i) / segs, t1 = static_cast<float>(i + 1) / segs;
        // The trunk narrows from 0.24 to 0.14. Where two pieces meet, the lower ends at 1.08 of
        // the radius and the upper begins at 0.92, which leaves a small overhang.
        float r0 = 0.24f - 0.1f * t0, r1 = 0.24f - 0.1f * t1;
        // Each ring flares a little at its top, like palm bark.
        AddTaperedPrism(*m, trunkAt(t0), trunkAt(t1), r0 * 0.92f, r1 * 1.08f, 6, i % 2 ? bark1 : bark2);
    }
    Vec3 top = trunkAt(1.0f);
    const int fronds = 8;
    for (int f = 0; f < fronds; ++f) {
        // Fronds are 45 degrees apart, and each is turned by up to 18 more, so neighbours cannot
        // change places.
        float a = 2 * kPi * (static_cast<float>(f) + Rand(s) * 0.4f) / fronds;
        Vec3 dir{std::cos(a), 0, std::sin(a)};
        Vec3 side = Vec3::Cross(Vec3::Up(), dir).Normalized();
        float len = height * (0.36f + Rand(s) * 0.1f);
        float lift = 0.5f + Rand(s) * 0.5f;
        const int steps = 5;
        Vec3 prevMid = top, prevL = top, prevR = top;
        Color g0 = Color::RGB255(62, 150, 58), g1 = Color::RGB255(120, 190, 70);
        for (int k = 1; k <= steps; ++k) {
            float t = static_cast<float>(k) / steps;
            // The sine lifts the leaf at first and the squared term then pulls it down. At the tip
            // the drop wins for any lift drawn here: between about 0.8 and 1.2 below the crown.
            Vec3 mid = top + dir * (len * t) + Vec3{0, lift * std::sin(t * kPi * 0.7f) - 1.6f * t * t, 0};
            // Half the leaf's width: about 0.39 at the first step, falling to 0.04 at the tip. The
            // limit of 1 stops the sine from going negative there.
            float w = 0.55f * std::sin(kPi * std::min(1.0f, t * 1.1f)) + 0.04f;
            Vec3 rib = mid + Vec3{0, 0.1f, 0};
            Vec3 l = mid + side * w, r = mid - side * w;
            Color c = Color::Lerp(g0, g1, t);
            Vec3 upish = Vec3::Up();
            // Both faces of the leaf, each half folded along the midrib.
            Quad(*m, prevMid, rib, l, prevL, upish, c);
            Quad(*m, prevMid, rib, r, prevR, upish, c);
            // The same quads facing down, a little darker, give the leaf an underside with normals
            // of its own.
            Quad(*m, prevMid, rib, l, prevL, -upish, Shade(c, 0.8f));
            Quad(*m, prevMid, rib, r, prevR, -upish, Shade(c, 0.8f));
            // The next piece starts from this one's raised midrib and edges, so the strip has no
            // gaps. Before the first step all three are the crown point, where the leaf begins.
            prevMid = rib;
            prevL = l;
            prevR = r;
        }
    }
    for (int c = 0; c < 3; ++c) {
        float a = 2 * kPi * static_cast<float>(c) / 3 + 0.4f;
        AddFacetedBall(*m, top + Vec3{std::cos(a) * 0.22f, -0.22f, std::sin(a) * 0.22f}, {0.15f, 0.15f, 0.15f}, 6, 4,
                       Color::RGB255(96, 64, 36), seed + static_cast<uint32_t>(c), 0.0f, 0.1f);
    }
    m->Finish();
    return m;
}

std::shared_ptr<Mesh> MeshShapes::PineTree(float height) {
    auto m = Mesh::Create("PineTree");
    const Color bark = Color::RGB255(110, 78, 52);
    AddTaperedPrism(*m, {0, 0, 0}, {0, height * 0.3f, 0}, height * 0.05f, height * 0.04f, 6, bark);
    const Color greens[3] = {Color::RGB255(40, 120, 64), Color::RGB255(50, 138, 72), Color::RGB255(64, 156, 82)};
    for (int i = 0; i < 3; ++i) {
        // Each cone starts below the tip of the one under it. At a height of 10 they span 2.0 to
        // 6.2, 4.2 to 7.8 and 6.4 to 9.4, and the trunk ends at 3, inside the lowest.
        float y0 = height * (0.2f + 0.22f * static_cast<float>(i));
        float h = height * (0.42f - 0.06f * static_cast<float>(i));
        float r = height * (0.26f - 0.06f * static_cast<float>(i));
        auto cone = Cone(r, h, 8, greens[i]);
        // Cone is centred on its own middle, so it is raised by half its height. Eight sides are
        // 45 degrees apart, and a turn of 22.5 puts the corners of one tier over the flats of the
        // next.
        m->Append(*cone, Mat4::TRS({0, y0 + h * 0.5f, 0}, Quat::Euler(0, 22.5f * static_cast<float>(i), 0), Vec3::One()));
    }
    m->Finish();
    return m;
}

std::shared_ptr<Mesh> MeshShapes::Bush(float size, uint32_t seed) {
    auto m = Mesh::Create("Bush");
    uint32_t s = seed * 104729u + 3;
    const Color g = Color::RGB255(70, 150, 66);
    for (int i = 0; i < 4; ++i) {
        float a = Rand(s) * 2 * kPi, d = (i == 0 ? 0.0f : 0.35f) * size;
        // Each clump's centre is 0.7 r up and its vertical radius 0.8 r, so it sinks 0.1 r into
        // the ground and leaves no gap below.
        float r = size * (0.45f + Rand(s) * 0.2f);
        AddFacetedBall(*m, {std::cos(a) * d, r * 0.7f, std::sin(a) * d}, {r, r * 0.8f, r}, 7, 5, Shade(g, 0.9f + Rand(s) * 0.25f),
                       s, 0.12f, 0.15f);
    }
    m->Finish();
    return m;
}

std::shared_ptr<Mesh> MeshShapes::Rock(float size, uint32_t seed) {
    auto m = Mesh::Create("Rock");
    // The centre is at 0.3 of the size and the half height is 0.38, so the rock's lowest point is
    // 0.08 of the size below ground.
    AddFacetedBall(*m, {0, size * 0.3f, 0}, {size * 0.5f, size * 0.38f, size * 0.45f}, 7, 5, Color::RGB255(150, 146, 140),
                   seed * 31u + 7, 0.22f, 0.25f);
    m->Finish();
    return m;
}

std::shared_ptr<Mesh> MeshShapes::Building(Vec3 size, Color wall, uint32_t seed) {
    auto m = Mesh::Create("Building");
    uint32_t s = seed * 2654435761u + 11;
    AddBox(*m, {0, size.y * 0.5f, 0}, size, wall);
    AddBox(*m, {0, size.y + 0.3f, 0}, {size.x + 0.4f, 0.6f, size.z + 0.4f}, Shade(wall, 0.75f));
    // This box rests on the roof slab: the slab ends 0.6 above the walls, and the box spans 0.6 to
    // 1.8.
    AddBox(*m, {size.x * 0.2f, size.y + 1.2f, -size.z * 0.15f}, {size.x * 0.25f, 1.2f, size.z * 0.2f}, Shade(wall, 0.6f));
    m->BeginSubMesh();
    const float floorH = 3.2f, winW = 1.5f, winH = 1.7f, bay = 3.0f;
    // The fraction is cut off, and at least one floor is kept. A height of 12 gives 10 / 3.2, so 3
    // floors, the top windows ending at 10.3.
    int floors = std::clamp(static_cast<int>((size.y - 2.0f) / floorH), 1, 60);
    for (int face = 0; face < 4; ++face) {
        float faceW = (face % 2 == 0) ? size.x : size.z;
        int bays = std::clamp(static_cast<int>(faceW / bay), 1, 40);
        // Centres the row of windows on the wall: a wall 10 wide has three bays, at -3, 0 and 3.
        float start = -static_cast<float>(bays - 1) * bay * 0.5f;
        for (int f = 0; f < floors; ++f)
            for (int b = 0; b < bays; ++b) {
                float u = start + static_cast<float>(b) * bay, y = 2.2f + static_cast<float>(f) * floorH;
                float k = 0.8f + Rand(s) * 0.4f;
                Color c = Shade(Color::RGB255(70, 96, 132), k);
                Vec3 out, p0, p1, p2, p3;
                // Windows stand this far off the wall, since panes in the wall's own plane would
                // flicker.
                float off = 0.03f;
                switch (face) {
                    case 0: out = {0, 0, 1}; p0 = {u - winW / 2, y, size.z / 2 + off}; p2 = {u + winW / 2, y + winH, size.z / 2 + off}; break;
                    case 1: out = {1, 0, 0}; p0 = {size.x / 2 + off, y, u - winW / 2}; p2 = {size.x / 2 + off, y + winH, u + winW / 2}; break;
                    case 2: out = {0, 0, -1}; p0 = {u - winW / 2, y, -size.z / 2 - off}; p2 = {u + winW / 2, y + winH, -size.z / 2 - off}; break;
                    default: out = {-1, 0, 0}; p0 = {-size.x / 2 - off, y, u - winW / 2}; p2 = {-size.x / 2 - off, y + winH, u + winW / 2}; break;
                }
                // Only two opposite corners are set per face. The other two take their height from
                // one and their place along the wall from the other, which is X on even faces and
                // Z on odd ones.
                p1 = {p0.x, p2.y, p0.z};
                p3 = face % 2 == 0 ? Vec3{p2.x, p0.y, p0.z} : Vec3{p0.x, p0.y, p2.z};
                Quad(*m, p0, p1, p2, p3, out, c);
            }
    }
    m->Finish();
    return m;
}

std::shared_ptr<Mesh> MeshShapes::Coin(float radius, float thickness) {
    auto m = Mesh::Create("Coin");
    auto outer = Cylinder(radius, thickness, 20, true);
    // The inner disc is thicker than the rim, so it stands out on both faces: by 0.035 each for a
    // thickness of 0.2.
    auto inner = Cylinder(radius * 0.72f, thickness * 1.35f, 20, false);
    // A quarter turn about X lays the cylinder's axis along Z, so the coin stands on its edge.
    Mat4 upright = Rotation({90, 0, 0});
    m->Append(*outer, upright);
    m->Append(*inner, upright, Color(0.92f, 0.92f, 0.92f, 1));
    m->Finish();
    return m;
}

std::shared_ptr<Mesh> MeshShapes::Star(float radius, float thickness) {
    auto m = Mesh::Create("Star");
    const int points = 5;
    float inner = radius * 0.45f, hz = thickness * 0.5f, bulge = radius * 0.22f;
    std::vector<Vec3> rim;
    for (int i = 0; i < points * 2; ++i) {
        // Ten points 36 degrees apart alternate between tip and notch, starting at the top, so one
        // tip points straight up.
        float a = kPi * 0.5f + kPi * static_cast<float>(i) / points;
        float r = i % 2 == 0 ? radius : inner;
        rim.push_back({std::cos(a) * r, std::sin(a) * r, 0});
    }
    // The two centres are pushed out past the rim by the bulge, which gives the faces ridges
    // instead of leaving them flat.
    Vec3 front{0, 0, hz + bulge}, back{0, 0, -hz - bulge};
    for (size_t i = 0; i < rim.size(); ++i) {
        Vec3 a = rim[i], b = rim[(i + 1) % rim.size()];
        Vec3 af = a + Vec3{0, 0, hz}, bf = b + Vec3{0, 0, hz}, ab = a - Vec3{0, 0, hz}, bb = b - Vec3{0, 0, hz};
        Vec3 mid = (a + b) * 0.5f;
        Tri(*m, front, af, bf, Vec3{mid.x, mid.y, 0} * 0.3f + Vec3{0, 0, 1}, Color::White());
        Tri(*m, back, ab, bb, Vec3{mid.x, mid.y, 0} * 0.3f + Vec3{0, 0, -1}, Color::White());
        Quad(*m, af, bf, bb, ab, Vec3{mid.x, mid.y, 0}, Color(0.85f, 0.85f, 0.85f, 1));
    }
    m->Finish();
    return m;
}

std::shared_ptr<Mesh> MeshShapes::Barrier(float length, float height, float depth) {
    auto m = Mesh::Create("Barrier");
    // Rounds to whole blocks near 0.6 long and then stretches them to fit: a length of 2 gives 3
    // blocks of about 0.667. Very short barriers still get one block.
    int blocks = std::max(1, static_cast<int>(std::lround(length / 0.6f)));
    float bw = length / static_cast<float>(blocks);
    for (int i = 0; i < blocks; ++i) {
        Color c = i % 2 ? Color::RGB255(245, 245, 245) : Color::RGB255(222, 44, 40);
        AddBox(*m, {-length * 0.5f + bw * (static_cast<float>(i) + 0.5f), height * 0.5f, 0}, {bw, height, depth}, c);
    }
    m->Finish();
    return m;
}

std::shared_ptr<Mesh> MeshShapes::ArrowSign(float height) {
    auto m = Mesh::Create("ArrowSign");
    const Color post = Color::RGB255(150, 154, 160), board = Color::RGB255(255, 206, 30), ink = Color::RGB255(30, 30, 34);
    for (float x : {-0.7f, 0.7f}) AddTaperedPrism(*m, {x, 0, 0}, {x, height - 0.4f, 0}, 0.06f, 0.06f, 6, post);
    float by = height - 0.45f;
    AddBox(*m, {0, by, 0}, {2.0f, 0.9f, 0.08f}, board);
    // Chevrons on both faces, pointing +X.
    for (float zs : {1.0f, -1.0f}) {
        // The board's face is at 0.04, so the ink sits 0.005 in front of it on either side.
        float z = zs * 0.045f;
        for (float x0 : {-0.55f, -0.05f, 0.45f}) {
            // The notch tipIn lies 0.22 behind tip, the same as the arm's width, so the band stays
            // even. The last chevron ends at x = 0.95, inside the board's edge at 1.
            Vec3 a{x0, by + 0.32f, z}, b{x0 + 0.22f, by + 0.32f, z}, tip{x0 + 0.5f, by, z}, tipIn{x0 + 0.28f, by, z};
            Vec3 c{x0 + 0.22f, by - 0.32f, z}, d{x0, by - 0.32f, z};
            Quad(*m, a, b, tip, tipIn, {0, 0, zs}, ink);
            Quad(*m, tipIn, tip, c, d, {0, 0, zs}, ink);
        }
    }
    m->Finish();
    return m;
}

// ---- objects ----

GameObject* CreateMeshObject(const std::string& name, std::shared_ptr<Mesh> mesh,
                             std::vector<std::shared_ptr<Material>> materials, GameObject* parent) {
    GameObject* go = GameObject::Create(name, parent);
    go->AddComponent<MeshRenderer>(std::move(mesh), std::move(materials));
    return go;
}

GameObject* CreateMeshObject(const std::string& name, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material,
                             GameObject* parent) {
    std::vector<std::shared_ptr<Material>> mats;
    // A null material gives an empty list rather than a list holding a null.
    if (material) mats.push_back(std::move(material));
    return CreateMeshObject(name, std::move(mesh), std::move(mats), parent);
}

GameObject* CreateCarObject(const std::string& name, const CarModel& model, Color paint, GameObject* parent) {
    GameObject* root = GameObject::Create(name, parent);
    CreateMeshObject("Body", model.body, CarModel::BodyMaterials(paint), root);
    static const char* names[4] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
    for (int i = 0; i < 4; ++i) {
        // The four wheels share one mesh and one material, while the body above gets materials of
        // its own.
        GameObject* w = CreateMeshObject(names[i], model.wheel, CarModel::WheelMaterial(), root);
        w->transform().SetLocalPosition(model.wheelPositions[static_cast<size_t>(i)]);
    }
    auto* blob = root->AddComponent<BlobShadow>();
    // The shadow is 25% wider and 15% longer than the car, so it shows around the body.
    blob->size = {model.width * 1.25f, model.length * 1.15f};
    return root;
}

}  // namespace orin
