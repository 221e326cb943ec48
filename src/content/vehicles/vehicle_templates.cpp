/*
 * Turns a vehicle record from the table into game objects: a drivable car, a model for show, or a
 * template that builds the car by name. StyleFor and ExtrasFor turn the record's looks into
 * shapes, and VisualsFor keeps the resulting meshes and materials under the vehicle's template
 * name. BuildVehicle fills a car blueprint whose decorate callback tunes the controller, hangs the
 * shared visuals on the car and adds paint, nitro, sound, pickups and stats. BuildVehicleModel
 * uses the same visuals and customizer without the driving parts. The cache empties on an engine
 * reset, so references from VisualsFor must not be kept across one.
 */
#include "content/vehicles/vehicle_templates.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include "content/car_tricks.h"
#include "content/vehicles/paint_shop_parts.h"
#include "frontend/customization/vehicle_customizer.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/mesh_shapes.h"
#include "platform/render/particle_system.h"
#include "platform/vehicle/car_builder.h"
#include "platform/vehicle/car_controller.h"
#include "platform/vehicle/wheel_collider.h"
#include "stunt/pickup_handler.h"
#include "stunt/vehicle_list.h"
#include "stunt/vehicle_nitro.h"
#include "stunt/vehicle_stats.h"

namespace orin {

namespace {

// Body proportions per body family; the table's sizes are applied on top.
CarStyle StyleFor(const VehicleInfo& v) {
    const VehicleLooks& k = v.looks;
    CarStyle s;
    s.length = k.length;
    s.width = k.width;
    s.height = k.height;
    s.rideHeight = k.groundClearance;
    s.wheelRadius = k.wheelRadius;
    // The same formula sizes the wheel in BuildVehicle, and the two must change together or the
    // drawn wheel and the driven one differ. A radius of 0.35 gives 0.273; a radius of 0.7 would
    // give 0.546 and is held at 0.5.
    s.wheelWidth = std::clamp(k.wheelRadius * 0.78f, 0.2f, 0.5f);
    s.wheelBase = k.wheelbase;
    const std::string& b = k.bodyStyle;
    // Cabin figures are shares of the car's length, with a positive offset towards the front: a
    // pickup's 0.14 moves the cabin forward and leaves room for the bed. An unlisted style keeps
    // the CarStyle defaults.
    if (b == "hatch") { s.cabinLength = 0.56f; s.cabinOffset = -0.1f; }
    else if (b == "coupe") { s.cabinLength = 0.42f; s.cabinOffset = -0.06f; s.spoiler = 0.06f; }
    else if (b == "muscle") { s.cabinLength = 0.36f; s.cabinOffset = -0.1f; s.spoiler = 0.14f; }
    else if (b == "pickup" || b == "truck") { s.cabinLength = 0.3f; s.cabinOffset = 0.14f; }
    else if (b == "buggy") { s.cabinLength = 0.5f; s.cabinOffset = -0.02f; }
    else if (b == "rally") { s.cabinLength = 0.5f; s.cabinOffset = -0.06f; s.spoiler = 0.2f; }
    else if (b == "supercar") { s.cabinLength = 0.34f; s.cabinOffset = -0.02f; s.spoiler = 0.22f; }
    return s;
}

void AddBox(Mesh& m, const Vec3& c, const Vec3& size, Color col) {
    Vec3 h = size * 0.5f;
    Vec3 p[8] = {{c.x - h.x, c.y - h.y, c.z - h.z}, {c.x + h.x, c.y - h.y, c.z - h.z}, {c.x + h.x, c.y + h.y, c.z - h.z},
                 {c.x - h.x, c.y + h.y, c.z - h.z}, {c.x - h.x, c.y - h.y, c.z + h.z}, {c.x + h.x, c.y - h.y, c.z + h.z},
                 {c.x + h.x, c.y + h.y, c.z + h.z}, {c.x - h.x, c.y + h.y, c.z + h.z}};
    const int f[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 4, 7, 3}, {1, 2, 6, 5}, {3, 7, 6, 2}, {0, 1, 5, 4}};
    for (auto& q : f) {
        Vec3 a = p[q[0]], b = p[q[1]], cc = p[q[2]], d = p[q[3]];
        Vec3 n = Vec3::Cross(b - a, cc - a);
        Vec3 mid = (a + b + cc + d) * 0.25f;
        // A face whose normal points back to the box's centre has its walk reversed, so the corner
        // numbers in f must follow the face's edge but may run in either direction.
        if (Vec3::Dot(n, mid - c) < 0) std::swap(b, d);
        m.AddQuad(a, b, cc, d, col);
    }
}

// What sets one body family apart beyond its proportions: racing stripes, a pick-up bed, a
// roll cage, a light bar, a bull bar. Coloured with the table's second colour.
std::shared_ptr<Mesh> ExtrasFor(const VehicleInfo& v, const CarStyle& s) {
    auto m = Mesh::Create("CarExtras");
    const VehicleLooks& k = v.looks;
    Color second = k.secondaryColor;
    const Color dark = Color::RGB255(40, 42, 48);
    float hl = s.length * 0.5f, hw = s.width * 0.5f;
    // Height of the body's shoulder, where the stripes, bed and cage start; BuildVehicle repeats
    // the formula. The larger figure wins: radius 0.34 and height 1.4 give 0.82 and 0.924, so
    // 0.924, while big wheels on a low car push it up.
    float belt = std::max(s.wheelRadius * 2.0f + 0.14f, s.height * 0.66f);
    const std::string& b = k.bodyStyle;
    if (b == "muscle" || b == "coupe" || b == "supercar" || b == "rally") {
        // Twin stripes over bonnet, roof and boot.
        for (float x : {-0.16f, 0.16f}) {
            // The strip is 0.02 thick and centred 0.012 above the belt, which leaves a gap of
            // 0.002 so the surfaces don't flicker. Dividing by 1.8 scales the spacing with the
            // car's width.
            AddBox(*m, {x * s.width / 1.8f, belt + 0.012f, hl * 0.55f}, {0.14f, 0.02f, hl * 0.8f}, second);
            AddBox(*m, {x * s.width / 1.8f, s.height + 0.012f, s.cabinOffset * s.length}, {0.14f, 0.02f, s.length * 0.16f}, second);
        }
    }
    if (b == "pickup" || b == "truck") {
        // The bed runs from the cabin's back edge to 0.1 short of the tail at -hl. For a pickup 5
        // long, bedFront is 0.7 - 0.75 = -0.05, bedLen 2.35 and zc -1.225, so the bed ends at
        // -2.4.
        float bedFront = s.cabinOffset * s.length - s.cabinLength * s.length * 0.5f;
        float bedLen = bedFront + hl - 0.1f;
        float zc = bedFront - bedLen * 0.5f;
        for (float x : {-hw + 0.06f, hw - 0.06f}) AddBox(*m, {x, belt + 0.18f, zc}, {0.1f, 0.36f, bedLen}, second);
        AddBox(*m, {0, belt + 0.18f, -hl + 0.12f}, {s.width - 0.1f, 0.36f, 0.1f}, second);
        AddBox(*m, {0, belt + 0.02f, zc}, {s.width - 0.2f, 0.04f, bedLen}, dark);
    }
    if (b == "truck") {
        AddBox(*m, {0, s.wheelRadius + 0.25f, hl + 0.14f}, {s.width * 0.9f, 0.12f, 0.12f}, dark);
        for (float x : {-0.35f, 0.35f}) AddBox(*m, {x * s.width, s.wheelRadius + 0.45f, hl + 0.14f}, {0.1f, 0.5f, 0.1f}, dark);
        for (float x : {-0.3f, -0.1f, 0.1f, 0.3f})
            AddBox(*m, {x * s.width, s.height + 0.1f, s.cabinOffset * s.length + 0.2f}, {0.16f, 0.14f, 0.1f},
                   Color::RGB255(255, 214, 64));
    }
    if (b == "buggy") {
        // Roll cage: four uprights and two hoops in the second colour.
        float zf = s.cabinOffset * s.length + s.cabinLength * s.length * 0.35f;
        // Lies behind zf by 0.75 of the cabin's length, so zf - zr, the length of the top rails,
        // stays positive.
        float zr = s.cabinOffset * s.length - s.cabinLength * s.length * 0.4f;
        float top = s.height + 0.25f;
        for (float z : {zf, zr}) {
            for (float x : {-hw * 0.8f, hw * 0.8f}) AddBox(*m, {x, (belt + top) * 0.5f, z}, {0.07f, top - belt, 0.07f}, second);
            AddBox(*m, {0, top, z}, {s.width * 0.8f, 0.07f, 0.07f}, second);
        }
        for (float x : {-hw * 0.8f, hw * 0.8f}) AddBox(*m, {x, top, (zf + zr) * 0.5f}, {0.07f, 0.07f, zf - zr}, second);
    }
    if (b == "rally") {
        for (float x : {-0.3f, -0.1f, 0.1f, 0.3f})
            AddBox(*m, {x * s.width, s.height + 0.08f, s.cabinOffset * s.length + s.cabinLength * s.length * 0.3f},
                   {0.16f, 0.12f, 0.08f}, Color::RGB255(255, 244, 200));
        AddBox(*m, {hw + 0.005f, s.height * 0.5f, 0}, {0.01f, 0.5f, 0.8f}, second);   // door number panels
        AddBox(*m, {-hw - 0.005f, s.height * 0.5f, 0}, {0.01f, 0.5f, 0.8f}, second);
    }
    m->Finish();
    return m;
}

// One entry of the cache in VisualsFor, filled in full before it is stored, so a found entry needs
// no further checks.
struct SharedVisuals {
    CarModel model;
    std::shared_ptr<Mesh> extras;
    std::vector<std::shared_ptr<Material>> bodyMaterials;
    std::shared_ptr<Material> wheelMaterial;
    std::shared_ptr<Material> extrasMaterial;
};

// Meshes and materials are built once per vehicle and shared by every copy.
const SharedVisuals& VisualsFor(const VehicleInfo& v) {
    static std::map<std::string, SharedVisuals> cache;
    static const bool reset = [] {
        Engine::AddResetHook([] { cache.clear(); });
        return true;
    }();
    (void)reset;
    // The template name is the whole key: two records with the same name would share the first
    // one's shapes and colours.
    auto it = cache.find(v.templateName);
    if (it != cache.end()) return it->second;
    SharedVisuals sv;
    CarStyle style = StyleFor(v);
    sv.model = MeshShapes::Car(style);
    sv.extras = ExtrasFor(v, style);
    sv.bodyMaterials = CarModel::BodyMaterials(v.looks.bodyColor);
    // Cloned before it is coloured, so this vehicle's wheel colour goes on its own material and
    // not on the one WheelMaterial() hands out.
    sv.wheelMaterial = CarModel::WheelMaterial()->Clone();
    sv.wheelMaterial->color = v.looks.wheelColor;
    sv.extrasMaterial = Material::Create(Color::White(), "CarExtras");
    sv.extrasMaterial->specular = 0.4f;
    // Map nodes don't move when others are added, so the returned reference stays good while more
    // vehicles are built, until the reset hook clears the map.
    return cache.emplace(v.templateName, std::move(sv)).first->second;
}

// The player's paint on a car model: colour, wheels and decals of its saved record.
VehicleCustomizer* AddCustomizer(GameObject* root, const VehicleInfo& v, const std::array<GameObject*, 4>& holders,
                                 const std::vector<GameObject*>& ownWheels, bool storedLook) {
    const SharedVisuals& sv = VisualsFor(v);
    auto* c = root->AddComponent<VehicleCustomizer>();
    c->useStoredLook = storedLook;
    c->wheelHolders = {holders[0], holders[1], holders[2], holders[3]};
    for (GameObject* w : ownWheels) c->defaultWheelModels.emplace_back(w);
    c->wheelModels = content::WheelModelTemplates();
    for (int i = 0; i < static_cast<int>(c->wheelModels.size()); ++i) c->wheelsImages.push_back(content::WheelModelPicture(i));
    // The fitted wheels have radius 1 and width 1 across X, so the car's own width and radius
    // serve directly as the scale on each axis.
    c->wheelSize = {sv.model.wheelWidth, sv.model.wheelRadius, sv.model.wheelRadius};
    c->paintRegions = sv.model.paintRegions;
    c->paintMetresPerUnit = sv.model.paintMetresPerUnit;
    c->Setup(VehicleList::IndexOf(v.templateName), v.looks.bodyColor);
    return c;
}

GameObject* AddVisualBody(const VehicleInfo& v, GameObject* parent) {
    const SharedVisuals& sv = VisualsFor(v);
    GameObject* body = CreateMeshObject("BodyModel", sv.model.body, sv.bodyMaterials, parent);
    CreateMeshObject("Extras", sv.extras, sv.extrasMaterial, body);
    return body;
}

// Exhaust flames behind the car, lit while nitro burns.
ParticleSystem* AddAfterburner(GameObject* car, const Vec3& at, const std::string& name) {
    GameObject* go = GameObject::Create(name, car);
    go->transform().SetLocalPosition(at);
    // Half a turn points the emitter backwards, towards -Z, since the car's nose is at +Z.
    go->transform().SetLocalRotation(Quat::Euler(0, 180, 0));
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->playOnAwake = false;
    ps->loop = true;
    ps->startLifetime = {0.12f, 0.22f};
    ps->startSpeed = {6.0f, 9.0f};
    ps->startSize = {0.28f, 0.42f};
    ps->rateOverTime = 90;
    ps->shape = ParticleShape::Cone;
    ps->shapeAngle = 8;
    ps->shapeRadius = 0.05f;
    ps->startColor = Color::RGB255(120, 200, 255);
    ps->startColor2 = Color::RGB255(255, 170, 60);
    ps->colorOverLifetime = {{0, Color::RGB255(200, 235, 255)}, {0.4f, Color::RGB255(255, 150, 40)}, {1, Color::RGB255(255, 60, 10, 0)}};
    ps->sizeOverLifetime = {{0, 1.0f}, {1, 0.3f}};
    ps->blend = ParticleBlend::Additive;
    ps->simulationSpace = ParticleSpace::World;
    ps->maxParticles = 60;
    go->SetActive(false);
    return ps;
}

// Tuning from the table's figures: the kit's engine torque is the push at the driven wheels in
// first gear, sized here from the 0-100 km/h time; brakes stop about 1 g.
void Tune(CarController& car, const VehicleInfo& v) {
    const VehiclePhysics& p = v.physics;
    // The lower limits here and on the next line keep a record with zeros from giving no torque or
    // dividing by zero.
    float r = std::max(0.1f, v.looks.wheelRadius);
    // 100 km/h is 27.8 m/s, so 5 seconds means 5.6 m/s² on average; times 2.2 for first gear that
    // is 12.2. At 1200 kg and a radius of 0.35 the torque below comes to about 5130.
    float firstGearAccel = 2.2f * (100.0f / 3.6f) / std::max(1.0f, p.zeroTo100Seconds);
    car.maxspeed = p.topSpeedKmh;
    car.engineTorque = p.massKg * r * firstGearAccel;
    car.brakeTorque = p.massKg * 9.81f * r * 0.4f;  // about 0.8 g with both axles
    car.handbrakeTorque = car.brakeTorque * 1.8f;
    // Any text other than FWD or AWD gives rear-wheel drive, a misspelt or empty one included.
    car.driveType = p.drive == "FWD" ? DriveType::FWD : p.drive == "AWD" ? DriveType::AWD : DriveType::RWD;
    car.totalGears = p.gears;
    car.maxSteerAngle = p.maxSteerAngle;
    car.suspensionStiffness = p.suspensionStiffness;
    car.suspensionReboundDamping = p.suspensionDamping;
    car.suspensionCompressionDamping = p.suspensionDamping * 0.7f;
    car.frictionSlip = p.wheelFriction * 1.6f;
    car.downForce = p.downforce * 30.0f;
    car.centerOfMassOffset = {0, p.centerOfMassHeight, 0.05f};
    // Handling counts on a scale of 360 and is capped there. A value of 180 gives 0.5, hence
    // helper strengths of 0.15 and 0.175; 0 still leaves 0.05 of each.
    float handling = std::clamp(static_cast<float>(v.Handling) / 360.0f, 0.0f, 1.0f);
    car.steerHelperLinearVelStrength = 0.05f + 0.2f * handling;
    car.steerHelperAngularVelStrength = 0.05f + 0.25f * handling;
}

}  // namespace

GameObject* BuildVehicle(const VehicleInfo& v) {
    CarBlueprint bp;
    bp.name = v.templateName;
    bp.mass = v.physics.massKg;
    const VehicleLooks& k = v.looks;
    float belt = std::max(k.wheelRadius * 2.0f + 0.14f, k.height * 0.66f);
    // The chassis shell stays clear of the road even with the springs fully in (ramp lips, hard
    // landings): a shell that scrapes at speed kicks the car into a spin.
    float shellClearance = std::max(k.groundClearance, v.physics.suspensionDistance * 0.8f + 0.1f);
    // The shell starts higher than the drawn body when the springs are long: a suspension distance
    // of 0.2 needs 0.26, even if the table's ground clearance is 0.18. The height is what is left
    // up to the belt, at least 0.4.
    bp.bodySize = {k.width * 0.94f, std::max(0.4f, belt - shellClearance), k.length * 0.96f};
    bp.groundClearance = shellClearance;
    bp.wheelBase = k.wheelbase;
    bp.track = k.trackWidth;
    bp.wheelRadius = k.wheelRadius;
    bp.wheelWidth = std::clamp(k.wheelRadius * 0.78f, 0.2f, 0.5f);
    bp.suspensionDistance = v.physics.suspensionDistance;
    bp.centerOfMass = {0, v.physics.centerOfMassHeight, 0.05f};
    // decorate keeps this pointer and not a copy, so the record has to outlive the blueprint and
    // whatever copies of the callback are made.
    const VehicleInfo* info = &v;
    bp.decorate = [info](GameObject* car, CarController* controller) {
        Tune(*controller, *info);
        const SharedVisuals& sv = VisualsFor(*info);
        AddVisualBody(*info, car);
        std::array<GameObject*, 4> holders{};
        std::vector<GameObject*> own;
        int k = 0;
        for (WheelCollider* w : controller->allWheelColliders())
            if (w->wheelModel) {
                GameObject* wm = CreateMeshObject("Wheel", sv.model.wheel, sv.wheelMaterial, w->wheelModel.get());
                // One wheel mesh serves both sides; the right-hand ones are turned round so the
                // same face looks outwards.
                if (!w->isLeft) wm->transform().SetLocalRotation(Quat::Euler(0, 180, 0));
                if (k < 4) holders[static_cast<size_t>(k++)] = w->wheelModel.get();
                own.push_back(wm);
            }
        AddCustomizer(car, *info, holders, own, true);
        auto* nitro = car->AddComponent<VehicleNitro>();
        float hl = info->looks.length * 0.5f;
        float y = info->looks.groundClearance + 0.22f;
        for (float x : {-0.32f, 0.32f})
            nitro->AfterBurnerEffects.emplace_back(
                AddAfterburner(car, {x * info->looks.width * 0.5f, y, -hl - 0.05f}, x < 0 ? "AfterburnerL" : "AfterburnerR"));
        // The burn's roar, looped while nitro burns.
        auto* roar = car->AddComponent<AudioSource>();
        roar->clip = AudioClip::Find("Nitro");
        roar->loop = true;
        roar->volume = 0.7f;
        nitro->nitroAudioSource = roar;
        auto* handler = car->AddComponent<PickupHandler>();
        handler->pickupEffectToSpawn = "CoinBurst";
        auto* stats = car->AddComponent<VehicleStats>();
        stats->racerName = info->Name;
        AddCarTricks(car, controller);
    };
    return BuildCar(bp);
}

GameObject* BuildVehicle(int index) { return BuildVehicle(VehicleList::At(index)); }

GameObject* BuildVehicleModel(int index, GameObject* parent, bool storedLook) {
    const VehicleInfo& v = VehicleList::At(index);
    // Named as the drivable car is, so both find the same paint pictures.
    GameObject* root = GameObject::Create(v.templateName, parent);
    AddVisualBody(v, root);
    const SharedVisuals& sv = VisualsFor(v);
    static const char* holderNames[4] = {"WheelHolderFL", "WheelHolderFR", "WheelHolderRL", "WheelHolderRR"};
    std::array<GameObject*, 4> holders{};
    std::vector<GameObject*> own;
    for (int i = 0; i < 4; ++i) {
        GameObject* w = CreateMeshObject("Wheel", sv.model.wheel, sv.wheelMaterial, root);
        Vec3 p = sv.model.wheelPositions[static_cast<size_t>(i)];
        float track = v.looks.trackWidth * 0.5f;
        // The model's position gives the side and the distance along the car; the table's track
        // width gives the spread, as it does for the drivable car. A height of one wheel radius
        // puts the tyre on y = 0.
        Vec3 at{p.x < 0 ? -track : track, v.looks.wheelRadius, p.z};
        w->transform().SetLocalPosition(at);
        if (p.x > 0) w->transform().SetLocalRotation(Quat::Euler(0, 180, 0));
        // An empty mount at the wheel's place for a fitted model. Here it is a sibling of the
        // stock wheel; in the drivable car the stock wheel hangs under its mount.
        GameObject* holder = GameObject::Create(holderNames[i], root);
        holder->transform().SetLocalPosition(at);
        holders[static_cast<size_t>(i)] = holder;
        own.push_back(w);
    }
    AddCustomizer(root, v, holders, own, storedLook);
    return root;
}

void EnsureVehicleTemplates() {
    const auto& all = VehicleList::All();
    for (size_t i = 0; i < all.size(); ++i) {
        const std::string& name = all[i].templateName;
        if (Templates::Has(name)) continue;
        // The name is captured by value and its index looked up at build time, so the builder
        // still finds the right record if the list's order changes, and gives null if the name is
        // gone.
        Templates::Register(name, [name]() -> GameObject* {
            int idx = VehicleList::IndexOf(name);
            return idx < 0 ? nullptr : BuildVehicle(idx);
        });
    }
}

}  // namespace orin
