// The worlds' scenery as the renderer sees it: what stands on its own (culled and simplified
// with its distance) and what is merged into squares of land.
#include <gtest/gtest.h>

#include <set>

#include "content/environments/environment_world.h"
#include "platform/render/mesh_detail.h"
#include "platform/render/render.h"
#include "test_support.h"

using namespace orin;
using orin::testing::SceneTest;

namespace {

// The sunny sea's palms are objects of their own from a few shared shapes (a few draws for all
// of them), and a view from across the sea draws them simpler than up close; merged into the
// land's squares they were drawn in full from anywhere.
TEST_F(SceneTest, SunnyPalmsStandAloneFromSharedShapesAndAreSimplerFromAfar) {
    Application::SetQualityLevel(1);
    Input::SetScreenSize({1280, 720});
    EnvironmentSite site;
    for (int i = 0; i <= 12; ++i) site.path.push_back({0, 0, -300.0f + 50.0f * static_cast<float>(i)});
    site.seed = 5;
    GameObject* root = GameObject::Create("World");
    GameObject* set = BuildEnvironmentScenery(1, site, root);
    ASSERT_TRUE(set);
    set->SetActive(true);

    std::vector<MeshRenderer*> palms;
    std::set<const Mesh*> shapes;
    for (MeshRenderer* r : set->GetComponentsInChildren<MeshRenderer>(true))
        if (r->gameObject()->name == "Palm") {
            palms.push_back(r);
            shapes.insert(r->mesh.get());
        }
    ASSERT_GE(palms.size(), 10u);
    EXPECT_LE(shapes.size(), 3u);

    // Looking at one palm from 20 m and from 900 m.
    MeshRenderer* palm = palms.front();
    const Vec3 at = palm->transform().position();
    GameObject* c = GameObject::Create("Main Camera");
    c->tag = "MainCamera";
    auto* cam = c->AddComponent<Camera>();
    cam->farClipPlane = 5000;
    auto drawnTriangles = [&](float distance) {
        c->transform().SetPosition(at + Vec3{0, 4, -distance});
        c->transform().SetRotation(Quat::LookRotation(at - c->transform().position(), Vec3::Up()));
        Step();
        const auto& views = Engine::Get().GetSystem<RenderSystem>().lastViews();
        EXPECT_FALSE(views.empty());
        size_t least = SIZE_MAX;
        if (views.empty()) return least;
        for (auto* list : {&views.back().opaque, &views.back().faded})
            for (const DrawBatch& b : *list)
                if (b.mesh->name == palm->mesh->name) least = std::min(least, b.mesh->triangleCount());
        return least;
    };
    size_t nearTris = drawnTriangles(20);
    size_t farTris = drawnTriangles(900);
    ASSERT_NE(nearTris, SIZE_MAX);
    ASSERT_NE(farTris, SIZE_MAX);
    EXPECT_LT(farTris * 2, nearTris);
}

}  // namespace
