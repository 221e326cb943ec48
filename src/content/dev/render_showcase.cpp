/*
 * Builds a demonstration scene that puts many rendering features in one view: shapes, shadows,
 * materials, particles, point lights, a render target and HUD quads, with sound as well.
 * BuildRenderShowcase creates everything and hands the sun, window material and audio sources to
 * ShowcaseController on the camera. From then on the controller works in LateUpdate, reading keys,
 * changing the look and moving the camera, while Spinner animates the pickups and DemoHud paints
 * through UiBatch. The look is applied near the end of the build, because it adjusts lights and
 * materials that must exist by then.
 */
#include "content/dev/render_showcase.h"

#include <cmath>
#include <memory>

#include "platform/audio/audio.h"
#include "platform/engine/engine.h"
#include "platform/render/render.h"

namespace orin::content {

namespace {

// Turns its object around Y at a steady rate (pickups).
class Spinner : public Component {
public:
    explicit Spinner(float degreesPerSecond = 90) : speed(degreesPerSecond) {}
    float speed;
    float bob = 0.15f;
    // The resting place is taken at Start, so an object must be positioned before then; a later
    // move would be undone by the next Update.
    void Start() override { base_ = transform().localPosition(); }
    void Update() override {
        transform().Rotate(Vec3{0, speed * Time::deltaTime(), 0}, Space::World);
        float t = static_cast<float>(Time::time());
        // The offset is added to base_ and not to the current position, so the bob can't drift.
        // Adding base_.z to the phase puts coins 2 m apart 2 radians out of step, while the two
        // stars, both at z = 32, rise together.
        transform().SetLocalPosition(base_ + Vec3{0, std::sin(t * 2.0f + base_.z) * bob, 0});
    }

private:
    Vec3 base_;
};

// Orbits the camera around the set and reacts to the demo keys.
class ShowcaseController : public Component {
public:
    // The point the camera circles and looks at; height is added to its y, so the camera flies at
    // 2.5 + 9 = 11.5.
    Vec3 focus{0, 2.5f, 16};
    float radius = 30;
    float height = 9;
    float angle = 200;  // degrees; 180 looks along +Z
    bool orbit = true;
    Ref<Light> sun;

    // Keys are handled first, so a change of look, quality or orbit counts in the same frame. The
    // position is rebuilt from angle each time, even with the orbit stopped, which holds the
    // camera still.
    void LateUpdate() override {
        static const char* envs[] = {"SUNNY", "NIGHT", "MOUNTAINS", "CITY", "DESSERT"};
        Key keys[] = {Key::Num1, Key::Num2, Key::Num3, Key::Num4, Key::Num5};
        for (int i = 0; i < 5; ++i)
            if (Input::GetKeyDown(keys[i])) ApplyLook(envs[i]);
        if (Input::GetKeyDown(Key::Q)) {
            // Steps 0, 1, 2 and back to 0. The 3 has to match the number of quality levels, and
            // the level also indexes qualityNames.
            Application::SetQualityLevel((Application::qualityLevel() + 1) % 3);
            Log::Info("Quality: " + Application::qualityNames()[static_cast<size_t>(Application::qualityLevel())]);
        }
        if (Input::GetKeyDown(Key::O)) orbit = !orbit;
        // Sounds: the red car's engine revs up and down; C plays the coin, J the win jingle.
        if (engine) engine->pitch = SynthClips::EnginePitch(3500.0f + 2500.0f * std::sin(static_cast<float>(Time::time()) * 0.8f));
        if (sfx && Input::GetKeyDown(Key::C)) sfx->PlayOneShot(AudioClip::Find("Coin"));
        if (sfx && Input::GetKeyDown(Key::J)) sfx->PlayOneShot(AudioClip::Find("WinJingle"));
        // Six degrees per second, so one lap takes a minute. Switching orbit off keeps the angle,
        // and switching it on carries on from there.
        if (orbit) angle += 6.0f * Time::deltaTime();
        float a = angle * kDeg2Rad;
        // At 180 degrees sin is 0 and cos is -1, which puts the camera 30 m behind the focus, at z
        // = -14, facing +Z.
        transform().SetPosition(focus + Vec3{std::sin(a) * radius, height, std::cos(a) * radius});
        transform().LookAt(focus);
    }

    // Switches the set between day and night. The test uses the name inside the returned preset,
    // not the string passed in. Lamps are found by light type alone, so a Point light added for
    // another purpose would be switched with them.
    void ApplyLook(const std::string& env) {
        EnvironmentLook look = EnvironmentLook::Preset(env);
        RenderSettings::ApplyEnvironment(look, sun.get());
        bool night = look.name == "NIGHT";
        for (Light* l : Light::All())
            if (l->type == LightType::Point) l->intensity = night ? 1.6f : 0.0f;
        // One material is shared by all the buildings, so this lights their windows together;
        // black removes the glow by day.
        if (windows) windows->emission = night ? Color::RGB255(255, 214, 140) * 0.9f : Color::Black();
    }
    std::shared_ptr<Material> windows;
    // Both may stay empty: LateUpdate checks each before using it. While engine is set, the value
    // fed to EnginePitch sweeps between 1000 and 6000.
    Ref<AudioSource> engine, sfx;
};

// A corner HUD drawn through the UI batch, as the game's screens will be.
class DemoHud : public Component {
public:
    void OnEnable() override {
        Ref<DemoHud> self(this);
        // The registered callback can outlive the HUD, so it goes through a Ref and skips painting
        // when the component is gone or inactive.
        UiBatch::AddPainter(100, [self](UiBatch& b) {
            if (DemoHud* h = self.get())
                if (h->isActiveAndEnabled()) h->Paint(b);
        });
    }
    void Paint(UiBatch& b) const {
        Vec2 s = Input::screenSize();
        const UiRect full{0, 0, 1, 1};
        // Speed panel bottom right: frame, bar and ticks.
        UiRect panel{s.x - 330, s.y - 130, 300, 100};
        b.AddQuad(panel, full, Color(0.05f, 0.08f, 0.14f, 0.7f), nullptr);
        // Swings between 0.1 and 0.9, so the bar is never empty or full: 26.8 to 241.2 of 268.
        // Ticks stand 26.8 apart, one for each tenth.
        float fill = 0.5f + 0.4f * std::sin(static_cast<float>(Time::time()));
        b.AddQuad({panel.x + 16, panel.y + 60, 268 * fill, 22}, full, Color::RGB255(255, 196, 20), nullptr);
        for (int i = 0; i <= 10; ++i)
            b.AddQuad({panel.x + 16 + 26.8f * static_cast<float>(i), panel.y + 44, 3, 12}, full, Color::White(), nullptr);
        // Coin and star counters top left.
        b.AddQuad({24, 24, 220, 56}, full, Color(0.05f, 0.08f, 0.14f, 0.7f), nullptr);
        b.AddQuad({36, 36, 32, 32}, full, Color::RGB255(255, 204, 30), nullptr);
        b.AddQuad({132, 36, 32, 32}, full, Color::RGB255(90, 200, 255), nullptr);
        // Pause button top right, clipped to its frame.
        UiRect pause{s.x - 84, 24, 60, 60};
        b.AddQuad(pause, full, Color::RGB255(240, 80, 60), nullptr);
        // The bars are 80 high in a 60 high button; the clip cuts them to the 44 units between the
        // 8-unit borders. Each PushClip needs its PopClip, or the arrows drawn next would be
        // clipped too.
        b.PushClip({pause.x + 8, pause.y + 8, pause.w - 16, pause.h - 16});
        b.AddQuad({pause.x + 16, pause.y, 10, 80}, full, Color::White(), nullptr);
        b.AddQuad({pause.x + 34, pause.y, 10, 80}, full, Color::White(), nullptr);
        b.PopClip();
        // Steering arrows bottom left.
        for (int i = 0; i < 2; ++i) {
            float x = 40.0f + 120.0f * static_cast<float>(i), y = s.y - 140;
            b.AddQuad({x, y, 96, 96}, full, Color(1, 1, 1, 0.35f), nullptr);
            // The third point is the tip. For i = 0 the base is at x + 66 and the tip at x + 26,
            // pointing left; for i = 1 they are at x + 30 and x + 70, pointing right.
            std::vector<UiVertex> tri = {
                {x + (i ? 30.0f : 66.0f), y + 24, 0, 0, 255, 255, 255, 230},
                {x + (i ? 30.0f : 66.0f), y + 72, 0, 0, 255, 255, 255, 230},
                {x + (i ? 70.0f : 26.0f), y + 48, 0, 0, 255, 255, 255, 230},
            };
            b.AddTriangles(tri, {0, 1, 2}, nullptr);
        }
    }
};

// Makes a new material on each call, so objects share one only when they're given the same
// returned pointer.
std::shared_ptr<Material> Mat(Color c, float shine = 0.15f) {
    auto m = Material::Create(c);
    m->specular = shine;
    return m;
}

}  // namespace

void BuildRenderShowcase(const std::string& environment, bool orbit) {
    auto white = Mat(Color::White(), 0.08f);

    // Camera.
    GameObject* camObj = GameObject::Create("Main Camera");
    camObj->tag = "MainCamera";
    auto* cam = camObj->AddComponent<Camera>();
    cam->fieldOfView = 55;
    cam->farClipPlane = 900;
    auto* ctl = camObj->AddComponent<ShowcaseController>();
    ctl->orbit = orbit;
    camObj->AddComponent<DemoHud>();
    camObj->AddComponent<AudioListener>();
    ctl->sfx = camObj->AddComponent<AudioSource>();
    ctl->sfx->outputAudioMixerGroup = AudioMixer::Group("Ui");

    // Sun and look.
    GameObject* sunObj = GameObject::Create("Sun");
    auto* sun = sunObj->AddComponent<Light>();
    ctl->sun = sun;

    // Ground, road and the big pieces.
    auto grass = Mat(Color::RGB255(122, 192, 88), 0.02f);
    // Flat ground casts no shadow (nothing lies under it): it would only fill the shadow map.
    GameObject* ground = CreateMeshObject("Ground", MeshShapes::Plane(900, 900, 4, 4), grass);
    // Two centimetres below the road at y = 0, so the two flat surfaces don't flicker through each
    // other.
    ground->transform().SetPosition({0, -0.02f, 0});
    ground->GetComponent<MeshRenderer>()->castShadows = false;
    GameObject* road = CreateMeshObject("Road", MeshShapes::Road(160, 10, 2), {white, white});
    road->transform().SetPosition({0, 0.0f, -40});
    road->GetComponent<MeshRenderer>()->castShadows = false;
    auto ramp = Mat(Color::RGB255(255, 138, 36), 0.2f);
    // Wedge and deck share a height of 2.4 and so sit at y = 1.2. The wedge covers z 9 to 19 and
    // the deck 19 to 25, so they meet edge to edge; moving one means moving the other.
    CreateMeshObject("Ramp", MeshShapes::Wedge({7, 2.4f, 10}), ramp)->transform().SetPosition({0, 1.2f, 14});
    auto deck = Mat(Color::RGB255(250, 250, 250), 0.1f);
    CreateMeshObject("RampTop", MeshShapes::Box({7, 2.4f, 6}), deck)->transform().SetPosition({0, 1.2f, 22});

    GameObject* loop = CreateMeshObject("Loop", MeshShapes::LoopRoad(8, 6, 0.5f, 360, 64, 8.0f), {white, white});
    loop->transform().SetPosition({18, 0.0f, 22});
    auto chrome = Mat(Color::RGB255(70, 190, 255), 0.6f);
    GameObject* arch = CreateMeshObject("Arch", MeshShapes::TorusSegment(6, 0.35f, 180, 40, 10), chrome);
    arch->transform().SetPosition({6, 0, 40});  // the half circle spans 12 m toward -X
    arch->transform().SetEulerAngles({-90, 90, 0});

    // Crates, barrels, balls and cones.
    auto wood = Mat(Color::RGB255(214, 160, 96), 0.05f);
    // A pyramid of 3, 2 and 1 crates: each layer is 1.4 higher and shifted 0.75, half the 1.5
    // spacing, so a crate rests over the gap below.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3 - i; ++j)
            CreateMeshObject("Crate", MeshShapes::Box({1.4f, 1.4f, 1.4f}), wood)
                ->transform()
                .SetPosition({-9.0f + static_cast<float>(j) * 1.5f + static_cast<float>(i) * 0.75f, 0.7f + 1.4f * static_cast<float>(i), 10});
    auto red = Mat(Color::RGB255(230, 56, 48), 0.4f), blue = Mat(Color::RGB255(40, 110, 230), 0.4f);
    for (int i = 0; i < 4; ++i)
        CreateMeshObject("Barrel", MeshShapes::Cylinder(0.45f, 1.2f, 16), i % 2 ? red : blue)
            ->transform()
            .SetPosition({7.5f + static_cast<float>(i % 2) * 1.0f, 0.6f, 8.0f + static_cast<float>(i / 2) * 1.0f});
    auto yellow = Mat(Color::RGB255(255, 220, 40), 0.5f), purple = Mat(Color::RGB255(170, 90, 230), 0.5f);
    CreateMeshObject("Ball", MeshShapes::Sphere(1.0f, 20, 12), yellow)->transform().SetPosition({-7, 1.0f, 20});
    CreateMeshObject("Ball", MeshShapes::Sphere(0.7f, 20, 12), purple)->transform().SetPosition({-5, 0.7f, 22});
    auto orange = Mat(Color::RGB255(255, 110, 20), 0.2f);
    for (int i = 0; i < 6; ++i)
        CreateMeshObject("Cone", MeshShapes::Cone(0.3f, 0.8f, 10), orange)
            ->transform()
            .SetPosition({4.6f, 0.4f, -6.0f + static_cast<float>(i) * 2.5f});
    CreateMeshObject("Barrier", MeshShapes::Barrier(6, 0.8f, 0.5f), white)->transform().SetPosition({-5.8f, 0, 2});
    CreateMeshObject("Arrow", MeshShapes::ArrowSign(2.4f), white)->transform().SetPosition({7.5f, 0, 2});

    // Cars.
    CarModel sport = MeshShapes::Car(CarStyle{.spoiler = 0.3f});
    CarModel hatch = MeshShapes::Car(CarStyle{.length = 3.8f, .height = 1.5f, .cabinLength = 0.56f, .cabinOffset = -0.12f});
    GameObject* carA = CreateCarObject("CarRed", sport, Color::RGB255(226, 40, 40));
    carA->transform().SetPosition({2.2f, 0, 2});
    auto* hum = carA->AddComponent<AudioSource>();
    hum->clip = AudioClip::Find("EngineLoop");
    hum->loop = true;
    hum->volume = 0.5f;
    hum->spatialBlend = 1;
    hum->minDistance = 6;
    hum->outputAudioMixerGroup = AudioMixer::Group("Vehicles");
    hum->playOnAwake = true;
    hum->Play();
    ctl->engine = hum;
    GameObject* carB = CreateCarObject("CarBlue", hatch, Color::RGB255(30, 120, 240));
    carB->transform().SetPosition({-2.2f, 0, -3});
    carB->transform().SetEulerAngles({0, 20, 0});
    GameObject* carC = CreateCarObject("CarYellow", sport, Color::RGB255(255, 196, 20));
    // Parked on the deck, whose top is at 2.4 and whose middle is at z = 22.
    carC->transform().SetPosition({0, 2.4f, 22});
    carC->transform().SetEulerAngles({0, 180, 0});

    // Scenery.
    for (int i = 0; i < 10; ++i) {
        float z = -20.0f + static_cast<float>(i) * 12.0f;
        for (float side : {-1.0f, 1.0f}) {
            GameObject* p = CreateMeshObject("Palm", MeshShapes::PalmTree(7.0f, static_cast<uint32_t>(i * 2 + (side > 0))), white);
            p->transform().SetPosition({side * 9.5f, 0, z});
        }
    }
    for (int i = 0; i < 12; ++i) {
        float a = static_cast<float>(i) * 0.7f;
        CreateMeshObject("Pine", MeshShapes::PineTree(6.0f + static_cast<float>(i % 3)), white)
            ->transform()
            .SetPosition({-30.0f - std::sin(a) * 8.0f, 0, 10.0f + static_cast<float>(i) * 7.0f});
        CreateMeshObject("Rock", MeshShapes::Rock(1.2f + static_cast<float>(i % 4) * 0.5f, static_cast<uint32_t>(i)), white)
            ->transform()
            .SetPosition({14.0f + static_cast<float>(i % 4) * 4.0f, 0, -10.0f - static_cast<float>(i) * 2.0f});
        CreateMeshObject("Bush", MeshShapes::Bush(1.1f, static_cast<uint32_t>(i)), white)
            ->transform()
            .SetPosition({-14.0f + std::cos(a) * 2.0f, 0, -6.0f + static_cast<float>(i) * 4.0f});
    }
    auto windows = Material::Create(Color::White(), "Windows");
    windows->specular = 0.8f;
    windows->glossiness = 64;
    ctl->windows = windows;
    const Color walls[] = {Color::RGB255(232, 224, 208), Color::RGB255(196, 214, 232), Color::RGB255(240, 200, 170)};
    for (int i = 0; i < 8; ++i) {
        // Even i goes to -X and odd i to +X, 34, 44 or 54 m out; i / 2 below sets each pair 22 m
        // farther back. (i * 7) % 5 mixes the heights without randomness: i = 1, 2, 3 give 34, 50
        // and 26.
        float x = (i % 2 ? 1.0f : -1.0f) * (34.0f + static_cast<float>(i % 3) * 10.0f);
        float h = 18.0f + static_cast<float>((i * 7) % 5) * 8.0f;
        CreateMeshObject("Building", MeshShapes::Building({12, h, 12}, walls[i % 3], static_cast<uint32_t>(i)), {white, windows})
            ->transform()
            .SetPosition({x, 0, 60.0f + static_cast<float>(i / 2) * 22.0f});
    }

    // Pickups.
    auto gold = Material::Create(Color::RGB255(255, 204, 40), "Coin");
    gold->specular = 0.8f;
    gold->emission = Color::RGB255(90, 60, 0);
    for (int i = 0; i < 5; ++i) {
        GameObject* c = CreateMeshObject("Coin", MeshShapes::Coin(0.5f, 0.12f), gold);
        c->transform().SetPosition({0, 4.2f, 28.0f + static_cast<float>(i) * 2.0f});
        c->AddComponent<Spinner>(120.0f);
    }
    auto starMat = Material::Emissive(Color::RGB255(120, 220, 255), 0.35f, "Star");
    starMat->color = Color::RGB255(120, 220, 255);
    for (int i = 0; i < 2; ++i) {
        GameObject* s = CreateMeshObject("Star", MeshShapes::Star(0.7f, 0.22f), starMat);
        s->transform().SetPosition({-3.0f + 6.0f * static_cast<float>(i), 2.0f, 32});
        s->AddComponent<Spinner>(-80.0f);
    }

    // Particles: exhaust smoke, sparks from the ramp top, a fountain of confetti.
    GameObject* smoke = GameObject::Create("Exhaust", carA);
    smoke->transform().SetLocalPosition({0.5f, 0.3f, -2.2f});
    smoke->transform().SetLocalEulerAngles({-10, 180, 0});
    auto* ps = smoke->AddComponent<ParticleSystem>();
    ps->simulationSpace = ParticleSpace::World;
    ps->rateOverTime = 30;
    ps->startSpeed = {1.0f, 2.0f};
    ps->startSize = {0.3f, 0.5f};
    ps->startLifetime = {1.2f, 2.0f};
    ps->startColor = Color(0.85f, 0.85f, 0.88f, 0.7f);
    // Negative gravity lets the smoke rise. Puffs grow from 0.6 to 2.6 times their starting size
    // while fading out, so a 0.5 puff ends at 1.3.
    ps->gravityModifier = -0.05f;
    ps->sizeOverLifetime = {{0, 0.6f}, {1, 2.6f}};
    ps->colorOverLifetime = {{0, Color(1, 1, 1, 0.8f)}, {1, Color(1, 1, 1, 0)}};
    GameObject* sparks = GameObject::Create("Sparks");
    sparks->transform().SetPosition({0, 2.5f, 24.5f});
    sparks->transform().SetEulerAngles({-70, 0, 0});
    auto* sp = sparks->AddComponent<ParticleSystem>();
    sp->blend = ParticleBlend::Additive;
    sp->rateOverTime = 40;
    sp->shapeAngle = 35;
    sp->startSpeed = {6, 10};
    sp->startSize = {0.12f, 0.2f};
    sp->startLifetime = {0.5f, 0.9f};
    sp->gravityModifier = 1.0f;
    sp->stretchWithVelocity = true;
    sp->startColor = Color::RGB255(255, 200, 80);
    sp->startColor2 = Color::RGB255(255, 120, 40);
    sp->colorOverLifetime = {{0, Color::White()}, {1, Color(1, 0.4f, 0.1f, 0)}};
    sp->bursts = {{0.0f, 30, 1, 0.1f}};
    sp->duration = 2.0f;
    GameObject* conf = GameObject::Create("Confetti");
    conf->transform().SetPosition({-6, 0.5f, 30});
    // Turns the emitter's forward axis straight up; the sparks above use -70, leaning 20 degrees
    // off vertical.
    conf->transform().SetEulerAngles({-90, 0, 0});
    auto* cf = conf->AddComponent<ParticleSystem>();
    cf->rateOverTime = 60;
    cf->shapeAngle = 25;
    cf->startSpeed = {7, 11};
    cf->startSize = {0.2f, 0.35f};
    cf->startLifetime = {2.0f, 2.6f};
    cf->gravityModifier = 0.5f;
    cf->startColor = Color::RGB255(255, 60, 120);
    cf->startColor2 = Color::RGB255(60, 200, 255);
    cf->angularVelocity = {-360, 360};
    cf->simulationSpace = ParticleSpace::World;

    // A screen showing the red car from a second camera (render target).
    auto screenTex = std::make_shared<Texture>(256, 160);
    screenTex->isRenderTarget = true;
    GameObject* tvCam = GameObject::Create("TvCamera");
    auto* tc = tvCam->AddComponent<Camera>();
    // The camera gets a bare pointer, so the shared owner added to the billboard below must last
    // as long as this camera draws.
    tc->targetTexture = screenTex.get();
    tc->fieldOfView = 40;
    tvCam->transform().SetPosition({7, 2.2f, 8});
    tvCam->transform().LookAt(Vec3{2.2f, 0.8f, 2});
    auto screenMat = Material::Unlit(Color::White(), "Screen");
    screenMat->mainTexture = screenTex;
    GameObject* tv = GameObject::Create("Billboard");
    tv->transform().SetPosition({-12, 0, 26});
    tv->transform().SetEulerAngles({0, 15, 0});
    CreateMeshObject("Frame", MeshShapes::Box({8.6f, 5.6f, 0.3f}), Mat(Color::RGB255(40, 44, 52)), tv)
        ->transform()
        .SetLocalPosition({0, 5.0f, 0});
    CreateMeshObject("Post", MeshShapes::Cylinder(0.2f, 2.4f, 8), Mat(Color::RGB255(150, 150, 156)), tv)
        ->transform()
        .SetLocalPosition({0, 1.2f, 0});
    // The quad faces -Z of the board (toward the road).
    auto quad = Mesh::Create("Screen");
    // Centred on the frame at y = 5 and 0.3 smaller on every side. The frame's front lies at z =
    // -0.15, so -0.2 keeps the picture just before it. At 8 by 5 it has the texture's 1.6 ratio,
    // so the image isn't stretched.
    quad->AddQuad({-4, 2.5f, -0.2f}, {-4, 7.5f, -0.2f}, {4, 7.5f, -0.2f}, {4, 2.5f, -0.2f}, Color::White(), {1, 0}, {0, 1});
    quad->Finish();
    CreateMeshObject("ScreenQuad", quad, screenMat, tv);
    // Keep the texture alive with the scene.
    struct Holder : Component {
        std::shared_ptr<Texture> tex;
    };
    tv->AddComponent<Holder>()->tex = screenTex;

    // Street lamps that light up at night.
    for (int i = 0; i < 4; ++i) {
        GameObject* lamp = GameObject::Create("Lamp");
        lamp->transform().SetPosition({(i % 2 ? 6.0f : -6.0f), 0, -4.0f + static_cast<float>(i) * 9.0f});
        CreateMeshObject("Pole", MeshShapes::Cylinder(0.1f, 5, 6), Mat(Color::RGB255(90, 94, 100)), lamp)
            ->transform()
            .SetLocalPosition({0, 2.5f, 0});
        CreateMeshObject("Bulb", MeshShapes::Sphere(0.3f, 10, 6), Material::Unlit(Color::RGB255(255, 236, 180)), lamp)
            ->transform()
            .SetLocalPosition({0, 5.1f, 0});
        GameObject* glow = GameObject::Create("Light", lamp);
        glow->transform().SetLocalPosition({0, 4.8f, 0});
        auto* pl = glow->AddComponent<Light>();
        pl->type = LightType::Point;
        pl->range = 12;
        pl->color = Color::RGB255(255, 214, 150);
        // Dark until ApplyLook sets the intensity: 1.6 for NIGHT, 0 otherwise. It selects by the
        // Point type set above.
        pl->intensity = 0;
    }

    // Must follow the lamps, the sun and the window material, since it sets all three.
    ctl->ApplyLook(environment);
    ctl->LateUpdate();  // place the camera before the first frame
}

}  // namespace orin::content

ORIN_SCENE("RenderShowcase") { orin::content::BuildRenderShowcase("SUNNY", true); }
