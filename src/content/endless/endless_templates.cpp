/*
 * Hands over, under fixed names, the builders for what the endless run spawns: run cars, traffic,
 * pickups, the time gate and two effects. Each builder makes a finished object tree with its
 * colliders, effects and gameplay components already set up. The names join it to the scene, whose
 * pools, player list and checkpoint setting use the same strings, so a rename has to be made on
 * both sides. EnsureEndlessLayers names the layer numbers and decides which layers can touch, and
 * the pickups and the gate count on those rules to meet only the player's car.
 */
#include "content/endless/endless_templates.h"

#include <cmath>

#include "content/pieces/piece_common.h"
#include "content/pieces/piece_mesh.h"
#include "content/vehicles/vehicle_templates.h"
#include "endless/checkpoint.h"
#include "endless/lanes/player_control.h"
#include "endless/lanes/player_fx.h"
#include "endless/stunts/car_stunt_handler.h"
#include "endless/traffic/hr_traffic_car.h"
#include "endless/traffic/pickups.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/layer_mask.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/blob_shadow.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/mesh_shapes.h"
#include "platform/render/particle_system.h"
#include "stunt/pickup_handler.h"
#include "stunt/spinner.h"
#include "stunt/vehicle_list.h"

namespace orin {

namespace {

// Layer indices, not masks: GameObject::layer takes the index as it is, while a field that wants a
// mask needs 1 << index, so 20 becomes 1048576. They must differ from one another and from
// LayerMask::Player and stay below LayerMask::kCount, or the loop in EnsureEndlessLayers mixes
// them up or never reaches them.
constexpr int kTrafficLayerIndex = 20;
constexpr int kVolumeLayerIndex = 21;
constexpr int kPickupLayerIndex = 22;

// Zero friction with the Minimum rule gives zero on contact whatever the other surface has: 0
// against 0.6 still yields 0. With another rule the road or a neighbouring car could bring
// friction back and drag on a body that is meant to slide.
PhysicMaterial Slick() {
    PhysicMaterial m;
    m.dynamicFriction = m.staticFriction = 0;
    m.frictionCombine = PhysicMaterialCombine::Minimum;
    return m;
}

// A steady jet that does not start by itself. World-space particles stay where they were born, so
// a moving car leaves them behind as a trail. At the booster's 90 a second and a life of at most
// 0.35 s about 32 are alive at once, well under the cap of 80; a new rate times its longest life
// should stay below that cap, or the flow gets cut.
ParticleSystem* Flames(GameObject* go, Color a, Color b, float rate, float size) {
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->loop = true;
    ps->playOnAwake = false;
    ps->rateOverTime = rate;
    ps->startSpeed = {2, 5};
    ps->startLifetime = {0.15f, 0.35f};
    ps->startSize = {size * 0.6f, size};
    ps->startColor = a;
    ps->startColor2 = b;
    ps->shape = ParticleShape::Cone;
    ps->shapeAngle = 12;
    ps->blend = ParticleBlend::Additive;
    ps->simulationSpace = ParticleSpace::World;
    ps->sizeOverLifetime = {{0, 1}, {1, 0.1f}};
    ps->maxParticles = 80;
    return ps;
}

// The one-shot counterpart of Flames: no steady rate, just a burst of count particles at time 0,
// started as soon as the object wakes. A caller that keeps it on a long-lived object has to switch
// playOnAwake off, as BuildRunCar does. The speed and size given are upper ends: 12 and 1.2 give
// 4.8 to 12 and 0.6 to 1.2.
ParticleSystem* Burst(GameObject* go, Color a, Color b, int count, float speed, float size) {
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->loop = false;
    ps->playOnAwake = true;
    ps->duration = 0.8f;
    ps->rateOverTime = 0;
    ps->bursts = {{0, count, 1, 0.1f}};
    ps->startSpeed = {speed * 0.4f, speed};
    ps->startLifetime = {0.4f, 0.9f};
    ps->startSize = {size * 0.5f, size};
    ps->startColor = a;
    ps->startColor2 = b;
    ps->shape = ParticleShape::Sphere;
    ps->shapeRadius = 0.5f;
    ps->gravityModifier = 0.4f;
    ps->blend = ParticleBlend::Additive;
    ps->simulationSpace = ParticleSpace::World;
    ps->sizeOverLifetime = {{0, 1}, {1, 0.2f}};
    // Room for two bursts, so a replay before the first particles have died is not cut short: a
    // count of 60 gives a cap of 120.
    ps->maxParticles = count * 2;
    return ps;
}

// The player's run car: the garage car's body and wheels on a sliding box body that the lane
// control pushes; flames for the booster, a glow for the magnet, a burst after a stunt.
GameObject* BuildRunCar(int index) {
    const VehicleInfo& v = VehicleList::At(index);
    GameObject* root = GameObject::Create(EndlessCarTemplate(index));
    root->tag = "Player";
    root->layer = LayerMask::Player;
    GameObject* model = BuildVehicleModel(index, root);
    auto* shadow = root->AddComponent<BlobShadow>();
    shadow->size = {v.looks.width * 1.2f, v.looks.length * 1.1f};
    auto* rb = root->AddComponent<Rigidbody>();
    rb->mass = v.physics.massKg;
    // Yaw stays free so the body can turn, while pitch and roll are locked: a bump or a collision
    // cannot tip the car over.
    rb->constraints = FreezeRotationX | FreezeRotationZ;
    // The box covers 80% of the height around a centre at 45%, so it runs from 5% to 85%: for a
    // car 1.4 m tall, from 0.07 m to 1.19 m above the root. At 95% of the width and length it ends
    // just inside the bodywork, so a graze on screen is not yet a hit.
    auto* box = root->AddComponent<BoxCollider>(Vec3{v.looks.width * 0.95f, v.looks.height * 0.8f, v.looks.length * 0.95f},
                                                Vec3{0, v.looks.height * 0.45f, 0});
    box->material = Slick();
    auto* engine = root->AddComponent<AudioSource>();
    engine->clip = AudioClip::Find("EngineLoop");
    engine->loop = true;
    engine->playOnAwake = true;
    engine->volume = 0.35f;
    auto* pc = root->AddComponent<PlayerControl>();
    // Faster garage cars run faster; every car reaches a roll's 144 km/h within the first minutes.
    float top = 150.0f + std::clamp((v.physics.topSpeedKmh - 130.0f) * 0.25f, 0.0f, 40.0f);
    // The clamp keeps the garage cars close together: 210 km/h in the garage gives 150 + 20 = 170
    // here, 130 or less gives 150, and from 290 up the result stays at 190.
    pc->topSpeed = pc->initialTopSpeed = top;
    pc->topSpeedDuringBoost = top + 70;
    // Quicker cars pull harder: 0 to 100 in 5 s gives 45 + 50 = 95, in 10 s it gives 70. The floor
    // of 3 s holds the result to about 128 and keeps a zero time from dividing by zero.
    pc->acceleration = 45.0f + 250.0f / std::max(3.0f, v.physics.zeroTo100Seconds);
    pc->deceleration = 90;
    // Takes the model's direct children named exactly "Wheel"; one nested deeper or named
    // otherwise is left out, and PlayerControl gets no reference to it.
    for (Transform* t : model->transform().children())
        if (t->gameObject()->name == "Wheel") pc->wheels.emplace_back(t->gameObject());
    auto* fx = root->AddComponent<PlayerFx>();
    GameObject* flames = GameObject::Create("BoostFlames", root);
    flames->transform().SetLocalPosition({0, v.looks.height * 0.35f, -v.looks.length * 0.5f});
    // Half a turn about the vertical axis points the cone out of the tail, because the car's front
    // looks along +z.
    flames->transform().SetLocalRotation(Quat::Euler(0, 180, 0));
    fx->boostActiveFx = Flames(flames, Color::RGB255(80, 200, 255), Color::RGB255(255, 255, 255), 90, 0.7f);
    GameObject* magnet = GameObject::Create("MagnetGlow", root);
    magnet->transform().SetLocalPosition({0, v.looks.height + 0.3f, 0});
    auto* glow = Flames(magnet, Color::RGB255(255, 70, 120), Color::RGB255(255, 200, 230), 30, 0.35f);
    // Flames has already set a narrow cone with fast, short-lived particles, so these overrides
    // have to come after the call. They turn the jet into a slow cloud around a point just above
    // the roof.
    glow->shape = ParticleShape::Sphere;
    glow->shapeRadius = 1.2f;
    glow->startSpeed = {0.2f, 0.6f};
    glow->startLifetime = {0.4f, 0.7f};
    fx->magnetActiveFx = glow;
    GameObject* stuntFx = GameObject::Create("StuntEndFx", root);
    auto* burst = Burst(stuntFx, Color::RGB255(255, 230, 90), Color::RGB255(120, 220, 255), 40, 8, 0.5f);
    // This burst lives on the car itself, so it must not go off when the car is created; it waits
    // for PlayerFx's stuntEndFx to be played.
    burst->playOnAwake = false;
    fx->stuntEndFx = burst;
    root->AddComponent<CarStuntHandler>();
    auto* coins = root->AddComponent<PickupHandler>();
    coins->impactFx = "coin";
    return root;
}

// Traffic: a plain car model on a box body that keeps its lane; lamps front and back.
GameObject* BuildTrafficCar(const TrafficLook& look) {
    // Fields that a branch leaves alone keep the CarStyle defaults. A name without a branch of its
    // own ends in the last one and gets the Sports shape, so a new entry in TrafficLooks needs a
    // branch here as well.
    CarStyle style;
    Color paint = Color::RGB255(220, 220, 220);
    if (look.name == "Sedan") {
        style.length = 4.5f; style.width = 1.8f; style.height = 1.42f; paint = Color::RGB255(46, 125, 200);
    } else if (look.name == "Taxi") {
        style.length = 4.6f; style.width = 1.8f; style.height = 1.46f; paint = Color::RGB255(255, 196, 0);
    } else if (look.name == "Van") {
        style.length = 5.0f; style.width = 2.0f; style.height = 2.3f; style.cabinLength = 0.8f; style.cabinOffset = 0.05f;
        style.wheelBase = 3.1f; paint = Color::RGB255(236, 239, 241);
    } else if (look.name == "Bus") {
        style.length = 10.5f; style.width = 2.5f; style.height = 3.1f; style.cabinLength = 0.94f; style.cabinOffset = 0;
        style.wheelBase = 6.2f; style.wheelRadius = 0.5f; paint = Color::RGB255(211, 47, 47);
    } else if (look.name == "Pickup") {
        style.length = 5.2f; style.width = 1.95f; style.height = 1.85f; style.cabinLength = 0.32f; style.cabinOffset = 0.15f;
        style.wheelBase = 3.2f; style.wheelRadius = 0.42f; paint = Color::RGB255(67, 160, 71);
    } else {  // Sports
        style.length = 4.4f; style.width = 1.9f; style.height = 1.15f; style.cabinLength = 0.4f; style.spoiler = 0.25f;
        paint = Color::RGB255(142, 36, 170);
    }
    // Meshes are made once per look name and shared by its copies, so five sedans cost one
    // MeshShapes::Car call. The name is the only key, so two shapes must not use the same one.
    static std::map<std::string, CarModel> models;
    auto it = models.find(look.name);
    if (it == models.end()) it = models.emplace(look.name, MeshShapes::Car(style)).first;
    // Built asleep: the car wakes (and reads its settings) when the pool first sends it out.
    GameObject* root = GameObject::Create("Traffic_" + look.name);
    root->SetActive(false);
    root->tag = "Traffic";
    // Every copy of a look shares its materials, so a look's cars draw in one call.
    static std::map<std::string, std::vector<std::shared_ptr<Material>>> paints;
    // The first car of a look finds an empty list, which is the sign to create the materials;
    // later copies get the filled list by reference. A look's paint is therefore fixed by its
    // first car.
    auto& mats = paints[look.name];
    if (mats.empty()) mats = CarModel::BodyMaterials(paint);
    GameObject* car = GameObject::Create("Model", root);
    CreateMeshObject("Body", it->second.body, mats, car);
    static const char* wheelNames[4] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
    for (int i = 0; i < 4; ++i) {
        GameObject* w = CreateMeshObject(wheelNames[i], it->second.wheel, CarModel::WheelMaterial(), car);
        w->transform().SetLocalPosition(it->second.wheelPositions[static_cast<size_t>(i)]);
    }
    auto* blob = car->AddComponent<BlobShadow>();
    blob->size = {style.width * 1.25f, style.length * 1.15f};
    auto* rb = root->AddComponent<Rigidbody>();
    // A bus weighs six times as much as the other looks, so the same push moves it far less.
    rb->mass = look.name == "Bus" ? 9000.0f : 1500.0f;
    // Without gravity the car keeps the height it is placed at. The box added next starts exactly
    // at the root's origin, since its centre lies half its height up: 1.55 m for the 3.1 m bus.
    rb->useGravity = false;
    auto* box = root->AddComponent<BoxCollider>(Vec3{style.width, style.height, style.length}, Vec3{0, style.height * 0.5f, 0});
    box->material = Slick();
    auto* tc = root->AddComponent<HR_TrafficCar>();
    tc->maximumSpeed = look.maximumSpeed;
    tc->layer = 1 << kTrafficLayerIndex;
    tc->bodyCollider = box;
    // Finds the wheels again by the names they were created with, so the two lists have to agree;
    // a name that is not found is passed over and that wheel is missing from wheelModels.
    for (const char* w : {"WheelFL", "WheelFR", "WheelRL", "WheelRR"})
        if (Transform* t = car->transform().Find(w)) tc->wheelModels.emplace_back(t->gameObject());
    // Lamps light nothing (the light only holds the lamp's brightness, switched off so the
    // renderer never shades with it); a glowing lens shows while it is lit.
    auto lamp = [&](const char* name, Vec3 at, Color c, std::vector<Ref<Light>>& into) {
        // Light and lens sit on one object, so whoever holds the Light from the list can reach the
        // renderer beside it. Both start switched off.
        GameObject* go = GameObject::Create(name, root);
        go->transform().SetLocalPosition(at);
        auto* l = go->AddComponent<Light>();
        l->type = LightType::Point;
        l->color = c;
        l->range = 4;
        l->intensity = 0;
        l->shadows = LightShadows::None;
        l->cullingMask = 0;
        l->SetEnabled(false);
        const auto& lens = pieces::CachedMesh("EndlessLampLens", [](PieceMesh& m) { m.Box({}, {0.34f, 0.16f, 0.06f}, Color::White()); });
        // One material per lamp colour for every car, so the lit lenses draw together.
        static std::map<uint32_t, std::shared_ptr<Material>> lensMaterials;
        // Packs red, green and blue into one 24-bit key, 8 bits each, so a full red of 1, 0, 0
        // becomes 0xFF0000. Alpha is not part of it: colours differing only in alpha would share
        // the material of whichever came first.
        uint32_t key = static_cast<uint32_t>(c.r * 255) << 16 | static_cast<uint32_t>(c.g * 255) << 8 | static_cast<uint32_t>(c.b * 255);
        auto& mat = lensMaterials[key];
        // A new map entry is a null pointer until the first lamp of that colour fills it. The
        // three colours used below make three materials for the whole fleet.
        if (!mat) mat = Material::Emissive(c, 1.6f, "TrafficLamp");
        auto* r = go->AddComponent<MeshRenderer>(lens.mesh, mat);
        r->castShadows = false;
        r->SetEnabled(false);
        into.emplace_back(l);
    };
    // Half the length, the lamps' offset from the middle and their height. A sedan of 4.5 by 1.8
    // by 1.42 m gets lamps 2.25 m ahead and behind, 0.7 m to either side and about 0.5 m up.
    float hl = style.length * 0.5f, hw = style.width * 0.5f - 0.2f, y = style.height * 0.35f;
    // Left goes in before right, so in each of the three lists index 0 is the left lamp and index
    // 1 the right one; keep that order when adding lamps.
    lamp("HeadLightL", {-hw, y, hl}, Color::RGB255(255, 250, 220), tc->headLights);
    lamp("HeadLightR", {hw, y, hl}, Color::RGB255(255, 250, 220), tc->headLights);
    lamp("BrakeLightL", {-hw, y, -hl}, Color::RGB255(255, 30, 20), tc->brakeLights);
    lamp("BrakeLightR", {hw, y, -hl}, Color::RGB255(255, 30, 20), tc->brakeLights);
    lamp("SignalL", {-hw - 0.1f, y, -hl}, Color::RGB255(255, 160, 0), tc->signalLights);
    lamp("SignalR", {hw + 0.1f, y, -hl}, Color::RGB255(255, 160, 0), tc->signalLights);
    return root;
}

// Goes on the Model child, not the root, so the trigger box stays still while the visible part
// turns and bobs.
void Spin(GameObject* model, float speed, float bob) {
    auto* s = model->AddComponent<Spinner>();
    s->degreesPerSecond = speed;
    s->bobHeight = bob;
}

// Corners of a regular polygon, counterclockwise from the +x axis; with n = 18 they lie 20 degrees
// apart. The first corner is not repeated at the end.
std::vector<Vec2> Ring(float r, int n) {
    std::vector<Vec2> out;
    for (int i = 0; i < n; ++i) {
        float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(n);
        out.push_back({std::cos(a) * r, std::sin(a) * r});
    }
    return out;
}

// Sets the shared values first and lets the switch override them, so the switch has to stay last.
// The enum's integer value picks the name, so this list and the one in EnsureEndlessTemplates must
// follow the enum's order, and the names must match the kinds of the scene's pickup pool.
GameObject* BuildPickup(PickupType type) {
    const char* names[] = {"EndlessCoin", "EndlessBolt", "EndlessMagnet", "", "", "EndlessHealth"};
    GameObject* root = GameObject::Create(names[static_cast<int>(type)]);
    root->layer = kPickupLayerIndex;
    // The box is 2.2 m wide in a lane of 3.6 m. With both centred in their lanes, a 1.8 m wide car
    // in the next lane passes 1.6 m clear of it, so a pickup has to be taken from its own lane.
    auto* trig = root->AddComponent<BoxCollider>(Vec3{2.2f, 2.4f, 2.2f}, Vec3{0, 1.0f, 0});
    trig->isTrigger = true;
    GameObject* model = GameObject::Create("Model", root);
    model->transform().SetLocalPosition({0, 1.0f, 0});
    auto* p = root->AddComponent<Pickups>();
    p->pickupType = type;
    p->attractableWithMagnet = true;
    p->attractableRadius = 14;
    p->pickupEffect = "EndlessPickupSparkle";
    p->effectSpawnOffset = {0, 1, 0};
    using pieces::CachedMesh;
    switch (type) {
        case PickupType::Coin: {
            root->tag = "Coin";
            p->pickupValue = 1;
            p->clip = "Coin";
            const auto& b = CachedMesh("EndlessCoinMesh", [](PieceMesh& m) {
                m.Prism(Ring(0.55f, 18), 0.14f, {}, Color::RGB255(230, 150, 0), Color::RGB255(200, 120, 0));
                // The inner disc is smaller but deeper, 0.18 against 0.14, so its faces stand
                // clear of the outer one and the darker disc shows as a rim.
                m.Prism(Ring(0.42f, 18), 0.18f, {}, Color::RGB255(255, 200, 40), Color::RGB255(230, 150, 0));
            });
            // Created with the first coin and shared by the rest; its emission keeps the gold from
            // going dark in shade.
            static std::shared_ptr<Material> gold = [] {
                auto m = Material::Create(Color::White(), "EndlessCoinGold");
                m->emission = Color::RGB255(90, 60, 0);
                m->specular = 0.8f;
                m->glossiness = 40;
                return m;
            }();
            model->AddComponent<MeshRenderer>(b.mesh, gold);
            Spin(model, 180, 0.15f);
            break;
        }
        case PickupType::BOLT: {
            p->pickupValue = 5;  // a full set of three gives five seconds of booster
            p->clip = "Whoosh";
            const auto& b = CachedMesh("EndlessBoltMesh", [](PieceMesh& m) {
                // The zigzag runs counterclockwise like the corners from Ring, so both outlines
                // reach Prism wound the same way.
                std::vector<Vec2> bolt = {{0.15f, 0.75f}, {-0.35f, -0.05f}, {-0.02f, -0.05f}, {-0.15f, -0.75f},
                                          {0.35f, 0.1f}, {0.02f, 0.1f}};
                m.Prism(bolt, 0.2f, {}, Color::RGB255(0, 229, 255), Color::RGB255(0, 150, 200));
            });
            model->AddComponent<MeshRenderer>(b.mesh, pieces::GlowMaterial());
            Spin(model, 150, 0.2f);
            break;
        }
        case PickupType::MAGNET: {
            p->pickupValue = 8;
            p->clip = "Star";
            // Undoes the shared setting above: a magnet pickup is not drawn in by a running magnet
            // and has to be driven into.
            p->attractableWithMagnet = false;
            const auto& b = CachedMesh("EndlessMagnetMesh", [](PieceMesh& m) {
                Color red = Color::RGB255(229, 57, 53), grey = Color::RGB255(220, 224, 230);
                // Two legs, a bridge and grey tips form the horseshoe. The legs end at y -0.35 and
                // the tips begin at -0.34, so no gap shows, and the tips are 0.02 deeper so that
                // their front faces do not share a plane with the legs.
                m.Box({-0.35f, 0.05f, 0}, {0.24f, 0.8f, 0.28f}, red);
                m.Box({0.35f, 0.05f, 0}, {0.24f, 0.8f, 0.28f}, red);
                m.Box({0, 0.52f, 0}, {0.94f, 0.24f, 0.28f}, red);
                m.Box({-0.35f, -0.45f, 0}, {0.24f, 0.22f, 0.3f}, grey);
                m.Box({0.35f, -0.45f, 0}, {0.24f, 0.22f, 0.3f}, grey);
            });
            model->AddComponent<MeshRenderer>(b.mesh, pieces::SolidMaterial());
            Spin(model, 120, 0.2f);
            break;
        }
        // Also catches a type that has no case of its own, which would then look and sound like a
        // health kit.
        default: {  // Health
            p->pickupValue = 1;
            p->clip = "Star";
            const auto& b = CachedMesh("EndlessHealthMesh", [](PieceMesh& m) {
                Color white = Color::RGB255(250, 250, 250), red = Color::RGB255(230, 40, 60);
                m.Box({0, 0, 0}, {1.0f, 1.0f, 0.4f}, white);
                // The bars reach z 0.26 while the white box ends at 0.2, so the cross stands out
                // from that face instead of lying in its plane.
                m.Box({0, 0, 0.05f}, {0.7f, 0.22f, 0.42f}, red);
                m.Box({0, 0, 0.05f}, {0.22f, 0.7f, 0.42f}, red);
            });
            model->AddComponent<MeshRenderer>(b.mesh, pieces::SolidMaterial());
            Spin(model, 100, 0.2f);
            break;
        }
    }
    return root;
}

// The time checkpoint: an arch of two pillars and a banner across all five lanes.
GameObject* BuildCheckpointGate() {
    GameObject* root = GameObject::Create("EndlessCheckpoint");
    // The trigger is 22 m wide over 18 m of lanes, 2 m more on each side, so the gate is met from
    // every lane.
    auto* trig = root->AddComponent<BoxCollider>(Vec3{22, 6, 2}, Vec3{0, 3, 0});
    trig->isTrigger = true;
    // On the pickup layer the gate feels only the player's car once EnsureEndlessLayers has run;
    // without that, traffic under the arch could touch the trigger too.
    root->layer = kPickupLayerIndex;
    root->AddComponent<Checkpoint>();
    const auto& b = pieces::CachedMesh("EndlessCheckpointMesh", [](PieceMesh& m) {
        Color post = Color::RGB255(38, 50, 56), band = Color::RGB255(0, 200, 83), check = Color::RGB255(250, 250, 250);
        // The posts' inner faces are at 10.3 m, outside the lanes' half width of 9 m, and 6.4 m of
        // height around 3.2 stands them on the ground. The banner's 21.8 m then reaches the posts'
        // outer edges at 10.9 m.
        for (float x : {-10.6f, 10.6f}) m.Box({x, 3.2f, 0}, {0.6f, 6.4f, 0.6f}, post);
        m.Box({0, 6.3f, 0}, {21.8f, 1.4f, 0.4f}, band);
        // Eighteen squares at a step of 1.2 m run from -10.2 to 10.2. Odd ones sit 0.35 above the
        // banner's middle and even ones 0.35 below; at 0.7 tall, the two rows fill its height of
        // 1.4 m as a chequer.
        for (int i = 0; i < 18; ++i)
            m.Box({-10.2f + static_cast<float>(i) * 1.2f, 6.3f + (i % 2 ? 0.35f : -0.35f), 0.22f}, {0.6f, 0.7f, 0.05f}, check);
    });
    GameObject* model = GameObject::Create("Model", root);
    model->AddComponent<MeshRenderer>(b.mesh, pieces::GlowMaterial());
    auto* sfx = root->AddComponent<AudioSource>();
    sfx->clip = AudioClip::Find("CountdownGo");
    root->GetComponent<Checkpoint>()->sfxPlayer = sfx;
    return root;
}

}  // namespace

// Eighteen cars in all. A name does three jobs: it picks the branch in BuildTrafficCar, keys the
// shared meshes and materials and, after "Traffic_", forms the template name that the scene's
// traffic list uses.
const std::vector<TrafficLook>& TrafficLooks() {
    static const std::vector<TrafficLook> looks = {
        {"Sedan", 80, 5}, {"Taxi", 75, 3}, {"Van", 65, 3}, {"Bus", 55, 2}, {"Pickup", 70, 3}, {"Sports", 100, 2},
    };
    return looks;
}

// Forms the run car's name in one place, so the registration, the built object and the scene's
// player list agree.
std::string EndlessCarTemplate(int vehicleIndex) { return "Endless" + VehicleList::At(vehicleIndex).templateName; }

void EnsureEndlessLayers() {
    LayerMask::SetLayerName(kTrafficLayerIndex, kTrafficLayer);
    LayerMask::SetLayerName(kVolumeLayerIndex, kTrafficVolumeLayer);
    LayerMask::SetLayerName(kPickupLayerIndex, kPickupLayer);
    // Look-ahead volumes feel only traffic; pickups and gates feel only the player's car.
    for (int l = 0; l < LayerMask::kCount; ++l) {
        // l also takes the layer's own number, so two volumes ignore each other, and so do two
        // pickups.
        if (l != kTrafficLayerIndex) Physics::IgnoreLayerCollision(kVolumeLayerIndex, l, true);
        if (l != LayerMask::Player) Physics::IgnoreLayerCollision(kPickupLayerIndex, l, true);
    }
}

// The name checks keep the first registration, because both the scene's registration hook and its
// build step call this.
void EnsureEndlessTemplates() {
    EnsureVehicleTemplates();
    for (int i = 0; i < VehicleList::Count(); ++i) {
        std::string name = EndlessCarTemplate(i);
        if (Templates::Has(name)) continue;
        // The index is captured by value because the builder can run after the loop variable is
        // gone.
        Templates::Register(name, [i] { return BuildRunCar(i); });
    }
    for (const TrafficLook& look : TrafficLooks()) {
        std::string name = "Traffic_" + look.name;
        if (Templates::Has(name)) continue;
        TrafficLook l = look;
        Templates::Register(name, [l] { return BuildTrafficCar(l); });
    }
    for (PickupType t : {PickupType::Coin, PickupType::BOLT, PickupType::MAGNET, PickupType::Health}) {
        const char* names[] = {"EndlessCoin", "EndlessBolt", "EndlessMagnet", "", "", "EndlessHealth"};
        std::string name = names[static_cast<int>(t)];
        if (!Templates::Has(name)) Templates::Register(name, [t] { return BuildPickup(t); });
    }
    if (!Templates::Has("EndlessCheckpoint")) Templates::Register("EndlessCheckpoint", [] { return BuildCheckpointGate(); });
    if (!Templates::Has("EndlessExplosion"))
        Templates::Register("EndlessExplosion", [] {
            GameObject* go = GameObject::Create("EndlessExplosion");
            // Burst plays on waking, so spawning the effect is enough to set it off, and its
            // returned pointer is not needed.
            Burst(go, Color::RGB255(255, 140, 30), Color::RGB255(255, 240, 160), 60, 12, 1.2f);
            return go;
        });
    if (!Templates::Has("EndlessPickupSparkle"))
        Templates::Register("EndlessPickupSparkle", [] {
            GameObject* go = GameObject::Create("EndlessPickupSparkle");
            Burst(go, Color::RGB255(255, 230, 120), Color::RGB255(255, 255, 255), 18, 4, 0.3f);
            return go;
        });
}

}  // namespace orin
