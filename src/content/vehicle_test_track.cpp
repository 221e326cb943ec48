// "VehicleTestTrack": a proving ground for the vehicle kit. A stadium circuit with a vertical
// loop on one straight and a jump ramp on the other, a start/finish gate that counts laps, the
// player's car on the keyboard (or the on-screen controls, or the autopilot with --autoplay)
// with the driving camera, and a computer-driven car doing laps.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "content/lap_gate.h"
#include "content/track_geometry.h"
#include "platform/engine/engine.h"
#include "platform/engine/launch_options.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/layer_mask.h"
#include "platform/physics/mesh_collider.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/driving_controls.h"
#include "platform/ui/ui_builder.h"
#include "platform/vehicle/ai_car_controller.h"
#include "platform/vehicle/car_builder.h"
#include "platform/vehicle/car_camera.h"
#include "platform/vehicle/car_controller.h"
#include "platform/vehicle/vehicle_kit.h"
#include "platform/vehicle/waypoint_path.h"
#include "platform/vehicle/wheel_collider.h"

namespace orin {
namespace {

constexpr float kStraight = 420;   // length of each straight
constexpr float kBend = 70;        // radius of the half circles (the straights run at x = ±kBend)
constexpr float kRoadWidth = 18;
constexpr float kRoadY = 0.03f;
constexpr float kLoopRadius = 14;
constexpr float kLoopShift = 10;
constexpr float kLoopWidth = 9;
const Vec3 kLoopOrigin{-kBend - 5, kRoadY, 40};  // in on x = -75, out on x = -65
constexpr float kRampLength = 22, kRampRise = 4.5f;
const Vec3 kRampFoot{kBend, kRoadY, 40};         // on the far straight, cars run towards -Z

GameObject* Visual(const std::string& name, std::shared_ptr<Mesh> mesh, std::vector<std::shared_ptr<Material>> mats,
                   GameObject* parent = nullptr) {
    GameObject* g = GameObject::Create(name, parent);
    g->AddComponent<MeshRenderer>(std::move(mesh), std::move(mats));
    return g;
}

// The car's look: body, cabin and wheels on the physics car. Shared car models can replace this.
void DecorateCar(GameObject* car, const CarBlueprint& bp, Color paint) {
    GameObject* body = car->transform().Find("Body")->gameObject();
    auto paintMat = Material::Create(paint, "Paint");
    // Sill between the wheels, a full-width deck over them, and the cabin.
    float wheelTop = bp.wheelRadius * 2;
    float sillWidth = bp.track - bp.wheelWidth - 0.08f;
    Visual("Sill", track::BoxMesh({sillWidth, wheelTop - bp.groundClearance + 0.05f, bp.bodySize.z - 0.1f}, Color::White(),
                                  {0, (bp.groundClearance + wheelTop) * 0.5f + 0.02f, 0}),
           {paintMat}, body);
    Visual("Deck", track::BoxMesh({bp.bodySize.x, 0.32f, bp.bodySize.z}, Color::White(), {0, wheelTop + 0.16f, 0}),
           {paintMat}, body);
    Vec3 cabin{bp.bodySize.x * 0.84f, 0.46f, bp.bodySize.z * 0.46f};
    Visual("Cabin", track::BoxMesh(cabin, Color::White(), {0, wheelTop + 0.32f + cabin.y * 0.5f, -0.25f}),
           {Material::Create(Color::RGB255(40, 52, 70), "Glass")}, body);
    Visual("Lamps", track::BoxMesh({bp.bodySize.x * 0.8f, 0.12f, 0.05f}, Color::White(),
                                   {0, wheelTop + 0.18f, bp.bodySize.z * 0.5f + 0.02f}),
           {Material::Emissive(Color::RGB255(255, 246, 200), 0.8f, "Lamps")}, body);
    auto wheel = track::WheelMesh(bp.wheelRadius, bp.wheelWidth);
    auto rubber = Material::Create(Color::White(), "Wheel");
    for (WheelCollider* w : car->GetComponentsInChildren<WheelCollider>())
        if (GameObject* model = w->wheelModel.get()) model->AddComponent<MeshRenderer>(wheel, rubber);
}

GameObject* MakeCar(const char* name, const char* tag, const Vec3& at, Color paint) {
    CarBlueprint bp;
    bp.name = name;
    bp.decorate = [bp, paint](GameObject* car, CarController*) { DecorateCar(car, bp, paint); };
    GameObject* car = BuildCar(bp, at, Quat::Identity());
    car->tag = tag;
    return car;
}

// The racing line: in on the loop's entry lane, round the loop, out on its exit lane, then the
// circuit (over the ramp on the far straight).
std::vector<Vec3> RacingLine() {
    std::vector<Vec3> pts;
    float h = kStraight * 0.5f;
    // Drift across to the loop's entry lane over the first half of the straight, and back after it.
    for (float z = -h; z < kLoopOrigin.z - 10; z += 10) {
        float t = std::clamp((z + h) / (h + kLoopOrigin.z - 60), 0.0f, 1.0f);
        pts.push_back({mathf::Lerp(-kBend, kLoopOrigin.x, t), 0, z});
    }
    for (const Vec3& p : track::LoopCentreLine(kLoopRadius, kLoopShift, 48)) pts.push_back(kLoopOrigin + p);
    for (float z = kLoopOrigin.z + 10; z < h; z += 10) {
        float t = std::clamp((z - kLoopOrigin.z - 10) / (h - kLoopOrigin.z - 40), 0.0f, 1.0f);
        pts.push_back({mathf::Lerp(kLoopOrigin.x + kLoopShift, -kBend, t), 0, z});
    }
    auto lap = track::Stadium(kStraight, kBend, 10);
    size_t skip = static_cast<size_t>(kStraight / 10);  // the near straight, replaced above
    pts.insert(pts.end(), lap.begin() + static_cast<long>(skip), lap.end());
    return pts;
}

void BuildTrack() {
    auto grass = Material::Create(Color::RGB255(112, 178, 92), "Grass");
    auto asphalt = Material::Create(Color::RGB255(70, 72, 80), "Asphalt");
    auto kerb = Material::Create(Color::RGB255(214, 64, 52), "Kerb");
    auto white = Material::Create(Color::RGB255(240, 240, 236), "White");
    auto orange = Material::Create(Color::RGB255(250, 156, 40), "Ramp");

    GameObject* ground = Visual("Ground", track::BoxMesh({3000, 0.2f, 3000}, Color::White(), {0, -0.1f, 0}), {grass});
    ground->layer = LayerMask::Ground;
    ground->AddComponent<BoxCollider>(Vec3{3000, 2, 3000}, Vec3{0, -1, 0});

    // The circuit's road (raised a little above the grass).
    std::vector<Vec3> centre = track::Stadium(kStraight, kBend, 5);
    for (Vec3& p : centre) p.y = kRoadY;
    track::Strip road = track::Road(centre, kRoadWidth, true);
    GameObject* roadObj = Visual("Road", track::ToMesh(road), {asphalt, white});
    roadObj->layer = LayerMask::Ground;
    roadObj->AddComponent<MeshCollider>(track::ToCollision(road));

    // The loop.
    track::Strip loop = track::Loop(kLoopRadius, kLoopWidth, kLoopShift);
    GameObject* loopObj = Visual("Loop", track::ToMesh(loop), {asphalt, kerb});
    loopObj->layer = LayerMask::Ground;
    loopObj->transform().SetPosition(kLoopOrigin);
    loopObj->AddComponent<MeshCollider>(track::ToCollision(loop));

    // The jump: a plank rising towards -Z.
    float angle = std::atan2(kRampRise, kRampLength);
    float slope = std::sqrt(kRampLength * kRampLength + kRampRise * kRampRise);
    Quat q = Quat::AngleAxis(180, Vec3::Up()) * Quat::AngleAxis(-angle * kRad2Deg, Vec3::Right());
    Vec3 size{12, 0.6f, slope};
    GameObject* ramp = Visual("Ramp", track::BoxMesh(size, Color::White()), {orange});
    ramp->layer = LayerMask::Ground;
    Vec3 mid = kRampFoot + Vec3{0, kRampRise * 0.5f, -kRampLength * 0.5f};
    ramp->transform().SetPositionAndRotation(mid + q * Vec3{0, -size.y * 0.5f, 0}, q);
    ramp->AddComponent<BoxCollider>(size);

    // Start and finish.
    GameObject* gate = GameObject::Create("StartGate");
    gate->transform().SetPosition({-kBend, 3, -150});
    gate->AddComponent<BoxCollider>(Vec3{kRoadWidth + 4, 6, 1})->isTrigger = true;
    gate->AddComponent<LapGate>();
    for (float x : {-1.0f, 1.0f})
        Visual("Post", track::BoxMesh({0.8f, 7, 0.8f}, Color::White(), {x * (kRoadWidth * 0.5f + 1.5f), 0.5f, 0}),
               {white}, gate);
    Visual("Banner", track::BoxMesh({kRoadWidth + 4, 1.2f, 0.4f}, Color::White(), {0, 4.4f, 0}), {kerb}, gate);

    auto* path = GameObject::Create("RacingLine")->AddComponent<WaypointPath>();
    path->SetPoints(RacingLine());
}

}  // namespace

ORIN_SCENE("VehicleTestTrack") {
    BuildTrack();
    auto* sun = GameObject::Create("Sun");
    sun->transform().SetEulerAngles({50, 150, 0});
    sun->AddComponent<Light>();

    // The player on the left of the road; the rival ahead on the racing line.
    GameObject* player = MakeCar("PlayerCar", "Player", {-kBend - 6, 0.05f, -200}, Color::RGB255(36, 110, 220));
    GameObject* rival = MakeCar("RivalCar", "Enemy", {-kBend, 0.05f, -190}, Color::RGB255(220, 50, 40));
    auto* ai = rival->AddComponent<AICarController>();
    ai->targetSpeed = 170;
    auto* playerCar = player->GetComponent<CarController>();
    if (LaunchOptions::Get().autoplay) player->AddComponent<AICarController>()->targetSpeed = 190;

    auto* rig = GameObject::Create("DrivingCamera");
    auto* cam = rig->AddComponent<CarCamera>();
    if (Camera* c = cam->camera()) {
        c->gameObject()->tag = "MainCamera";
        c->farClipPlane = 2500;
        c->clearFlags = CameraClear::SolidColor;
        c->backgroundColor = Color::RGB255(150, 200, 240);
    }
    VehicleKit::RegisterPlayerCamera(cam);
    VehicleKit::RegisterPlayerVehicle(playerCar, true, true);

    GameObject* canvas = ui::CreateCanvas("Controls");
    DrivingControls::Create(canvas);
}

}  // namespace orin
