/*
 * Builds the physical and visible pieces of the draw-line mode from code: levels, car, drawing
 * hint, pen cursor, backdrop and the template for drawn lines. Outlines made of 2D points feed
 * both the colliders and the flat vertex-coloured meshes, so what is seen matches what is hit.
 * Nearly all flat pieces pass through MeshObject and share one unlit material, and small steps in
 * z decide what covers what. The levels, car, hint and cursor are returned inactive and wait for
 * the game code to wake them. Layers carry rules between the pieces: which shapes stop the pen,
 * and what the car counts as ground.
 */
#include "content/drawline/drawline_world.h"

#include <cmath>

#include "drawline/draw_hint.h"
#include "drawline/drawline_car_controller.h"
#include "drawline/finish.h"
#include "drawline/line.h"
#include "drawline/parallax_layer.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/physics/layer_mask.h"
#include "platform/physics2d/box_collider_2d.h"
#include "platform/physics2d/circle_collider_2d.h"
#include "platform/physics2d/edge_collider_2d.h"
#include "platform/physics2d/polygon_collider_2d.h"
#include "platform/physics2d/rigidbody_2d.h"
#include "platform/physics2d/wheel_joint_2d.h"
#include "platform/render/line_renderer.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/mesh_shapes.h"
#include "platform/render/particle_system.h"
#include "platform/render/polygon_mesh.h"
#include "platform/tween/tweens.h"

namespace orin::drawline_world {

namespace {

// Depths (the camera looks along +Z from -15): scenery far behind, the level's faces at 0,
// the drawn line a little in front, the car nearest.
constexpr float kFinishZ = 0.2f;

// White leaves the colours stored in the mesh unchanged, and without light or fog they look the
// same at any depth.
std::shared_ptr<Material> Flat(const std::string& name) {
    auto m = Material::Unlit(Color::White(), name);
    m->fog = false;
    return m;
}

// For meshes whose vertex colours carry a low alpha. Each call makes a new material, unlike
// SharedFlat.
std::shared_ptr<Material> FlatTransparent(const std::string& name) {
    auto m = Material::Transparent(Color::White(), name);
    m->unlit = true;
    m->fog = false;
    return m;
}

// Made on first use and dropped by the engine's reset hook, so the next build after a reset makes
// a fresh one. The returned reference points at the static slot that the reset empties: copy the
// shared_ptr if it has to last.
const std::shared_ptr<Material>& SharedFlat() {
    static std::shared_ptr<Material> m;
    if (!m) {
        m = Flat("DrawLineFlat");
        Engine::AddResetHook([] { m.reset(); });
    }
    return m;
}

// Finishes the mesh before the object is made, so every Append call must come before this one. A
// null parent makes a root object.
GameObject* MeshObject(const std::string& name, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> mat,
                       GameObject* parent) {
    mesh->Finish();
    GameObject* g = CreateMeshObject(name, mesh, std::move(mat), parent);
    if (auto* mr = g->GetComponent<MeshRenderer>()) {
        mr->castShadows = false;
        mr->receiveShadows = false;
    }
    return g;
}

// Points run counterclockwise from the rightmost one, and the first is not repeated at the end.
// With n = 20, point 5 lies at a quarter turn, the top of the circle.
std::vector<Vec2> Circle(Vec2 c, float r, int n = 20) {
    std::vector<Vec2> pts;
    for (int i = 0; i < n; ++i) {
        float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(n);
        pts.push_back({c.x + std::cos(a) * r, c.y + std::sin(a) * r});
    }
    return pts;
}

// Counterclockwise from the lower left corner, provided lo is below and left of hi.
std::vector<Vec2> Rect(Vec2 lo, Vec2 hi) { return {{lo.x, lo.y}, {hi.x, lo.y}, {hi.x, hi.y}, {lo.x, hi.y}}; }

// A dashed outline around a polygon: short quads along each edge.
void AppendDashes(Mesh& m, const std::vector<Vec2>& pts, float width, float dash, float gap, Color c, float z) {
    for (size_t i = 0; i < pts.size(); ++i) {
        // The modulo joins the last point back to the first, so the outline closes without a
        // repeated point.
        Vec2 a = pts[i], b = pts[(i + 1) % pts.size()];
        Vec2 d = b - a;
        float len = d.Length();
        // Two equal neighbouring points give an edge of length zero, which would be divided by
        // just below.
        if (len < 1e-4f) continue;
        Vec2 u = d / len, nrm{-u.y * width / 2, u.x * width / 2};
        // Each edge starts a fresh dash at its corner, and the last dash is cut at the edge's end.
        // With dash 0.3 and gap 0.14, an edge of length 1 gets dashes at 0, 0.44 and 0.88, the
        // last only 0.12 long. The sum of dash and gap must be above zero or the loop never ends.
        for (float s = 0; s < len; s += dash + gap) {
            float e = std::min(len, s + dash);
            Vec2 p = a + u * s, q = a + u * e;
            std::vector<Vec2> quad{p + nrm, q + nrm, q - nrm, p - nrm};
            AppendPolygonFace(m, quad, {c, c, z});
        }
    }
}

// The kind picks layer, friction and look, while the collider comes from the same points in all
// cases. Any kind other than "ground" or "block", a misspelt one included, becomes a no-draw area
// that the car drives through.
void BuildShape(const DrawLineShape& s, int index, GameObject* parent) {
    GameObject* g = GameObject::Create("Shape" + std::to_string(index) + "_" + s.kind, parent);
    auto* col = g->AddComponent<PolygonCollider2D>(s.points);
    auto mesh = Mesh::Create("DrawLineShape");
    if (s.kind == "ground") {
        g->layer = LayerMask::Ground;
        col->sharedMaterial.friction = 1.0f;
        // Earth darkens with depth in world heights, so touching shapes meet without a seam.
        AppendPolygonFace(*mesh, s.points, {Color::RGB255(210, 156, 102), Color::RGB255(140, 94, 62), 0, 4.0f, -7.0f});
        // Each layer lies 0.01 or more nearer the camera than the one below it, so the light strip
        // shows over the darker grass and both over the earth, without flickering at equal depth.
        AppendTopBands(*mesh, s.points, 0.24f, 0.35f, 0.55f, Color::RGB255(104, 196, 84), -0.02f);
        AppendTopBands(*mesh, s.points, 0.08f, 1.0f, 0.55f, Color::RGB255(150, 226, 110), -0.03f);
        MeshObject("Face", mesh, SharedFlat(), g);
    } else if (s.kind == "block") {
        // The same layer as the no-draw areas: it is in the drawer's forbidden mask, so it keeps
        // the pen out. What makes this one solid for the car is that its collider stays a
        // non-trigger.
        g->layer = LayerMask::NameToLayer("CantDrawOver");
        col->sharedMaterial.friction = 0.6f;
        AppendPolygonFace(*mesh, s.points, {Color::RGB255(112, 122, 150), Color::RGB255(74, 80, 104), 0});
        AppendTopBands(*mesh, s.points, 0.14f, 0.0f, -2.0f, Color::RGB255(58, 62, 82), -0.02f);
        AppendTopBands(*mesh, s.points, 0.1f, 0.0f, 0.55f, Color::RGB255(160, 170, 196), -0.03f);
        MeshObject("Face", mesh, SharedFlat(), g);
    } else {
        // Not solid: the car passes, the pen does not.
        g->layer = LayerMask::NameToLayer("CantDrawOver");
        col->isTrigger = true;
        // The fill's alpha of 70 to 96 out of 255 needs the transparent material. The dashes are
        // opaque, so they get a mesh of their own with the shared one.
        AppendPolygonFace(*mesh, s.points, {Color::RGB255(240, 84, 84, 70), Color::RGB255(240, 84, 84, 96), -0.04f});
        MeshObject("Face", mesh, FlatTransparent("NoDrawArea"), g);
        auto edge = Mesh::Create("NoDrawEdge");
        AppendDashes(*edge, s.points, 0.09f, 0.28f, 0.16f, Color::RGB255(226, 60, 60), -0.05f);
        MeshObject("Edge", edge, SharedFlat(), g);
    }
}

// A pole with a checkered flag; `raised` for the flag shown once the car arrived.
GameObject* FlagObject(const std::string& name, GameObject* parent, float height, bool raised) {
    // The origin is the foot of the pole, so a caller places the flag by its base. The ball on top
    // reaches 0.1 above the given height.
    GameObject* root = GameObject::Create(name, parent);
    auto pole = Mesh::Create("FlagPole");
    AppendPolygonFace(*pole, Rect({-0.05f, 0}, {0.05f, height}), {Color::RGB255(235, 235, 240), Color::RGB255(180, 184, 196), 0});
    AppendPolygonFace(*pole, Circle({0, height}, 0.1f, 12), {Color::RGB255(255, 206, 60), Color::RGB255(255, 206, 60), -0.01f});
    MeshObject("Pole", pole, SharedFlat(), root);
    GameObject* flag = GameObject::Create("Flag", root);
    // The cloth hangs down from this point. It is 5 x 0.18 = 0.9 wide and 3 x 0.16 = 0.48 high, so
    // on a pole of 2.0 the lowered flag spans heights 1.65 to 1.17.
    flag->transform().SetLocalPosition({0.05f, height - (raised ? 0.05f : 0.35f), -0.02f});
    auto cloth = Mesh::Create("FlagCloth");
    const int cols = 5, rows = 3;
    const float cw = 0.18f, ch = 0.16f;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            Color col = ((r + c) % 2 == 0) ? Color::RGB255(30, 30, 36) : Color::RGB255(250, 250, 250);
            if (raised && (r + c) % 2 == 0) col = Color::RGB255(46, 196, 120);
            // Rows go downward from the flag's origin: row 0 covers -0.16 to 0, row 2 covers -0.48
            // to -0.32. The upper corner at the pole is thus the point the wave turns about.
            float x = static_cast<float>(c) * cw, y = -static_cast<float>(r + 1) * ch;
            AppendPolygonFace(*cloth, Rect({x, y}, {x + cw, y + ch}), {col, col, 0});
        }
    MeshObject("Cloth", cloth, SharedFlat(), flag);
    if (raised) {
        // A little wave while it flies.
        Tweens::LocalRotate(flag->transform(), {0, 0, 8}, 0.5f)->SetLoops(-1, LoopType::Yoyo)->SetEase(Ease::InOutSine);
    }
    return root;
}

GameObject* Confetti(GameObject* parent) {
    GameObject* g = GameObject::Create("Particles", parent);
    g->transform().SetLocalRotation(Quat::Euler(-90, 0, 0));  // the cone points up
    auto* ps = g->AddComponent<ParticleSystem>();
    // With no looping and no steady rate, the two bursts are all there is: about 70 pieces at once
    // and 40 more after 0.35 seconds.
    ps->loop = false;
    ps->duration = 2.0f;
    ps->rateOverTime = 0;
    ps->bursts = {{0.0f, 70, 1, 0.1f}, {0.35f, 40, 1, 0.1f}};
    ps->startSpeed = {5.0f, 9.0f};
    ps->startLifetime = {1.4f, 2.2f};
    ps->startSize = {0.14f, 0.24f};
    ps->shapeAngle = 35;
    ps->gravityModifier = 0.6f;
    ps->drag = 0.6f;
    ps->angularVelocity = {-360.0f, 360.0f};
    ps->startColor = Color::RGB255(255, 209, 102);
    ps->startColor2 = Color::RGB255(239, 71, 111);
    ps->simulationSpace = ParticleSpace::World;
    // Pieces stay opaque for the first 80% of their life, then fade: one that lives 2 seconds
    // starts fading at 1.6.
    ps->colorOverLifetime = {{0.0f, Color::White()}, {0.8f, Color::White()}, {1.0f, Color(1, 1, 1, 0)}};
    return g;
}

void BuildFinish(const DrawLineLevelData& level, GameObject* parent) {
    GameObject* g = GameObject::Create("Finish", parent);
    // The car's groundMask leaves this layer out, so its ground checks don't take the finish zone
    // for a road.
    g->layer = LayerMask::IgnoreRaycast;
    Vec2 c = level.finishCenter, s = level.finishSize;
    g->transform().SetLocalPosition({c.x, c.y, kFinishZ});
    auto* box = g->AddComponent<BoxCollider2D>(s);
    box->isTrigger = true;
    auto* fin = g->AddComponent<Finish>();

    auto zone = Mesh::Create("FinishZone");
    // Centred on the object and as large as the trigger, so the painted zone shows exactly where
    // the finish counts.
    auto r = Rect({-s.x / 2, -s.y / 2}, {s.x / 2, s.y / 2});
    AppendPolygonFace(*zone, r, {Color::RGB255(46, 196, 120, 30), Color::RGB255(46, 196, 120, 80), 0});
    MeshObject("Zone", zone, FlatTransparent("FinishZone"), g);
    auto edge = Mesh::Create("FinishEdge");
    AppendDashes(*edge, r, 0.07f, 0.3f, 0.14f, Color::RGB255(46, 196, 120), -0.01f);
    MeshObject("ZoneEdge", edge, SharedFlat(), g);

    // The cloth starts 0.05 right of the pole and is 0.9 wide, so it ends 0.15 inside the zone's
    // right edge. In a zone 3 wide the pole stands at 0.4 and the cloth ends at 1.35, short of
    // 1.5. A zone narrower than about 1.1 would leave the pole outside on the left.
    float poleX = s.x / 2 - 1.1f, baseY = -s.y / 2;  // the cloth flies inside the zone
    // Both flags stand on the same spot and are handed to Finish, which has to show them in turn.
    // Their heights follow low zones: a zone 1.5 high gives poles of 1.5 and 1.9.
    GameObject* mile = FlagObject("MileStoneFlag", g, std::min(2.0f, s.y), false);
    mile->transform().SetLocalPosition({poleX, baseY, 0});
    GameObject* flag = FlagObject("FinishFlag", g, std::min(2.4f, s.y + 0.4f), true);
    flag->transform().SetLocalPosition({poleX, baseY, 0});
    GameObject* confetti = Confetti(g);
    confetti->transform().SetLocalPosition({0, baseY + 0.2f, -1.0f});
    fin->mileStoneFlag = mile;
    fin->finishFlag = flag;
    fin->particles = confetti;
}

// The mesh is returned unfinished; MeshObject finishes it.
std::shared_ptr<Mesh> DiscMesh(float r, Color c, float z, int n) {
    auto m = Mesh::Create("Disc");
    AppendPolygonFace(*m, Circle({0, 0}, r, n), {c, c, z});
    return m;
}

}  // namespace

// Coordinates from the level data are used as they are under a root at the origin. All levels
// therefore occupy the same space, and only one may be active at a time. CarStart is an empty
// marker for the car's place.
GameObject* BuildLevel(const DrawLineLevelData& level) {
    char name[32];
    std::snprintf(name, sizeof name, "Level_%02d", level.number);
    GameObject* root = GameObject::Create(name);
    GameObject* start = GameObject::Create("CarStart", root);
    start->transform().SetLocalPosition({level.car.x, level.car.y, 0});
    for (size_t i = 0; i < level.shapes.size(); ++i) BuildShape(level.shapes[i], static_cast<int>(i), root);
    BuildFinish(level, root);
    root->SetActive(false);
    return root;
}

// The body and the two wheels are siblings under the root, each with its own Rigidbody2D, and the
// wheel joints hold them together. The root only groups them. The controller sits on the body and
// is passed out through controllerOut, which may be null.
GameObject* BuildCar(drawline::CarController** controllerOut) {
    GameObject* root = GameObject::Create("PlayerCar");
    const int playerLayer = LayerMask::Player;
    const float wheelR = 0.3f, wheelX = 0.62f, wheelY = -0.32f;

    GameObject* body = GameObject::Create("Body", root);
    // Only the body carries the tag; the wheels share just its layer. Code that looks for the tag
    // therefore meets one object per car.
    body->tag = "Player";
    body->layer = playerLayer;
    auto* rb = body->AddComponent<Rigidbody2D>();
    rb->mass = 1.6f;
    rb->angularDrag = 0.3f;
    auto* hull = body->AddComponent<PolygonCollider2D>(
        std::vector<Vec2>{{-0.95f, -0.18f}, {0.95f, -0.18f}, {0.97f, 0.08f}, {0.32f, 0.52f}, {-0.58f, 0.52f}, {-0.96f, 0.18f}});
    hull->density = 1.0f;
    hull->sharedMaterial.friction = 0.4f;
    GameObject* com = GameObject::Create("CenterOfMass", body);
    // A centre of mass below the body's origin makes the car harder to tip over on steep strokes.
    com->transform().SetLocalPosition({0.0f, -0.1f, 0});

    // The 3D car seen from the side: its nose along +X.
    CarStyle style;
    style.length = 2.0f;
    style.width = 0.9f;
    style.height = 0.95f;
    style.wheelRadius = wheelR;
    style.wheelWidth = 0.2f;
    // Taken from the joint positions, 2 x 0.62 = 1.24, so the arches of the model stay over the
    // wheels the physics moves.
    style.wheelBase = wheelX * 2;
    style.rideHeight = 0.12f;
    style.cabinLength = 0.5f;
    CarModel model = MeshShapes::Car(style);
    GameObject* look = CreateMeshObject("Look", model.body, CarModel::BodyMaterials(Color::RGB255(239, 71, 60)), body);
    // Lowers the model's origin to the bottom of the wheels: -0.32 - 0.3 = -0.62.
    look->transform().SetLocalPosition({0, wheelY - wheelR + 0.0f, -0.7f});
    look->transform().SetLocalRotation(Quat::Euler(0, 90, 0));

    auto* car = body->AddComponent<drawline::CarController>();
    car->centerOfMass = com;
    // Everything counts as ground except the car's own parts and the IgnoreRaycast layer of the
    // finish. The constants are layer indices, hence the shifts.
    car->groundMask = ~((1 << playerLayer) | (1 << LayerMask::IgnoreRaycast));

    // Engine hum, started when the line is done.
    auto* engine = body->AddComponent<AudioSource>();
    engine->clip = AudioClip::Find("EngineLoop");
    engine->loop = true;
    engine->volume = 0.35f;
    car->EngineSoundS = engine;

    for (int i = 0; i < 2; ++i) {
        bool rear = i == 0;
        float x = rear ? -wheelX : wheelX;
        GameObject* w = GameObject::Create(rear ? "RearWheel" : "FrontWheel", root);
        w->layer = playerLayer;
        w->transform().SetLocalPosition({x, wheelY, 0});
        auto* wrb = w->AddComponent<Rigidbody2D>();
        wrb->mass = 0.25f;
        wrb->angularDrag = 0.05f;
        auto* wc = w->AddComponent<CircleCollider2D>(wheelR);
        wc->sharedMaterial.friction = 1.6f;
        GameObject* wl = CreateMeshObject("Look", model.wheel, CarModel::WheelMaterial(), w);
        wl->transform().SetLocalPosition({0, 0, -1.05f});
        wl->transform().SetLocalRotation(Quat::Euler(0, 90, 0));
        // A bright hub so the turning shows.
        GameObject* hub = MeshObject("Hub", DiscMesh(wheelR * 0.42f, Color::RGB255(220, 224, 232), 0, 6), SharedFlat(), w);
        // The wheel's centre is at -1.05 and its half width is 0.1, so its near face is at -1.15.
        // The hub sits 0.02 in front of that.
        hub->transform().SetLocalPosition({0, 0, -1.17f});

        auto* j = body->AddComponent<WheelJoint2D>();
        j->connectedBody = wrb;
        // The body stands at the root's origin, so the wheel's place under the root is also the
        // anchor in the body's space. Moving one without the other would start the joint out of
        // line.
        j->anchor = {x, wheelY};
        j->suspension.frequency = 5.0f;
        j->suspension.dampingRatio = 0.75f;
        // Only the rear wheel is driven; the front one rolls freely with no torque. The speed
        // starts at 0, and the controller gets the rear joint to change it.
        j->useMotor = rear;
        j->motor.motorSpeed = 0;
        j->motor.maxMotorTorque = rear ? 20.0f : 0.0f;
        if (rear) car->motorWheel = j;
        if (rear) {
            // Dust thrown up by the driving wheel while it pulls away.
            GameObject* dust = GameObject::Create("WheelDust", root);
            // The emitter hangs from the root, not from the wheel, so it doesn't spin along. It
            // stays silent until it is told to play.
            auto* ps = dust->AddComponent<ParticleSystem>();
            ps->playOnAwake = false;
            ps->rateOverTime = 28;
            ps->startSpeed = {0.5f, 1.6f};
            ps->startLifetime = {0.35f, 0.6f};
            ps->startSize = {0.12f, 0.26f};
            ps->startColor = Color::RGB255(214, 190, 150, 200);
            ps->startColor2 = Color::RGB255(240, 226, 200, 160);
            ps->simulationSpace = ParticleSpace::World;
            ps->shape = ParticleShape::Sphere;
            ps->shapeRadius = 0.1f;
            ps->colorOverLifetime = {{0.0f, Color::White()}, {1.0f, Color(1, 1, 1, 0)}};
            car->wheelParticle = ps;
            GameObject* at = GameObject::Create("ParticlePosition", w);
            at->transform().SetLocalPosition({0, -wheelR + 0.05f, -1.2f});
            car->particlePosition = at;
        }
    }
    root->SetActive(false);
    if (controllerOut) *controllerOut = car;
    return root;
}

GameObject* BuildDrawHint(const std::vector<Vec2>& path) {
    GameObject* root = GameObject::Create("HandPointer");
    root->transform().SetPosition({0, 0, -0.45f});
    GameObject* trailObj = GameObject::Create("Trail", root);
    auto* trail = trailObj->AddComponent<LineRenderer>();
    auto mat = Material::Transparent(Color::White(), "HintTrail");
    mat->unlit = true;
    mat->fog = false;
    trail->SetMaterial(mat);
    trail->SetWidth(0.22f);
    trail->SetColors(Color::RGB255(99, 102, 241, 110), Color::RGB255(99, 102, 241, 150));
    auto tip = Mesh::Create("Fingertip");
    // Three discs, each 0.01 nearer the camera: a dark rim 0.05 wide, a white face and an
    // ink-coloured centre. Equal depths would let them fight for the same pixels.
    AppendPolygonFace(*tip, Circle({0, 0}, 0.34f, 24), {Color::RGB255(28, 32, 52), Color::RGB255(28, 32, 52), 0});
    AppendPolygonFace(*tip, Circle({0, 0}, 0.29f, 24), {Color::White(), Color::White(), -0.01f});
    AppendPolygonFace(*tip, Circle({0, 0}, 0.13f, 16), {Color::RGB255(99, 102, 241), Color::RGB255(99, 102, 241), -0.02f});
    GameObject* finger = MeshObject("Finger", tip, SharedFlat(), root);
    finger->transform().SetLocalPosition({0, 0, -0.05f});
    auto* hint = root->AddComponent<DrawHint>();
    hint->path = path;
    hint->trail = trail;
    hint->finger = finger;
    // Switched off last, with path, trail and finger already set, so they are in place when the
    // hint is woken.
    root->SetActive(false);
    return root;
}

GameObject* BuildPenCursor(GameObject* parent) {
    auto m = Mesh::Create("PenCursor");
    AppendPolygonFace(*m, Circle({0, 0}, 0.26f, 24), {Color::RGB255(28, 32, 52), Color::RGB255(28, 32, 52), 0});
    AppendPolygonFace(*m, Circle({0, 0}, 0.2f, 24), {Color::White(), Color::White(), -0.01f});
    AppendPolygonFace(*m, Circle({0, 0}, 0.1f, 16), {Color::RGB255(99, 102, 241), Color::RGB255(99, 102, 241), -0.02f});
    GameObject* g = MeshObject("PenCursor", m, SharedFlat(), parent);
    g->SetActive(false);
    return g;
}

// The camera is orthographic, so distance alone neither shrinks things nor slows their drift.
// ParallaxLayer has to imitate that by moving the bands with the camera.
void BuildBackdrop(GameObject* camera) {
    // The sky is the camera's clear colour: a full-window card would cost the software
    // rasteriser a few milliseconds a frame for a barely visible gradient.
    // Hills and clouds, each band sliding by at its own pace.
    struct Band {
        const char* name;
        // base is the height of the hills' feet, height and spacing are scaled at random for each
        // hill, and follow sets how closely the band keeps to the camera.
        float follow, z, base, height, spacing;
        Color top, bottom;
        uint32_t seed;
    };
    // One band: a second, farther one cost the software rasteriser about 1.5 ms a frame.
    const Band bands[] = {
        {"Hills", 0.7f, 90, -5.0f, 2.8f, 7.0f, Color::RGB255(140, 204, 162), Color::RGB255(168, 220, 186), 7},
    };
    Vec3 camPos = camera->transform().position();
    for (const Band& b : bands) {
        auto m = Mesh::Create(b.name);
        uint32_t s = b.seed;
        auto rnd = [&s] {
            // A small linear generator that relies on unsigned wrap-around. A fixed seed gives the
            // same hills on every run. The lowest 8 bits are skipped because they repeat soonest,
            // and the next 16 become a value from 0 to 1.
            s = s * 1664525u + 1013904223u;
            return static_cast<float>((s >> 8) & 0xFFFF) / 65535.0f;
        };
        for (float x = -70; x < 140; x += b.spacing) {
            // Here h lies between 1.68 and 3.64 and w, half the hill's width, between 6.3 and
            // 11.9. With hills 7 apart, neighbours always overlap and leave no gap in the band.
            float h = b.height * (0.6f + 0.7f * rnd()), w = b.spacing * (0.9f + 0.8f * rnd());
            std::vector<Vec2> hill;
            const int n = 14;
            for (int k = 0; k <= n; ++k) {
                float t = static_cast<float>(k) / n;
                // t runs from one foot to the other, with the peak at 0.5. The constant is a
                // little below pi, so the sine never turns negative; a negative base with the
                // power 1.4 would give NaN. The power also eases the slope in at the feet.
                hill.push_back({x + (t - 0.5f) * w * 2, b.base + h * std::pow(std::sin(t * 3.14159f), 1.4f)});
            }
            // The sides go 30 below the feet, so the lower edge stays out of view.
            hill.push_back({x + w, b.base - 30});
            hill.push_back({x - w, b.base - 30});
            // The points were collected clockwise, over the crest and back underneath. Reversing
            // them gives the counterclockwise order that Circle and Rect use.
            std::reverse(hill.begin(), hill.end());
            AppendPolygonFace(*m, hill, {b.top, b.bottom, 0});
        }
        GameObject* g = MeshObject(b.name, m, SharedFlat(), nullptr);
        auto* p = g->AddComponent<ParallaxLayer>();
        p->cameraObject = camera;
        p->follow = b.follow;
        p->origin = {camPos.x, camPos.y, b.z};
        p->cameraOrigin = camPos;
        // Placed at once, so the band is right even before its layer first updates.
        g->transform().SetPosition(p->origin);
    }
    auto clouds = Mesh::Create("Clouds");
    // A separate generator, so changes to the hills don't rearrange the clouds.
    uint32_t s = 11;
    auto rnd = [&s] {
        s = s * 1664525u + 1013904223u;
        return static_cast<float>((s >> 8) & 0xFFFF) / 65535.0f;
    };
    // The step is drawn after the body has run, 7 to 12 units on. An extra rnd() call in the body
    // would change every cloud after it.
    for (float x = -60; x < 160; x += 7.0f + 5.0f * rnd()) {
        float y = 2.5f + 3.5f * rnd(), k = 0.7f + 0.6f * rnd();
        Color c = Color::RGB255(255, 255, 255, 235);
        for (int puff = 0; puff < 4; ++puff) {
            // Puffs sit at -1.35, -0.45, 0.45 and 1.35 times k, with the inner two larger and
            // raised to make a dome.
            float px = x + (static_cast<float>(puff) - 1.5f) * 0.9f * k, r = (puff == 1 || puff == 2 ? 0.9f : 0.6f) * k;
            AppendPolygonFace(*clouds, Circle({px, y + (puff == 1 || puff == 2 ? 0.3f : 0) * k}, r, 16), {c, c, 0});
        }
        // Fills the notches between the puffs, ending just inside their outer reach of 1.95 k.
        AppendPolygonFace(*clouds, Rect({x - 1.9f * k, y - 0.5f * k}, {x + 1.9f * k, y + 0.1f * k}), {Color::RGB255(255, 255, 255, 235), Color::RGB255(255, 255, 255, 235), 0});
    }
    GameObject* cg = MeshObject("Clouds", clouds, SharedFlat(), nullptr);
    auto* cp = cg->AddComponent<ParallaxLayer>();
    cp->cameraObject = camera;
    cp->follow = 0.92f;
    cp->origin = {camPos.x, camPos.y, 150};
    cp->cameraOrigin = camPos;
    cg->transform().SetPosition(cp->origin);
}

// The line the player draws: a ribbon, round colliders at its points and an edge through them,
// on a kinematic body until the stroke ends.
ORIN_TEMPLATE(kLineTemplate) {
    GameObject* g = GameObject::Create("Line");
    g->layer = LayerMask::NameToLayer("Line");
    auto* lr = g->AddComponent<LineRenderer>();
    auto mat = Material::Unlit(Color::White(), "DrawnLine");
    mat->fog = false;
    lr->SetMaterial(mat);
    lr->coreColor = Color::RGB255(140, 132, 200);
    lr->coreWidthShare = 0.3f;
    auto* edge = g->AddComponent<EdgeCollider2D>();
    // A new stroke has no points yet, so whatever the collider starts with is dropped.
    edge->points.clear();
    edge->sharedMaterial.friction = 1.0f;
    auto* rb = g->AddComponent<Rigidbody2D>();
    rb->bodyType = RigidbodyType2D::Kinematic;
    rb->gravityScale = 1;
    auto* src = g->AddComponent<AudioSource>();
    src->volume = 0.3f;
    auto* line = g->AddComponent<Line>();
    line->lineRenderer = lr;
    line->edgeCollider = edge;
    line->rigidBody = rb;
    line->audioSource = src;
    line->markerSound = AudioClip::Find("Marker");
    // Despite the field's name, the mask holds CantDrawOver and not the layer of the line itself.
    line->lineLayer = LayerMask::GetMask({"CantDrawOver"});
    // Static keeps the finished stroke where it was drawn. gravityScale has no effect on a
    // kinematic or static body and would matter only if this were Dynamic.
    line->solidBodyType = RigidbodyType2D::Static;
    return g;
}

}  // namespace orin::drawline_world
