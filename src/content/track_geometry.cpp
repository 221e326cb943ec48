/*
 * Builds road strips and a few simple solids as triangle data. Loop and Road work out the left
 * edge, right edge and surface normal of successive cross-sections and pass them to FromSections,
 * which stitches neighbouring sections into quads. The resulting Strip then goes to ToCollision,
 * which keeps the driving triangles, or to ToMesh, which also draws the underside. BoxMesh and
 * WheelMesh skip the strip and fill a coloured mesh directly.
 */
#include "content/track_geometry.h"

#include <cmath>

#include "platform/physics/collider.h"
#include "platform/render/mesh.h"

namespace orin::track {

namespace {

// The three lists grow together, so one index addresses position, normal and uv alike; adding to
// one of them alone would shift the others.
uint32_t Add(Strip& s, const Vec3& p, const Vec3& n, const Vec2& t) {
    s.vertices.push_back(p);
    s.normals.push_back(n);
    s.uv.push_back(t);
    return static_cast<uint32_t>(s.vertices.size() - 1);
}

// A quad whose front (clockwise, the renderer's rule) faces `n`.
void Quad(std::vector<uint32_t>& out, const Strip& s, uint32_t a, uint32_t b, uint32_t c, uint32_t d, const Vec3& n) {
    // The corners must come in ring order. If the cross product points away from `n`, swapping b
    // and d reverses the turn and keeps the a-c diagonal, so callers need not care which way round
    // they list them.
    Vec3 f = Vec3::Cross(s.vertices[b] - s.vertices[a], s.vertices[c] - s.vertices[a]);
    if (Vec3::Dot(f, n) < 0) std::swap(b, d);
    out.insert(out.end(), {a, b, c, a, c, d});
}

// Builds a strip from cross-sections: left and right road edges and the surface normal at each.
Strip FromSections(const std::vector<Vec3>& left, const std::vector<Vec3>& right, const std::vector<Vec3>& up,
                   bool closed, float kerb, float thickness, float width) {
    Strip s;
    size_t n = left.size();
    float along = 0;
    // Each list holds one vertex index per section. The kerb and underside lists stay empty when
    // their size is 0, so the loop that builds quads has to test the same conditions before
    // reading them.
    std::vector<uint32_t> L, R, LT, RT, LB, RB;
    for (size_t i = 0; i < n; ++i) {
        if (i > 0) along += Vec3::Distance((left[i] + right[i]) * 0.5f, (left[i - 1] + right[i - 1]) * 0.5f);
        // The texture repeats once per road width: on a road 10 wide, a section 25 along the
        // centre gets v = 2.5. The floor of 0.1 keeps a zero width from dividing by zero.
        float v = along / std::max(0.1f, width);
        Vec3 across = (right[i] - left[i]).Normalized();
        L.push_back(Add(s, left[i], up[i], {0, v}));
        R.push_back(Add(s, right[i], up[i], {1, v}));
        if (kerb > 0) {
            LT.push_back(Add(s, left[i] + up[i] * kerb, across, {0, v}));
            RT.push_back(Add(s, right[i] + up[i] * kerb, -across, {1, v}));
        }
        if (thickness > 0) {
            LB.push_back(Add(s, left[i] - up[i] * thickness, -up[i], {0, v}));
            RB.push_back(Add(s, right[i] - up[i] * thickness, -up[i], {1, v}));
        }
    }
    // A closed strip gets one more segment, joining the last section to the first through the
    // modulo below: 5 sections make 5 segments closed and 4 open.
    size_t segs = closed ? n : n - 1;
    for (size_t i = 0; i < segs; ++i) {
        size_t j = (i + 1) % n;
        Quad(s.indices, s, L[i], L[j], R[j], R[i], up[i]);
        if (kerb > 0) {
            Vec3 across = (right[i] - left[i]).Normalized();
            Quad(s.indices, s, L[i], L[j], LT[j], LT[i], across);   // left kerb faces the road
            Quad(s.indices, s, R[i], R[j], RT[j], RT[i], -across);  // right kerb faces the road
        }
        // The underside goes to the trim list, which ToCollision leaves out, so it is drawn but
        // not driven on.
        if (thickness > 0) Quad(s.trimIndices, s, LB[i], LB[j], RB[j], RB[i], -up[i]);
    }
    return s;
}

}  // namespace

// Both ends are included, so `count` must be at least 2 for the division. With radius 10, a
// quarter of the way round gives y = 10, z = 10, and halfway gives y = 20, z = 0. The side shift
// grows evenly with t, which keeps the exit clear of the entry.
std::vector<Vec3> LoopCentreLine(float radius, float sideShift, int count) {
    std::vector<Vec3> pts;
    for (int i = 0; i < count; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(count - 1);
        float a = t * 2 * kPi;
        pts.push_back({sideShift * t, radius - radius * std::cos(a), radius * std::sin(a)});
    }
    return pts;
}

// Uses segments + 1 sections and an open strip, because the last section has the first one's angle
// but lies `sideShift` away and cannot be joined to it. The normal is straight up at the start and
// straight down at the top of the circle. Edges are offset along X alone, so the road does not
// bank.
Strip Loop(float radius, float width, float sideShift, int segments, float kerb, float thickness) {
    std::vector<Vec3> left, right, up;
    auto line = LoopCentreLine(radius, sideShift, segments + 1);
    for (int i = 0; i <= segments; ++i) {
        float a = static_cast<float>(i) / static_cast<float>(segments) * 2 * kPi;
        Vec3 c = line[static_cast<size_t>(i)];
        Vec3 in{0, std::cos(a), -std::sin(a)};  // towards the loop's axis
        left.push_back(c - Vec3{width * 0.5f, 0, 0});
        right.push_back(c + Vec3{width * 0.5f, 0, 0});
        up.push_back(in);
    }
    return FromSections(left, right, up, false, kerb, thickness, width);
}

Strip Road(const std::vector<Vec3>& centre, float width, bool closed, float kerb) {
    std::vector<Vec3> left, right, up;
    size_t n = centre.size();
    for (size_t i = 0; i < n; ++i) {
        // The direction at a point runs from its previous to its next neighbour, so a corner's
        // section splits the bend: through (0,0,0), (0,0,10), (10,0,10) the middle one faces 45
        // degrees. Open ends use their single neighbour; closed ones wrap round.
        Vec3 prev = i > 0 ? centre[i - 1] : (closed ? centre[n - 1] : centre[i]);
        Vec3 next = i + 1 < n ? centre[i + 1] : (closed ? centre[0] : centre[i]);
        // Height is dropped from the direction so that the cross-section stays level on a slope.
        Vec3 t = Vec3{next.x - prev.x, 0, next.z - prev.z}.Normalized();
        Vec3 side = Vec3::Cross(Vec3::Up(), t).Normalized();  // to the right
        left.push_back(centre[i] - side * (width * 0.5f));
        right.push_back(centre[i] + side * (width * 0.5f));
        up.push_back(Vec3::Up());
    }
    return FromSections(left, right, up, closed, kerb, 0, width);
}

std::vector<Vec3> Stadium(float straight, float radius, float spacing, const Vec3& c) {
    std::vector<Vec3> pts;
    float h = straight * 0.5f;
    auto line = [&](Vec3 a, Vec3 b) {
        // Rounding down makes steps at least `spacing` long, unless the minimum of one point
        // applies: 100 units at spacing 8 give 12 points about 8.33 apart. The end point is left
        // out because the next piece starts with it.
        int n = std::max(1, static_cast<int>(Vec3::Distance(a, b) / spacing));
        for (int i = 0; i < n; ++i) pts.push_back(c + Vec3::LerpUnclamped(a, b, static_cast<float>(i) / n));
    };
    auto arc = [&](Vec3 centre, float from) {
        int n = std::max(4, static_cast<int>(kPi * radius / spacing));
        for (int i = 0; i < n; ++i) {
            float a = from + kPi * static_cast<float>(i) / n;
            pts.push_back(c + centre + Vec3{std::cos(a), 0, -std::sin(a)} * radius);
        }
    };
    // The four pieces run in driving order, each starting where the one before ends. The last arc
    // stops short of the first point, so the list suits Road with `closed` set.
    line({-radius, 0, -h}, {-radius, 0, h});
    arc({0, 0, h}, kPi);
    line({radius, 0, h}, {radius, 0, -h});
    arc({0, 0, -h}, 0);
    return pts;
}

// Underside vertices are copied too, but no collision triangle refers to them.
std::shared_ptr<CollisionMesh> ToCollision(const Strip& s) {
    auto m = std::make_shared<CollisionMesh>();
    m->vertices = s.vertices;
    m->indices = s.indices;
    m->uv = s.uv;
    return m;
}

std::shared_ptr<Mesh> ToMesh(const Strip& s) {
    auto m = Mesh::Create("Road");
    m->vertices = s.vertices;
    m->normals = s.normals;
    m->uv = s.uv;
    m->colors.assign(s.vertices.size(), Color::White());
    m->indices = s.indices;
    // Has to come between the two index runs, as it separates the road from the trim. A strip
    // without thickness still gets the second sub-mesh, with no triangles in it.
    m->BeginSubMesh();
    m->indices.insert(m->indices.end(), s.trimIndices.begin(), s.trimIndices.end());
    m->Finish();
    return m;
}

std::shared_ptr<Mesh> BoxMesh(const Vec3& size, const Color& color, const Vec3& c) {
    auto m = Mesh::Create("Box");
    Vec3 h = size * 0.5f;
    // Turns corner signs into a position: for size (4, 1, 2), P(-1, 1, -1) is the centre plus (-2,
    // 0.5, -1).
    auto P = [&](float x, float y, float z) { return c + Vec3{x * h.x, y * h.y, z * h.z}; };
    // Each face clockwise seen from outside.
    m->AddQuad(P(-1, 1, -1), P(-1, 1, 1), P(1, 1, 1), P(1, 1, -1), color);      // top
    m->AddQuad(P(-1, -1, 1), P(-1, -1, -1), P(1, -1, -1), P(1, -1, 1), color);  // bottom
    m->AddQuad(P(-1, -1, 1), P(1, -1, 1), P(1, 1, 1), P(-1, 1, 1), color);      // front (+Z)
    m->AddQuad(P(1, -1, -1), P(-1, -1, -1), P(-1, 1, -1), P(1, 1, -1), color);  // back
    m->AddQuad(P(1, -1, 1), P(1, -1, -1), P(1, 1, -1), P(1, 1, 1), color);      // right
    m->AddQuad(P(-1, -1, -1), P(-1, -1, 1), P(-1, 1, 1), P(-1, 1, -1), color);  // left
    m->Finish();
    return m;
}

// Goes round in `seg` equal wedges, 20 degrees each for 18, adding one tread quad and a triangle
// on either side per wedge.
std::shared_ptr<Mesh> WheelMesh(float r, float w, int seg) {
    auto m = Mesh::Create("Wheel");
    Color tyre = Color::RGB255(30, 30, 34), rim = Color::RGB255(200, 200, 210);
    float hw = w * 0.5f;
    for (int i = 0; i < seg; ++i) {
        float a0 = 2 * kPi * static_cast<float>(i) / seg, a1 = 2 * kPi * static_cast<float>(i + 1) / seg;
        Vec3 p0{0, std::cos(a0) * r, std::sin(a0) * r}, p1{0, std::cos(a1) * r, std::sin(a1) * r};
        Vec3 L{-hw, 0, 0}, Rr{hw, 0, 0};
        // Tread facing out, then the two side discs.
        Vec3 out = (p0 + p1).Normalized();
        Vec3 a = p0 + L, b = p1 + L, c = p1 + Rr, d = p0 + Rr;
        // The winding is tested against the outward direction, as in Quad, and the corner order
        // reversed when it faces inwards.
        if (Vec3::Dot(Vec3::Cross(b - a, c - a), out) < 0) m->AddQuad(a, d, c, b, tyre);
        else m->AddQuad(a, b, c, d, tyre);
        for (float sx : {-hw, hw}) {
            Vec3 cc{sx, 0, 0}, q0 = p0 + Vec3{sx, 0, 0}, q1 = p1 + Vec3{sx, 0, 0};
            Vec3 n{sx > 0 ? 1.0f : -1.0f, 0, 0};
            if (Vec3::Dot(Vec3::Cross(q0 - cc, q1 - cc), n) < 0) m->AddFlatTriangle(cc, q1, q0, rim);
            else m->AddFlatTriangle(cc, q0, q1, rim);
        }
    }
    m->Finish();
    return m;
}

}  // namespace orin::track
