// Pictures from the GL backend on an offscreen (EGL surfaceless, software) context. Skipped where
// no such context opens. The PNGs are kept beside the test binary for a person to look at.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>

#include "content/dev/render_showcase.h"
#include "platform/engine/host.h"
#include "platform/render/render.h"
#include "test_support.h"

using namespace orin;
using orin::testing::SceneTest;

namespace {

std::filesystem::path ArtefactDir() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::current_path() : exe.parent_path();
}

struct Rgb {
    int r, g, b;
};
Rgb Px(const Texture& t, int x, int y) {
    Color c = t.GetPixel(x, y);
    return {static_cast<int>(std::lround(c.r * 255)), static_cast<int>(std::lround(c.g * 255)),
            static_cast<int>(std::lround(c.b * 255))};
}
float Luma(Rgb c) { return (0.3f * static_cast<float>(c.r) + 0.59f * static_cast<float>(c.g) + 0.11f * static_cast<float>(c.b)) / 255.0f; }
::testing::AssertionResult Near(Rgb got, Rgb want, int tol) {
    if (std::abs(got.r - want.r) <= tol && std::abs(got.g - want.g) <= tol && std::abs(got.b - want.b) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << got.r << "," << got.g << "," << got.b << ") want (" << want.r
                                         << "," << want.g << "," << want.b << ") +-" << tol;
}

class ScreenshotTest : public SceneTest {
protected:
    static constexpr int W = 640, H = 360;
    void SetUp() override {
        SceneTest::SetUp();
        host = CreateHost("offscreen");
        HostConfig cfg;
        cfg.width = W;
        cfg.height = H;
        if (!host || !host->Open(cfg)) {
            host.reset();
            GTEST_SKIP() << "no EGL surfaceless context on this machine";
        }
        Application::SetQualityLevel(2);
    }
    void TearDown() override {
        if (host) host->Close();
        host.reset();
        SceneTest::TearDown();
    }
    std::shared_ptr<Texture> Shot(const std::string& file) {
        auto frame = RenderBackend::Active()->CaptureFrame();
        EXPECT_TRUE(frame);
        if (frame) frame->SavePNG(ArtefactDir() / file);
        return frame;
    }
    Camera* MakeCamera(const Vec3& pos, const Vec3& lookAt) {
        GameObject* c = GameObject::Create("Main Camera");
        c->tag = "MainCamera";
        Camera* cam = c->AddComponent<Camera>();
        c->transform().SetPosition(pos);
        c->transform().LookAt(lookAt);
        return cam;
    }
    std::unique_ptr<Host> host;
};

// Every mesh kind, sky, fog, sun and UI quads in one picture, plus pixels whose colour is known.
TEST_F(ScreenshotTest, SceneWithEveryMeshKindFogSkyAndUi) {
    Light* sun = GameObject::Create("Sun")->AddComponent<Light>();
    RenderSettings::ApplyEnvironment(EnvironmentLook::Preset("SUNNY"), sun);
    RenderSettings::skybox->clouds = 0;  // keep the sky a plain gradient where it is sampled
    Camera* cam = MakeCamera({0, 3, -14}, {0, 3, 0});
    cam->fieldOfView = 60;

    auto white = Material::Create(Color::White());
    CreateMeshObject("Ground", MeshShapes::Plane(400, 400, 2, 2), Material::Create(Color::RGB255(120, 190, 90)))
        ->GetComponent<MeshRenderer>()->castShadows = false;
    struct Piece {
        std::shared_ptr<Mesh> mesh;
        Vec3 pos;
        Color color;
    };
    CarModel car = MeshShapes::Car();
    const Piece pieces[] = {
        {MeshShapes::Box({1.5f, 1.5f, 1.5f}), {-7, 0.75f, 4}, Color::RGB255(230, 60, 50)},
        {MeshShapes::Wedge({2, 1.2f, 3}), {-4.5f, 0.6f, 4}, Color::RGB255(255, 140, 40)},
        {MeshShapes::Cylinder(0.6f, 1.6f, 16), {-2.5f, 0.8f, 4}, Color::RGB255(40, 110, 230)},
        {MeshShapes::Cone(0.5f, 1.2f, 12), {-1, 0.6f, 3}, Color::RGB255(255, 110, 20)},
        {MeshShapes::Sphere(0.8f, 16, 10), {1, 0.8f, 4}, Color::RGB255(255, 220, 40)},
        {MeshShapes::TorusSegment(2.2f, 0.25f, 300, 40, 8, 1.0f), {4, 0, 6}, Color::RGB255(80, 200, 255)},
        {MeshShapes::LoopRoad(3, 2.5f, 0.3f, 200, 32, 0), {8, 0, 6}, Color::White()},
        {MeshShapes::PalmTree(5, 2), {-9, 0, 9}, Color::White()},
        {MeshShapes::PineTree(4), {-6, 0, 10}, Color::White()},
        {MeshShapes::Rock(1.2f, 3), {3, 0, 2}, Color::White()},
        {MeshShapes::Bush(1.0f, 1), {5, 0, 1}, Color::White()},
        {MeshShapes::Building({6, 14, 6}, Color::RGB255(230, 220, 200), 1), {12, 0, 20}, Color::White()},
        {MeshShapes::Coin(0.5f, 0.12f), {-3, 2.6f, 2}, Color::RGB255(255, 204, 40)},
        {MeshShapes::Star(0.6f, 0.2f), {-1.5f, 2.6f, 2}, Color::RGB255(120, 220, 255)},
        {MeshShapes::Barrier(3, 0.8f, 0.5f), {0, 0, 0}, Color::White()},
        {MeshShapes::ArrowSign(2.2f), {6, 0, 3}, Color::White()},
        {MeshShapes::Road(40, 6, 2), {0, 0.01f, -6}, Color::White()},
    };
    for (const Piece& p : pieces)
        CreateMeshObject(p.mesh->name, p.mesh, Material::Create(p.color))->transform().SetPosition(p.pos);
    GameObject* carObj = CreateCarObject("Car", car, Color::RGB255(220, 40, 40));
    carObj->transform().SetPosition({1.5f, 0, -2});
    carObj->transform().SetEulerAngles({0, 30, 0});
    // A far white tower deep in fog next to a near one: fog pulls the far one to the fog colour.
    auto fogless = Material::Unlit(Color::White());
    CreateMeshObject("NearTower", MeshShapes::Box({2, 20, 1}), fogless)->transform().SetPosition({-16, 10, 20});
    CreateMeshObject("FarTower", MeshShapes::Box({60, 200, 1}), fogless)->transform().SetPosition({60, 100, 600});

    // A winding check: a cube whose camera-facing side is green and far side magenta, unlit.
    // Culling the wrong faces would show magenta.
    auto cube = Mesh::Create("Faces");
    cube->Append(*MeshShapes::Box({1.2f, 1.2f, 1.2f}));
    for (size_t i = 0; i < cube->vertices.size(); ++i)
        cube->colors[i] = cube->normals[i].z < -0.5f ? Color::Green() : cube->normals[i].z > 0.5f ? Color(1, 0, 1, 1) : Color::Gray();
    cube->Finish();
    auto flat = Material::Unlit(Color::White());
    flat->fog = false;
    CreateMeshObject("WindingCube", cube, flat)->transform().SetPosition({0, 5.4f, -4});

    // UI quads on top: an opaque red square, a clipped one, a half-transparent panel.
    // A picture in the UI: row 0 of the texture shows at the top.
    auto quadrants = std::make_shared<Texture>(2, 2);
    quadrants->linearFilter = false;
    quadrants->SetPixel(0, 0, Color::RGB255(255, 255, 0));
    quadrants->SetPixel(1, 0, Color::RGB255(0, 255, 255));
    quadrants->SetPixel(0, 1, Color::RGB255(255, 0, 255));
    quadrants->SetPixel(1, 1, Color::RGB255(255, 255, 255));
    quadrants->Apply();
    struct Hud : Component {};
    Ref<Hud> hud(GameObject::Create("Hud")->AddComponent<Hud>());
    UiBatch::AddPainter(50, [hud, quadrants](UiBatch& b) {
        if (!hud) return;
        b.AddQuad({120, 10, 40, 40}, {0, 0, 1, 1}, Color::White(), quadrants.get());
        b.AddQuad({10, 10, 40, 40}, {0, 0, 1, 1}, Color::Red(), nullptr);
        b.PushClip({70, 10, 20, 40});
        b.AddQuad({60, 10, 40, 40}, {0, 0, 1, 1}, Color::Blue(), nullptr);
        b.PopClip();
        b.AddQuad({W - 110.0f, H - 60.0f, 100, 50}, {0, 0, 1, 1}, Color(0, 0, 0, 0.5f), nullptr);
    });

    Step(3);
    auto shot = Shot("render_screenshot.png");
    ASSERT_TRUE(shot);
    ASSERT_EQ(shot->width(), W);

    // Not blank: many distinct colours across the picture.
    std::set<int> colours;
    for (int y = 0; y < H; y += 4)
        for (int x = 0; x < W; x += 4) {
            Rgb c = Px(*shot, x, y);
            colours.insert((c.r / 8) << 10 | (c.g / 8) << 5 | (c.b / 8));
        }
    EXPECT_GT(colours.size(), 200u);

    // UI: exact colours, the clip rectangle honoured, blending over the scene.
    EXPECT_TRUE(Near(Px(*shot, 30, 30), {255, 0, 0}, 1));
    EXPECT_TRUE(Near(Px(*shot, 80, 30), {0, 0, 255}, 1));     // inside the clip
    EXPECT_FALSE(Near(Px(*shot, 64, 30), {0, 0, 255}, 40));   // left of the clip: scene
    EXPECT_TRUE(Near(Px(*shot, 130, 20), {255, 255, 0}, 1));
    EXPECT_TRUE(Near(Px(*shot, 150, 20), {0, 255, 255}, 1));
    EXPECT_TRUE(Near(Px(*shot, 130, 40), {255, 0, 255}, 1));
    Rgb under = Px(*shot, W - 60, H - 35);
    EXPECT_LT(Luma(under), 0.5f);
    // Winding: the near face of the cube is green.
    Vec3 cubeOnScreen = cam->WorldToScreenPoint({0, 5.4f, -4.6f}, {static_cast<float>(W), static_cast<float>(H)});
    EXPECT_TRUE(Near(Px(*shot, static_cast<int>(cubeOnScreen.x), static_cast<int>(cubeOnScreen.y)), {0, 255, 0}, 2));
    // Sky near the top of the picture matches the sky's own colour in that direction.
    Vec3 o, d;
    cam->ScreenPointToRay({W / 2.0f, 4}, {static_cast<float>(W), static_cast<float>(H)}, o, d);
    Color expect = RenderSettings::skybox->Sample(d, -sun->direction());
    Rgb sky = Px(*shot, W / 2, 4);
    EXPECT_TRUE(Near(sky, {static_cast<int>(expect.r * 255), static_cast<int>(expect.g * 255), static_cast<int>(expect.b * 255)}, 12));
    EXPECT_GT(sky.b, sky.r);  // a blue day sky
    // Fog: the far tower is close to the fog colour, the near one stays white.
    Vec3 farPt = cam->WorldToScreenPoint({60, 30, 599}, {static_cast<float>(W), static_cast<float>(H)});
    Vec3 nearPt = cam->WorldToScreenPoint({-16, 12, 19.4f}, {static_cast<float>(W), static_cast<float>(H)});
    Color fc = RenderSettings::fogColor;
    Rgb far = Px(*shot, static_cast<int>(farPt.x), static_cast<int>(farPt.y));
    EXPECT_TRUE(Near(far, {static_cast<int>(fc.r * 255), static_cast<int>(fc.g * 255), static_cast<int>(fc.b * 255)}, 30));
    Rgb nearTower = Px(*shot, static_cast<int>(nearPt.x), static_cast<int>(nearPt.y));
    EXPECT_GT(Luma(nearTower), 0.9f);
    // Sun light: the ground in front of the camera is lit green, brighter than a shadowed
    // underside would be, and not washed out.
    Rgb ground = Px(*shot, W / 2, H - 10);
    EXPECT_GT(ground.g, ground.r);
    EXPECT_GT(ground.g, ground.b);
    EXPECT_GT(Luma(ground), 0.45f);
    EXPECT_LT(Luma(ground), 0.97f);
    GameObject::Destroy(hud.get());
}

// A lit pillar's top (facing the sun) is brighter than a side turned away, and at High quality
// the sun's shadow darkens the ground beside it; Medium draws no shadow map.
TEST_F(ScreenshotTest, SunLightsAndShadows) {
    Light* sun = GameObject::Create("Sun")->AddComponent<Light>();
    sun->transform().SetEulerAngles({60, 90, 0});  // high, shining toward +X
    sun->shadowStrength = 1.0f;
    RenderSettings::fog = false;
    Camera* cam = MakeCamera({0, 6, -8}, {0, 0, 0});
    auto grey = Material::Create(Color::RGB255(150, 150, 150));
    grey->specular = 0;
    CreateMeshObject("Ground", MeshShapes::Plane(60, 60), grey)->GetComponent<MeshRenderer>()->castShadows = false;
    CreateMeshObject("Pillar", MeshShapes::Box({1, 3, 1}), grey)->transform().SetPosition({0, 1.5f, 0});
    Step(2);
    auto shot = Shot("render_shadow.png");
    ASSERT_TRUE(shot);
    Vec2 sz{static_cast<float>(W), static_cast<float>(H)};
    auto at = [&](const Texture& t, Vec3 p) {
        Vec3 s = cam->WorldToScreenPoint(p, sz);
        return Px(t, static_cast<int>(s.x), static_cast<int>(s.y));
    };
    Rgb top = at(*shot, {0, 3, 0}), front = at(*shot, {0, 1.5f, -0.5f});
    EXPECT_GT(Luma(top), Luma(front) + 0.1f);
    // The shadow (1.7 m long toward +X) against the same ground on the sunny side.
    Rgb shaded = at(*shot, {1.2f, 0, 0}), lit = at(*shot, {-1.2f, 0, 0});
    EXPECT_LT(Luma(lit), 0.97f);  // not clipped, so the comparison means something
    EXPECT_LT(Luma(shaded), Luma(lit) - 0.15f);
    Application::SetQualityLevel(1);
    Step(1);
    auto flat = Shot("render_noshadow.png");
    EXPECT_NEAR(Luma(at(*flat, {1.2f, 0, 0})), Luma(lit), 0.03f);
}

// A camera drawing into a render target: its pixels can be read back (for saving a painted car)
// and shown on a material in the main view.
TEST_F(ScreenshotTest, RenderTargetReadBackAndUse) {
    RenderSettings::fog = false;
    auto rt = std::make_shared<Texture>(64, 32);
    rt->isRenderTarget = true;
    GameObject* rc = GameObject::Create("RtCam");
    Camera* rtCam = rc->AddComponent<Camera>();
    rtCam->targetTexture = rt.get();
    rtCam->clearFlags = CameraClear::SolidColor;
    rtCam->backgroundColor = Color::RGB255(0, 0, 255);
    rc->transform().SetPosition({100, 0, -5});
    // The upper left quarter of the target sees an orange unlit board.
    auto orange = Material::Unlit(Color::RGB255(255, 128, 0));
    orange->fog = false;
    CreateMeshObject("Board", MeshShapes::Box({40, 40, 1}), orange)->transform().SetPosition({100 - 20.0f, 20.0f, 5});

    Camera* cam = MakeCamera({0, 0, -5}, {0, 0, 0});
    cam->clearFlags = CameraClear::SolidColor;
    cam->backgroundColor = Color::Black();
    auto screen = Material::Unlit(Color::White());
    screen->mainTexture = rt;
    screen->fog = false;
    auto quad = Mesh::Create("Screen");
    quad->AddQuad({-3, -1.5f, 0}, {-3, 1.5f, 0}, {3, 1.5f, 0}, {3, -1.5f, 0}, Color::White(), {0, 0}, {1, 1});
    quad->Finish();
    CreateMeshObject("Screen", quad, screen);
    Step(2);
    auto& rs = Engine::Get().GetSystem<RenderSystem>();
    ASSERT_TRUE(rs.ReadPixels(*rt));
    rt->SavePNG(ArtefactDir() / "render_target.png");
    // Read back with row 0 at the top, as every other picture.
    EXPECT_TRUE(Near(Px(*rt, 10, 4), {255, 128, 0}, 2));
    EXPECT_TRUE(Near(Px(*rt, 10, 28), {0, 0, 255}, 2));
    EXPECT_TRUE(Near(Px(*rt, 54, 4), {0, 0, 255}, 2));
    auto shot = Shot("render_target_shown.png");
    Vec2 sz{static_cast<float>(W), static_cast<float>(H)};
    auto at = [&](Vec3 p) {
        Vec3 s = cam->WorldToScreenPoint(p, sz);
        return Px(*shot, static_cast<int>(s.x), static_cast<int>(s.y));
    };
    // Shown upright on the screen quad: orange top left only.
    EXPECT_TRUE(Near(at({-2, 1, 0}), {255, 128, 0}, 3));
    EXPECT_TRUE(Near(at({-2, -1, 0}), {0, 0, 255}, 3));
    EXPECT_TRUE(Near(at({2, 1, 0}), {0, 0, 255}, 3));
}

// A colour mask: the material's colour tints the picture only where the mask is white; a change
// to one rectangle of the picture uploads that rectangle and shows at once.
TEST_F(ScreenshotTest, AColourMaskTintsOnlyWhereSetAndAStrokeShowsAtOnce) {
    RenderSettings::fog = false;
    Camera* cam = MakeCamera({0, 0, -5}, {0, 0, 0});
    cam->clearFlags = CameraClear::SolidColor;
    cam->backgroundColor = Color::Black();
    auto picture = Texture::Create(64, 32, Color::White());
    auto mask = Texture::Create(64, 32, Color::White());
    for (int y = 0; y < 32; ++y)
        for (int x = 32; x < 64; ++x) {
            picture->SetPixel(x, y, Color::RGB255(0, 255, 0));  // right half: a green "decal"
            mask->SetPixel(x, y, Color::Black());
        }
    picture->mipmaps = false;
    mask->mipmaps = false;
    picture->Apply();
    mask->Apply();
    auto m = Material::Unlit(Color::RGB255(255, 0, 0));
    m->fog = false;
    m->mainTexture = picture;
    m->colorMask = mask;
    auto quad = Mesh::Create("Board");
    quad->AddQuad({-3, -1.5f, 0}, {-3, 1.5f, 0}, {3, 1.5f, 0}, {3, -1.5f, 0}, Color::White(), {0, 0}, {1, 1});
    quad->Finish();
    CreateMeshObject("Board", quad, m);
    Step(2);
    Vec2 sz{static_cast<float>(W), static_cast<float>(H)};
    auto at = [&](const std::shared_ptr<Texture>& shot, Vec3 p) {
        Vec3 s = cam->WorldToScreenPoint(p, sz);
        return Px(*shot, static_cast<int>(s.x), static_cast<int>(s.y));
    };
    auto first = Shot("render_color_mask.png");
    EXPECT_TRUE(Near(at(first, {-2, 0.5f, 0}), {255, 0, 0}, 3));  // white picture, tinted red
    EXPECT_TRUE(Near(at(first, {2, 0.5f, 0}), {0, 255, 0}, 3));   // the decal keeps its green
    // A blue stroke in the top left quarter of the picture, cut out of the mask.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            picture->SetPixel(x, y, Color::RGB255(0, 0, 255));
            mask->SetPixel(x, y, Color::Black());
        }
    picture->ApplyRect(0, 0, 16, 16);
    mask->ApplyRect(0, 0, 16, 16);
    Step(1);
    auto second = Shot("render_color_mask_stroke.png");
    EXPECT_TRUE(Near(at(second, {-2.6f, 1.1f, 0}), {0, 0, 255}, 3));
    EXPECT_TRUE(Near(at(second, {-2, -0.8f, 0}), {255, 0, 0}, 3));
    EXPECT_TRUE(Near(at(second, {2, 0.5f, 0}), {0, 255, 0}, 3));
}

// A scene drawn at a lower resolution is stretched over the whole frame under a sharp UI.
TEST_F(ScreenshotTest, LowerResolutionSceneFillsTheFrame) {
    RenderSettings::fog = false;
    Camera* cam = MakeCamera({0, 0, -5}, {0, 0, 0});
    cam->clearFlags = CameraClear::SolidColor;
    cam->backgroundColor = Color::RGB255(0, 0, 255);
    auto green = Material::Unlit(Color::RGB255(0, 255, 0));
    CreateMeshObject("Left", MeshShapes::Box({10, 10, 1}), green)->transform().SetPosition({-5.0f, 0, 0});
    struct Hud : Component {};
    Ref<Hud> hud(GameObject::Create("Hud")->AddComponent<Hud>());
    UiBatch::AddPainter(60, [hud](UiBatch& b) {
        if (hud) b.AddQuad({W - 20.0f, H - 20.0f, 20, 20}, {0, 0, 1, 1}, Color::Red(), nullptr);
    });
    auto& rs = Engine::Get().GetSystem<RenderSystem>();
    rs.resolutionScaleOverride = 0.5f;
    Step(2);
    auto shot = Shot("render_half_resolution.png");
    rs.resolutionScaleOverride = -1;
    ASSERT_TRUE(shot);
    EXPECT_TRUE(Near(Px(*shot, 5, H / 2), {0, 255, 0}, 2));           // left edge: the box
    EXPECT_TRUE(Near(Px(*shot, W - 5, 5), {0, 0, 255}, 2));           // top right: clear colour
    EXPECT_TRUE(Near(Px(*shot, W / 4, H - 3), {0, 255, 0}, 2));       // reaches the bottom row
    EXPECT_TRUE(Near(Px(*shot, W - 1, H - 1), {255, 0, 0}, 1));       // UI at full size, on top
    EXPECT_TRUE(Near(Px(*shot, W - 21, H - 1), {0, 0, 255}, 2));      // and only where drawn
    GameObject::Destroy(hud.get());
}

// At Medium, pieces with small triangles get their fog per vertex and large ones (the ground)
// keep it per pixel: both match the fog worked out for the depth of the pixel.
TEST_F(ScreenshotTest, FogPerVertexOnSmallTrianglesAndPerPixelOnLargeOnes) {
    Application::SetQualityLevel(1);
    const Color fog = Color::RGB255(40, 60, 200);
    RenderSettings::fog = true;
    RenderSettings::fogMode = FogMode::ExponentialSquared;
    RenderSettings::fogDensity = 0.01f;
    RenderSettings::fogColor = fog;
    const float eye = 2.0f;
    Camera* cam = MakeCamera({0, eye, 0}, {0, eye, 10});
    cam->clearFlags = CameraClear::SolidColor;
    cam->backgroundColor = fog;
    cam->farClipPlane = 2000;
    auto white = Material::Unlit(Color::White());
    CreateMeshObject("Ground", MeshShapes::Plane(1200, 1200, 1, 1), white);  // two huge triangles
    GameObject* block = CreateMeshObject("Block", MeshShapes::Box({4, 4, 1}), white);
    block->transform().SetPosition({-3, eye, 150.5f});
    Step(2);
    auto shot = Shot("render_fog_per_vertex.png");
    ASSERT_TRUE(shot);
    auto expect = [&](float depth) {
        float f = std::exp(-(0.01f * depth) * (0.01f * depth));
        auto ch = [&](float c) { return static_cast<int>(std::lround((c + (1 - c) * f) * 255)); };
        return Rgb{ch(fog.r), ch(fog.g), ch(fog.b)};
    };
    // The block's face, 150 m ahead, left of the centre.
    const float tanHalf = std::tan(cam->fieldOfView * kDeg2Rad * 0.5f);
    int bx = static_cast<int>(W / 2 - 3.0f / 150.0f / tanHalf * (H / 2.0f));
    EXPECT_TRUE(Near(Px(*shot, bx, H / 2), expect(150), 3));
    // The ground at rows whose depth is known from the eye height.
    for (float depth : {30.0f, 100.0f, 220.0f}) {
        float below = eye / depth / tanHalf * (H / 2.0f);  // pixels under the horizon
        int y = static_cast<int>(std::lround(H / 2.0f + below - 0.5f));
        float rowDepth = eye / ((static_cast<float>(y) + 0.5f - H / 2.0f) / (H / 2.0f) * tanHalf);
        EXPECT_TRUE(Near(Px(*shot, W / 2 + 40, y), expect(rowDepth), 3)) << depth;
    }

    // The same two in one mesh: its small triangles go per vertex and its huge ones per pixel,
    // in two draws of the one batch (every triangle once), and the picture is the same.
    GameObject::Destroy(block);
    for (MeshRenderer* r : MeshRenderer::All())
        if (r->gameObject()->name == "Ground") GameObject::Destroy(r->gameObject());
    auto both = Mesh::Create("GroundAndBlock");
    both->Append(*MeshShapes::Plane(1200, 1200, 1, 1));
    both->Append(*MeshShapes::Box({4, 4, 1}), Mat4::TRS({-3, eye, 150.5f}, Quat::Identity(), Vec3::One()));
    both->Finish();
    CreateMeshObject("Both", both, white);
    Step(2);
    EXPECT_EQ(Engine::Get().currentFrame().drawCalls, 2);
    EXPECT_EQ(Engine::Get().currentFrame().triangles, static_cast<int64_t>(both->triangleCount()));
    auto merged = Shot("render_fog_per_vertex_one_mesh.png");
    ASSERT_TRUE(merged);
    EXPECT_TRUE(Near(Px(*merged, bx, H / 2), expect(150), 3));
    for (float depth : {30.0f, 100.0f, 220.0f}) {
        float below = eye / depth / tanHalf * (H / 2.0f);
        int y = static_cast<int>(std::lround(H / 2.0f + below - 0.5f));
        float rowDepth = eye / ((static_cast<float>(y) + 0.5f - H / 2.0f) / (H / 2.0f) * tanHalf);
        EXPECT_TRUE(Near(Px(*merged, W / 2 + 40, y), expect(rowDepth), 3)) << depth;
    }
}

// Lamps light the pieces their reach meets, each piece with its own lamps' colours (a piece
// under the second lamp alone is lit by that lamp, not the first), nothing out of reach; the
// rain's veil mixes the scene, sky colour included, toward its colour as a layer over it would.
TEST_F(ScreenshotTest, LampsLightWhatTheyReachAndTheVeilMixesTheScene) {
    Application::SetQualityLevel(1);
    RenderSettings::fog = false;
    RenderSettings::ambientIntensity = 1.0f;
    Camera* cam = MakeCamera({0, 2, -12}, {0, 2, 0});
    cam->clearFlags = CameraClear::SolidColor;
    cam->backgroundColor = Color::RGB255(20, 20, 20);
    auto grey = Material::Create(Color::RGB255(120, 120, 120));
    grey->specular = 0;
    const Vec3 spots[3] = {{-5, 2, 0}, {0, 2, 0}, {5, 2, 0}};  // under the red lamp, none, the green one
    for (const Vec3& p : spots) CreateMeshObject("Block", MeshShapes::Box({3, 3, 1}), grey)->transform().SetPosition(p);
    auto lamp = [](const Vec3& p, Color c) {
        GameObject* go = GameObject::Create("Lamp");
        go->transform().SetPosition(p);
        auto* l = go->AddComponent<Light>();
        l->type = LightType::Point;
        l->color = c;
        l->intensity = 2;
        l->range = 4;
    };
    lamp({-5, 2, -1.6f}, Color::Red());
    lamp({5, 2, -1.6f}, Color::Green());
    Step(2);
    auto lit = Shot("render_lamps.png");
    ASSERT_TRUE(lit);
    Vec2 sz{static_cast<float>(W), static_cast<float>(H)};
    auto at = [&](const Texture& t, Vec3 p) {
        Vec3 s = cam->WorldToScreenPoint(p, sz);
        return Px(t, static_cast<int>(s.x), static_cast<int>(s.y));
    };
    Rgb plain = at(*lit, {0, 2, -0.5f}), red = at(*lit, {-5, 2, -0.5f}), green = at(*lit, {5, 2, -0.5f});
    EXPECT_TRUE(Near(red, {red.r, plain.g, plain.b}, 3)) << "the red lamp adds red only";
    EXPECT_GT(red.r, plain.r + 30);
    EXPECT_TRUE(Near(green, {plain.r, green.g, plain.b}, 3)) << "the green lamp's piece takes the green lamp";
    EXPECT_GT(green.g, plain.g + 30);

    const Color veil{0.2f, 0.3f, 0.9f, 0.4f};
    RenderSettings::veil = veil;
    Step(2);
    auto wet = Shot("render_veil.png");
    ASSERT_TRUE(wet);
    auto mixed = [&](Rgb c) {
        auto ch = [&](int v, float to) { return static_cast<int>(std::lround(static_cast<float>(v) + (to * 255 - static_cast<float>(v)) * veil.a)); };
        return Rgb{ch(c.r, veil.r), ch(c.g, veil.g), ch(c.b, veil.b)};
    };
    EXPECT_TRUE(Near(at(*wet, {0, 2, -0.5f}), mixed(plain), 3));
    EXPECT_TRUE(Near(at(*wet, {-5, 2, -0.5f}), mixed(red), 3));
    EXPECT_TRUE(Near(Px(*wet, 4, 4), mixed(Px(*lit, 4, 4)), 3)) << "the background too";
}

// Behind a dialog's dim layer the backend keeps one picture of the world and UI under it: the
// world moving there holds still (the camera is not drawn), a changed colour under the layer is
// drawn again, and once the layer goes the world shows as it is.
TEST_F(ScreenshotTest, DialogBackdropIsKeptWhileItsContentStaysTheSame) {
    RenderSettings::fog = false;
    Camera* cam = MakeCamera({0, 0, -5}, {0, 0, 0});
    cam->clearFlags = CameraClear::SolidColor;
    cam->backgroundColor = Color::RGB255(0, 0, 255);
    GameObject* box = CreateMeshObject("Box", MeshShapes::Box({4, 4, 1}), Material::Unlit(Color::RGB255(0, 255, 0)));
    box->transform().SetPosition({-3, 0, 0});
    struct Dialog : Component {
        Color under = Color::Red();
        bool open = true;
    };
    Ref<Dialog> dialog(GameObject::Create("Dialog")->AddComponent<Dialog>());
    UiBatch::AddPainter(60, [dialog](UiBatch& b) {
        if (!dialog) return;
        b.AddQuad({W - 60.0f, 0, 60, 60}, {0, 0, 1, 1}, dialog->under, nullptr);
        if (!dialog->open) return;
        b.AddQuad({0, 0, W, H}, {0, 0, 1, 1}, Color(0, 0, 0, 0.6f), nullptr);
        b.AddQuad({W / 2.0f - 40, H / 2.0f - 40, 80, 80}, {0, 0, 1, 1}, Color::White(), nullptr);
    });
    auto& rs = Engine::Get().GetSystem<RenderSystem>();
    auto screenViews = [&] {
        int n = 0;
        for (const SceneView& v : rs.lastViews()) n += v.target == nullptr;
        return n;
    };
    const int boxX = W / 2 - 110;  // the box's left part on the screen, away from the card
    Step(2);
    auto first = Shot("render_dialog_backdrop.png");
    ASSERT_TRUE(first);
    EXPECT_TRUE(Near(Px(*first, boxX, H / 2), {0, 102, 0}, 3));        // the box, dimmed
    EXPECT_TRUE(Near(Px(*first, W - 30, 30), {102, 0, 0}, 3));          // the button under the layer
    EXPECT_TRUE(Near(Px(*first, W / 2, H / 2), {255, 255, 255}, 1));    // the card over it

    // The world moves under the same backdrop: drawn once more (the backdrop two frames running
    // is kept then), and from then on held still.
    box->transform().SetPosition({3, 0, 0});
    Step();
    EXPECT_EQ(screenViews(), 1);
    auto kept = Shot("render_dialog_backdrop_kept.png");
    ASSERT_TRUE(kept);
    EXPECT_TRUE(Near(Px(*kept, boxX, H / 2), {0, 0, 102}, 3));         // the box has gone right
    box->transform().SetPosition({-3, 0, 0});
    Step();
    EXPECT_EQ(screenViews(), 0);
    auto held = Shot("render_dialog_backdrop_held.png");
    ASSERT_TRUE(held);
    for (int y : {20, H / 2, H - 20})
        for (int x : {20, boxX, W - 30, W / 2})
            EXPECT_TRUE(Near(Px(*held, x, y), Px(*kept, x, y), 0)) << x << "," << y;

    // A colour under the layer changes: drawn again, the world as it is now.
    dialog->under = Color(1, 1, 0, 1);
    Step();
    auto redrawn = Shot("render_dialog_backdrop_redrawn.png");
    ASSERT_TRUE(redrawn);
    EXPECT_EQ(screenViews(), 1);
    EXPECT_TRUE(Near(Px(*redrawn, W - 30, 30), {102, 102, 0}, 3));
    EXPECT_TRUE(Near(Px(*redrawn, boxX, H / 2), {0, 102, 0}, 3));      // the box is back left

    dialog->open = false;
    box->transform().SetPosition({3, 0, 0});
    Step();
    auto closed = Shot("render_dialog_closed.png");
    ASSERT_TRUE(closed);
    EXPECT_TRUE(Near(Px(*closed, boxX, H / 2), {0, 0, 255}, 2));
    EXPECT_TRUE(Near(Px(*closed, W / 2 + 110, H / 2), {0, 255, 0}, 2));
    GameObject::Destroy(dialog.get());
}

// Each sky preset draws its own sky: night dark with stars, day skies bright.
TEST_F(ScreenshotTest, SkyPresetsSwitch) {
    Light* sun = GameObject::Create("Sun")->AddComponent<Light>();
    Camera* cam = MakeCamera({0, 2, 0}, {0, 12, 20});
    (void)cam;
    struct Case {
        const char* name;
        float minLuma, maxLuma;
    };
    for (const Case& c : {Case{"SUNNY", 0.45f, 1.0f}, Case{"NIGHT", 0.0f, 0.2f}, Case{"MOUNTAINS", 0.4f, 1.0f},
                          Case{"CITY", 0.35f, 1.0f}, Case{"DESSERT", 0.45f, 1.0f}}) {
        SCOPED_TRACE(c.name);
        RenderSettings::ApplyEnvironment(EnvironmentLook::Preset(c.name), sun);
        Step(2);
        auto shot = Shot(std::string("render_sky_") + c.name + ".png");
        ASSERT_TRUE(shot);
        float sum = 0;
        for (int x = 0; x < W; x += 8) sum += Luma(Px(*shot, x, H / 4));
        float mean = sum / (W / 8);
        EXPECT_GE(mean, c.minLuma);
        EXPECT_LE(mean, c.maxLuma);
    }
}

// The developer showcase (what `orin-stunts --scene RenderShowcase` shows) renders in full.
TEST_F(ScreenshotTest, ShowcaseRenders) {
    content::BuildRenderShowcase("SUNNY", false);
    Step(30);
    auto shot = Shot("render_showcase.png");
    ASSERT_TRUE(shot);
    std::set<int> colours;
    for (int y = 0; y < H; y += 3)
        for (int x = 0; x < W; x += 3) {
            Rgb c = Px(*shot, x, y);
            colours.insert((c.r / 8) << 10 | (c.g / 8) << 5 | (c.b / 8));
        }
    EXPECT_GT(colours.size(), 300u);
    EXPECT_GT(Engine::Get().currentFrame().drawCalls, 50);
    EXPECT_GT(Engine::Get().currentFrame().triangles, 10000);
}

}  // namespace
