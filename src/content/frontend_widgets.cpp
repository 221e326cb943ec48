/*
 * Builds menu pieces in code, from single buttons, titles and counters to whole dialogs, along
 * with a menu camera and two 3D stages. A widget builder creates its objects under the parent it
 * is given, places them by anchor and offset (y grows upwards, so a negative y hangs below a top
 * edge) and returns the part a caller goes on to use, which is not always the outermost object.
 * Actions are attached afterwards through OnClick and OnToggleOn; the confirm dialog wires its own
 * two buttons. The stages also write the global RenderSettings, so the stage built last decides
 * the fog and the ambient light.
 */
#include "content/frontend_widgets.h"

#include <cmath>

#include "frontend/confirm_dialog.h"
#include "frontend/screen_utils.h"
#include "frontend/ui_sound.h"
#include "platform/audio/audio_listener.h"
#include "platform/engine/game_object.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/mesh_shapes.h"
#include "platform/render/render_settings.h"
#include "platform/render/sky.h"
#include "platform/ui/focus/modal_panel.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/outline.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_builder.h"
#include "services/ad_safe_area.h"

namespace orin::content {

// Adds an action to a button and does nothing for a null one, so the result of a failed lookup can
// be passed straight in. The sound is tied to the listener count: a second call on the same button
// adds its action but no second click, and a button that already got a listener some other way
// gets no click here.
void OnClick(Button* b, std::function<void()> fn) {
    if (!b) return;
    // The click sounds first, so a press that changes the scene is still heard.
    if (b->onClick.listenerCount() == 0) b->onClick.AddListener([] { UiSound::Click(); });
    b->onClick.AddListener(std::move(fn));
}

// Passes on only the change to "on". When choosing one toggle switches another off, the one going
// off stays silent, so each choice runs one action instead of two.
void OnToggleOn(Toggle* t, std::function<void()> fn) {
    if (t) t->onValueChanged.AddListener([fn = std::move(fn)](bool on) {
        if (on) fn();
    });
}

// The 1280 x 720 size is just a starting value: Stretch then ties the root to its parent's edges,
// so children should anchor to the root and not count on that size.
GameObject* BuildScreenRoot(GameObject* canvas, const std::string& name) {
    GameObject* root = ui::CreateObject(canvas, name, {1280, 720});
    ui::Stretch(root);
    root->AddComponent<AdSafeArea>();
    return root;
}

// Centres a column of fixed width whose height follows the parent. `bottom` and `top` are both
// positive margins; `top` is negated because the upper offset is measured upwards from the top
// edge. With width 600, bottom 100 and top 120 in a parent 720 high, the column runs from -300 to
// 300 across and is 500 high. The offsets are measured from the anchors, so the anchors are set
// first.
void PlaceColumn(GameObject* go, float width, float bottom, float top) {
    RectTransform* rt = ui::Rt(go);
    rt->anchorMin = {0.5f, 0};
    rt->anchorMax = {0.5f, 1};
    rt->pivot = {0.5f, 0.5f};
    rt->SetOffsetMin({-width * 0.5f, bottom});
    rt->SetOffsetMax({width * 0.5f, -top});
}

// Two layers make the blend: the base is filled with `bottom`, and a gradient sprite tinted `top`
// lies over it. The gradient is a child of the returned base, so moving or hiding the base takes
// both along. Neither layer catches taps.
Image* BuildBackdrop(GameObject* canvas, Color top, Color bottom, const std::string& name) {
    Image* base = ui::CreateImage(canvas, name, nullptr, bottom);
    ui::Stretch(base->gameObject());
    base->raycastTarget = false;
    Image* grad = ui::CreateImage(base->gameObject(), "Gradient", Sprites::Gradient(), top);
    ui::Stretch(grad->gameObject());
    grad->raycastTarget = false;
    return base;
}

Text* BuildTitle(GameObject* parent, const std::string& name, const std::string& text, int size, Vec2 box) {
    Text* t = ui::CreateText(parent, name, text, size, Color::White(), TextAnchor::MiddleCenter, FontStyle::Bold, box);
    auto* o = t->gameObject()->AddComponent<Outline>();
    o->effectColor = Color::RGB255(10, 14, 30, 220);
    o->effectDistance = {2.5f, -2.5f};
    return t;
}

// All measures are multiplied by `scale`, so the proportions hold at any size; font sizes are cut
// to whole numbers (92 at scale 0.7 gives 64). At scale 1 the word fills the top 100 of the 170
// units, and the ribbon, 58 high and centred 34 above the bottom, starts 7 below it.
GameObject* BuildLogo(GameObject* parent, float scale) {
    GameObject* logo = ui::CreateObject(parent, "Logo", {560 * scale, 170 * scale});
    Text* orin = BuildTitle(logo, "Orin", "ORIN", static_cast<int>(92 * scale), {560 * scale, 100 * scale});
    ui::Place(orin->gameObject(), {0.5f, 1}, {0, -50 * scale}, {560 * scale, 100 * scale});
    orin->color = Palette::yellow;
    Image* ribbon = ui::CreatePanel(logo, "Ribbon", Palette::orange, {400 * scale, 58 * scale}, 14 * scale);
    ui::Place(ribbon->gameObject(), {0.5f, 0}, {0, 34 * scale}, {400 * scale, 58 * scale});
    ribbon->raycastTarget = false;
    Text* stunts = ui::CreateText(ribbon->gameObject(), "Stunts", "S T U N T S", static_cast<int>(40 * scale),
                                  Color::White(), TextAnchor::MiddleCenter, FontStyle::Bold);
    ui::Stretch(stunts->gameObject());
    return logo;
}

// Comes back without an action: the caller attaches one with OnClick. The offset places the
// button's centre, which leaves 26 units free at the left edge and 24 at the top.
Button* BuildBackButton(GameObject* canvas) {
    Button* b = ui::CreateIconButton(canvas, "BackButton", Sprites::Arrow(), Palette::navyLight, 76);
    ui::Place(b->gameObject(), {0, 1}, {64, -62}, {76, 76});
    // The arrow icon points right: turn it round.
    if (Transform* icon = b->gameObject()->transform().Find("Icon")) icon->SetLocalEulerAngles({0, 0, 180});
    return b;
}

// Returns the number's text, not the pill round it; to move or hide the whole counter, go to the
// text's parent. `offset` runs from the canvas's top right corner to the pill's own top right
// corner, so negative values bring it inside the screen.
Text* BuildCoinCounter(GameObject* canvas, const std::string& name, Vec2 offset) {
    Image* pill = ui::CreatePanel(canvas, name, Color::RGB255(12, 18, 38, 215), {230, 64}, 32);
    ui::Place(pill->gameObject(), {1, 1}, offset, {230, 64}, {1, 1});
    pill->raycastTarget = false;
    Image* coin = ui::CreateImage(pill->gameObject(), "CoinIcon", Sprites::Coin(), Palette::yellow, {54, 54});
    ui::Place(coin->gameObject(), {0, 0.5f}, {34, 0}, {54, 54});
    coin->raycastTarget = false;
    Text* t = ui::CreateText(pill->gameObject(), "Coins", "0", 32, Color::White(), TextAnchor::MiddleRight,
                             FontStyle::Bold, {150, 56});
    ui::Place(t->gameObject(), {1, 0.5f}, {-20, 0}, {160, 56}, {1, 0.5f});
    // Seven figures and their commas on one line, smaller if they must.
    t->horizontalOverflow = HorizontalWrapMode::Overflow;
    t->resizeTextForBestFit = true;
    t->resizeTextMaxSize = 32;
    t->resizeTextMinSize = 18;
    return t;
}

// The line starts empty and inactive: setting its text is not enough, its object must be made
// active too. It takes no taps, so a message shown over a button does not block it.
Text* BuildMessageLine(GameObject* canvas, const std::string& name, float y, float width, Vec2 anchor, float x) {
    Text* t = ui::CreateText(canvas, name, "", 30, frontend::kMessageYellow, TextAnchor::MiddleCenter, FontStyle::Bold,
                             {width, 52});
    ui::Place(t->gameObject(), anchor, {x, y}, {width, 52});
    // One line that shrinks to its box: a long message never wraps onto what lies below it.
    t->horizontalOverflow = HorizontalWrapMode::Overflow;
    t->resizeTextForBestFit = true;
    t->resizeTextMaxSize = 30;
    t->resizeTextMinSize = 14;
    auto* o = t->gameObject()->AddComponent<Outline>();
    o->effectColor = Color::RGB255(0, 0, 0, 200);
    o->effectDistance = {2, -2};
    t->raycastTarget = false;
    t->gameObject()->SetActive(false);
    return t;
}

// Returns the inner panel, to which the caller adds its content; the dialog's root is the panel's
// parent, the full-screen dimmer. Show and hide that root, since hiding the panel alone would
// leave the dimmer catching taps. The dialog is active when it is returned. The title band takes
// the top 86 units of the panel, so content has to start below that.
Image* BuildModal(GameObject* canvas, const std::string& name, Vec2 size, const std::string& title, Color accent) {
    Image* dim = ui::CreateImage(canvas, name, nullptr, Color::RGB255(6, 10, 24, 190));
    ui::Stretch(dim->gameObject());  // takes every tap behind the dialog
    dim->gameObject()->AddComponent<ModalPanel>();  // and the keys and pad
    Image* panel = ui::CreatePanel(dim->gameObject(), "Panel", Palette::navy, size, 26);
    Image* band = ui::CreateImage(panel->gameObject(), "TitleBand", Sprites::RoundedRect(26), accent, {size.x, 86});
    ui::Place(band->gameObject(), {0.5f, 1}, {0, -43}, {size.x, 86});
    band->raycastTarget = false;
    Text* t = ui::CreateText(band->gameObject(), "Title", title, 40, Color::White(), TextAnchor::MiddleCenter,
                             FontStyle::Bold);
    ui::Stretch(t->gameObject(), 20, 4, 20, 4);
    return panel;
}

// Fits its parts round the band of BuildModal. In the 330-high panel the band ends 79 above the
// centre, the question spans 66 to -30 and the buttons -71 to -147. Across, NO covers -240 to -20
// and YES 20 to 240. A larger question box or button has to be checked against these gaps.
ConfirmDialog* BuildConfirmDialog(GameObject* canvas, const std::string& name) {
    Image* panel = BuildModal(canvas, name, {640, 330}, "ARE YOU SURE?", Palette::orange);
    GameObject* root = panel->gameObject()->parentObject();
    Text* question = ui::CreateText(panel->gameObject(), "Question", "", 30, Color::White(), TextAnchor::MiddleCenter,
                                    FontStyle::Bold, {580, 96});
    ui::Place(question->gameObject(), {0.5f, 0.5f}, {0, 18}, {580, 96});
    question->resizeTextForBestFit = true;
    question->resizeTextMaxSize = 30;
    question->resizeTextMinSize = 16;
    question->raycastTarget = false;
    auto* dialog = root->AddComponent<ConfirmDialog>();
    // The component gets the dimmer as its panel, not the inner box, so that the dimmer and the
    // box are shown and hidden as one.
    dialog->panel = root;
    dialog->questionText = question;
    Button* no = ui::CreateButton(panel->gameObject(), "NoButton", "NO", Palette::navyLight, {220, 76});
    ui::Place(no->gameObject(), {0.5f, 0}, {-130, 56}, {220, 76});
    Button* yes = ui::CreateButton(panel->gameObject(), "YesButton", "YES", Palette::green, {220, 76});
    ui::Place(yes->gameObject(), {0.5f, 0}, {130, 56}, {220, 76});
    // The listeners hold a Ref and test it on each click, so a click that comes after the dialog
    // is gone does nothing.
    Ref<ConfirmDialog> d(dialog);
    no->onClick.AddListener([d] { if (d) d->No(); });
    yes->onClick.AddListener([d] { if (d) d->Yes(); });
    root->SetActive(false);
    return dialog;
}

// The position is set before LookAt, because the rotation is worked out from where the camera
// stands. The object also carries the scene's AudioListener, so a scene that uses it should not
// add another.
GameObject* BuildMenuCamera(Vec3 position, Vec3 lookAt, float fov) {
    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    auto* c = cam->AddComponent<Camera>();
    cam->AddComponent<AudioListener>();
    c->fieldOfView = fov;
    c->farClipPlane = 800;
    cam->transform().SetPosition(position);
    cam->transform().LookAt(lookAt);
    return cam;
}

namespace {
// The position and rotation are local, so they count from `parent`, or from the world when there
// is none. In the calls below the colour goes either to the mesh or to the material, and the other
// one is white.
GameObject* Solid(const std::string& name, std::shared_ptr<Mesh> mesh, Color color, Vec3 pos, Vec3 euler = {},
                  GameObject* parent = nullptr) {
    GameObject* go = CreateMeshObject(name, std::move(mesh), Material::Create(color, name), parent);
    go->transform().SetLocalPosition(pos);
    go->transform().SetLocalEulerAngles(euler);
    return go;
}
}  // namespace

// Puts its objects at the top of the scene and returns no handle to them. A second call would add
// a second set.
void BuildStuntParkStage() {
    EnvironmentLook look = EnvironmentLook::Preset("SUNNY");
    GameObject* sun = GameObject::Create("Sun");
    Light* light = sun->AddComponent<Light>();
    RenderSettings::ApplyEnvironment(look, light);
    // Stays after ApplyEnvironment, so that this density is the one that holds whatever the preset
    // brings.
    RenderSettings::fogDensity = 0.006f;

    Solid("Ground", MeshShapes::Plane(600, 600, 24, 24, Color::RGB255(120, 196, 92)), Color::White(), {0, 0, 0});
    GameObject* road = CreateMeshObject("Road", MeshShapes::Road(160, 12, 2),
                                        {Material::Create(Color::RGB255(70, 74, 84)), Material::Create(Color::White())});
    // Lifted 2 cm off the ground, since two surfaces at the same height would flicker through each
    // other.
    road->transform().SetPosition({0, 0.02f, -60});
    // Ramps and a loop: the park the player is about to drive in.
    Solid("RampA", MeshShapes::Wedge({10, 4, 14}, Color::White()), Palette::orange, {0, 2, 18});
    Solid("RampB", MeshShapes::Wedge({10, 7, 16}, Color::White()), Palette::blue, {0, 3.5f, 48}, {0, 180, 0});
    // Joins the end of RampB: the ramp is 16 deep round z 48 and ends at 56, where the block, 10
    // deep round 61, begins. Both are 7 high, so a change to one needs the same change to the
    // other.
    Solid("Block", MeshShapes::Box({10, 7, 10}, Color::White()), Color::RGB255(250, 250, 250), {0, 3.5f, 61});
    GameObject* loop = CreateMeshObject("Loop", MeshShapes::LoopRoad(14, 10, 0.8f, 340, 56, 0),
                                        {Material::Create(Color::RGB255(255, 96, 64)), Material::Create(Color::White())});
    loop->transform().SetPosition({-34, 0, 30});
    loop->transform().SetEulerAngles({0, 90, 0});
    // Barriers 4 long, turned to run along the road and set 5 apart, leave gaps of 1. Their
    // centres stand at half their height of 0.9, which puts their feet on the ground.
    for (int i = 0; i < 6; ++i) {
        GameObject* b = CreateMeshObject("Barrier" + std::to_string(i), MeshShapes::Barrier(4, 0.9f, 0.5f),
                                         Material::Create(Color::White()));
        b->transform().SetPosition({7.5f, 0.45f, -8.0f + i * 5.0f});
        b->transform().SetEulerAngles({0, 90, 0});
    }
    const Vec3 palms[] = {{18, 0, 10}, {22, 0, 34}, {-16, 0, -6}, {26, 0, -14}, {-52, 0, 58}, {40, 0, 64}, {14, 0, 70}};
    // Height and turn come from the index, not from chance, so the park looks the same each time:
    // heights go 7, 8, 9 and round again, and steps of 47 degrees give each of the seven palms its
    // own facing.
    for (size_t i = 0; i < std::size(palms); ++i) {
        GameObject* p = CreateMeshObject("Palm" + std::to_string(i), MeshShapes::PalmTree(7.0f + (i % 3), 11 + i),
                                         Material::Create(Color::White()));
        p->transform().SetPosition(palms[i]);
        p->transform().SetEulerAngles({0, i * 47.0f, 0});
    }
    // A row behind the block, from x -40 to 48, that grows from 2.5 to 6.5 and alternates between
    // z 110 and 124 so it does not read as a straight line.
    for (int i = 0; i < 5; ++i) {
        GameObject* r = CreateMeshObject("Rock" + std::to_string(i), MeshShapes::Rock(2.5f + i, 3 + i),
                                         Material::Create(Color::White()));
        r->transform().SetPosition({-40.0f + i * 22.0f, 0, 110.0f + (i % 2) * 14.0f});
    }
}

// Returns the turntable, which has just the plinth and the glowing ring as children: turning it
// leaves the room and the lights still.
GameObject* BuildShowroomStage() {
    RenderSettings::skybox = nullptr;
    RenderSettings::fog = true;
    RenderSettings::fogColor = Color::RGB255(18, 22, 44);
    RenderSettings::fogMode = FogMode::ExponentialSquared;
    // Squared fog leaves exp(-(density x distance)^2) of a colour: about 79% at 14 units, the
    // distance from the centre to the back wall, but 14% at 40, where the floor ends, so its edge
    // sinks into the fog colour.
    RenderSettings::fogDensity = 0.035f;
    RenderSettings::ambientSkyColor = Color::RGB255(96, 110, 170);
    RenderSettings::ambientEquatorColor = Color::RGB255(58, 62, 100);
    RenderSettings::ambientGroundColor = Color::RGB255(30, 30, 48);

    GameObject* sun = GameObject::Create("KeyLight");
    Light* key = sun->AddComponent<Light>();
    key->color = Color::RGB255(255, 244, 228);
    key->intensity = 1.1f;
    key->shadowStrength = 0.6f;
    sun->transform().SetEulerAngles({52, 140, 0});
    RenderSettings::sun = key;

    auto lamp = [](const std::string& name, Vec3 pos, Color c, float range, float intensity) {
        GameObject* go = GameObject::Create(name);
        Light* l = go->AddComponent<Light>();
        l->type = LightType::Point;
        l->color = c;
        l->range = range;
        l->intensity = intensity;
        // Shadows are left to the key light; the point lights just add colour from opposite sides.
        l->shadows = LightShadows::None;
        go->transform().SetPosition(pos);
    };
    lamp("RimLightBlue", {-5, 3.5f, 3}, Color::RGB255(80, 160, 255), 12, 1.6f);
    lamp("RimLightOrange", {5, 3.0f, -3}, Color::RGB255(255, 150, 60), 12, 1.4f);

    Solid("Floor", MeshShapes::Plane(80, 80, 16, 16, Color::White()), Color::RGB255(34, 38, 62), {0, 0, 0});
    Solid("BackWall", MeshShapes::Box({60, 14, 1}, Color::White()), Color::RGB255(28, 32, 58), {0, 7, 14});
    // Seven strips from x -15 to 15; the + 3 makes their names run from 0 to 6. At z 13.4 a strip
    // 0.2 deep ends at 13.5, exactly on the front of the wall, which is 1 thick round z 14.
    for (int i = -3; i <= 3; ++i) {
        GameObject* strip = CreateMeshObject("WallLight" + std::to_string(i + 3), MeshShapes::Box({0.25f, 9, 0.2f}),
                                             Material::Emissive(Color::RGB255(90, 170, 255), 1.4f));
        strip->transform().SetPosition({i * 5.0f, 6, 13.4f});
    }
    GameObject* turntable = GameObject::Create("Turntable");
    // Stands on the floor with its top at 0.3, the height at which anything shown on it has to
    // rest.
    Solid("Plinth", MeshShapes::Cylinder(3.1f, 0.3f, 48, true, Color::White()), Color::RGB255(52, 58, 92),
          {0, 0.15f, 0}, {}, turntable);
    // A full disc, not a hollow ring: its radius is 0.15 larger than the plinth's and it is lower,
    // so only the rim shows as a glowing band round the foot.
    GameObject* ring = CreateMeshObject("GlowRing", MeshShapes::Cylinder(3.25f, 0.12f, 48, true, Color::White()),
                                        Material::Emissive(Palette::orange, 1.2f), turntable);
    ring->transform().SetLocalPosition({0, 0.06f, 0});
    return turntable;
}

}  // namespace orin::content
