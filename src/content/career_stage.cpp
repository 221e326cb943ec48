#include "content/career_stage.h"

#include <algorithm>
#include <functional>

#include "content/career_characters.h"
#include "content/scenes/stunt_scenes.h"
#include "content/ui/stunt_ui.h"
#include "content/ui/hud_bindings.h"
#include "platform/animation/animation_player.h"
#include "platform/engine/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/layer_mask.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/mesh_shapes.h"
#include "platform/engine/input_actions.h"
#include "platform/ui/focus/modal_panel.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/outline.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_builder.h"
#include "presentation/no_fog_on_camera.h"
#include "services/ad_safe_area.h"
#include "stunt/career/car_entrance.h"
#include "stunt/career/character_body.h"
#include "stunt/career/character_control.h"
#include "stunt/career/character_selection.h"
#include "stunt/career/over_view.h"
#include "stunt/level_table.h"
#include "stunt/orin_game_controller.h"

namespace orin {

namespace {

using ui::Place;

constexpr float kViewDepth = 6;  // the overview and selection views draw over the scene's others

Text* Label(GameObject* parent, const char* name, const std::string& text, int size, Color c, Vec2 anchor, Vec2 pos,
            Vec2 box, bool outline = true) {
    Text* t = ui::CreateText(parent, name, text, size, c, TextAnchor::MiddleCenter, FontStyle::Bold, box);
    Place(t->gameObject(), anchor, pos, box);
    t->raycastTarget = false;
    if (outline) {
        auto* o = t->gameObject()->AddComponent<Outline>();
        o->effectColor = {0.03f, 0.05f, 0.14f, 0.9f};
        o->effectDistance = {2.5f, -2.5f};
    }
    return t;
}

Button* ActionButton(GameObject* parent, const char* name, const std::string& label, Color c, Vec2 anchor, Vec2 pos,
                     Vec2 size, std::function<void()> onClick) {
    Button* b = ui::CreateButton(parent, name, label, c, size);
    Place(b->gameObject(), anchor, pos, size);
    b->punchScale = 0.1f;
    b->onClick.AddListener(std::move(onClick));
    return b;
}

// A round arrow button pointing left or right.
Button* ArrowButton(GameObject* parent, const char* name, bool right, Vec2 anchor, Vec2 pos, std::function<void()> onClick) {
    Button* b = ui::CreateIconButton(parent, name, Sprites::Arrow(), ui::DefaultTheme().secondary, 96);
    Place(b->gameObject(), anchor, pos, {96, 96});
    if (!right)
        if (Transform* icon = b->transform().GetChild(0)) icon->SetLocalRotation(Quat::AngleAxis(180, Vec3::Forward()));
    b->onClick.AddListener(std::move(onClick));
    return b;
}

// The overview: a camera flying the level's path from key to key, looping until "Play".
GameObject* BuildOverview(Orin_GameController& c, const Level_Data& level, int number, GameObject* canvas) {
    GameObject* cam = GameObject::Create("RampOverviewCamera");
    cam->SetActive(false);
    auto* camera = cam->AddComponent<Camera>();
    camera->depth = kViewDepth;
    camera->fieldOfView = 68;
    camera->farClipPlane = 2200;
    // The flight shows the whole course, clear of the world's haze.
    cam->AddComponent<NoFogOnCamera>()->AllowFog = false;
    std::vector<PoseKey> keys;
    float t = 0;
    for (const CameraKey& k : level.overviewPath) {
        t += keys.empty() ? 0 : std::max(0.2f, k.duration);
        keys.push_back({t, k.position, k.rotation});
    }
    if (!keys.empty()) {
        // Back to the start to loop without a jump.
        keys.push_back({t + 3.0f, keys.front().position, keys.front().rotation});
        cam->transform().SetPositionAndRotation(keys.front().position, keys.front().rotation);
    }
    auto* player = cam->AddComponent<AnimationPlayer>();
    player->controller = AnimationController::Flight("CareerOverview" + std::to_string(number), "Overview", keys, true);
    cam->AddComponent<OverView>()->gameController = &c;
    c.rampOverviewCamera = cam;

    // Its screen: the level's name along the top, "Play" at the bottom right.
    GameObject* panel = ui::CreateObject(canvas, "OverViewEndBtn", {1280, 720});
    ui::Stretch(panel);
    panel->SetActive(false);
    const auto& th = ui::DefaultTheme();
    Image* band = ui::CreateImage(panel, "TitleBand", Sprites::White(), Color::RGB255(8, 12, 28, 150), {1280, 120});
    Place(band->gameObject(), {0.5f, 1}, {0, -60}, {1280, 120});
    band->raycastTarget = false;
    Label(panel, "LevelNumber", "CAREER  \xC2\xB7  LEVEL " + std::to_string(number), 24, th.accent, {0.5f, 1}, {0, -34},
          {700, 36}, false);
    Label(panel, "LevelTitle", level.title, 52, Color::White(), {0.5f, 1}, {0, -78}, {900, 64});
    Label(panel, "Hint", "Take a look at the course", 24, th.textMuted, {0.5f, 0}, {0, 48}, {600, 36}, false);
    Ref<Orin_GameController> ctl(&c);
    Button* play = ActionButton(panel, "PlayButton", "PLAY", th.primary, {1, 0}, {-170, 70}, {240, 84}, [ctl] {
        if (ctl) ctl->EndOverViewCutscene();
    });
    // Enter, Space or pad A skip the flight as the button does.
    panel->AddComponent<ModalPanel>()->firstSelected = play;
    c.Game_Elements.overViewEndBtn = panel;
    return cam;
}

// A parking bay painted on the deck under a parked car.
void Bay(GameObject* spot) {
    static std::shared_ptr<Mesh> mesh = [] {
        auto m = Mesh::Create("ParkingBay");
        const Color paint = Color::RGB255(250, 250, 250);
        for (float x : {-1.45f, 1.45f}) m->Append(*MeshShapes::Box({0.14f, 0.02f, 5.4f}, paint), Mat4::TRS({x, 0.02f, 0}, {}, Vec3::One()));
        m->Append(*MeshShapes::Box({3.04f, 0.02f, 0.14f}, paint), Mat4::TRS({0, 0.02f, -2.7f}, {}, Vec3::One()));
        m->RecalculateBounds();
        return m;
    }();
    CreateMeshObject("Bay", mesh, Material::Create(Color::White(), "BayPaint"), spot)->transform().SetLocalPosition({0, -0.48f, 0});
}

// The stunt scenes call the career's stage for CAREER levels.
const bool kPluggedIn = [] {
    SetCareerStageBuilder(&BuildCareerStage);
    return true;
}();

}  // namespace

void BuildCareerStage(Orin_GameController& c, const Level_Data& level, int number) {
    EnsureCharacterTemplates();
    // The career's screens keep clear of the banner strip, as the menus do.
    GameObject* canvas = ui::CreateObject(ui::CreateCanvas("CareerCanvas", kCareerScreensOrder), "CareerScreen", {1280, 720});
    ui::Stretch(canvas);
    canvas->AddComponent<AdSafeArea>();
    BuildOverview(c, level, number, canvas);

    GameObject* root = GameObject::Create("CharacterSelection");
    root->SetActive(false);  // shown when the overview ends
    auto* sel = root->AddComponent<CharacterSelection>();
    sel->gameController = &c;
    sel->drivingCamera = c.drivingCamera;
    sel->countDownCamera = c.countDownCamera;
    sel->raceStartCountDown = c.raceStartCountDown;
    sel->hud = c.Game_Elements.hud;

    // The selection camera and its poses, one per driver.
    GameObject* camObj = GameObject::Create("CharSelectionCamera", root);
    auto* cam = camObj->AddComponent<Camera>();
    cam->depth = kViewDepth;
    cam->fieldOfView = 50;
    cam->farClipPlane = 2200;
    sel->charSelectionCamera = camObj;

    // The line-up: a driver on each stand point, in the table's order.
    const auto& looks = CareerCharacters();
    size_t n = std::min({level.charactersSpawnPoints.size(), level.cameraPos.size(), looks.size()});
    for (size_t i = 0; i < n; ++i) {
        const Pose& stand = level.charactersSpawnPoints[i];
        GameObject* point = GameObject::Create("StandPoint" + std::to_string(i + 1));
        point->transform().SetPositionAndRotation(stand.position, stand.rotation);  // facing the cars and the camera
        BuildCharacterModel(looks[i], point);
        point->AddComponent<CharacterBody>();
        sel->charactersSpawnPoints.emplace_back(point);
        GameObject* pose = GameObject::Create("CameraPos" + std::to_string(i + 1), root);
        pose->transform().SetPositionAndRotation(level.cameraPos[i].position, level.cameraPos[i].rotation);
        sel->cameraPos.emplace_back(pose);
        sel->characters.push_back(looks[i].templateName);
        sel->characterNames.push_back(looks[i].name);
        sel->characterTaglines.push_back(looks[i].tagline);
    }

    // Parked-car spots: the car stands on the spot, its door volume beside the driver's side.
    for (size_t i = 0; i < level.carSpawnPoints.size(); ++i) {
        const Pose& at = level.carSpawnPoints[i];
        GameObject* spot = GameObject::Create("CarSpawnPoint" + std::to_string(i + 1));
        spot->transform().SetPositionAndRotation(at.position, at.rotation);
        Bay(spot);
        GameObject* door = GameObject::Create("CarEntrance", spot);
        door->layer = LayerMask::IgnoreRaycast;
        door->transform().SetLocalPosition({-2.3f, 1.0f, 0.3f});
        door->AddComponent<BoxCollider>(Vec3{2.2f, 2.4f, 3.2f})->isTrigger = true;
        auto* entrance = door->AddComponent<CarEntrance>();
        entrance->index = static_cast<int>(i);
        entrance->ch_Selection = sel;
        sel->carSpawnPoints.emplace_back(spot);
    }

    // The panel: who drives, with arrows to look along the line-up.
    const auto& th = ui::DefaultTheme();
    GameObject* panel = ui::CreateObject(canvas, "SelectionPanel", {1280, 720});
    ui::Stretch(panel);
    panel->SetActive(false);
    Label(panel, "Title", "CHOOSE YOUR DRIVER", 44, Color::White(), {0.5f, 1}, {0, -56}, {900, 60});
    Label(panel, "LevelTitle", level.title, 26, th.accent, {0.5f, 1}, {0, -100}, {900, 36}, false);
    Image* card = ui::CreatePanel(panel, "NameCard", th.panel, {520, 108}, 24);
    Place(card->gameObject(), {0.5f, 0}, {0, 148}, {520, 108});
    sel->nameText = Label(card->gameObject(), "DriverName", "", 42, Color::White(), {0.5f, 1}, {0, -36}, {480, 52});
    sel->taglineText = Label(card->gameObject(), "DriverLine", "", 22, th.textMuted, {0.5f, 0}, {0, 28}, {480, 30}, false);
    Ref<CharacterSelection> s(sel);
    Button* drive = ActionButton(panel, "SelectButton", "DRIVE", th.primary, {0.5f, 0}, {0, 50}, {250, 72}, [s] {
        if (s) s->SelectCharacter();
    });
    // Keys and pad: the arrows between the line-up's arrows and DRIVE, Enter or A to drive.
    panel->AddComponent<ModalPanel>()->firstSelected = drive;
    sel->backBtn = ArrowButton(panel, "BackBtn", false, {0, 0.5f}, {110, 0}, [s] {
        if (s) s->PreviousCharacter();
    })->gameObject();
    sel->nextBtn = ArrowButton(panel, "NextBtn", true, {1, 0.5f}, {-110, 0}, [s] {
        if (s) s->NextCharacter();
    })->gameObject();
    sel->selectionPanel = panel;

    // On foot: the walking pad with a hint, and the "get in" button for the car at hand.
    CharacterControl* pad = CharacterControl::Create(canvas);
    // The hint sits at the top of the screen (the pad's box is at the bottom left).
    Label(pad->gameObject(), "Hint", "Walk to a car and get in", 30, Color::White(), {0.5f, 1}, {430, 270}, {700, 44});
    pad->gameObject()->SetActive(false);
    sel->characterControl = pad->gameObject();
    Button* enter = ActionButton(canvas, "CarEnterBtn", "GET IN", th.success, {1, 0}, {-190, 150}, {280, 96}, [s] {
        if (s) s->SelectCar();
    });
    // The key (or pad button) bound to getting in, as the player has it now.
    Text* hint = Label(enter->gameObject(), "KeyHint", "E", 22, th.textMuted, {1, 1}, {-50, -16}, {90, 30}, false);
    hint->alignment = TextAnchor::MiddleRight;
    BindLabel(hint, [] {
        const ActionBinding& b = InputActions::Binding(Action::GetIn);
        if (Input::lastInputKind() == InputKind::Gamepad && b.pad != PadControl::None) return InputActions::PadName(b.pad);
        Key k = b.keys[0] != Key::None ? b.keys[0] : b.keys[1];
        return k == Key::None ? std::string() : InputActions::KeyName(k);
    });
    enter->gameObject()->SetActive(false);
    sel->carEnterBtn = enter->gameObject();

    c.characterSelection = sel;
}

}  // namespace orin
