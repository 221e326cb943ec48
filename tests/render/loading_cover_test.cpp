// While a full-screen opaque cover (a loading screen) hides the screen, the cameras under it
// are not drawn, and what the scene will draw is prepared instead: each new mesh and material
// pair is drawn once into a small target, so the first frame after the cover has nothing new.
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "platform/render/render.h"
#include "platform/render/ui_batch.h"
#include "test_support.h"

using namespace orin;
using orin::testing::SceneTest;

namespace {

bool gCover = false;  // the painter below draws the cover while set

struct DrawnView {
    bool toScreen;
    std::set<std::pair<const Mesh*, const Material*>> pairs;
};

class RecordingBackend : public RenderBackend {
public:
    int outputWidth() const override { return 1280; }
    int outputHeight() const override { return 720; }
    void BeginFrame(float) override {}
    void SceneSize(int& w, int& h) const override { w = 1280, h = 720; }
    void DrawView(const SceneView& v, const FrameData&, RenderStats&) override {
        DrawnView d{v.target == nullptr, {}};
        for (auto* list : {&v.opaque, &v.faded, &v.transparent})
            for (const DrawBatch& b : *list) d.pairs.insert({b.mesh, b.material});
        views.push_back(d);
    }
    void DrawUi(const UiBatch&, const UiDrawPlan& plan, RenderStats&) override { covered.push_back(plan.coversScreen); }
    void EndFrame() override {}
    bool ReadPixels(Texture&) override { return false; }
    std::shared_ptr<Texture> CaptureFrame() override { return nullptr; }
    std::vector<DrawnView> views;
    std::vector<bool> covered;
};

class LoadingCoverTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        static bool painter = [] {
            UiBatch::AddPainter(90, [](UiBatch& b) {
                if (gCover) b.AddQuad({0, 0, 1280, 720}, {}, Color(0.1f, 0.1f, 0.2f, 1), nullptr);
            });
            return true;
        }();
        (void)painter;
        RenderBackend::SetActive(&backend);
        Application::SetQualityLevel(1);
        GameObject* c = GameObject::Create("Main Camera");
        c->AddComponent<Camera>();
        c->transform().SetPosition({0, 2, -10});
    }
    void TearDown() override {
        gCover = false;
        RenderBackend::SetActive(nullptr);
        SceneTest::TearDown();
    }
    std::vector<DrawnView> FrameViews() {
        backend.views.clear();
        Step();
        return backend.views;
    }
    RecordingBackend backend;
};

TEST_F(LoadingCoverTest, CoveredFramesPrepareEachNewPieceOnceInsteadOfDrawingTheScreen) {
    auto box = MeshShapes::Box();
    auto red = Material::Create(Color::Red()), blue = Material::Create(Color::Blue());
    for (int i = 0; i < 5; ++i) CreateMeshObject("Red", box, red)->transform().SetPosition({static_cast<float>(i), 0, 0});
    CreateMeshObject("Far away", box, blue)->transform().SetPosition({0, 0, -500});  // behind the camera

    gCover = true;
    auto views = FrameViews();
    ASSERT_EQ(views.size(), 1u);
    EXPECT_FALSE(views[0].toScreen);  // the screen camera is not drawn under the cover
    EXPECT_EQ(views[0].pairs, (std::set<std::pair<const Mesh*, const Material*>>{{box.get(), red.get()}, {box.get(), blue.get()}}));
    EXPECT_TRUE(backend.covered.back());

    // Nothing new: nothing drawn. A piece added while still covered: only it.
    EXPECT_TRUE(FrameViews().empty());
    auto sphere = MeshShapes::Sphere();
    CreateMeshObject("Ball", sphere, red);
    views = FrameViews();
    ASSERT_EQ(views.size(), 1u);
    EXPECT_EQ(views[0].pairs, (std::set<std::pair<const Mesh*, const Material*>>{{sphere.get(), red.get()}}));

    // The cover goes: the screen is drawn as usual.
    gCover = false;
    views = FrameViews();
    ASSERT_EQ(views.size(), 1u);
    EXPECT_TRUE(views[0].toScreen);
    EXPECT_FALSE(backend.covered.back());

    // A new scene prepares its pieces again.
    SceneManager::LoadScene("RenderBench");
    Step();
    gCover = true;
    views = FrameViews();
    ASSERT_EQ(views.size(), 1u);
    EXPECT_FALSE(views[0].toScreen);
    EXPECT_FALSE(views[0].pairs.empty());
}

}  // namespace
