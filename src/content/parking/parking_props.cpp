/*
 * Turns a parking level's data into two trees of game objects: BuildParkingLevel makes the
 * cameras, bay, obstacles, cars and moving props, and BuildSurroundings makes the land, floor,
 * scenery and lamps. The look helpers only draw coloured shapes into a PieceMesh, which becomes an
 * object when MeshObject finishes it. Colliders are added separately, so what is seen and what is
 * hit must be kept in step by hand. Gates, doors and moving cars share one plan: a kinematic body,
 * a component that moves it, and a trigger whose ParkingAnim points at the body. The level root is
 * returned inactive.
 */
#include "content/parking/parking_props.h"

#include <cmath>

#include "content/pieces/piece_common.h"
#include "content/pieces/piece_mesh.h"
#include "content/vehicles/vehicle_templates.h"
#include "parking/parking_anim.h"
#include "parking/parking_autopilot.h"
#include "parking/parking_level.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/camera_rig/virtual_camera.h"
#include "platform/engine/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/layer_mask.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/mesh_shapes.h"

namespace orin::parking {

namespace {

const Color kLine = Color::RGB255(245, 245, 235);
const Color kBayLine = Color::RGB255(255, 214, 10);
const Color kBayPad = Color::RGB255(70, 200, 110);
const Color kConeOrange = Color::RGB255(255, 110, 20);
const Color kRed = Color::RGB255(220, 40, 40);
const Color kWhite = Color::RGB255(240, 240, 240);
const Color kConcrete = Color::RGB255(176, 172, 164);
const Color kYellow = Color::RGB255(255, 200, 0);
const Color kDark = Color::RGB255(40, 40, 44);

// Turns about the vertical axis only, in degrees. Headings in the level data pass through here, so
// props and obstacles stay upright.
Quat Yaw(float deg) { return Quat::Euler(0, deg, 0); }

// A static box collider on its own object, tagged for the bay detector.
GameObject* SolidBox(GameObject* parent, const std::string& name, const std::string& tag, const Vec3& pos, float heading,
                     const Vec3& size) {
    // pos is the middle of the foot, not of the box. The collider is lifted by half its height so
    // that it stands on pos, the same convention the look helpers use.
    GameObject* g = GameObject::Create(name, parent);
    g->tag = tag;
    g->transform().SetPositionAndRotation(pos, Yaw(heading));
    g->AddComponent<BoxCollider>(size, Vec3{0, size.y * 0.5f, 0});
    return g;
}

// Finishes the mesh, so all drawing into pm has to be done before this call. Colours are given
// shape by shape while drawing, which lets one material serve the whole mesh.
GameObject* MeshObject(GameObject* parent, const std::string& name, PieceMesh& pm, const std::shared_ptr<Material>& mat) {
    auto mesh = pm.Finish();
    GameObject* g = CreateMeshObject(name, mesh, mat, parent);
    return g;
}

// ---- Obstacle looks, each drawn into the level's shared mesh in world space.

void ConeLook(PieceMesh& m, const Vec3& p) {
    // Stacks four parts, each starting where the last one ends: the foot to 0.05, then cylinders
    // to 0.33, 0.48 and 0.72. The radii also meet, going from 0.2 to 0.14, 0.1 and 0.02, so the
    // sides show no step.
    m.Box(p + Vec3{0, 0.025f, 0}, {0.5f, 0.05f, 0.5f}, kDark);
    m.Cylinder(p + Vec3{0, 0.05f, 0}, Vec3::Up() * 0.28f, 0.2f, 0.14f, 8, kConeOrange, false);
    m.Cylinder(p + Vec3{0, 0.33f, 0}, Vec3::Up() * 0.15f, 0.14f, 0.1f, 8, kWhite, false);
    m.Cylinder(p + Vec3{0, 0.48f, 0}, Vec3::Up() * 0.24f, 0.1f, 0.02f, 8, kConeOrange, true);
}

// Cuts the box along its local z into whole stripes of equal length, starting with colour a. The
// stripe length is only a wish: 2.3 long with a stripe of 0.5 gives 4.6, rounded to 5 stripes of
// 0.46. A box shorter than half a stripe still gets one.
void StripedBox(PieceMesh& m, const Vec3& p, float heading, const Vec3& size, Color a, Color b, float stripe) {
    Quat q = Yaw(heading);
    int n = std::max(1, static_cast<int>(std::round(size.z / stripe)));
    float len = size.z / static_cast<float>(n);
    for (int i = 0; i < n; ++i) {
        float z = -size.z * 0.5f + len * (static_cast<float>(i) + 0.5f);
        m.Box(p + q * Vec3{0, size.y * 0.5f, z}, {size.x, size.y, len}, i % 2 ? b : a, q);
    }
}

void BarrierLook(PieceMesh& m, const ParkingBox& b) {
    Quat q = Yaw(b.heading);
    // A plastic water barrier: a wide foot and a narrower top, in red and white sections.
    StripedBox(m, b.position, b.heading, {b.size.x, b.size.y * 0.7f, b.size.z}, kRed, kWhite, 1.0f);
    // The striped foot takes the lower 70 percent of the height. This part is 30 percent high and
    // centred at 85 percent, so it fills the rest up to the top.
    m.Box(b.position + q * Vec3{0, b.size.y * 0.85f, 0}, {b.size.x * 0.6f, b.size.y * 0.3f, b.size.z * 0.98f}, kWhite, q);
}

// The band is 0.02 wider and longer than the wall, so its faces stand just outside the wall's and
// do not flicker against them.
void WallLook(PieceMesh& m, const ParkingBox& b, Color wall) {
    Quat q = Yaw(b.heading);
    m.Box2(b.position + Vec3{0, b.size.y * 0.5f, 0}, b.size, wall, ShadeColor(wall, 1.15f), q);
    // A painted band along the foot.
    m.Box(b.position + Vec3{0, 0.12f, 0}, {b.size.x + 0.02f, 0.24f, b.size.z + 0.02f}, ShadeColor(wall, 0.7f), q);
}

void PillarLook(PieceMesh& m, const ParkingBox& b) {
    // The four bands are centred at 0.15, 0.45, 0.75 and 1.05 and are 0.15 high, so equal strips
    // of concrete show between them. They stand out by 0.015 on each side to keep clear of the
    // pillar's faces.
    m.Box2(b.position + Vec3{0, b.size.y * 0.5f, 0}, b.size, kConcrete, kConcrete);
    for (int i = 0; i < 4; ++i)
        m.Box(b.position + Vec3{0, 0.15f + 0.3f * static_cast<float>(i), 0}, {b.size.x + 0.03f, 0.15f, b.size.z + 0.03f},
              i % 2 ? kDark : kYellow);
}

void PlanterLook(PieceMesh& m, const ParkingBox& b) {
    Quat q = Yaw(b.heading);
    m.Box2(b.position + Vec3{0, b.size.y * 0.5f, 0}, b.size, Color::RGB255(150, 120, 96), Color::RGB255(96, 70, 50), q);
    // One bush for each full 1.6 of length, and at least one. A planter 4 long gives 2.5, cut to
    // 2, and the bushes stand at z -1 and 1. The last argument differs from bush to bush.
    int n = std::max(1, static_cast<int>(b.size.z / 1.6f));
    for (int i = 0; i < n; ++i) {
        float z = -b.size.z * 0.5f + b.size.z * (static_cast<float>(i) + 0.5f) / static_cast<float>(n);
        m.Sphere(b.position + q * Vec3{0, b.size.y + 0.35f, z}, 0.6f, 7, 5, Color::RGB255(60, 150, 60), {1, 0.8f, 1}, 0.1f,
                 static_cast<uint32_t>(i + 1));
    }
}

void KerbLook(PieceMesh& m, const ParkingBox& b) { StripedBox(m, b.position, b.heading, b.size, kYellow, kDark, 0.5f); }

// ---- Ground markings.

void Stripe(PieceMesh& m, const Vec3& a, const Vec3& b, float width, Color c, float y = 0.02f) {
    // Lays a thin box from a to b: its length runs along local z and the box is turned to the
    // heading of b - a.
    Vec3 d = b - a;
    float len = d.Length();
    // Points this close together give no usable direction to turn the box to, so nothing is drawn.
    if (len < 1e-3f) return;
    m.Box((a + b) * 0.5f + Vec3{0, y, 0}, {width, 0.01f, len}, c, Yaw(HeadingOf(d)));
}

// Works in the bay's own frame, where z runs from the open end at -length / 2 to the back at
// +length / 2. The layers lie at slightly different heights, from 0.012 for the pad to 0.024 for
// the chevrons, so that overlapping paint does not flicker.
void BayLook(PieceMesh& m, PieceMesh& glow, const ParkingBay& bay) {
    Quat q = Yaw(bay.heading);
    float hw = bay.width * 0.5f, hl = bay.length * 0.5f;
    auto at = [&](float x, float z) { return bay.position + q * Vec3{x, 0, z}; };
    // The pad, a little lighter towards the back, then the yellow U.
    m.Box(at(0, 0) + Vec3{0, 0.012f, 0}, {bay.width, 0.01f, bay.length}, ShadeColor(kBayPad, 0.85f), q);
    m.Box(at(0, hl - 0.6f) + Vec3{0, 0.016f, 0}, {bay.width * 0.9f, 0.01f, 0.9f}, kBayPad, q);
    // Two sides and the back line make the U. The end at -hl gets no line because the car enters
    // there.
    Stripe(m, at(-hw, -hl), at(-hw, hl), 0.16f, kBayLine, 0.022f);
    Stripe(m, at(hw, -hl), at(hw, hl), 0.16f, kBayLine, 0.022f);
    Stripe(m, at(-hw, hl), at(hw, hl), 0.16f, kBayLine, 0.022f);
    // Chevrons pointing into the bay (or out of it when the car must back in).
    float dir = bay.reverse ? -1.0f : 1.0f;
    // Each chevron is two stripes meeting at a tip. For a bay 5 long the first z is -2.5 + 1.2 =
    // -1.3; driving in puts the tip at -0.85, deeper in the bay, and backing in puts it at -1.75,
    // towards the entrance.
    for (int i = 0; i < 3; ++i) {
        float z = -hl + 1.2f + 1.1f * static_cast<float>(i);
        Vec3 tip = at(0, z + 0.45f * dir);
        Stripe(m, at(-0.7f, z - 0.25f * dir), tip, 0.14f, kWhite, 0.024f);
        Stripe(m, at(0.7f, z - 0.25f * dir), tip, 0.14f, kWhite, 0.024f);
    }
    // A glowing sensor strip at the back: where the car's end has to reach.
    glow.Box(at(0, hl - kSensorDepth * 0.5f) + Vec3{0, 0.02f, 0}, {kSensorWidth, 0.012f, kSensorDepth}, Color::RGB255(120, 255, 160), q);
}

// Two lines either side of a parked car: the slot it stands in.
void SlotLines(PieceMesh& m, const Vec3& p, float heading, float slotWidth) {
    Quat q = Yaw(heading);
    // The lines reach 2.9 to the front and the back of the car's centre, so each is 5.8 long
    // whatever the car's size.
    for (float s : {-1.0f, 1.0f}) Stripe(m, p + q * Vec3{s * slotWidth * 0.5f, 0, -2.9f}, p + q * Vec3{s * slotWidth * 0.5f, 0, 2.9f}, 0.12f, kLine);
}

// ---- Moving props.

GameObject* PropTrigger(GameObject* parent, const std::string& name, const Vec3& pos, float heading, const Vec3& size,
                        const Vec3& center) {
    // A box that reports contact without blocking the car. The layer keeps this unseen volume out
    // of raycasts that respect it. center is in the object's own frame, so an off-centre box turns
    // with the heading.
    GameObject* g = GameObject::Create(name, parent);
    g->transform().SetPositionAndRotation(pos, Yaw(heading));
    g->layer = LayerMask::IgnoreRaycast;
    auto* box = g->AddComponent<BoxCollider>(size, center);
    box->isTrigger = true;
    return g;
}

// The source goes on the trigger object, beside the ParkingAnim that holds the clips, and so does
// not move with the gate, door or car.
AudioSource* PropSound(GameObject* g) {
    auto* s = g->AddComponent<AudioSource>();
    s->spatialBlend = 0.8f;
    s->volume = 0.8f;
    s->maxDistance = 60;
    return s;
}

// In the gate's frame the width runs along x and the driving direction along z. The posts, boom
// and trigger are siblings under root, so only the boom moves.
void BuildGate(GameObject* parent, const ParkingProp& p, int index) {
    auto mat = pieces::SolidMaterial();
    GameObject* root = GameObject::Create("Gate" + std::to_string(index), parent);
    root->transform().SetPositionAndRotation(p.position, Yaw(p.heading));
    float hw = p.width * 0.5f;
    // Posts: the motor housing on the left, a rest on the right.
    PieceMesh posts("GatePosts");
    // The motor post is 0.6 wide and centred 0.3 beyond the half width, so its inner face is
    // exactly at the edge of the opening and the full p.width stays free.
    posts.Box2({-hw - 0.3f, 0.55f, 0}, {0.6f, 1.1f, 0.6f}, kYellow, kDark);
    posts.Box({hw + 0.3f, 0.45f, 0}, {0.25f, 0.9f, 0.25f}, kDark);
    posts.Box({hw + 0.3f, 0.95f, 0}, {0.35f, 0.1f, 0.35f}, kYellow);
    MeshObject(root, "Posts", posts, mat);
    // The posts are hit through separate objects because each needs the tag and a collider of its
    // own; the drawn posts are a single mesh.
    for (float s : {-1.0f, 1.0f}) {
        GameObject* post = GameObject::Create(s < 0 ? "MotorPost" : "RestPost", root);
        post->tag = "Hurdle";
        post->transform().SetLocalPosition({s * (hw + 0.3f), 0, 0});
        post->AddComponent<BoxCollider>(Vec3{0.6f, 1.2f, 0.6f}, Vec3{0, 0.6f, 0});
    }
    // The boom turns about its end on the motor post.
    GameObject* boom = GameObject::Create("Boom", root);
    boom->transform().SetLocalPosition({-hw - 0.1f, 1.0f, 0});
    // Kinematic, so the animator decides where the boom is and a car pushing against it cannot
    // shift it.
    auto* rb = boom->AddComponent<Rigidbody>();
    rb->isKinematic = true;
    auto* anim = boom->AddComponent<ParkingPropAnimator>();
    // Both positions are the same, so only the rotation changes. Turning 82 degrees about z lifts
    // the arm, which lies along x, almost upright.
    anim->closedLocalPosition = anim->openLocalPosition = boom->transform().localPosition();
    anim->closedLocalRotation = Quat::Identity();
    anim->openLocalRotation = Quat::Euler(0, 0, 82);
    anim->duration = 1.1f;
    PieceMesh arm("GateArm");
    // The arm has to reach the rest post. For a width of 4 it starts at -2.1 and is 4.35 long, so
    // it ends at 2.25, on top of the post that spans 2.175 to 2.425.
    float len = p.width + 0.35f;
    int n = 6;
    for (int i = 0; i < n; ++i)
        arm.Box({len * (static_cast<float>(i) + 0.5f) / static_cast<float>(n), 0, 0}, {len / static_cast<float>(n), 0.14f, 0.1f},
                i % 2 ? kWhite : kRed);
    GameObject* armObj = MeshObject(boom, "Arm", arm, mat);
    armObj->tag = "Hurdle";
    // The collider is on the arm, a child of the boom, so it swings up together with the picture.
    // Its centre is moved by half the length because the arm starts at the pivot.
    armObj->AddComponent<BoxCollider>(Vec3{len, 0.16f, 0.14f}, Vec3{len * 0.5f, 0, 0});
    // The trigger covers the approach and the gate itself, so the boom stays up over the car.
    float before = p.triggerDistance, after = 5.0f;
    // The box runs from -before to +after along z. With a trigger distance of 7 it is 12 long and
    // centred on -1, so it spans -7 to 5.
    GameObject* trig = PropTrigger(root, "GateTrigger", p.position, p.heading, {p.width, 2.0f, before + after},
                                   {0, 1.0f, (after - before) * 0.5f});
    auto* pa = trig->AddComponent<ParkingAnim>();
    pa->animObj = boom;
    pa->enterSound = AudioClip::Find("ParkingGateMotor");
    pa->exitSound = AudioClip::Find("ParkingGateMotor");
    PropSound(trig);
}

// Built like the gate, but the panel slides up and does not turn. Frame, posts, panel and collider
// take their heights from the one constant, so a different door height is changed there.
void BuildDoor(GameObject* parent, const ParkingProp& p, int index) {
    auto mat = pieces::SolidMaterial();
    GameObject* root = GameObject::Create("Door" + std::to_string(index), parent);
    root->transform().SetPositionAndRotation(p.position, Yaw(p.heading));
    float hw = p.width * 0.5f;
    const float height = 2.7f;
    PieceMesh frame("DoorFrame");
    frame.Box({0, height + 0.25f, 0}, {p.width + 1.2f, 0.5f, 0.5f}, kConcrete);
    frame.Box({0, height + 0.1f, -0.05f}, {p.width + 0.2f, 0.3f, 0.4f}, kDark);  // the roll's box
    for (float s : {-1.0f, 1.0f}) frame.Box({s * (hw + 0.3f), (height + 0.5f) * 0.5f, 0}, {0.6f, height + 0.5f, 0.6f}, kConcrete);
    MeshObject(root, "Frame", frame, mat);
    for (float s : {-1.0f, 1.0f}) {
        GameObject* post = GameObject::Create(s < 0 ? "LeftPost" : "RightPost", root);
        post->tag = "Hurdle";
        post->transform().SetLocalPosition({s * (hw + 0.3f), 0, 0});
        post->AddComponent<BoxCollider>(Vec3{0.6f, height + 0.5f, 0.6f}, Vec3{0, (height + 0.5f) * 0.5f, 0});
    }
    GameObject* panel = GameObject::Create("RollerDoor", root);
    panel->tag = "Hurdle";
    panel->transform().SetLocalPosition({0, 0, 0});
    auto* rb = panel->AddComponent<Rigidbody>();
    rb->isKinematic = true;
    PieceMesh slats("DoorSlats");
    int n = 9;
    // Nine slats share the 2.7 height, 0.3 each. They are drawn 0.03 shorter, which leaves the
    // dark gaps between them.
    for (int i = 0; i < n; ++i)
        slats.Box({0, (static_cast<float>(i) + 0.5f) * height / static_cast<float>(n), 0}, {p.width, height / static_cast<float>(n) - 0.03f, 0.08f},
                  i % 2 ? Color::RGB255(150, 160, 170) : Color::RGB255(175, 185, 195));
    GameObject* look = MeshObject(panel, "Slats", slats, mat);
    (void)look;
    // The collider belongs to the moving panel, so the doorway is blocked when the panel is down
    // and clears as it rises.
    panel->AddComponent<BoxCollider>(Vec3{p.width, height, 0.12f}, Vec3{0, height * 0.5f, 0});
    auto* anim = panel->AddComponent<ParkingPropAnimator>();
    anim->closedLocalPosition = {0, 0, 0};
    // Rises 2.6, a little less than the door's height, so the lowest 0.1 of the panel still shows
    // under the lintel when open.
    anim->openLocalPosition = {0, height - 0.1f, 0};
    anim->duration = 1.6f;
    float before = p.triggerDistance, after = 2.0f;
    // Same reckoning as for the gate, with 2 behind the door. The box is 1 wider than the doorway,
    // so a car coming in at a slant is still noticed.
    GameObject* trig = PropTrigger(root, "DoorTrigger", p.position, p.heading, {p.width + 1.0f, 2.0f, before + after},
                                   {0, 1.0f, (after - before) * 0.5f});
    auto* pa = trig->AddComponent<ParkingAnim>();
    pa->animObj = panel;
    pa->enterSound = AudioClip::Find("ParkingDoorRoll");
    pa->exitSound = AudioClip::Find("ParkingDoorRoll");
    PropSound(trig);
}

// A car that drives off to p.moveTo while keeping its heading. The mover, the tyres and the wheel
// rotators all start disabled, so the car stands still at first; the trigger's ParkingAnim is
// given the car to set it going.
void BuildMovingCar(GameObject* parent, const ParkingProp& p, int index) {
    GameObject* car = GameObject::Create("MovingCar" + std::to_string(index), parent);
    car->tag = "Vehicle";
    car->transform().SetPositionAndRotation(p.position, Yaw(p.heading));
    GameObject* model = BuildVehicleModel(p.vehicle, car, false);
    Vec3 size = ParkedCarSize(p.vehicle);
    // Slightly smaller than the body, so that near misses do not count as contact. In height it
    // covers 5 to 85 percent: for a car 1.5 high that is 0.075 to 1.275, clear of the floor.
    car->AddComponent<BoxCollider>(Vec3{size.x * 0.96f, size.y * 0.8f, size.z * 0.98f}, Vec3{0, size.y * 0.45f, 0});
    auto* rb = car->AddComponent<Rigidbody>();
    rb->isKinematic = true;
    auto* mrs = car->AddComponent<MRS_Manager>();
    mrs->targetPosition = p.moveTo;
    mrs->targetRotation = Yaw(p.heading);
    mrs->duration = 3.0f;
    mrs->SetEnabled(false);
    auto* tyres = car->AddComponent<VehicleTyres>();
    for (int i = 0; i < model->transform().childCount(); ++i) {
        GameObject* w = model->transform().GetChild(i)->gameObject();
        // Wheels are found by name among the model's direct children. A wheel named differently or
        // nested deeper would not turn.
        if (w->name != "Wheel") continue;
        auto* rot = w->AddComponent<ObjectRotator>();
        rot->axis = {1, 0, 0};
        rot->degreesPerSecond = 300;
        rot->SetEnabled(false);
        tyres->tyres.emplace_back(w);
    }
    tyres->SetEnabled(false);
    float r = p.triggerDistance;
    // A square around the starting place with sides of 2 * r. It belongs to the level and not to
    // the car, so it stays behind when the car drives away.
    GameObject* trig = PropTrigger(parent, "MovingCarTrigger" + std::to_string(index), p.position, 0, {2 * r, 2.0f, 2 * r},
                                   {0, 1.0f, 0});
    auto* pa = trig->AddComponent<ParkingAnim>();
    pa->isVehicle = true;
    pa->movementObj = car;
    pa->enterSound = AudioClip::Find("ParkingHorn");
    PropSound(trig);
}

// Names are compared exactly, so the level data must use these very spellings, as in
// BuildSurroundings. Any other name, such as CITY or NIGHT, gets plain concrete.
Color WallColour(const std::string& env) {
    if (env == "DESSERT") return Color::RGB255(214, 180, 130);
    if (env == "MOUNTAINS") return Color::RGB255(150, 140, 128);
    if (env == "SUNNY") return Color::RGB255(236, 232, 220);
    return kConcrete;
}

}  // namespace

// Gathers shapes in shared meshes while walking through the level's lists, and turns them into
// objects only after the last list that draws into them.
GameObject* BuildParkingLevel(const ParkingLevel& level, const std::string& name) {
    GameObject* root = GameObject::Create(name);
    root->AddComponent<LevelComplete>();
    auto mat = pieces::SolidMaterial();

    // First child: the bay's camera, high behind the bay looking down into it.
    const ParkingBay& bay = level.bay;
    Vec3 into = HeadingDir(bay.heading);
    GameObject* bayCam = GameObject::Create("BayCamera", root);
    // The camera stands 9 before the bay's centre, 9.5 up and 3 to one side, so it looks in at an
    // angle. It aims 1 past the centre, towards the back where the sensor is.
    Vec3 camAt = bay.position - into * 9.0f + Vec3{0, 9.5f, 0} + HeadingDir(bay.heading + 90) * 3.0f;
    bayCam->transform().SetPosition(camAt);
    bayCam->transform().SetRotation(Quat::LookRotation((bay.position + into * 1.0f - camAt).Normalized(), Vec3::Up()));
    auto* vb = bayCam->AddComponent<VirtualCamera>();
    vb->priority = 10;
    vb->lens.fieldOfView = 55;
    vb->lens.farClipPlane = 900;

    // The spawn point, with the start camera where the driving camera will stand behind the car.
    GameObject* spawn = GameObject::Create("SpawnPoint", root);
    // Lifted by 0.35 because the floor's top is at 0: the car settles onto the ground instead of
    // starting inside it.
    spawn->transform().SetPositionAndRotation(level.spawnPosition + Vec3{0, 0.35f, 0}, Yaw(level.spawnHeading));
    GameObject* startCam = GameObject::Create("StartCamera", spawn);
    // Placed for the car in use by the scene (behind it, where the driving camera will be).
    startCam->transform().SetLocalPosition({0, 2.6f, -6.2f});
    // Looks from height 2.6 at a point 1 above the spawn point, 6.2 ahead, hence the direction {0,
    // -1.6, 6.2}.
    startCam->transform().SetLocalRotation(Quat::LookRotation(Vec3{0, 1.0f - 2.6f, 6.2f}.Normalized(), Vec3::Up()));
    auto* vs = startCam->AddComponent<VirtualCamera>();
    vs->priority = 20;
    vs->lens.fieldOfView = 58;
    vs->lens.farClipPlane = 900;
    startCam->SetActive(false);

    // The bay: markings and the stop sensor at its back.
    PieceMesh marks("ParkingMarks");
    // Kept apart from the other markings because it is drawn with the glow material.
    PieceMesh glow("ParkingGlow");
    BayLook(marks, glow, bay);
    GameObject* sensor = GameObject::Create("BaySensor", root);
    sensor->tag = "Parking";
    sensor->layer = LayerMask::IgnoreRaycast;
    // Half the bay's length less half the sensor's depth puts the sensor's far edge on the back
    // line, the same place as the glowing strip in BayLook. The two have to be moved together.
    sensor->transform().SetPositionAndRotation(bay.position + into * (bay.length * 0.5f - kSensorDepth * 0.5f), Yaw(bay.heading));
    auto* sbox = sensor->AddComponent<BoxCollider>(Vec3{kSensorWidth, 1.4f, kSensorDepth}, Vec3{0, 0.7f, 0});
    sbox->isTrigger = true;
    // A marker floating over the bay.
    GameObject* marker = GameObject::Create("BayMarker", root);
    marker->transform().SetPosition(bay.position + Vec3{0, 2.6f, 0});
    {
        PieceMesh arrow("BayArrow");
        // The cone points down from 0.7 to 0 and the shaft goes on up to 1.4. With the marker at
        // 2.6 the tip hangs 2.6 above the bay. At 90 degrees a second it turns once in four
        // seconds.
        arrow.Cone({0, 0.7f, 0}, Vec3::Down() * 0.7f, 0.45f, 10, Color::RGB255(120, 255, 160));
        arrow.Cylinder({0, 0.7f, 0}, Vec3::Up() * 0.7f, 0.16f, 0.16f, 8, Color::RGB255(120, 255, 160));
        GameObject* a = MeshObject(marker, "Arrow", arrow, pieces::GlowMaterial());
        a->AddComponent<ObjectRotator>()->axis = {0, 1, 0};
        a->GetComponent<ObjectRotator>()->degreesPerSecond = 90;
    }

    // Obstacles: one mesh for their looks, one collider each.
    PieceMesh solids("ParkingObstacles");
    Color wall = WallColour(level.environment);
    int i = 0;
    for (const ParkingBox& b : level.obstacles) {
        // The kind only picks the look. An unknown kind is drawn as a wall, so a misspelt one
        // still appears and still blocks.
        if (b.kind == "cone") ConeLook(solids, b.position);
        else if (b.kind == "barrier") BarrierLook(solids, b);
        else if (b.kind == "pillar") PillarLook(solids, b);
        else if (b.kind == "planter") PlanterLook(solids, b);
        else if (b.kind == "kerb") KerbLook(solids, b);
        else WallLook(solids, b, wall);
        // Each obstacle gets a plain box of its full size, cones included. The counter is shared
        // by all kinds, so names run like cone1, wall2, cone3.
        SolidBox(root, b.kind + std::to_string(++i), "Hurdle", b.position, b.heading, b.size);
    }
    // Parked cars, each in its painted slot.
    int c = 0;
    // Built like a moving car but without a Rigidbody, mover or trigger, so it stays where it is.
    for (const ParkingCar& pc : level.parkedCars) {
        Vec3 size = ParkedCarSize(pc.vehicle);
        GameObject* car = GameObject::Create("ParkedCar" + std::to_string(++c), root);
        car->tag = "Vehicle";
        car->transform().SetPositionAndRotation(pc.position, Yaw(pc.heading));
        BuildVehicleModel(pc.vehicle, car, false);
        car->AddComponent<BoxCollider>(Vec3{size.x * 0.96f, size.y * 0.8f, size.z * 0.98f}, Vec3{0, size.y * 0.45f, 0});
        // The slot is at least as wide as the bay: a car 1.9 wide asks for 2.9, and beside a bay
        // of 3.2 it gets 3.2.
        SlotLines(marks, pc.position, pc.heading, std::max(size.x + 1.0f, bay.width));
    }
    MeshObject(root, "Obstacles", solids, mat);
    // Has to come after the loop over the parked cars, which still adds slot lines to this mesh.
    // Paint lying flat on the ground needs no shadow.
    MeshObject(root, "Markings", marks, mat)->GetComponent<MeshRenderer>()->castShadows = false;
    MeshObject(root, "SensorGlow", glow, pieces::GlowMaterial())->GetComponent<MeshRenderer>()->castShadows = false;

    int k = 0;
    for (const ParkingProp& p : level.props) {
        // Counted before the kind is looked at, so the number in an object's name is the prop's
        // place in the level's list, starting at 1.
        ++k;
        if (p.kind == "gate") BuildGate(root, p, k);
        else if (p.kind == "door") BuildDoor(root, p, k);
        else if (p.kind == "movingCar") BuildMovingCar(root, p, k);
    }
    // The caller has to switch the level on; until then its cameras and triggers stay idle.
    root->SetActive(false);
    return root;
}

// Needs only the level's bounds, number and environment, not its obstacles. Unlike the level, this
// root is returned active.
GameObject* BuildSurroundings(const ParkingLevel& level) {
    GameObject* root = GameObject::Create("Surroundings");
    const std::string& env = level.environment;
    Color ground, lot;
    if (env == "DESSERT") { ground = Color::RGB255(222, 190, 136); lot = Color::RGB255(120, 112, 104); }
    else if (env == "MOUNTAINS") { ground = Color::RGB255(96, 140, 76); lot = Color::RGB255(84, 86, 90); }
    else if (env == "SUNNY") { ground = Color::RGB255(110, 180, 90); lot = Color::RGB255(90, 92, 98); }
    else if (env == "NIGHT") { ground = Color::RGB255(40, 52, 46); lot = Color::RGB255(58, 60, 68); }
    else { ground = Color::RGB255(120, 124, 130); lot = Color::RGB255(74, 76, 82); }

    // Ground: the wide land and the lot's asphalt with a light border.
    PieceMesh g("ParkingGround");
    float cx = (level.minX + level.maxX) * 0.5f, cz = (level.minZ + level.maxZ) * 0.5f;
    float w = level.maxX - level.minX, d = level.maxZ - level.minZ;
    // Flat quads that do not overlap: the software renderer pays for every layer of pixels.
    auto rect = [&g](float x0, float z0, float x1, float z1, Color col) {
        // Empty or inverted rectangles are dropped, so callers need not check their sizes.
        if (x1 <= x0 || z1 <= z0) return;
        g.QuadFacing({x0, 0, z0}, {x0, 0, z1}, {x1, 0, z1}, {x1, 0, z0}, col, Vec3::Up());
    };
    // Frames a rectangle with four strips of width m. The two z strips include the corners and the
    // x strips fill only the part between, so none overlap: around 0 to 10 with m = 3 the first
    // run from -3 to 13 in x, the others from 0 to 10 in z.
    auto ring = [&rect](float ix0, float iz0, float ix1, float iz1, float m, Color col) {
        rect(ix0 - m, iz1, ix1 + m, iz1 + m, col);
        rect(ix0 - m, iz0 - m, ix1 + m, iz0, col);
        rect(ix0 - m, iz0, ix0, iz1, col);
        rect(ix1, iz0, ix1 + m, iz1, col);
    };
    const float x0 = level.minX, z0 = level.minZ, x1 = level.maxX, z1 = level.maxZ;
    rect(x0, z0, x1, z1, lot);
    ring(x0, z0, x1, z1, 3.0f, ShadeColor(lot, 1.35f));
    // Starts from the bounds widened by 3, exactly where the border ends, so border and land meet
    // without a gap or a double layer.
    ring(x0 - 3, z0 - 3, x1 + 3, z1 + 3, 300.0f, ground);
    GameObject* groundObj = MeshObject(root, "Ground", g, pieces::SolidMaterial());
    groundObj->GetComponent<MeshRenderer>()->castShadows = false;
    // The drivable floor: one flat collider for the whole land.
    GameObject* floor = GameObject::Create("Floor", root);
    // The box is 0.5 thick and centred at -0.25, so its top is at 0, level with the drawn ground.
    floor->transform().SetPosition({cx, -0.25f, cz});
    floor->AddComponent<BoxCollider>(Vec3{600, 0.5f, 600});

    // Scenery outside the fence, merged into one mesh.
    auto scenery = Mesh::Create("ParkingScenery");
    // Seeded from the level number, so a level gets the same scenery each time it is built.
    uint32_t seed = static_cast<uint32_t>(level.number * 7919);
    auto rnd = [&seed] {
        // The multiplication wraps at 32 bits on purpose. The top 24 bits divided by 2^24 give a
        // value from 0 up to but not including 1. An added or removed call changes all the scenery
        // that follows.
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    auto place = [&](const std::shared_ptr<Mesh>& m, Vec3 p, float yaw) {
        scenery->Append(*m, Mat4::TRS(p, Yaw(yaw), Vec3::One()));
    };
    bool urban = env == "CITY" || env == "NIGHT";
    // A ring of spots around the lot.
    for (int s = 0; s < 28; ++s) {
        // 28 spots are about 12.9 degrees apart and the shift is less than 0.1 radians, or 5.7
        // degrees, so neighbours never change places.
        float a = static_cast<float>(s) / 28.0f * 2.0f * kPi + rnd() * 0.1f;
        // The radii are half the lot plus 12 to 26, drawn separately for x and z, which gives an
        // uneven oval that follows the lot's shape.
        float rx = w * 0.5f + 12 + rnd() * 14, rz = d * 0.5f + 12 + rnd() * 14;
        Vec3 p{cx + std::cos(a) * rx, 0, cz + std::sin(a) * rz};
        float yaw = -a * kRad2Deg + 90;
        if (urban) {
            // Sides are 10 to 18 and 10 to 16, heights 10 to 38, or only up to 30 at night. The
            // braces fix the order of the random calls from left to right.
            Vec3 size{10 + rnd() * 8, 10 + rnd() * (env == "NIGHT" ? 20 : 28), 10 + rnd() * 6};
            Color wallC = env == "NIGHT" ? Color::RGB255(70, 78, 100) : Color::RGB255(200 + static_cast<int>(rnd() * 40), 190, 170);
            place(MeshShapes::Building(size, wallC), p, yaw);
        } else if (env == "SUNNY") {
            place(rnd() < 0.6f ? MeshShapes::PalmTree(6 + rnd() * 3, s + 1) : MeshShapes::Bush(1.6f, s + 1), p, yaw);
        } else if (env == "DESSERT") {
            place(rnd() < 0.5f ? MeshShapes::Rock(2 + rnd() * 3, s + 1) : MeshShapes::PalmTree(5 + rnd() * 2, s + 3), p, yaw);
        } else {
            // This branch serves MOUNTAINS and also any name not matched above: about seven pines
            // to three rocks.
            place(rnd() < 0.7f ? MeshShapes::PineTree(6 + rnd() * 5) : MeshShapes::Rock(2 + rnd() * 4, s + 1), p, yaw);
        }
    }
    // Must follow the last Append and come before the mesh is given to an object.
    scenery->Finish();
    CreateMeshObject("Scenery", scenery, pieces::SolidMaterial(), root);

    // Lamp posts along the fence; they glow at night.
    PieceMesh poles("LampPoles");
    PieceMesh lamps("Lamps");
    // Pairs of lamps stand 14 apart, starting 6 in and stopping short of the last 3. A lot from 0
    // to 40 gets them at 6, 20 and 34. Both rows are 1.2 outside the bounds.
    for (float x = level.minX + 6; x < level.maxX - 3; x += 14)
        for (float z : {level.minZ - 1.2f, level.maxZ + 1.2f}) {
            poles.Cylinder({x, 0, z}, Vec3::Up() * 5.6f, 0.12f, 0.09f, 6, Color::RGB255(70, 74, 80));
            poles.Box({x, 5.6f, z}, {0.25f, 0.15f, 1.2f}, Color::RGB255(70, 74, 80));
            // The head is moved half a unit towards the lot. The side is told by the sign of z, so
            // the lot must lie across z = 0.
            lamps.Box({x, 5.45f, z + (z < 0 ? 0.5f : -0.5f)}, {0.4f, 0.12f, 0.5f}, Color::RGB255(255, 236, 170));
        }
    MeshObject(root, "LampPoles", poles, pieces::SolidMaterial());
    // The heads have a mesh of their own so that their material can change at night without
    // touching the poles.
    MeshObject(root, "Lamps", lamps, env == "NIGHT" ? pieces::GlowMaterial() : pieces::SolidMaterial());
    return root;
}

}  // namespace orin::parking
