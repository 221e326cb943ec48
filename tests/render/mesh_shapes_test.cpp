/*
 * Builds meshes with the MeshShapes generators and checks their geometry straight from the vertex,
 * normal and index arrays, with no scene or camera. A table of named factories feeds one broad
 * test of the rules a mesh has to keep, and the tests after it measure what single shapes promise,
 * such as volumes, car proportions and the side a road faces. Corner order matters throughout:
 * face directions are cross products of triangle edges, so a triangle listed the wrong way round
 * points inward.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/render/mesh_shapes.h"

using namespace orin;

namespace {

// Holds a factory and not a finished mesh, so building waits until the test loop has put the name
// in its trace.
struct Shape {
    std::string name;
    std::function<std::shared_ptr<Mesh>()> make;
};

// A generator gets the well-formedness checks only through an entry here. The cylinder and the car
// appear twice because their options (smooth or faceted, with or without spoiler) change the mesh.
std::vector<Shape> AllShapes() {
    return {
        {"Box", [] { return MeshShapes::Box({2, 3, 4}); }},
        {"Wedge", [] { return MeshShapes::Wedge({2, 3, 4}); }},
        {"CylinderSmooth", [] { return MeshShapes::Cylinder(1, 2, 24, true); }},
        {"CylinderFaceted", [] { return MeshShapes::Cylinder(1, 2, 7, false); }},
        {"Cone", [] { return MeshShapes::Cone(1, 2, 12); }},
        {"Sphere", [] { return MeshShapes::Sphere(1.5f, 20, 12); }},
        {"Plane", [] { return MeshShapes::Plane(10, 6, 5, 3); }},
        {"TorusSegment", [] { return MeshShapes::TorusSegment(8, 0.5f, 270, 40, 10, 3); }},
        {"LoopRoad", [] { return MeshShapes::LoopRoad(8, 6, 0.5f, 360, 48, 8); }},
        {"Road", [] { return MeshShapes::Road(30, 9, 3); }},
        {"CarBody", [] { return MeshShapes::Car().body; }},
        {"CarBodySpoiler", [] { return MeshShapes::Car(CarStyle{.spoiler = 0.3f}).body; }},
        {"Wheel", [] { return MeshShapes::Wheel(0.36f, 0.26f, 20); }},
        {"PalmTree", [] { return MeshShapes::PalmTree(7, 3); }},
        {"PineTree", [] { return MeshShapes::PineTree(6); }},
        {"Bush", [] { return MeshShapes::Bush(1.2f, 2); }},
        {"Rock", [] { return MeshShapes::Rock(1.5f, 4); }},
        {"Building", [] { return MeshShapes::Building({12, 30, 10}, Color::White(), 5); }},
        {"Coin", [] { return MeshShapes::Coin(0.5f, 0.12f); }},
        {"Star", [] { return MeshShapes::Star(0.6f, 0.2f); }},
        {"Barrier", [] { return MeshShapes::Barrier(3, 0.8f, 0.5f); }},
        {"ArrowSign", [] { return MeshShapes::ArrowSign(2.2f); }},
    };
}

// tri is the place of the triangle's first index in the index list, not a triangle number, so
// callers step by 3. The result is not normalised: its length is twice the triangle's area, and
// its direction follows the corner order. Corners (0,0,0), (0,1,0), (1,0,0) give (0,0,-1).
Vec3 FaceNormal(const Mesh& m, size_t tri) {
    const Vec3& a = m.vertices[m.indices[tri]];
    const Vec3& b = m.vertices[m.indices[tri + 1]];
    const Vec3& c = m.vertices[m.indices[tri + 2]];
    return Vec3::Cross(b - a, c - a);
}

}  // namespace

// Every generator: well-formed streams, unit normals, indices in range, winding that agrees
// with the normals (so the front faces the GL backend keeps are the outside ones), sub-mesh
// ranges that cover the index list, bounds around every vertex.
TEST(MeshShapes, EveryShapeIsWellFormed) {
    for (const Shape& s : AllShapes()) {
        SCOPED_TRACE(s.name);
        auto m = s.make();
        // These checks are fatal because the loops below index the normals by vertex number and
        // the vertices by index value; a mismatch has to end the test before those reads.
        ASSERT_TRUE(m);
        ASSERT_GT(m->triangleCount(), 0u);
        ASSERT_EQ(m->indices.size() % 3, 0u);
        ASSERT_EQ(m->normals.size(), m->vertices.size());
        ASSERT_EQ(m->uv.size(), m->vertices.size());
        ASSERT_EQ(m->colors.size(), m->vertices.size());
        for (uint32_t i : m->indices) ASSERT_LT(i, m->vertices.size());
        for (size_t i = 0; i < m->vertices.size(); ++i) {
            const Vec3& p = m->vertices[i];
            ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
            EXPECT_NEAR(m->normals[i].Length(), 1.0f, 1e-3f) << "vertex " << i;
            // Widened by 1e-4 on each side, so rounding does not fail a vertex that lies right on
            // the face of the bounds.
            Vec3 lo = m->bounds.min() - Vec3{1e-4f, 1e-4f, 1e-4f}, hi = m->bounds.max() + Vec3{1e-4f, 1e-4f, 1e-4f};
            ASSERT_TRUE(p.x >= lo.x && p.y >= lo.y && p.z >= lo.z && p.x <= hi.x && p.y <= hi.y && p.z <= hi.z);
        }
        int disagreeing = 0, counted = 0;
        for (size_t t = 0; t + 2 < m->indices.size(); t += 3) {
            Vec3 fn = FaceNormal(*m, t);
            if (fn.Length() < 1e-6f) continue;  // sliver at a pole or a leaf tip
            // On smooth shapes the three corner normals differ, so their sum gives the side the
            // triangle should face. Only the sign of the dot product counts, so neither vector
            // needs unit length; a right angle (0) counts as disagreeing.
            Vec3 vn = m->normals[m->indices[t]] + m->normals[m->indices[t + 1]] + m->normals[m->indices[t + 2]];
            ++counted;
            if (Vec3::Dot(fn, vn) <= 0) ++disagreeing;
        }
        EXPECT_EQ(disagreeing, 0) << "of " << counted << " triangles wind against their normals";
        uint32_t covered = 0;
        for (int i = 0; i < m->subMeshCount(); ++i) {
            SubMesh sm = m->GetSubMesh(i);
            // Each range has to start where the one before it ended: {0, 36} then {36, 12} passes
            // and leaves covered at 48. A gap or an overlap fails here, a missing tail fails after
            // the loop.
            EXPECT_EQ(sm.firstIndex, covered);
            EXPECT_EQ(sm.indexCount % 3, 0u);
            covered += sm.indexCount;
        }
        EXPECT_EQ(covered, m->indices.size());
    }
}

// Closed solids enclose the volume they should, with every face pointing out (a face turned
// inward would subtract from the total).
TEST(MeshShapes, ClosedSolidsEncloseTheirVolume) {
    const double pi = 3.14159265358979;
    // Area of a regular n-gon inscribed in a circle of radius r, as n triangles of r * r * sin(2 *
    // pi / n) / 2. The round solids are really prisms, so the circle's area would be too large:
    // for n = 6 and r = 0.5 this gives 0.650 against 0.785.
    auto prismArea = [&](int n, double r) { return 0.5 * n * r * r * std::sin(2 * pi / n); };
    struct Case {
        const char* name;
        std::shared_ptr<Mesh> mesh;
        double volume;
        double tolerance;  // relative
    };
    // Flat-faced solids match their formulas, so their tolerance only takes up float rounding. The
    // sphere and the bent tube are compared with the curved ideal that their facets cut short,
    // hence 2% and 1%.
    const Case cases[] = {
        {"Box", MeshShapes::Box({2, 3, 4}), 24.0, 1e-5},
        {"Wedge", MeshShapes::Wedge({2, 3, 4}), 12.0, 1e-5},
        {"Cylinder", MeshShapes::Cylinder(1, 2, 32, true), prismArea(32, 1) * 2, 1e-4},
        {"FacetedCylinder", MeshShapes::Cylinder(0.5f, 3, 6, false), prismArea(6, 0.5) * 3, 1e-4},
        {"Cone", MeshShapes::Cone(1, 3, 16), prismArea(16, 1) * 3 / 3, 1e-4},
        {"Sphere", MeshShapes::Sphere(2, 48, 32), 4.0 / 3.0 * pi * 8, 0.02},
        // A tube bent over 180 degrees: cross-section times centre-line length.
        {"TorusSegment", MeshShapes::TorusSegment(10, 0.5f, 180, 96, 24), prismArea(24, 0.5) * pi * 10, 0.01},
        {"Barrier", MeshShapes::Barrier(3, 0.8f, 0.5f), 3 * 0.8 * 0.5, 1e-4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        double v = c.mesh->EnclosedVolume();
        EXPECT_NEAR(v, c.volume, c.volume * c.tolerance);
    }
}

// Measures the car against the same CarStyle it was built from, so other default sizes do not
// break the test.
TEST(MeshShapes, CarHasFourWheelsOnTheGroundAndPaintableBody) {
    CarStyle style;
    CarModel car = MeshShapes::Car(style);
    ASSERT_TRUE(car.body && car.wheel);
    EXPECT_EQ(car.body->subMeshCount(), 4);  // paint, glass, trim, lamps
    for (int i = 0; i < 4; ++i) EXPECT_GT(car.body->GetSubMesh(i).indexCount, 0u) << "sub-mesh " << i;
    for (const Vec3& w : car.wheelPositions) {
        EXPECT_FLOAT_EQ(w.y, style.wheelRadius);  // wheels touch y = 0
        EXPECT_LT(std::fabs(w.x), style.width * 0.5f + 0.05f);
    }
    // Left and right mirror each other; front ahead of rear by the wheelbase.
    EXPECT_FLOAT_EQ(car.wheelPositions[0].x, -car.wheelPositions[1].x);
    // Wheels 0 and 1 are the front pair and 2 is a rear one, so this also pins the order of
    // wheelPositions.
    EXPECT_FLOAT_EQ(car.wheelPositions[0].z - car.wheelPositions[2].z, style.wheelBase);
    EXPECT_NEAR(car.body->bounds.max().y, style.height, 0.05f);
    EXPECT_NEAR(car.body->bounds.extents.z * 2, style.length, 0.2f);
    // The paint has texture coordinates spread over the body for customisation pictures.
    SubMesh paint = car.body->GetSubMesh(0);
    // Starting at the opposite ends makes an empty paint range fail both checks below.
    float umin = 1, umax = 0;
    for (uint32_t i = paint.firstIndex; i < paint.firstIndex + paint.indexCount; ++i) {
        umin = std::min(umin, car.body->uv[car.body->indices[i]].x);
        umax = std::max(umax, car.body->uv[car.body->indices[i]].x);
    }
    EXPECT_LT(umin, 0.05f);
    EXPECT_GT(umax, 0.95f);
    // The wheel spins around X: it is round in Y-Z and as wide as asked in X.
    EXPECT_NEAR(car.wheel->bounds.extents.y, style.wheelRadius, 1e-3f);
    // Looser than in Y: a rim of straight segments reaches its full radius only where a vertex
    // lies on the axis.
    EXPECT_NEAR(car.wheel->bounds.extents.z, style.wheelRadius, 0.02f);
    EXPECT_NEAR(car.wheel->bounds.extents.x, style.wheelWidth * 0.5f, 0.02f);
}

TEST(MeshShapes, AppendKeepsFacesOutwardUnderMirroringAndStretch) {
    auto box = MeshShapes::Box({1, 1, 1});
    struct Case {
        Vec3 scale;
        double volume;
    };
    // The expected volume is the product of the scales without its sign. One negative scale turns
    // the corner order inside out, so Append has to make up for it; two, as in (-2, -3, 1), cancel
    // and leave the order right.
    for (const Case& c : {Case{{2, 1, 1}, 2.0}, Case{{-1, 1, 1}, 1.0}, Case{{-2, -3, 1}, 6.0}}) {
        Mesh m;
        m.Append(*box, Mat4::TRS({5, 0, 0}, Quat::Euler(0, 30, 0), c.scale));
        m.Finish();
        EXPECT_NEAR(m.EnclosedVolume(), c.volume, 1e-4) << c.scale.x << "," << c.scale.y;
        // A stretch also changes the length of transformed normals, so they have to come out at
        // unit length again.
        for (const Vec3& n : m.normals) EXPECT_NEAR(n.Length(), 1.0f, 1e-4f);
    }
}

TEST(MeshShapes, FinishDropsTrianglesPointingPastTheVertices) {
    Mesh m;
    m.AddFlatTriangle({0, 0, 0}, {0, 1, 0}, {1, 0, 0});
    // With the stray index the list becomes 0, 1, 2, 0, 1, 99, 2. There are only three vertices,
    // so 99 points past them, and the last 2 starts a triangle that has no other corners.
    m.indices.insert(m.indices.end(), {0, 1, 99});  // a bad triangle
    m.indices.push_back(2);                          // and a stray index
    m.Finish();
    EXPECT_EQ(m.indices, (std::vector<uint32_t>{0, 1, 2}));
    EXPECT_EQ(m.subMeshCount(), 1);
}

TEST(MeshShapes, LoopRoadSurfaceFacesTheLoopCentre) {
    // The car drives on the inside of the loop: road faces (sub-mesh 0) point at the circle's centre.
    const float r = 8;
    auto m = MeshShapes::LoopRoad(r, 6, 0.5f, 360, 64, 0);
    SubMesh road = m->GetSubMesh(0);
    int upward = 0, total = 0;
    for (uint32_t i = road.firstIndex; i + 2 < road.firstIndex + road.indexCount; i += 3) {
        Vec3 a = m->vertices[m->indices[i]];
        Vec3 n = FaceNormal(*m, i).Normalized();
        // The loop stands in the Y-Z plane with its centre at height r. X is zeroed on both sides,
        // so points across the road's width are measured to the loop's axis and not to one point
        // on it.
        Vec3 toCentre = Vec3{0, r, 0} - Vec3{0, a.y, a.z};
        if (toCentre.Length() < 1e-3f) continue;
        ++total;
        // 0.9 allows about 26 degrees between the two directions, well above the 5.6 degrees that
        // each of the 64 segments turns.
        if (Vec3::Dot(n, toCentre.Normalized()) > 0.9f) ++upward;
    }
    // Without this, a road whose faces were all skipped would pass the next check as 0 == 0.
    EXPECT_GT(total, 0);
    EXPECT_EQ(upward, total);
}
