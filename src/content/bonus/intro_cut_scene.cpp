// "IntroCutScene": the game's opening cinematic, shown once on the first launch between the
// consent screen and the splash. A car rides the bonus course (a dolly along its driving line)
// while the camera rig cuts between a drone shot, a chase shot and a low shot of the big jump,
// under the game's title; SKIP appears after 4 s. The last beat marks the cut scene as seen and
// goes on to the splash screen; so does SKIP.
#include <algorithm>

#include "content/audio/level_radio.h"
#include "content/audio/music_tracks.h"
#include "content/bonus/bonus_world.h"
#include "content/frontend_widgets.h"
#include "content/pieces/level_devices.h"
#include "content/pieces/piece_templates.h"
#include "content/vehicles/vehicle_templates.h"
#include "platform/animation/timeline.h"
#include "platform/camera_rig/camera_brain.h"
#include "platform/camera_rig/dolly_cart.h"
#include "platform/camera_rig/rig_path.h"
#include "platform/camera_rig/virtual_camera.h"
#include "platform/engine/engine.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/render_settings.h"
#include "platform/tween/tween_animation.h"
#include "platform/ui/button.h"
#include "platform/ui/outline.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_builder.h"
#include "presentation/radio.h"
#include "stunt/bonus/cut_scene.h"
#include "stunt/bonus/cut_scene_completion.h"
#include "stunt/bonus/set_time_scale_scr.h"

namespace orin {

namespace {

// Makes one camera shot and leaves it inactive, so that the timeline alone decides when it is
// live. The far plane matches the 1800 of the real camera.
VirtualCamera* Shot(GameObject* parent, const std::string& name, float fov) {
    auto* vc = GameObject::Create(name, parent)->AddComponent<VirtualCamera>();
    vc->lens.fieldOfView = fov;
    vc->lens.farClipPlane = 1800;
    vc->gameObject()->SetActive(false);
    return vc;
}

Text* Title(GameObject* parent, const std::string& name, const std::string& text, int size, Color c, float y, Vec2 box) {
    Text* t = ui::CreateText(parent, name, text, size, c, TextAnchor::MiddleCenter, FontStyle::Bold, box);
    ui::Place(t->gameObject(), {0.5f, 0.5f}, {0, y}, box);
    t->raycastTarget = false;
    auto* o = t->gameObject()->AddComponent<Outline>();
    o->effectColor = {0.03f, 0.05f, 0.14f, 0.9f};
    o->effectDistance = {3, -3};
    return t;
}

// Builds the scene from the ground up: templates first, then the world, the car on its rail, the
// cameras that follow the car, the interface, and last the timeline that switches them on and off.
// If the course cannot be loaded the cinematic still plays, with the sea at height 0 and the car
// on a straight fallback rail.
void BuildIntroCutScene() {
    EnsurePieceTemplates();
    EnsureVehicleTemplates();
    EnsureDeviceInstallers();
    // The time scale is global and may still hold a value from elsewhere, so the cinematic starts
    // by setting normal speed.
    Time::SetTimeScale(1);
    auto* sun = GameObject::Create("Sun")->AddComponent<Light>();
    sun->type = LightType::Directional;
    auto level = BonusCourse();
    RenderSettings::ApplyEnvironment(EnvironmentLook::Preset("SUNNY"), sun);
    BuildSea(level ? level->groundHeight : 0.0f);
    // The game's theme under it.
    if (Radio* radio = content::AddLevelRadio(GameObject::Create("Music"))) {
        // With a single track and no random start, the theme is the only music the radio has to
        // play.
        radio->audios = {content::kMenuTheme};
        radio->randomPlayAtStart = false;
    }

    // The car on a dolly along the course's driving line.
    GameObject* railObj = GameObject::Create("CourseRail");
    auto* rail = railObj->AddComponent<RigPath>();
    std::vector<Vec3> pts;
    if (level) {
        if (auto layout = level->LoadLayout()) PlaceLayoutNow(*layout, "Course");
        // Every second waypoint is enough for the rail, each raised by 0.02. Five waypoints give
        // points 0, 2 and 4; six give the same three, so the last one is left out.
        for (size_t i = 0; i < level->waypoints.size(); i += 2) pts.push_back(level->waypoints[i].position + Vec3{0, 0.02f, 0});
    }
    // A rail needs two points to have a length. No course, or one with at most two waypoints,
    // falls back to a straight line of 400 units.
    if (pts.size() < 2) pts = {{0, 0, 0}, {0, 0, 400}};
    rail->SetPoints(pts);
    GameObject* car = GameObject::Create("IntroCar");
    BuildVehicleModel(3, car);
    auto* cart = car->AddComponent<DollyCart>();
    cart->path = rail;
    cart->speed = 42;
    // The car starts a tenth of the way along, but no further than 120: a rail of 400 starts it at
    // 40, one of 1200 or more at 120. The rail's points must be set before its length is read.
    cart->Restart(std::min(120.0f, rail->Length() * 0.1f));

    // The camera rig: a brain on the real camera, three shots on the timeline.
    GameObject* camObj = GameObject::Create("Main Camera");
    camObj->tag = "MainCamera";
    auto* cam = camObj->AddComponent<Camera>();
    cam->farClipPlane = 1800;
    auto* brain = camObj->AddComponent<CameraBrain>();
    // A change of shot is a blend of 1.2 s, so the move from drone to chase that begins at 4.0
    // ends at about 5.2.
    brain->defaultBlend = {BlendCurve::EaseInOut, 1.2f};
    GameObject* shots = GameObject::Create("Shots");
    VirtualCamera* drone = Shot(shots, "DroneShot", 55);
    drone->follow = car;
    drone->lookAt = car;
    // The drone's offset is not turned with the car, so it keeps to the same side in the world
    // while the car follows the bends.
    drone->offsetInTargetSpace = false;
    drone->followOffset = {-34, 26, -30};
    VirtualCamera* chase = Shot(shots, "ChaseShot", 60);
    chase->follow = car;
    chase->lookAt = car;
    chase->followOffset = {2.5f, 1.8f, -7.5f};
    chase->lookAtOffset = {0, 0.8f, 6};
    VirtualCamera* low = Shot(shots, "LowShot", 48);
    low->follow = car;
    low->lookAt = car;
    low->followOffset = {8, 0.6f, 14};
    low->lookAtOffset = {0, 0.6f, 0};

    // Title, skip and the last beat.
    GameObject* canvasRoot = ui::CreateCanvas("Canvas", 0);
    GameObject* screen = ui::CreateObject(canvasRoot, "Screen", {1280, 720});
    ui::Stretch(screen);
    GameObject* title = ui::CreateObject(screen, "Title", {1280, 300});
    ui::Stretch(title);
    Title(title, "Name", "ORIN STUNTS", 96, Color::RGB255(255, 198, 41), 150, {1100, 120});
    Title(title, "Tagline", "Mega ramps. Big air. Your garage.", 34, Color::White(), 70, {1100, 50});
    // The title grows from 0.7 to its own scale in 0.6 s, because isFrom makes the given value the
    // start.
    auto* pop = title->AddComponent<TweenAnimation>();
    pop->animationType = TweenAnimation::Kind::Scale;
    pop->endValueV3 = {0.7f, 0.7f, 1};
    pop->isFrom = true;
    pop->duration = 0.6f;
    pop->ease = Ease::OutBack;
    title->SetActive(false);
    Button* skip = ui::CreateButton(screen, "SkipBtn", "SKIP", ui::Shade(ui::DefaultTheme().panel, 1.2f), {170, 64});
    ui::Place(skip->gameObject(), {1, 1}, {-110, -56}, {170, 64});
    skip->gameObject()->SetActive(false);
    GameObject* slowMo = GameObject::Create("SlowMotion");
    // This object and "End" are made inactive before their components are added, so that neither
    // slow motion nor the ending can set in while the scene is still being built.
    slowMo->SetActive(false);
    auto* slow = slowMo->AddComponent<SetTimeScaleScr>();
    slow->timescaleValue = 0.6f;
    GameObject* end = GameObject::Create("End");
    end->SetActive(false);
    end->AddComponent<CutSceneCompletion>();

    GameObject* director = GameObject::Create("IntroCutScene");
    auto* cut = director->AddComponent<CutScene>();
    cut->cutSceneBtn = skip->gameObject();
    Ref<CutScene> cutRef(cut);
    // The listener holds a Ref and tests it, so a click does nothing once the cut scene is gone.
    skip->onClick.AddListener([cutRef] { if (cutRef) cutRef->SkipCutScene(); });
    auto* tl = director->AddComponent<Timeline>();
    // The three shots meet edge to edge at 4 and 8 s, so there is no gap without a camera before
    // 12 s. When one time moves, its neighbour has to move with it.
    tl->AddActivation(drone->gameObject(), 0, 4.0f);
    tl->AddActivation(chase->gameObject(), 4.0f, 8.0f);
    tl->AddActivation(low->gameObject(), 8.0f, 12.0f);
    // Slow motion covers the last three seconds of the low shot, 9 to 12, and ends as "End" comes
    // on.
    tl->AddActivation(slowMo, 9.0f, 12.0f);
    // The title stays up across the first change of shot, 1.5 s into the chase.
    tl->AddActivation(title, 1.0f, 5.5f);
    tl->AddActivation(end, 12.0f, 13.0f);
    // The duration equals the end of the last activation; a shorter one could cut off the beat
    // that completes the cut scene.
    tl->duration = 13.0f;
}

}  // namespace

namespace {
// The constant exists for its initialiser, which registers the scene during static initialisation.
// Only the lambdas are stored then; the scene itself is built when the builder is called.
const bool kRegistered = [] {
    SceneManager::Register("IntroCutScene", [] { BuildIntroCutScene(); },
                           {[] { EnsurePieceTemplates(); }, [] { EnsureVehicleTemplates(); }});
    return true;
}();
}  // namespace

}  // namespace orin
