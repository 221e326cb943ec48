/*
 * Turns simple shapes into vertex-coloured triangles for one render mesh and, where a shape is
 * solid, the same triangles for collision. Boxes, cylinders, spheres and prisms all come down to
 * QuadFacing, Quad and Tri, which settle the winding from a direction. Corners must therefore run
 * round the edge of a face, but either way round will do. Shapes gather until Finish closes the
 * render mesh; Collision copies out the triangles collected so far.
 */
#include "content/pieces/piece_mesh.h"

#include <algorithm>
#include <cmath>

#include "stunt/vehicle_list.h"

namespace orin {

Color ColorFrom(const std::string& hex, Color fallback) {
    Color c;
    return ParseHexColor(hex, c) ? c : fallback;
}

Color ShadeColor(Color c, float k) {
    // Factors above 1 brighten, and the clamp stops a channel at full: 0.95 * 1.08 = 1.026 becomes
    // 1. Alpha is left alone.
    return {std::clamp(c.r * k, 0.0f, 1.0f), std::clamp(c.g * k, 0.0f, 1.0f), std::clamp(c.b * k, 0.0f, 1.0f), c.a};
}

std::shared_ptr<Mesh> PieceMesh::Finish() {
    mesh_->Finish();
    return mesh_;
}

std::shared_ptr<CollisionMesh> PieceMesh::Collision() const { return std::make_shared<CollisionMesh>(col_); }

void PieceMesh::AddCollisionTri(const Vec3& a, const Vec3& b, const Vec3& c) {
    auto base = static_cast<uint32_t>(col_.vertices.size());
    col_.vertices.insert(col_.vertices.end(), {a, b, c});
    col_.indices.insert(col_.indices.end(), {base, base + 1, base + 2});
}

void PieceMesh::AddCollisionQuad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d) {
    // Indices count from the vertices already stored, so this must be read before the insert. With
    // four stored, the quad gets 4, 5, 6 and 4, 6, 7.
    auto base = static_cast<uint32_t>(col_.vertices.size());
    col_.vertices.insert(col_.vertices.end(), {a, b, c, d});
    col_.indices.insert(col_.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void PieceMesh::QuadFacing(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Color col, const Vec3& outward, bool solid) {
    Vec3 n = Vec3::Cross(b - a, c - a);
    // When a, b and c have no area, as where a cylinder's bottom radius is zero and a equals b,
    // the other half of the quad gives the normal.
    if (n.SqrLength() < 1e-14f) n = Vec3::Cross(c - a, d - a);
    // Swapping b and d reverses the winding but keeps the a-c diagonal, so a bent quad folds along
    // the same line.
    if (Vec3::Dot(n, outward) < 0) std::swap(b, d);
    mesh_->AddQuad(a, b, c, d, col);
    if (solid) AddCollisionQuad(a, b, c, d);
}

void PieceMesh::Quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Color col, const Vec3& inside, bool solid) {
    // The direction from `inside` to the quad's middle serves as outward, so `inside` must not lie
    // in the plane of the quad.
    Vec3 mid = (a + b + c + d) * 0.25f;
    QuadFacing(a, b, c, d, col, mid - inside, solid);
}

void PieceMesh::Tri(Vec3 a, Vec3 b, Vec3 c, Color col, const Vec3& outward, bool solid) {
    if (Vec3::Dot(Vec3::Cross(b - a, c - a), outward) < 0) std::swap(b, c);
    mesh_->AddFlatTriangle(a, b, c, col);
    if (solid) AddCollisionTri(a, b, c);
}

void PieceMesh::Sheet(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, Color col) {
    // The corners a, b and c must span an area; with a zero normal both quads would keep the same
    // winding.
    Vec3 n = Vec3::Cross(b - a, c - a);
    QuadFacing(a, b, c, d, col, n);
    QuadFacing(a, b, c, d, ShadeColor(col, 0.85f), -n);
}

void PieceMesh::Box(const Vec3& center, const Vec3& size, Color col, const Quat& rot, bool solid) {
    Box2(center, size, col, col, rot, solid);
}

void PieceMesh::Box2(const Vec3& center, const Vec3& size, Color side, Color top, const Quat& rot, bool solid) {
    Vec3 h = size * 0.5f;
    auto P = [&](float x, float y, float z) { return center + rot * Vec3{x * h.x, y * h.y, z * h.z}; };
    Vec3 up = rot * Vec3::Up();
    // The plain stand-in keeps only the two broad faces of a thin box.
    int keep = -1;  // the thin axis: 0 X, 1 Y, 2 Z
    if (plain_) {
        solid = false;
        Vec3 a{std::fabs(size.x), std::fabs(size.y), std::fabs(size.z)};
        // Ties go to X, then Y. A pane of 1.2 x 0.8 x 0.05 is thin along Z, and 0.05 is within
        // kThin, so the plain build draws its two Z faces and drops the other four. A box thicker
        // than kThin on every axis keeps all six.
        int thin = a.x <= a.y && a.x <= a.z ? 0 : (a.y <= a.z ? 1 : 2);
        if ((thin == 0 ? a.x : thin == 1 ? a.y : a.z) <= kThin) keep = thin;
    }
    // +Y, -Y, +X, -X, +Z, -Z
    if (keep < 0 || keep == 1) {
        QuadFacing(P(-1, 1, -1), P(-1, 1, 1), P(1, 1, 1), P(1, 1, -1), top, up, solid);
        QuadFacing(P(-1, -1, -1), P(1, -1, -1), P(1, -1, 1), P(-1, -1, 1), ShadeColor(side, 0.7f), -up, solid);
    }
    if (keep < 0 || keep == 0) {
        QuadFacing(P(1, -1, -1), P(1, 1, -1), P(1, 1, 1), P(1, -1, 1), side, rot * Vec3::Right(), solid);
        QuadFacing(P(-1, -1, -1), P(-1, -1, 1), P(-1, 1, 1), P(-1, 1, -1), side, rot * Vec3::Left(), solid);
    }
    if (keep < 0 || keep == 2) {
        QuadFacing(P(-1, -1, 1), P(1, -1, 1), P(1, 1, 1), P(-1, 1, 1), ShadeColor(side, 0.92f), rot * Vec3::Forward(), solid);
        QuadFacing(P(-1, -1, -1), P(-1, 1, -1), P(1, 1, -1), P(1, -1, -1), ShadeColor(side, 0.92f), rot * Vec3::Back(), solid);
    }
}

namespace {
// Two unit vectors at right angles to an axis.
void Basis(const Vec3& axis, Vec3& u, Vec3& v) {
    Vec3 a = axis.Normalized();
    // Up cannot serve as reference for a nearly vertical axis, since the cross product would
    // shrink towards zero; Right takes over there.
    Vec3 ref = std::fabs(a.y) < 0.9f ? Vec3::Up() : Vec3::Right();
    u = Vec3::Cross(ref, a).Normalized();
    v = Vec3::Cross(a, u).Normalized();
}
}  // namespace

void PieceMesh::Cylinder(const Vec3& base, const Vec3& axis, float r0, float r1, int segments, Color col, bool caps,
                         bool solid, Color capColor) {
    // At least three segments are needed: with two, d0 and d1 would be opposite and their sum
    // would give no outward direction.
    segments = std::clamp(segments, 3, 64);
    Vec3 u, v;
    Basis(axis, u, v);
    Vec3 top = base + axis;
    Vec3 dir = axis.Normalized();
    // A cap colour with zero alpha, the default, means a slightly lighter shade of the side
    // colour.
    Color cap = capColor.a > 0 ? capColor : ShadeColor(col, 1.08f);
    for (int i = 0; i < segments; ++i) {
        float a0 = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
        float a1 = 2 * kPi * static_cast<float>(i + 1) / static_cast<float>(segments);
        Vec3 d0 = u * std::cos(a0) + v * std::sin(a0), d1 = u * std::cos(a1) + v * std::sin(a1);
        Vec3 mid = (d0 + d1).Normalized();
        QuadFacing(base + d0 * r0, base + d1 * r0, top + d1 * r1, top + d0 * r1, col, mid, solid);
        if (caps) {
            // An end whose radius is practically zero gets no cap, which is how Cone comes to a
            // point.
            if (r1 > 1e-4f) Tri(top, top + d0 * r1, top + d1 * r1, cap, dir, solid);
            if (r0 > 1e-4f) Tri(base, base + d1 * r0, base + d0 * r0, ShadeColor(col, 0.7f), -dir, solid);
        }
    }
}

void PieceMesh::Cone(const Vec3& base, const Vec3& axis, float radius, int segments, Color col) {
    Cylinder(base, axis, radius, 0.0f, segments, col, true);
}

void PieceMesh::Sphere(const Vec3& c, float radius, int segments, int rings, Color col, const Vec3& scale, float jitter,
                       uint32_t seed) {
    segments = std::clamp(segments, 4, 48);
    rings = std::clamp(rings, 2, 32);
    // The random sequence depends on the seed alone and is drawn in a fixed order, so a repeated
    // build gives the same lumps.
    uint32_t s = seed * 2654435761u + 1u;
    auto rnd = [&s]() {
        s = s * 1664525u + 1013904223u;
        return static_cast<float>((s >> 8) & 0xFFFF) / 65535.0f;
    };
    std::vector<Vec3> pts(static_cast<size_t>((rings + 1) * segments));
    for (int r = 0; r <= rings; ++r) {
        float th = kPi * static_cast<float>(r) / static_cast<float>(rings);
        for (int i = 0; i < segments; ++i) {
            float ph = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
            Vec3 d{std::sin(th) * std::cos(ph), std::cos(th), std::sin(th) * std::sin(ph)};
            float k = 1.0f;
            // The radius varies by up to `jitter` either way. The poles are left out because each
            // is a whole row of coinciding points, which separate offsets would pull apart.
            if (jitter > 0 && r > 0 && r < rings) k += (rnd() - 0.5f) * 2 * jitter;
            pts[static_cast<size_t>(r * segments + i)] = c + Vec3::Scale(d * (radius * k), scale);
        }
    }
    for (int r = 0; r < rings; ++r)
        for (int i = 0; i < segments; ++i) {
            int j = (i + 1) % segments;
            Vec3 a = pts[static_cast<size_t>(r * segments + i)], b = pts[static_cast<size_t>(r * segments + j)];
            Vec3 cc = pts[static_cast<size_t>((r + 1) * segments + j)], d = pts[static_cast<size_t>((r + 1) * segments + i)];
            float shade = 0.8f + 0.2f * (1.0f - static_cast<float>(r) / static_cast<float>(rings));
            // At the poles one edge of the quad has no length, so the first and last rings are
            // single triangles.
            if (r == 0) Tri(a, cc, d, ShadeColor(col, shade), (a + cc + d) * (1.0f / 3.0f) - c);
            else if (r == rings - 1) Tri(a, b, cc, ShadeColor(col, shade), (a + b + cc) * (1.0f / 3.0f) - c);
            else Quad(a, b, cc, d, ShadeColor(col, shade), c);
        }
}

void PieceMesh::Prism(const std::vector<Vec2>& outline, float depth, const Vec3& center, Color face, Color side,
                      const Quat& rot, bool solid) {
    size_t n = outline.size();
    if (n < 3) return;
    Vec2 mid{0, 0};
    for (auto& p : outline) mid += p;
    // Both faces are fans around the average of the corners, so the outline must be star-shaped as
    // seen from that point.
    mid = mid / static_cast<float>(n);
    float hz = depth * 0.5f;
    auto P = [&](Vec2 p, float z) { return center + rot * Vec3{p.x, p.y, z}; };
    Vec3 fwd = rot * Vec3::Forward();
    for (size_t i = 0; i < n; ++i) {
        Vec2 a = outline[i], b = outline[(i + 1) % n];
        Tri(P(mid, hz), P(a, hz), P(b, hz), face, fwd, solid);
        Tri(P(mid, -hz), P(b, -hz), P(a, -hz), ShadeColor(face, 0.9f), -fwd, solid);
        Vec2 e = (a + b) * 0.5f - mid;
        QuadFacing(P(a, -hz), P(b, -hz), P(b, hz), P(a, hz), side, rot * Vec3{e.x, e.y, 0}, solid);
    }
}

}  // namespace orin
