// The renderer's scene side without a GPU: culling, batching, ordering, shadows set-up, the
// environment, the UI batch and the frame record. (Pictures are checked in screenshot_test.)
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/render/blob_shadow.h"
#include "platform/render/render.h"
#include "test_support.h"

using namespace orin;
using orin::testing::SceneTest;

namespace {

// Gives each test the same small world: a camera at (0, 2, -10) looking along +Z, a shared box and
// a shared red material. Tests place pieces, run a frame and then read the views and instance data
// the RenderSystem kept from it. Distances from the camera are therefore 10 m more than a piece's
// z.
class RenderSystemTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        // Level 2 draws sun shadow maps and level 1 does not; the shadow tests switch between
        // them.
        Application::SetQualityLevel(2);
        Input::SetScreenSize({1280, 720});
        GameObject* c = GameObject::Create("Main Camera");
        c->tag = "MainCamera";
        cam = c->AddComponent<Camera>();
        c->transform().SetPosition({0, 2, -10});  // looking along +Z
        box = MeshShapes::Box();
        red = Material::Create(Color::Red());
    }
    // Left out, material and mesh fall back to the shared ones, which lets pieces merge into one
    // batch. Tests that find a piece by its material have to pass a separate one.
    MeshRenderer* Place(const Vec3& p, std::shared_ptr<Material> m = nullptr, std::shared_ptr<Mesh> mesh = nullptr) {
        GameObject* go = CreateMeshObject("Piece", mesh ? mesh : box, m ? m : red);
        go->transform().SetPosition(p);
        return go->GetComponent<MeshRenderer>();
    }
    // Runs a whole frame on every call, so changes made to the scene beforehand show up. The
    // result refers to the renderer's own data: read what you need from it before the next frame.
    const SceneView& MainView() {
        Step();
        const auto& views = Engine::Get().GetSystem<RenderSystem>().lastViews();
        EXPECT_FALSE(views.empty());
        return views.back();
    }
    // Counts drawn instances and not batches, since one batch can hold many pieces. A box has a
    // single sub-mesh, so for boxes this is the number of pieces; a car body counts once per
    // sub-mesh.
    static uint32_t Instances(const std::vector<DrawBatch>& batches) {
        uint32_t n = 0;
        for (auto& b : batches) n += b.instanceCount;
        return n;
    }
    Camera* cam = nullptr;
    std::shared_ptr<Mesh> box;
    std::shared_ptr<Material> red;
};

TEST_F(RenderSystemTest, FrustumCullingKeepsOnlyWhatTheCameraSees) {
    struct Case {
        Vec3 position;
        bool visible;
    };
    const Case cases[] = {
        {{0, 2, 10}, true},        // straight ahead
        {{0, 2, -20}, false},      // behind
        {{0, 2, 2000}, false},     // past the far plane
        {{60, 2, 10}, false},      // far off to the side
        {{8, 2, 10}, true},        // inside the edge of the view
        {{0, 2, -9.0f}, true},     // the near plane cuts through it
    };
    std::vector<MeshRenderer*> rs;
    for (const Case& c : cases) rs.push_back(Place(c.position, Material::Create(Color::White())));
    const SceneView& v = MainView();
    auto& instances = Engine::Get().GetSystem<RenderSystem>().lastFrameData().instances;
    for (size_t i = 0; i < std::size(cases); ++i) {
        bool found = false;
        for (const DrawBatch& b : v.opaque)
            for (uint32_t k = 0; k < b.instanceCount; ++k) {
                // Elements 12 to 14 of the model matrix are its translation. A piece is recognised
                // by the exact position it was placed at, so no two cases may share one.
                const float* m = instances[b.firstInstance + k].model;
                if (Vec3(m[12], m[13], m[14]) == cases[i].position) found = true;
            }
        EXPECT_EQ(found, cases[i].visible) << "case " << i;
    }
}

// Where the fog hides everything, pieces are skipped; those in its last stretch are drawn in
// the fading pass; unfogged materials, landscape-sized pieces and a fog-free view keep all.
TEST_F(RenderSystemTest, FogLimitsHowFarPiecesAreDrawn) {
    enum Where { Opaque, Faded, Transparent, Skipped };
    struct Case {
        float z;
        bool fogOn;
        const char* kind;  // "plain", "unfogged", "glass", "landscape"
        Where expected;
    };
    RenderSettings::fogMode = FogMode::ExponentialSquared;
    RenderSettings::fogDensity = 0.01f;  // fading from about 186 m to 263 m
    // Distance runs from the camera at z = -10, so z = 182 is 192 m away and already in the fade
    // that starts at 186 m, although 182 alone would fall short of it. The landscape box is 2000 m
    // long and reaches from z = -500 to 1500, so it surrounds the camera while its centre lies
    // beyond the fog.
    const Case cases[] = {
        {100, true, "plain", Opaque},         {220, true, "plain", Faded},
        {182, true, "plain", Faded},          {500, true, "plain", Skipped},
        {500, true, "unfogged", Opaque},      {500, true, "glass", Skipped},
        {200, true, "glass", Transparent},    {500, true, "landscape", Opaque},
        {500, false, "plain", Opaque},        {220, false, "plain", Opaque},
    };
    // Keeps the far plane out of the result: a piece at 500 m can then be skipped only because of
    // the fog.
    cam->farClipPlane = 2000;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        RenderSettings::fog = c.fogOn;
        std::string kind = c.kind;
        std::shared_ptr<Material> m = Material::Create(Color::White());
        if (kind == "unfogged") m->fog = false;
        if (kind == "glass") m = Material::Transparent(Color(1, 1, 1, 0.5f));
        MeshRenderer* r = Place({0, 2, c.z}, m);
        if (kind == "landscape") r->transform().SetLocalScale({2000, 1, 2000});
        const SceneView& v = MainView();
        Where got = Instances(v.opaque) ? Opaque : Instances(v.faded) ? Faded : Instances(v.transparent) ? Transparent : Skipped;
        EXPECT_EQ(got, c.expected) << "case " << i << " at " << c.z << " m, " << kind << (c.fogOn ? "" : ", no fog");
        // The chain above stops at the first list that holds something, so this total is what
        // catches a piece drawn in two passes at once.
        EXPECT_EQ(Instances(v.opaque) + Instances(v.faded) + Instances(v.transparent), got == Skipped ? 0u : 1u);
        if (c.fogOn) {
            // The fog factor here is exp(-(distance * density)^2). At 186.2 m that is exp(-3.467),
            // about 0.031 of the piece's own colour; at 262.8 m it is exp(-6.906), about 0.001.
            EXPECT_NEAR(v.fadeStart, 186.2f, 0.5f);
            EXPECT_NEAR(v.fadeEnd, 262.8f, 0.5f);
        } else {
            // A fadeEnd of 0 stands for no limit, not for a limit at the camera.
            EXPECT_EQ(v.fadeEnd, 0.0f);
        }
        // The piece has to be gone before the next case, because the total above allows for one
        // piece in the scene.
        GameObject::Destroy(r->gameObject());
        Step();
    }
}

// A mesh's far stand-in is drawn once the whole piece is past its distance, and not before;
// one whose sub-meshes do not match is never used.
TEST_F(RenderSystemTest, FarStandInReplacesTheMeshOnlyPastItsDistance) {
    auto full = MeshShapes::Box();
    // The same shape as the full mesh but a separate object, so comparing pointers tells which of
    // the two was drawn.
    full->farMesh = MeshShapes::Box();
    full->farDistance = 100;
    // From the camera these lie at 90 m, 210 m and 100.5 m. The last one's near face is at 100 m,
    // so the piece as a whole is not past farDistance yet.
    MeshRenderer* nearPiece = Place({0, 2, 80}, nullptr, full);
    MeshRenderer* farPiece = Place({0, 2, 200}, Material::Create(Color::Blue()), full);
    MeshRenderer* edge = Place({0, 2, 90.5f}, Material::Create(Color::Green()), full);  // straddles 100 m
    // Finds a piece's mesh by its material, which works because the three pieces have different
    // ones. A culled piece gives null and fails the comparison.
    auto drawnMesh = [&](const SceneView& v, const Material* m) -> const Mesh* {
        for (auto& b : v.opaque)
            if (b.material == m) return b.mesh;
        return nullptr;
    };
    const SceneView& v = MainView();
    EXPECT_EQ(drawnMesh(v, nearPiece->material()), full.get());
    EXPECT_EQ(drawnMesh(v, edge->material()), full.get());
    EXPECT_EQ(drawnMesh(v, farPiece->material()), full->farMesh.get());
    full->farMesh->BeginSubMesh();
    full->farMesh->BeginSubMesh();
    EXPECT_EQ(drawnMesh(MainView(), farPiece->material()), full.get());
}

TEST_F(RenderSystemTest, CameraCullingMaskHidesLayers) {
    MeshRenderer* a = Place({0, 2, 5});
    MeshRenderer* b = Place({1, 2, 5});
    b->gameObject()->layer = 5;
    // Bit n of the mask stands for layer n, so this hides layer 5 and leaves the other layers,
    // including the one the first piece is on.
    cam->cullingMask = ~(1 << 5);
    EXPECT_EQ(Instances(MainView().opaque), 1u);
    cam->cullingMask = ~0;
    EXPECT_EQ(Instances(MainView().opaque), 2u);
    (void)a;
}

TEST_F(RenderSystemTest, SharedMeshAndMaterialBatchIntoOneInstancedDraw) {
    auto blue = Material::Create(Color::Blue());
    for (int i = 0; i < 10; ++i) Place({static_cast<float>(i) - 5, 2, 10});
    for (int i = 0; i < 3; ++i) Place({static_cast<float>(i), 4, 10}, blue);
    const SceneView& v = MainView();
    ASSERT_EQ(v.opaque.size(), 2u);
    uint32_t reds = 0, blues = 0;
    // The conditional picks which counter to add to. Summing instanceCount keeps the totals right
    // however the pieces are split into batches.
    for (auto& b : v.opaque) (b.material == red.get() ? reds : blues) += b.instanceCount;
    EXPECT_EQ(reds, 10u);
    EXPECT_EQ(blues, 3u);
    // The frame record counts the draws.
    EXPECT_GE(Engine::Get().currentFrame().drawCalls, 2);
    // 13 boxes of 12 triangles make 156. It is a lower bound, so anything else drawn in the frame
    // does no harm.
    EXPECT_GE(Engine::Get().currentFrame().triangles, 13 * 12);
}

TEST_F(RenderSystemTest, SeeThroughPiecesDrawFarToNearAfterTheOpaqueOnes) {
    auto glass = Material::Transparent(Color(1, 1, 1, 0.5f));
    // Placed at 5, 30 and 15, neither rising nor falling, so creation order cannot pass for a
    // sort. Blending needs the farthest piece first, since each one mixes with what is already
    // drawn behind it.
    Place({0, 2, 5}, glass);
    Place({0, 2, 30}, glass);
    Place({0, 2, 15}, glass);
    Place({0, 2, 10});
    const SceneView& v = MainView();
    EXPECT_EQ(Instances(v.opaque), 1u);
    // Three batches although mesh and material are shared: the test reads one instance from each
    // and expects z = 30, 15, 5.
    ASSERT_EQ(v.transparent.size(), 3u);
    auto& inst = Engine::Get().GetSystem<RenderSystem>().lastFrameData().instances;
    float z0 = inst[v.transparent[0].firstInstance].model[14], z1 = inst[v.transparent[1].firstInstance].model[14],
          z2 = inst[v.transparent[2].firstInstance].model[14];
    EXPECT_GT(z0, z1);
    EXPECT_GT(z1, z2);
}

TEST_F(RenderSystemTest, SubMeshesTakeTheirOwnMaterialsAndTheLastCoversTheRest) {
    CarModel car = MeshShapes::Car();
    auto mats = CarModel::BodyMaterials(Color::Green());
    GameObject* go = CreateMeshObject("Body", car.body, mats);
    go->transform().SetPosition({0, 0, 10});
    // Two materials for a body with four sub-meshes: the first takes sub-mesh 0, and the last one
    // given also covers 2 and 3.
    GameObject* two = CreateMeshObject("Body2", car.body, std::vector<std::shared_ptr<Material>>{mats[0], mats[1]});
    two->transform().SetPosition({3, 0, 10});
    const SceneView& v = MainView();
    int paint = 0, glass = 0, other = 0;
    // Sums instances because equal sub-meshes of the two bodies may share a batch. Paint is 1 + 1,
    // and the first body alone adds 2 to other, for its third and fourth materials.
    for (auto& b : v.opaque) {
        if (b.material == mats[0].get()) paint += static_cast<int>(b.instanceCount);
        else if (b.material == mats[1].get()) glass += static_cast<int>(b.instanceCount);
        else other += static_cast<int>(b.instanceCount);
    }
    EXPECT_EQ(paint, 2);
    EXPECT_EQ(glass, 1 + 3);  // the second body draws sub-meshes 1..3 in glass
    EXPECT_EQ(other, 2);      // trim and lamps of the first
}

TEST_F(RenderSystemTest, ShadowsFollowTheQualityLevelAndCasterFlags) {
    GameObject* sun = GameObject::Create("Sun");
    sun->AddComponent<Light>()->transform().SetEulerAngles({50, 30, 0});
    MeshRenderer* caster = Place({0, 1, 10});
    MeshRenderer* ghost = Place({2, 1, 10});
    // Still drawn by the camera, but it must not appear in shadowCasters, so the caster count is 1
    // with two pieces in view.
    ghost->castShadows = false;
    const SceneView& high = MainView();
    EXPECT_TRUE(high.shadows);
    EXPECT_EQ(Instances(high.shadowCasters), 1u);
    EXPECT_EQ(high.shadowMapSize, QualityProfile::ForLevel(2).shadowMapSize);
    Application::SetQualityLevel(1);
    EXPECT_FALSE(MainView().shadows);
    // Back to level 2 first, so that the light's own setting is the only thing left that can turn
    // the shadows off.
    Application::SetQualityLevel(2);
    sun->GetComponent<Light>()->shadows = LightShadows::None;
    EXPECT_FALSE(MainView().shadows);
    (void)caster;
}

TEST_F(RenderSystemTest, BlobShadowLiesUnderItsOwnerAndFadesWithHeight) {
    Application::SetQualityLevel(1);  // no shadow maps: blobs show
    GameObject* car = GameObject::Create("Car");
    auto* blob = car->AddComponent<BlobShadow>();
    car->transform().SetPosition({3, 0.2f, 7});
    // The disc's place, fade and visibility are read only after a frame has run, so every move of
    // the car below is followed by a step.
    Step();
    GameObject* disc = blob->disc();
    ASSERT_TRUE(disc);
    EXPECT_TRUE(disc->activeSelf());
    EXPECT_NEAR(disc->transform().position().x, 3, 1e-4f);
    EXPECT_NEAR(disc->transform().position().z, 7, 1e-4f);
    // The owner is at 0.2 but the disc lies at 0.04: with no probe set the ground is taken as y =
    // 0, and the small lift keeps the disc from sharing the ground's depth.
    EXPECT_NEAR(disc->transform().position().y, 0.04f, 1e-3f);
    float nearAlpha = disc->GetComponent<MeshRenderer>()->material()->color.a;
    car->transform().SetPosition({3, 4, 7});
    Step();
    float highAlpha = disc->GetComponent<MeshRenderer>()->material()->color.a;
    EXPECT_GT(nearAlpha, highAlpha);
    EXPECT_GT(highAlpha, 0);
    car->transform().SetPosition({3, 20, 7});
    Step();
    // At 4 m the disc was fainter but still there; at 20 m it is switched off and not just drawn
    // fully transparent.
    EXPECT_FALSE(disc->activeSelf());
    // A ground probe (the physics ray cast) puts it on a ramp.
    BlobShadow::groundProbe = [](const Vec3& from, Vec3& hit, Vec3& normal) {
        // Reports a hit at height 2 under any point, on a slope of 45 degrees facing -Z. The car
        // at 2.5 is then half a metre above it.
        hit = {from.x, 2.0f, from.z};
        normal = Vec3{0, 1, -1}.Normalized();
        return true;
    };
    car->transform().SetPosition({3, 2.5f, 7});
    Step();
    // The probe is static and would go on serving blobs in later tests, so it is cleared as soon
    // as the frame that needs it has run.
    BlobShadow::groundProbe = nullptr;
    EXPECT_TRUE(disc->activeSelf());
    // Both are unit vectors, so a dot product of 1 means the disc lies flat on the slope.
    EXPECT_NEAR(Vec3::Dot(disc->transform().up(), Vec3{0, 1, -1}.Normalized()), 1.0f, 1e-4f);
    // With sun shadow maps on, the blob steps aside.
    Application::SetQualityLevel(2);
    Step();
    EXPECT_FALSE(disc->activeSelf());
}

TEST_F(RenderSystemTest, EnvironmentPresetsAndTheirResetOnSceneLoad) {
    struct Case {
        const char* name;
        const char* sky;
        bool stars;
    };
    // "night" shows that names match regardless of case, and "nowhere" that an unknown name falls
    // back to SUNNY. The spelling DESSERT is the key itself and has to stay as it is.
    for (const Case& c : {Case{"SUNNY", "SUNNY", false}, Case{"night", "NIGHT", true}, Case{"MOUNTAINS", "MOUNTAINS", false},
                          Case{"CITY", "CITY", false}, Case{"DESSERT", "DESSERT", false}, Case{"nowhere", "SUNNY", false}}) {
        EnvironmentLook look = EnvironmentLook::Preset(c.name);
        RenderSettings::ApplyEnvironment(look);
        ASSERT_TRUE(RenderSettings::skybox);
        EXPECT_EQ(RenderSettings::skybox->name, c.sky);
        EXPECT_EQ(RenderSettings::skybox->stars > 0, c.stars) << c.name;
        EXPECT_TRUE(RenderSettings::fog);
    }
    // The game's environment numbers 1..5 name the same looks.
    EXPECT_EQ(EnvironmentLook::Preset(2).name, "NIGHT");
    EXPECT_EQ(EnvironmentLook::Preset(5).name, "DESSERT");
    // Night is darker than day in the sky and the fog.
    auto lum = [](Color c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; };
    EXPECT_LT(lum(EnvironmentLook::Preset("NIGHT").fogColor), lum(EnvironmentLook::Preset("SUNNY").fogColor) * 0.5f);
    // The sun light turns with the look.
    Light* sun = GameObject::Create("Sun")->AddComponent<Light>();
    // Handing over a light makes it the sun that RenderSettings and Light::Sun() both return, and
    // turns it to the look's direction.
    RenderSettings::ApplyEnvironment(EnvironmentLook::Preset("CITY"), sun);
    EXPECT_EQ(RenderSettings::sun.get(), sun);
    EXPECT_EQ(Light::Sun(), sun);
    EXPECT_LT(sun->direction().y, 0);  // shines down
    // Loading a scene starts from the defaults again.
    SceneManager::Register("RenderSettingsProbe", [] {});
    // Fog on and a red fog colour both differ from the defaults, so the checks below fail if the
    // load leaves the settings alone.
    RenderSettings::fog = true;
    RenderSettings::fogColor = Color::Red();
    SceneManager::LoadScene("RenderSettingsProbe");
    Step();
    EXPECT_FALSE(RenderSettings::fog);
    EXPECT_NE(RenderSettings::fogColor, Color::Red());
    EXPECT_EQ(RenderSettings::sun.get(), nullptr);
}

// A lamp is worked out only for the pieces its reach meets: each batch names the lamps that
// reach its bounds, pieces out of every lamp's reach get none (the cheaper shading), and pieces
// of one mesh and material under different lamps are drawn apart.
TEST_F(RenderSystemTest, EachBatchCarriesOnlyTheLampsThatReachIt) {
    auto lamp = [](const Vec3& p, float range) {
        GameObject* go = GameObject::Create("Lamp");
        go->transform().SetPosition(p);
        auto* l = go->AddComponent<Light>();
        l->type = LightType::Point;
        l->range = range;
        return l;
    };
    Light* left = lamp({-6, 3, 10}, 4);
    Light* right = lamp({6, 3, 10}, 4);
    struct Case {
        const char* what;
        Vec3 at;
        Vec3 scale;
        bool litLeft, litRight;
    };
    // With reach 4, what counts is the nearest point of a piece's bounds, not its centre. The long
    // wall's centre is about 6.6 m from either lamp, yet the wall passes within 2.1 m of both. The
    // box at x = 0 comes no nearer than 5.7 m, and the high wall stays 8.5 m above the lamps.
    const Case cases[] = {
        {"under the left lamp", {-6, 1, 10}, {1, 1, 1}, true, false},
        {"under the right lamp", {6, 1, 10}, {1, 1, 1}, false, true},
        {"between them, out of reach", {0, 1, 10}, {1, 1, 1}, false, false},
        {"its box just inside the left reach", {-2.6f, 3, 10}, {1, 1, 1}, true, false},
        {"a long wall under both", {0, 1, 12}, {20, 1, 1}, true, true},
        {"a wall high above both", {0, 12, 12}, {20, 1, 1}, false, false},
    };
    std::vector<MeshRenderer*> rs;
    for (const Case& c : cases) {
        // All six share the box and the red material, so only the lamps can split them. They fall
        // into four sets: left only, right only, both and neither.
        MeshRenderer* r = Place(c.at);
        r->transform().SetLocalScale(c.scale);
        rs.push_back(r);
    }
    const SceneView& v = MainView();
    ASSERT_EQ(v.pointLightCount, 2);
    int leftBit = -1, rightBit = -1;
    // Bit i of a batch's mask belongs to pointLights[i]. The order of that list is not assumed;
    // each lamp's index is looked up by its position.
    for (int i = 0; i < v.pointLightCount; ++i) {
        if (v.pointLights[i].position == left->transform().position()) leftBit = i;
        if (v.pointLights[i].position == right->transform().position()) rightBit = i;
    }
    ASSERT_GE(leftBit, 0);
    ASSERT_GE(rightBit, 0);
    auto& instances = Engine::Get().GetSystem<RenderSystem>().lastFrameData().instances;
    for (const Case& c : cases) {
        int found = 0;
        for (const DrawBatch& b : v.opaque)
            for (uint32_t k = 0; k < b.instanceCount; ++k) {
                const float* m = instances[b.firstInstance + k].model;
                if (Vec3(m[12], m[13], m[14]) != c.at) continue;
                ++found;
                // The shift binds tighter than &, so this moves the lamp's bit to the lowest place
                // and tests it alone. With both lamps reaching, as for the long wall, the mask is
                // binary 11.
                EXPECT_EQ((b.pointLights >> leftBit & 1) != 0, c.litLeft) << c.what;
                EXPECT_EQ((b.pointLights >> rightBit & 1) != 0, c.litRight) << c.what;
            }
        // A piece that was never drawn would skip the lamp checks without failing any; this count
        // catches that.
        EXPECT_EQ(found, 1) << c.what;
    }
    // The same box and material, under different lamps: one batch per set of lamps.
    EXPECT_GE(v.opaque.size(), 4u);
    // A lamp switched off reaches nothing.
    left->gameObject()->SetActive(false);
    const SceneView& after = MainView();
    ASSERT_EQ(after.pointLightCount, 1);
    // One lamp is left, so its index is 0 whichever bit it had before. 0xFE covers bits 1 to 7,
    // and none of them may still be set.
    for (const DrawBatch& b : after.opaque) EXPECT_EQ(b.pointLights & 0xFEu, 0u) << "only the remaining lamp's bit";
}

TEST_F(RenderSystemTest, FogFactorModes) {
    RenderSettings::fog = false;
    // 1 means untouched by fog and 0 fully hidden, so with fog off even 1000 m gives 1.
    EXPECT_FLOAT_EQ(RenderSettings::FogFactor(1000), 1.0f);
    RenderSettings::fog = true;
    RenderSettings::fogMode = FogMode::Linear;
    RenderSettings::fogStartDistance = 10;
    RenderSettings::fogEndDistance = 110;
    EXPECT_FLOAT_EQ(RenderSettings::FogFactor(5), 1.0f);
    // Linear fog is the share of the range still ahead: (110 - 60) / (110 - 10) = 0.5. Before the
    // start it is held at 1 and beyond the end at 0.
    EXPECT_FLOAT_EQ(RenderSettings::FogFactor(60), 0.5f);
    EXPECT_FLOAT_EQ(RenderSettings::FogFactor(200), 0.0f);
    RenderSettings::fogMode = FogMode::Exponential;
    RenderSettings::fogDensity = 0.01f;
    EXPECT_NEAR(RenderSettings::FogFactor(100), std::exp(-1.0f), 1e-5f);
    RenderSettings::fogMode = FogMode::ExponentialSquared;
    // Distance times density is 1 at 100 m, and 1 squared is still 1, so both exponential modes
    // meet here. At 50 m the squared mode gives exp(-0.25), about 0.78.
    EXPECT_NEAR(RenderSettings::FogFactor(100), std::exp(-1.0f), 1e-5f);
    EXPECT_GT(RenderSettings::FogFactor(50), RenderSettings::FogFactor(100));
}

TEST_F(RenderSystemTest, CameraHooksRunAroundTheirCameraOnly) {
    // Being both a component and a render hook ties it to the camera on its own object. The first
    // call saves the global fog setting and clears it, and the second puts it back; saved carries
    // the value between them.
    struct NoFog : Component, CameraRenderHook {
        bool saved = false;
        void OnPreRender(Camera&) override {
            saved = RenderSettings::fog;
            RenderSettings::fog = false;
        }
        void OnPostRender(Camera&) override { RenderSettings::fog = saved; }
    };
    cam->gameObject()->AddComponent<NoFog>();
    GameObject* second = GameObject::Create("Second");
    Camera* other = second->AddComponent<Camera>();
    // The higher depth makes this camera draw second. That order matters: if the hook did not
    // restore the fog, the loss would show in this camera's view.
    other->depth = 5;
    RenderSettings::fog = true;
    Step();
    const auto& views = Engine::Get().GetSystem<RenderSystem>().lastViews();
    ASSERT_EQ(views.size(), 2u);
    EXPECT_FALSE(views[0].fog);  // the hooked camera draws first (lower depth)
    EXPECT_TRUE(views[1].fog);
    // Checks the global setting after the frame, apart from the copies kept in the views.
    EXPECT_TRUE(RenderSettings::fog);
}

TEST_F(RenderSystemTest, UiIsPaintedEveryFrameWithoutAGpu) {
    int painted = 0;
    struct Hud : Component {};
    Ref<Hud> hud(GameObject::Create("Hud")->AddComponent<Hud>());
    // The painter holds a counter by reference that lives only as long as this test, and the test
    // never unregisters it. The hud reference, captured by value, is its off switch: once the
    // object is gone, the painter returns before it touches the counter.
    UiBatch::AddPainter(7, [&painted, hud](UiBatch& b) {
        if (!hud) return;
        ++painted;
        b.AddQuad({10, 10, 50, 50}, {0, 0, 1, 1}, Color::White(), nullptr);
    });
    Step(3);
    EXPECT_EQ(painted, 3);
    EXPECT_EQ(UiBatch::Frame().commands.size(), 1u);
    // Has to come before the test ends, for the painter's sake; the two frames after it run with
    // the hud gone.
    GameObject::Destroy(hud.get());
    Step(2);
}

// ---- particles ----

class ParticleTest : public SceneTest {
protected:
    // Starts with no emission over time and no speed, so particles come only from what a test asks
    // for and stay where they were born. Tests override the one-second lifetime where they need
    // another.
    ParticleSystem* Make(bool playOnAwake = false) {
        GameObject* go = GameObject::Create("Fx");
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->playOnAwake = playOnAwake;
        ps->rateOverTime = 0;
        ps->startLifetime = 1.0f;
        ps->startSpeed = 0.0f;
        return ps;
    }
};

TEST_F(ParticleTest, BurstsLoopAndStop) {
    // Particle numbers scale with the quality level; at level 2 the burst gives its full 20.
    Application::SetQualityLevel(2);
    ParticleSystem* ps = Make();
    ps->duration = 1.0f;
    ps->loop = true;
    ps->startLifetime = 0.5f;
    ps->bursts = {{0.0f, 20, 1, 0.1f}};
    ps->Play();
    EXPECT_TRUE(ps->isPlaying());
    Step(1, 0.1);
    EXPECT_EQ(ps->particleCount(), 20);
    // Five more steps of 0.1 s make 0.6 s, past the 0.5 s lifetime, while the one-second cycle has
    // not come round yet.
    Step(5, 0.1);  // 0.6 s: the first burst has died
    EXPECT_EQ(ps->particleCount(), 0);
    // Now at 1.1 s: the second cycle began at 1.0 s and its particles are about 0.1 s old.
    Step(5, 0.1);  // next cycle fires again
    EXPECT_EQ(ps->particleCount(), 20);
    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    // Two seconds cover the rest of the living particles' time and the start of at least one more
    // cycle, had the loop gone on.
    Step(20, 0.1);
    EXPECT_EQ(ps->particleCount(), 0);  // no new cycle after Stop
    // Emit works even while stopped; Stop(true) clears at once.
    ps->Emit(5);
    EXPECT_EQ(ps->particleCount(), 5);
    ps->Stop(true);
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleTest, RateOverTimeFollowsQualityAndOneShotsEnd) {
    ParticleSystem* ps = Make();
    ps->rateOverTime = 100;
    // Ten seconds outlasts both counts below, so no particle has died by then and the count equals
    // the number emitted: 100 a second for 1 s. The limit of 1000 stays out of the way.
    ps->startLifetime = 10.0f;
    ps->duration = 1.0f;
    ps->loop = false;
    ps->maxParticles = 1000;
    Application::SetQualityLevel(2);
    ps->Play();
    Step(10, 0.1);
    int high = ps->particleCount();
    EXPECT_NEAR(high, 100, 2);
    EXPECT_FALSE(ps->isEmitting());
    Step(10, 0.1);
    EXPECT_EQ(ps->particleCount(), high);  // a one-shot emits one duration only
    // Clearing matters here: without it the particles from the first run would be added to the
    // low-quality count.
    ps->Stop(true);
    Application::SetQualityLevel(0);
    ps->Play();
    Step(10, 0.1);
    EXPECT_NEAR(ps->particleCount(), 100 * QualityProfile::ForLevel(0).particleScale, 2);
    // Particles past their lifetime go and the finished system stops playing.
    Step(110, 0.1);
    // By now 12 s have passed since Play. The last particle was born at about 1 s and lived 10 s,
    // so all of them are gone by about 11 s.
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
    Application::SetQualityLevel(2);
}

TEST_F(ParticleTest, ColourAndSizeOverLifetime) {
    ParticleSystem* ps = Make();
    // With both start colours the same, a particle's own colour is white, and ColorAt shows the
    // gradient alone.
    ps->startColor = ps->startColor2 = Color::White();
    ps->startSize = 2.0f;
    ps->colorOverLifetime = {{0, Color(1, 0, 0, 1)}, {1, Color(0, 0, 1, 0)}};
    ps->sizeOverLifetime = {{0, 1.0f}, {1, 3.0f}};
    ps->Emit(1);
    // A copy, so its age can be set by hand without touching the system or running frames.
    ParticleSystem::Particle p = ps->particles()[0];
    p.age = 0.5f * p.lifetime;
    Color c = ps->ColorAt(p);
    EXPECT_NEAR(c.r, 0.5f, 1e-4f);
    EXPECT_NEAR(c.b, 0.5f, 1e-4f);
    EXPECT_NEAR(c.a, 0.5f, 1e-4f);
    // Start size 2 times a curve value halfway between 1 and 3, which is 2, makes 4. At the end of
    // its life it is 2 * 3 = 6.
    EXPECT_NEAR(ps->SizeAt(p), 4.0f, 1e-4f);
    p.age = p.lifetime;
    EXPECT_NEAR(ps->SizeAt(p), 6.0f, 1e-4f);
}

TEST_F(ParticleTest, WorldSpaceParticlesStayBehindAMovingEmitter) {
    for (ParticleSpace space : {ParticleSpace::World, ParticleSpace::Local}) {
        ParticleSystem* ps = Make();
        ps->simulationSpace = space;
        // A point shape puts the particle exactly on the emitter, so it is born at the origin
        // before the emitter moves to x = 10.
        ps->shape = ParticleShape::Point;
        ps->startLifetime = 5.0f;
        ps->Emit(1);
        ps->transform().SetPosition({10, 0, 0});
        Step(1, 0.1);
        Vec3 p = ps->particles()[0].position;
        // Positions are stored in the system's own simulation space. A local one has to go through
        // the transform to be compared in the world, where it follows the emitter to 10, while a
        // world one stays at 0.
        Vec3 world = space == ParticleSpace::Local ? ps->transform().TransformPoint(p) : p;
        EXPECT_NEAR(world.x, space == ParticleSpace::World ? 0.0f : 10.0f, 1e-4f);
        GameObject::Destroy(ps->gameObject());
        Step();
    }
}

TEST_F(ParticleTest, ParticlesBecomeCameraFacingQuads) {
    GameObject* c = GameObject::Create("Cam");
    // This fixture sets up no camera, so without this one there would be no view for the particles
    // to face.
    c->AddComponent<Camera>();
    c->transform().SetPosition({0, 0, -10});
    ParticleSystem* ps = Make();
    ps->startSize = 2.0f;
    // No turn keeps the quad's sides parallel to the view's axes, which the size checks at the end
    // need.
    ps->startRotation = 0.0f;
    ps->shape = ParticleShape::Point;
    ps->Emit(3);
    Step();
    auto& rs = Engine::Get().GetSystem<RenderSystem>();
    ASSERT_EQ(rs.lastViews().size(), 1u);
    ASSERT_EQ(rs.lastViews()[0].particles.size(), 1u);
    EXPECT_EQ(rs.lastViews()[0].particles[0].quadCount, 3u);
    const auto& v = rs.lastFrameData().particleVertices;
    // Four vertices for each of the three particles.
    ASSERT_EQ(v.size(), 12u);
    // The quad lies in the camera's view plane, 2 m across.
    EXPECT_NEAR(v[0].z, v[2].z, 1e-4f);
    // Vertices 0 and 2 are opposite corners and 0 and 1 differ in height, so each gap equals the
    // start size of 2. Taking the absolute value leaves open which corner comes first.
    EXPECT_NEAR(std::fabs(v[2].x - v[0].x), 2.0f, 1e-4f);
    EXPECT_NEAR(std::fabs(v[1].y - v[0].y), 2.0f, 1e-4f);
}

}  // namespace
