// "RenderBench": 2,000 lit pieces (blocks, ramps, posts, barrels) under a sun with shadows, fog
// and sky, a tenth of them turning, with a full HUD of quads on top. Used by bench/ and by
// `orin-stunts --headless --screenshot x.png --scene RenderBench --frames 300 --frame-report`.
#include <cmath>
#include <memory>

#include "content/dev/render_showcase.h"
#include "platform/engine/engine.h"
#include "platform/render/render.h"

namespace orin::content {

namespace {

// Turns its object around world Y. Scaling by deltaTime makes speed degrees per second, so 45
// gives 0.9 degrees in a 0.02 s frame.
class Turner : public Component {
public:
    float speed = 45;
    void Update() override { transform().Rotate(Vec3{0, speed * Time::deltaTime(), 0}, Space::World); }
};

// Drives the camera slowly along the field so culling, shadows and batching change each frame.
class BenchCamera : public Component {
public:
    // The path comes from the clock alone, not from the last position, so the same time gives the
    // same view. x swings 12 either way, z runs between -24 and -12, and the height stays 16.
    void LateUpdate() override {
        float t = static_cast<float>(Time::time());
        Vec3 p{std::sin(t * 0.2f) * 12.0f, 16.0f, -18.0f + std::sin(t * 0.13f) * 6.0f};
        transform().SetPosition(p);
        transform().LookAt(Vec3{0, 0, 45});
    }
};

class BenchHud : public Component {
public:
    void OnEnable() override {
        Ref<BenchHud> self(this);
        // The painter may outlive this component, so it holds a Ref and draws nothing once the HUD
        // is gone or disabled.
        UiBatch::AddPainter(100, [self](UiBatch& b) {
            if (BenchHud* h = self.get())
                if (h->isActiveAndEnabled()) h->Paint(b);
        });
    }
    // Emits a fixed 67 quads per call, with only sizes and positions moving, so the UI load stays
    // steady. Coordinates run from the top left with y growing down; the bottom groups subtract
    // from s.y.
    void Paint(UiBatch& b) const {
        Vec2 s = Input::screenSize();
        const UiRect full{0, 0, 1, 1};
        const Color panel(0.05f, 0.08f, 0.14f, 0.7f);
        float t = static_cast<float>(Time::time());
        // Top bar: coins, stars, timer, level progress, pause.
        b.AddQuad({0, 0, s.x, 96}, full, Color(0, 0, 0, 0.25f), nullptr);
        for (int i = 0; i < 3; ++i) {
            b.AddQuad({24.0f + 200.0f * static_cast<float>(i), 20, 180, 56}, full, panel, nullptr);
            b.AddQuad({34.0f + 200.0f * static_cast<float>(i), 30, 36, 36}, full, Color::RGB255(255, 204, 30), nullptr);
            for (int d = 0; d < 4; ++d)
                b.AddQuad({84.0f + 200.0f * static_cast<float>(i) + 24.0f * static_cast<float>(d), 34, 18, 28}, full,
                          Color::White(), nullptr);
        }
        b.AddQuad({s.x * 0.5f - 200, 40, 400, 14}, full, panel, nullptr);
        b.AddQuad({s.x * 0.5f - 198, 42, 396 * (0.5f + 0.5f * std::sin(t * 0.3f)), 10}, full,
                  Color::RGB255(90, 220, 90), nullptr);
        b.AddQuad({s.x - 84, 20, 60, 60}, full, Color::RGB255(240, 80, 60), nullptr);
        b.AddQuad({s.x - 68, 32, 10, 36}, full, Color::White(), nullptr);
        b.AddQuad({s.x - 50, 32, 10, 36}, full, Color::White(), nullptr);
        // Speedometer with ticks and needle segments, nitro bar.
        UiRect sp{s.x - 330, s.y - 190, 300, 160};
        b.AddQuad(sp, full, panel, nullptr);
        // Twenty steps of 13.6 make 272, the full width of the bars below, so the ticks span the
        // same range. Every fifth tick is 18 high instead of 10.
        for (int i = 0; i <= 20; ++i)
            b.AddQuad({sp.x + 14 + 13.6f * static_cast<float>(i), sp.y + 20, 3, i % 5 ? 10.0f : 18.0f}, full,
                      Color::White(), nullptr);
        b.AddQuad({sp.x + 14, sp.y + 60, 272 * (0.5f + 0.45f * std::sin(t)), 26}, full, Color::RGB255(255, 196, 20), nullptr);
        b.AddQuad({sp.x + 14, sp.y + 110, 272, 18}, full, Color(1, 1, 1, 0.2f), nullptr);
        b.AddQuad({sp.x + 14, sp.y + 110, 272 * (0.5f + 0.5f * std::cos(t * 0.7f)), 18}, full, Color::RGB255(60, 180, 255), nullptr);
        // Driving controls: arrows, brake, gas, nitro, camera.
        for (int i = 0; i < 2; ++i)
            b.AddQuad({40.0f + 130.0f * static_cast<float>(i), s.y - 150, 110, 110}, full, Color(1, 1, 1, 0.3f), nullptr);
        for (int i = 0; i < 3; ++i)
            b.AddQuad({s.x - 640.0f + 100.0f * static_cast<float>(i), s.y - 130, 86, 86}, full, Color(1, 1, 1, 0.3f), nullptr);
        // Minimap with markers, clipped.
        UiRect mm{24, 120, 200, 200};
        b.AddQuad(mm, full, panel, nullptr);
        b.PushClip(mm);
        // Offsets swing 110 around the centre of a 200-wide map, so markers cross its edges and
        // the clip has something to cut. The first marker has its own colour.
        for (int i = 0; i < 12; ++i)
            b.AddQuad({mm.x + 100 + std::sin(t + static_cast<float>(i)) * 110, mm.y + 100 + std::cos(t * 1.3f + static_cast<float>(i)) * 110, 12, 12},
                      full, i ? Color::RGB255(255, 90, 80) : Color::RGB255(80, 220, 255), nullptr);
        b.PopClip();
    }
};

}  // namespace

void BuildRenderBench() {
    RenderSettings::ApplyEnvironment(EnvironmentLook::Preset("SUNNY"), nullptr);
    GameObject* sunObj = GameObject::Create("Sun");
    auto* sun = sunObj->AddComponent<Light>();
    RenderSettings::ApplyEnvironment(EnvironmentLook::Preset("SUNNY"), sun);

    GameObject* camObj = GameObject::Create("Main Camera");
    camObj->tag = "MainCamera";
    auto* cam = camObj->AddComponent<Camera>();
    cam->fieldOfView = 60;
    cam->farClipPlane = 600;
    // Called by hand so the camera has its place before the first frame.
    camObj->AddComponent<BenchCamera>()->LateUpdate();
    camObj->AddComponent<BenchHud>();

    auto ground = CreateMeshObject("Ground", MeshShapes::Plane(800, 800, 4, 4), Material::Create(Color::RGB255(122, 192, 88)));
    ground->GetComponent<MeshRenderer>()->castShadows = false;

    std::shared_ptr<Mesh> meshes[4] = {MeshShapes::Box({2, 2, 2}), MeshShapes::Wedge({2, 1.2f, 3}),
                                       MeshShapes::Cylinder(0.6f, 2.4f, 10, false), MeshShapes::Box({0.6f, 3, 0.6f})};
    const Color colors[8] = {Color::RGB255(255, 138, 36), Color::RGB255(230, 56, 48),  Color::RGB255(40, 110, 230),
                             Color::RGB255(255, 220, 40), Color::RGB255(170, 90, 230), Color::RGB255(245, 245, 245),
                             Color::RGB255(60, 190, 120), Color::RGB255(90, 200, 255)};
    std::shared_ptr<Material> mats[8];
    for (int i = 0; i < 8; ++i) {
        mats[i] = Material::Create(colors[i], "Bench" + std::to_string(i));
        mats[i]->specular = 0.3f;
    }
    // 50 x 40 pieces, 3 m apart, in front of the camera.
    int n = 0;
    for (int z = 0; z < 40; ++z)
        for (int x = 0; x < 50; ++x, ++n) {
            // Kind and colour are tied together: both depend on x + z modulo 4, so each of the
            // eight materials meets just one mesh, and the field holds eight mesh and material
            // pairs of 250 pieces each. Changing either formula changes how much can be batched.
            int kind = (x * 7 + z * 3) % 4;
            GameObject* go = CreateMeshObject("Piece", meshes[kind], mats[(x + z * 5) % 8]);
            // Meshes are centred on their origin, so the wedge, cylinder and post are raised by
            // half their heights of 1.2, 2.4 and 3.
            float h = kind == 1 ? 0.6f : kind == 3 ? 1.5f : 1.2f;
            // Subtracting 24.5 centres the 50 columns on x = 0, from -73.5 to 73.5; z runs from 0
            // to 117.
            go->transform().SetPosition({(static_cast<float>(x) - 24.5f) * 3.0f, h, static_cast<float>(z) * 3.0f});
            go->transform().SetEulerAngles({0, static_cast<float>((x * 37 + z * 11) % 360), 0});
            // With 50 pieces per row, n % 10 picks x = 0, 10, 20, 30 and 40 in each row, 200
            // pieces in all. Speeds run from 30 to 90: n = 10 gives 10 % 7 = 3, so 60 degrees per
            // second.
            if (n % 10 == 0) go->AddComponent<Turner>()->speed = 30.0f + static_cast<float>(n % 7) * 10.0f;
        }
}

}  // namespace orin::content

ORIN_SCENE("RenderBench") { orin::content::BuildRenderBench(); }
