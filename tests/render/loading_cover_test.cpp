// What the renderer leaves out on a backend where filling pixels is the cost. While a
// full-screen opaque cover (a loading screen) hides the screen, the cameras under it are not
// drawn, and what the scene will draw is prepared instead: each new mesh and material pair is
// drawn once into a small target, so the first frame after the cover has nothing new. And a
// frame that would come out exactly as the last one is not drawn again.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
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
    void DrawUi(const UiBatch&, const UiDrawPlan& plan, RenderStats&) override {
        covered.push_back(plan.coversScreen);
        ++uiDraws;
    }
    int uiDraws = 0;
    void EndFrame() override {}
    bool ReadPixels(Texture&) override { return false; }
    std::shared_ptr<Texture> CaptureFrame() override { return nullptr; }
    bool HoldsLastFrame() const override { return holds; }
    bool holds = true;  // false: the window lost its picture (drawn into straight, then exposed)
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
        c->tag = "MainCamera";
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
    // (with its levels of detail, made behind the cover too)
    std::set<std::pair<const Mesh*, const Material*>> ball{{sphere.get(), red.get()}};
    for (const MeshDetailLevel& l : sphere->detailLevels) ball.insert({l.mesh.get(), red.get()});
    EXPECT_EQ(views[0].pairs, ball);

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

TEST_F(LoadingCoverTest, AFrameThatWouldRepeatIsNotDrawnAgain) {
    auto box = MeshShapes::Box();
    auto mat = Material::Create(Color::Red());
    GameObject* piece = CreateMeshObject("Piece", box, mat);
    piece->transform().SetPosition({0, 0, 5});
    Color hud = Color::White();
    static Color* hudColour = nullptr;
    hudColour = &hud;
    static bool painter = [] {
        UiBatch::AddPainter(91, [](UiBatch& b) {
            if (hudColour) b.AddQuad({10, 10, 100, 40}, {}, *hudColour, nullptr);
        });
        return true;
    }();
    (void)painter;
    auto& rs = Engine::Get().GetSystem<RenderSystem>();
    FrameViews();

    struct Change {
        const char* what;
        std::function<void()> make;
    };
    const Change changes[] = {
        {"nothing", [] {}},
        {"the piece moves", [&] { piece->transform().SetPosition({0, 0.5f, 5}); }},
        {"its material changes colour", [&] { mat->color = Color::Green(); }},
        {"the camera turns", [&] { Camera::main()->transform().SetEulerAngles({0, 5, 0}); }},
        {"the UI changes", [&] { hud = Color::Yellow(); }},
        {"the mesh is rebuilt", [&] { box->Apply(); }},
    };
    for (const Change& c : changes) {
        FrameViews();  // settle: the same frame again is not drawn
        int64_t skipped = rs.unchangedFrames();
        int uiBefore = backend.uiDraws;
        c.make();
        bool drawn = !FrameViews().empty();
        bool same = std::string(c.what) == "nothing";
        EXPECT_EQ(drawn, !same) << c.what;
        EXPECT_EQ(backend.uiDraws - uiBefore, same ? 0 : 1) << c.what;
        EXPECT_EQ(rs.unchangedFrames() - skipped, same ? 1 : 0) << c.what;
    }
    // Nothing changed, but the backend no longer holds the picture: it is drawn again, once.
    FrameViews();
    backend.holds = false;
    EXPECT_FALSE(FrameViews().empty());
    backend.holds = true;
    EXPECT_TRUE(FrameViews().empty());
    hudColour = nullptr;
}

}  // namespace
