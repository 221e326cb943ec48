// Levels of detail the renderer makes for every mesh: what the grid merge keeps and moves, the
// chain of levels, and which one a view draws at which distance.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/render/mesh_detail.h"
#include "platform/render/render.h"
#include "test_support.h"

using namespace orin;
using orin::testing::SceneTest;

namespace {

// A ball of many small triangles in two sub-meshes (top and bottom halves).
std::shared_ptr<Mesh> TwoPartBall() {
    auto top = MeshShapes::Sphere(1.0f, 32, 24);
    auto m = Mesh::Create("Ball");
    m->Append(*top);
    std::vector<uint32_t> upper, lower;
    for (size_t i = 0; i + 2 < m->indices.size(); i += 3) {
        float y = m->vertices[m->indices[i]].y + m->vertices[m->indices[i + 1]].y + m->vertices[m->indices[i + 2]].y;
        auto& to = y >= 0 ? upper : lower;
        to.insert(to.end(), m->indices.begin() + static_cast<long>(i), m->indices.begin() + static_cast<long>(i) + 3);
    }
    m->indices = upper;
    m->subMeshes = {{0, static_cast<uint32_t>(upper.size())}, {static_cast<uint32_t>(upper.size()), 0}};
    m->indices.insert(m->indices.end(), lower.begin(), lower.end());
    m->Finish();
    return m;
}

TEST(MeshDetail, GridMergeKeepsSubMeshesAndMovesNoVertexPastWhatItReports) {
    auto ball = TwoPartBall();
    ASSERT_EQ(ball->subMeshCount(), 2);
    for (float cell : {0.05f, 0.2f, 0.5f}) {
        float moved = -1;
        auto s = SimplifyByGrid(*ball, cell, &moved);
        ASSERT_TRUE(s) << cell;
        EXPECT_LT(s->triangleCount(), ball->triangleCount()) << cell;
        EXPECT_EQ(s->subMeshCount(), 2) << cell;
        EXPECT_GT(s->GetSubMesh(0).indexCount, 0u);
        EXPECT_GT(s->GetSubMesh(1).indexCount, 0u);
        // A vertex goes to the mean of its cell: never farther than the cell's diagonal.
        EXPECT_GE(moved, 0.0f);
        EXPECT_LE(moved, cell * 1.7321f + 1e-4f) << cell;
        for (const Vec3& p : s->vertices) {
            float r = p.Length();
            EXPECT_LE(r, 1.0f + 1e-4f);
            EXPECT_GE(r, 1.0f - moved - 1e-4f);
        }
        // Every corner keeps the attributes of a vertex it came from; indices stay in range.
        ASSERT_EQ(s->normals.size(), s->vertices.size());
        ASSERT_EQ(s->colors.size(), s->vertices.size());
        for (uint32_t i : s->indices) EXPECT_LT(i, s->vertices.size());
    }
    // A cell smaller than the gaps between vertices merges nothing.
    EXPECT_EQ(SimplifyByGrid(*ball, 1e-4f), nullptr);
    EXPECT_EQ(SimplifyByGrid(*ball, 0.0f), nullptr);
    EXPECT_EQ(SimplifyByGrid(Mesh(), 1.0f), nullptr);
}

TEST(MeshDetail, LevelsGetCoarserAndAreMadeAgainWhenTheMeshChanges) {
    auto ball = TwoPartBall();
    const auto& levels = DetailLevelsOf(*ball);
    ASSERT_GE(levels.size(), 2u);
    size_t tris = ball->triangleCount();
    float error = 0;
    for (const MeshDetailLevel& l : levels) {
        EXPECT_LE(static_cast<float>(l.mesh->triangleCount()), mesh_detail::kMinGain * static_cast<float>(tris));
        EXPECT_GT(l.error, error);
        tris = l.mesh->triangleCount();
        error = l.error;
    }
    // Asked again: the same levels, not made again.
    // (held, so a new level cannot take its address once the mesh changes)
    std::shared_ptr<Mesh> held = levels.front().mesh;
    const Mesh* first = held.get();
    EXPECT_EQ(DetailLevelsOf(*ball).front().mesh.get(), first);

    // Small meshes get none.
    EXPECT_TRUE(DetailLevelsOf(*MeshShapes::Box()).empty());

    // Shapes whose corners lie farther apart than the finest cell still get coarser levels
    // (coins, wheels: drawn by the dozen across a level).
    for (const auto& shape : {MeshShapes::Coin(), MeshShapes::Wheel()}) {
        ASSERT_GE(shape->triangleCount(), mesh_detail::kMinTriangles) << shape->name;
        const auto& own = DetailLevelsOf(*shape);
        ASSERT_FALSE(own.empty()) << shape->name;
        EXPECT_LE(static_cast<float>(own.back().mesh->triangleCount()),
                  mesh_detail::kMinGain * static_cast<float>(shape->triangleCount()))
            << shape->name;
    }

    // A changed mesh gets new levels; one that keeps changing stops getting any.
    ball->vertices[0] = ball->vertices[0] * 0.5f;
    ball->Apply();
    ASSERT_FALSE(DetailLevelsOf(*ball).empty());
    EXPECT_NE(DetailLevelsOf(*ball).front().mesh.get(), first);
    for (int i = 0; i < 3; ++i) {
        ball->Apply();
        DetailLevelsOf(*ball);
    }
    EXPECT_TRUE(DetailLevelsOf(*ball).empty());
}

class MeshDetailSceneTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        Application::SetQualityLevel(1);
        Input::SetScreenSize({1280, 720});
        GameObject* c = GameObject::Create("Main Camera");
        c->tag = "MainCamera";
        cam = c->AddComponent<Camera>();
        cam->farClipPlane = 5000;
        c->transform().SetPosition({0, 0, 0});  // looking along +Z
    }
    // The mesh the view draws for the renderer with material m.
    const Mesh* Drawn(const Material* m) {
        Step();
        const SceneView& v = Engine::Get().GetSystem<RenderSystem>().lastViews().back();
        for (auto* list : {&v.opaque, &v.faded})
            for (const DrawBatch& b : *list)
                if (b.material == m) return b.mesh;
        return nullptr;
    }
    Camera* cam = nullptr;
};

// Near, the whole mesh; farther, coarser levels whose error stays under a pixel there; a
// scaled-up copy switches later; both sub-meshes keep their own materials all the way.
TEST_F(MeshDetailSceneTest, ViewsDrawTheCoarsestLevelThatStaysWithinAPixel) {
    auto ball = TwoPartBall();
    auto a = Material::Create(Color::Red()), b = Material::Create(Color::Blue());
    GameObject* go = CreateMeshObject("Ball", ball, std::vector<std::shared_ptr<Material>>{a, b});
    const float pixelAtOne = 2.0f * std::tan(cam->fieldOfView * kDeg2Rad * 0.5f) / 720.0f;
    size_t lastTris = ball->triangleCount() + 1;
    for (float z : {5.0f, 40.0f, 150.0f, 600.0f, 2500.0f}) {
        go->transform().SetPosition({0, 0, z});
        const Mesh* top = Drawn(a.get());
        const Mesh* bottom = Drawn(b.get());
        ASSERT_TRUE(top) << z;
        EXPECT_EQ(top, bottom) << z;
        float allowed = mesh_detail::kPixelError * pixelAtOne * (z - 1.0f);
        float error = 0;
        for (const MeshDetailLevel& l : ball->detailLevels)
            if (l.mesh.get() == top) error = l.error;
        EXPECT_LE(error, allowed) << z;
        EXPECT_LE(top->triangleCount(), lastTris) << z;
        lastTris = top->triangleCount();
        if (z == 5.0f) {
            EXPECT_EQ(top, ball.get());
        }
    }
    EXPECT_LT(lastTris * 4, ball->triangleCount());

    // Twice the size at the same distance: its error on the screen doubles, so it takes a finer level.
    go->transform().SetPosition({0, 0, 150});
    const Mesh* unscaled = Drawn(a.get());
    go->transform().SetLocalScale(Vec3::One() * 4.0f);
    EXPECT_GT(Drawn(a.get())->triangleCount(), unscaled->triangleCount());
}

// Sun shadow maps take their casters at the coarsest level whose error stays within half a
// shadow-map texel; nearer the camera the shadow area is the same, so the level depends on the
// texel, not on the distance; a caster larger on the map keeps more detail.
TEST_F(MeshDetailSceneTest, ShadowCastersTakeTheLevelWithinHalfAShadowTexel) {
    Application::SetQualityLevel(2);
    GameObject* sun = GameObject::Create("Sun");
    sun->AddComponent<Light>()->transform().SetEulerAngles({50, 30, 0});
    auto ball = TwoPartBall();
    auto a = Material::Create(Color::Red()), b = Material::Create(Color::Blue());
    GameObject* go = CreateMeshObject("Ball", ball, std::vector<std::shared_ptr<Material>>{a, b});
    auto casterOf = [&](float scale) -> const Mesh* {
        go->transform().SetPosition({0, scale, 10});
        go->transform().SetLocalScale(Vec3::One() * scale);
        Step();
        const SceneView& v = Engine::Get().GetSystem<RenderSystem>().lastViews().back();
        if (!v.shadows || v.shadowCasters.empty()) return nullptr;
        const Mesh* m = v.shadowCasters.front().mesh;
        for (const DrawBatch& d : v.shadowCasters) EXPECT_EQ(d.mesh, m);  // both halves alike
        float texel = 2.0f * v.shadowRadius / static_cast<float>(v.shadowMapSize);
        float error = 0;
        for (const MeshDetailLevel& l : ball->detailLevels)
            if (l.mesh.get() == m) error = l.error;
        EXPECT_LE(error * scale, 0.5f * texel + 1e-5f) << scale;
        return m;
    };
    const Mesh* small = casterOf(0.25f);
    ASSERT_TRUE(small);
    EXPECT_LT(small->triangleCount(), ball->triangleCount());  // a small ball: a coarse level casts
    const Mesh* large = casterOf(4.0f);
    ASSERT_TRUE(large);
    EXPECT_GT(large->triangleCount(), small->triangleCount());
}

}  // namespace
